#pragma once

#include "platform/InputLimit.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The rows of a query's result, each one value line: its columns joined by one blank, NULL as an
// empty text, everything as the driver writes it as text.
struct TSqlRows {
    std::vector<std::string> Lines;
    // Rows or bytes beyond the limits were left out.
    bool Cut = false;
};

// A data source name that odbc.ini defines, with the driver it uses.
struct TOdbcDataSource {
    std::string Name;
    std::string Driver;
};

// One connection to a database through unixODBC and the driver its connection string names. Every
// failure is an EVorlixError whose text carries the driver's diagnostics (message and SQLSTATE), with
// the connection's passwords written as ***. Used from one thread at a time, except Cancel.
class TOdbcConnection {
public:
    static constexpr std::size_t MaxRows = 1000;
    static constexpr std::size_t MaxTextSize = MaxInputSize;

    TOdbcConnection();
    ~TOdbcConnection();
    TOdbcConnection(const TOdbcConnection&) = delete;
    TOdbcConnection& operator=(const TOdbcConnection&) = delete;

    // Connects with `connection`, whose PWDFILE is read here (see WithPasswordFromFile), waiting at
    // most `loginTimeoutSeconds` for the database; read-only where the driver supports it. Closes the
    // connection open before. Fails with "Cannot connect to <ShownConnectionString>: <why>".
    void Open(const std::string& connection, int loginTimeoutSeconds);
    bool IsOpen() const { return FHandles != nullptr; }
    void Close();

    // Runs `query`, which must pass CheckSqlQuery, asking the driver to stop it after
    // `timeoutSeconds`, and reads at most MaxRows whole rows with MaxTextSize bytes of text in all,
    // column texts in pieces. Columns of decimal and floating-point types get `decimalSeparator`. Whatever
    // the query changed is rolled back where the driver has transactions. Fails with
    // "SQL query failed: <why>".
    TSqlRows Query(const std::string& query, int timeoutSeconds, char decimalSeparator = '.');

    // From any thread: stops a query in progress and makes every later one fail. May take as long as
    // the driver needs to reach the database (a cancel request may travel on a connection of its own).
    void Cancel();

private:
    struct THandles;

    void* BeginStatement();
    void EndStatement(void* statement);
    bool RollBack();

    std::unique_ptr<THandles> FHandles;
    std::vector<std::string> FPasswords;
    // Guards the statement in progress and the cancel, which another thread may ask for.
    std::mutex FStatementLock;
    void* FStatement = nullptr;
    bool FCancelled = false;
};

// The data sources that odbc.ini (the user's and the system's) defines, in the order unixODBC
// answers them; empty when there are none or unixODBC cannot be asked.
std::vector<TOdbcDataSource> OdbcDataSources();
