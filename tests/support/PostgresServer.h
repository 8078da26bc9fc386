#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

// A real PostgreSQL server on a free loopback port, with a database cluster of its own in a
// temporary directory, for tests and benchmarks; stopped when the object goes. Its superuser
// "vorlix" signs in with Password(). PostgreSQL refuses to run as root, so a root process runs it as
// nobody. Set up for speed rather than safety (no fsync, small shared buffers): start it once per
// suite. Fails with std::runtime_error when it cannot start.
class PostgresServer {
public:
    static constexpr const char* User = "vorlix";

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    std::uint16_t Port() const { return FPort; }
    const std::string& Password() const { return FPassword; }
    // An ODBC connection string to the database postgres through the PostgreSQL ODBC driver, without
    // user and password.
    std::string OdbcServer() const;
    // OdbcServer() with the superuser and its password.
    std::string OdbcConnection() const;

    // Runs `sql` with psql as the superuser and answers its rows, one per line, columns separated by
    // vertical bars.
    std::string Execute(const std::string& sql) const;

    // Stops the server (fast shutdown) and starts it again on the same port with the same data.
    void Stop();
    void Start();

private:
    std::vector<std::string> AsServerUser(std::vector<std::string> arguments) const;
    std::string Program(const std::string& name) const;

    TempDir FDir;
    std::string FBinaries;
    std::uint16_t FPort = 0;
    std::string FPassword = "Sesam-2026";
    bool FRunning = false;
};
