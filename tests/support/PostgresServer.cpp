/*
 * Runs a private PostgreSQL server from the newest installed binaries: the constructor creates a
 * cluster with initdb, password authentication and one superuser, then Start runs pg_ctl start on
 * a loopback port with the socket in the temporary directory. When the process is root, every
 * server program runs through setpriv as nobody, and the directory is handed to that account
 * first. Execute runs psql as the superuser; Stop shuts down through pg_ctl and kills the process
 * group when that fails.
 */
#include "support/PostgresServer.h"

#include "support/ChildProcess.h"
#include "support/LoopbackSocket.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// The newest PostgreSQL server that the distribution installed.
std::string BinaryDirectory() {
    const std::filesystem::path installed = "/usr/lib/postgresql";
    std::error_code error;
    int newest = 0;
    // The error_code makes a missing directory yield no entries and end at the throw below.
    for (const auto& entry : std::filesystem::directory_iterator(installed, error)) {
        // Non-numeric names give 0 and are skipped; entries "15" and "16", both with bin/postgres,
        // choose 16.
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > newest && std::filesystem::exists(entry.path() / "bin" / "postgres")) {
            newest = version;
        }
    }
    if (newest == 0) {
        throw std::runtime_error(
            "no PostgreSQL server below /usr/lib/postgresql (scripts/setup installs it)");
    }
    return (installed / std::to_string(newest) / "bin").string();
}

// The account a root process runs the server as.
const passwd& ServerAccount() {
    const passwd* account = getpwnam("nobody");
    if (account == nullptr) {
        throw std::runtime_error("no user nobody to run PostgreSQL as");
    }
    return *account;
}

} // namespace

PostgresServer::PostgresServer() : FBinaries(BinaryDirectory()), FPort(FreeLoopbackPort()) {
    // Without root there is no chown and no account switch.
    if (geteuid() == 0 && chown(FDir.Path().c_str(), ServerAccount().pw_uid, ServerAccount().pw_gid) != 0) {
        throw std::runtime_error("cannot hand " + FDir.Path().string() + " to nobody");
    }
    const std::string passwordFile = FDir.Write("password", FPassword).string();
    // initdb reads the superuser's password from the file written just above.
    RunToEnd(AsServerUser({Program("initdb"), "-D", (FDir / "data").string(), "-U", User,
                           "--pwfile=" + passwordFile, "--auth=scram-sha-256", "--encoding=UTF8",
                           "--locale=C", "--no-sync", "--no-instructions"}),
             60s);
    Start();
}

PostgresServer::~PostgresServer() {
    try {
        // Stop rethrows after killing the server, which a destructor must not let escape.
        Stop();
    } catch (const std::runtime_error&) {
        // Stop has killed what it could not stop.
    }
}

std::string PostgresServer::OdbcServer() const {
    return "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(FPort) + ";Database=postgres";
}

std::string PostgresServer::OdbcConnection() const {
    return OdbcServer() + ";UID=" + User + ";PWD=" + FPassword;
}

std::string PostgresServer::Execute(const std::string& sql) const {
    // env sets PGPASSWORD so psql takes the password without prompting; -X skips startup files, -A
    // and -t print bare rows, and ON_ERROR_STOP ends at the first failing statement.
    std::string output = RunToEnd({"/usr/bin/env",
                                   "PGPASSWORD=" + FPassword,
                                   "PGOPTIONS=-c client_min_messages=warning",
                                   Program("psql"),
                                   "-X",
                                   "-q",
                                   "-A",
                                   "-t",
                                   "-v",
                                   "ON_ERROR_STOP=1",
                                   "-h",
                                   "127.0.0.1",
                                   "-p",
                                   std::to_string(FPort),
                                   "-U",
                                   User,
                                   "-d",
                                   "postgres",
                                   "-c",
                                   sql});
    // psql ends its output with a newline; "1|a\n" becomes "1|a".
    while (output.ends_with('\n')) {
        output.pop_back();
    }
    return output;
}

void PostgresServer::Start() {
    // -k puts the Unix socket in the temporary directory; -F turns fsync off.
    const std::string options = "-p " + std::to_string(FPort) + " -h 127.0.0.1 -k " + FDir.Path().string() +
                                " -F -c shared_buffers=4MB -c max_connections=30 -c full_page_writes=off";
    try {
        RunToEnd(
            AsServerUser({Program("pg_ctl"), "-D", (FDir / "data").string(), "-l",
                          (FDir / "server.log").string(), "-o", options, "-w", "-t", "30", "-s", "start"}),
            60s);
    } catch (const std::runtime_error& error) {
        // The server log goes into the error, since pg_ctl's own message rarely says why.
        throw std::runtime_error(error.what() + std::string("\n") + FDir.Read("server.log"));
    }
    // Set only after a successful start, so Stop ignores a server that never came up.
    FRunning = true;
}

void PostgresServer::Stop() {
    if (!FRunning) {
        return;
    }
    // Cleared before trying, so a failed stop is not repeated by the destructor.
    FRunning = false;
    try {
        RunToEnd(AsServerUser({Program("pg_ctl"), "-D", (FDir / "data").string(), "-m", "fast", "-w", "-t",
                               "30", "-s", "stop"}),
                 60s);
    } catch (const std::runtime_error&) {
        // The server leads a process group of its own; its other processes end when it does.
        const int server = std::atoi(FDir.Read("data/postmaster.pid").c_str());
        if (server > 0) {
            // A negative pid signals the whole process group that the server leads.
            kill(-server, SIGKILL);
        }
        throw;
    }
}

std::vector<std::string> PostgresServer::AsServerUser(std::vector<std::string> arguments) const {
    if (geteuid() != 0) {
        // A non-root process runs the programs as itself.
        return arguments;
    }
    const passwd& account = ServerAccount();
    // setpriv switches user and group ids and drops supplementary groups before running the
    // command after "--".
    arguments.insert(arguments.begin(),
                     {"/usr/bin/setpriv", "--reuid=" + std::to_string(account.pw_uid),
                      "--regid=" + std::to_string(account.pw_gid), "--clear-groups", "--"});
    return arguments;
}

std::string PostgresServer::Program(const std::string& name) const {
    return FBinaries + "/" + name;
}
