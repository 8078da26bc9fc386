/*
 * Tests TOdbcConnection and TSqlQueryWorker against one PostgreSQL server that the whole suite
 * shares. SetUpTestSuite takes that server and fills it with two tables and a role that may only
 * read one of them. Request builds a worker request from the server's own connection string, and
 * Running counts the other backends that are busy with a given query text. TearDown waits for the
 * driver threads, so each test also checks that every run let go of its connection, cancelled runs
 * included. The tests cover how rows become lines, refused and rolled-back writes, failures and
 * time-outs, password masking, connection reuse and cancelling.
 */
#include "datasources/DriverThreads.h"
#include "datasources/OdbcConnection.h"
#include "datasources/SqlQueryWorker.h"

#include "SqlTestSupport.h"
#include "support/LoopbackSocket.h"
#include "support/PostgresServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The password of the role "lasare", which needs braces in a connection string.
const std::string ReaderPassword = "p;w}d x";

// One server for the whole suite: starting PostgreSQL takes seconds.
class OdbcPostgres : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = &SuitePostgres();
        // The password holds no single quote, so it can be spliced into the SQL literal as it
        // stands.
        Server->Execute(
            "CREATE TABLE bokningar (namn text, tid time);"
            "INSERT INTO bokningar VALUES ('Björn', '10:00'), ('Anna', '09:30'), ('Cilla', '11:15');"
            "CREATE TABLE logg (x int);"
            "CREATE ROLE lasare LOGIN PASSWORD '" +
            ReaderPassword + "'; GRANT SELECT ON bokningar TO lasare;");
    }
    // Every run has ended, cancelled ones too, and let go of its connection.
    void TearDown() override { EXPECT_TRUE(WaitForDriverThreads(10s)); }

    OdbcPostgres() {
        // Server stays null when the suite set-up failed before assigning it, and each test then
        // fails here instead of dereferencing null.
        if (!Server) {
            throw std::runtime_error("no PostgreSQL server");
        }
    }

    static TSqlQueryRequest Request(const std::string& query, int timeoutSeconds = 5) {
        // The last field is the decimal separator, which Query also takes as its third argument.
        return {Server->OdbcConnection(), query, timeoutSeconds, '.'};
    }
    // How many connections run a query that holds `text`, other than the one asking.
    static int Running(const std::string& text) {
        // The counting query's own text holds `text` too, so its own backend is left out by pid.
        // `text` is spliced unescaped and must hold no single quote.
        return std::stoi(Server->Execute("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND "
                                         "pid <> pg_backend_pid() AND strpos(query, '" +
                                         text + "') > 0"));
    }

    static PostgresServer* Server;
    TSqlQueryWorker Worker;
};

PostgresServer* OdbcPostgres::Server = nullptr;

TEST_F(OdbcPostgres, RowsBecomeValueLines) {
    TOdbcConnection connection;
    connection.Open(Server->OdbcConnection(), 5);
    EXPECT_EQ(connection.Query("SELECT namn, tid FROM bokningar ORDER BY tid LIMIT 2", 5).Lines,
              (Lines{"Anna 09:30:00", "Björn 10:00:00"}));
    // The separator reaches numeric and float8 values but not the text 'a.b'. NULL becomes an
    // empty value, so it leaves two spaces between 3 and a.b.
    EXPECT_EQ(connection.Query("SELECT 1.5::numeric, 2.25::float8, 3::int, NULL, 'a.b'", 5, ',').Lines,
              Lines{"1,5 2,25 3  a.b"});
    // No rows give an empty list, not one empty line.
    EXPECT_EQ(connection.Query("SELECT namn FROM bokningar WHERE namn = 'Ingen'", 5).Lines, Lines{});
}

TEST_F(OdbcPostgres, WritesAreRefusedOrRolledBack) {
    TOdbcConnection connection;
    connection.Open(Server->OdbcConnection(), 5);
    // The first keyword is checked before anything is sent to the server.
    EXPECT_EQ(Failure([&] { connection.Query("INSERT INTO logg VALUES (1)", 5); }),
              "The SQL query must start with SELECT or WITH, not \"INSERT\"");
    // A query that writes all the same never keeps what it wrote.
    EXPECT_EQ(
        connection.Query("WITH d AS (INSERT INTO logg VALUES (2) RETURNING x) SELECT x FROM d", 5).Lines,
        Lines{"2"});
    // A data-modifying WITH passes the keyword check. Both this connection and the server's own
    // session see 0 rows, so the insert was not committed.
    EXPECT_EQ(connection.Query("SELECT count(*) FROM logg", 5).Lines, Lines{"0"});
    EXPECT_EQ(Server->Execute("SELECT count(*) FROM logg"), "0");
}

TEST_F(OdbcPostgres, FailedQueryLeavesTheConnectionUsable) {
    TOdbcConnection connection;
    connection.Open(Server->OdbcConnection(), 5);
    // Failures read "SQL query failed: ", then the driver's message, then the SQLSTATE.
    EXPECT_EQ(Failure([&] { connection.Query("SELECT * FROM saknas", 5); }),
              "SQL query failed: ERROR: relation \"saknas\" does not exist; Error while executing the query "
              "(SQLSTATE 42P01)");
    EXPECT_EQ(connection.Query("SELECT 1", 5).Lines, Lines{"1"});
}

TEST_F(OdbcPostgres, QueryStopsAtItsTimeOut) {
    TOdbcConnection connection;
    connection.Open(Server->OdbcConnection(), 5);
    // A one-second limit ends the 30 s sleep on the server as a statement time-out, SQLSTATE
    // 57014.
    EXPECT_EQ(
        Failure([&] { connection.Query("SELECT pg_sleep(30)", 1); }),
        "SQL query failed: ERROR: canceling statement due to statement timeout; Error while executing the "
        "query (SQLSTATE 57014)");
    EXPECT_EQ(connection.Query("SELECT 1", 5).Lines, Lines{"1"});
}

TEST_F(OdbcPostgres, WrongPasswordIsNeverShown) {
    const struct {
        std::string Password;
        std::string Reason;
    } cases[] = {
        {"Fel-L\xC3\xB6sen-7", "FATAL: password authentication failed for user \"vorlix\" (SQLSTATE 08001)"},
        // A password that is a word of the driver's message is wiped from the message as well.
        {"authentication", "FATAL: password *** failed for user \"vorlix\" (SQLSTATE 08001)"},
    };
    // Each case checks three things: the prefix shows the connection string with PWD=***, the
    // driver's reason ends the message, and the password appears nowhere in it.
    for (const auto& c : cases) {
        TOdbcConnection connection;
        const std::string failure =
            Failure([&] { connection.Open(Server->OdbcServer() + ";UID=vorlix;PWD=" + c.Password, 5); });
        EXPECT_TRUE(
            failure.starts_with("Cannot connect to " + Server->OdbcServer() + ";UID=vorlix;PWD=***: "))
            << failure;
        EXPECT_TRUE(failure.ends_with(c.Reason)) << failure;
        EXPECT_EQ(failure.find(c.Password), std::string::npos) << failure;
    }
}

TEST_F(OdbcPostgres, ConnectingGivesUpAtTheLoginTimeOut) {
    std::uint16_t port = 0;
    // `port` is filled in by the call. The listener takes connections but never answers, so the
    // login can only end by its time-out.
    const int silent = ListenOnLoopback(port, 4);
    TOdbcConnection connection;
    const std::string failure = Failure([&] {
        connection.Open("Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(port) +
                            ";Database=postgres;UID=vorlix;PWD=Sesam",
                        1);
    });
    // The socket is closed only after Open has given up.
    close(silent);
    EXPECT_NE(failure.find("timeout expired (SQLSTATE 08001)"), std::string::npos) << failure;
}

TEST_F(OdbcPostgres, WorkerKeepsItsConnectionUntilARunFails) {
    // The backend pid tells which server connection ran the query. The same pid twice means the
    // worker kept its connection.
    const Lines first = AnswerLines(Worker, Request("SELECT pg_backend_pid()"));
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT pg_backend_pid()")), first);
    EXPECT_NE(Failure([&] { RunToAnswer(Worker, Request("SELECT * FROM saknas")); }), "no failure");
    // After a failed run, the next run opens a new connection, so the pid differs.
    EXPECT_NE(AnswerLines(Worker, Request("SELECT pg_backend_pid()")), first);
}

TEST_F(OdbcPostgres, WorkerReadsThePasswordFileAndChangesConnectionWithTheString) {
    const TempDir dir;
    const std::string passwordFile = dir.Write("lasare.pw", ReaderPassword + "\n").string();
    // PWDFILE names a file that holds the role's password followed by a newline.
    const TSqlQueryRequest reader{Server->OdbcServer() + ";UID=lasare;PWDFILE=" + passwordFile,
                                  "SELECT current_user", 5, '.'};
    EXPECT_EQ(AnswerLines(Worker, reader), Lines{"lasare"});
    // A different connection string makes the worker connect again as the suite's user.
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT current_user")), Lines{"vorlix"});
}

TEST_F(OdbcPostgres, WorkerConnectsAgainAfterTheServerRestarted) {
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT 1")), Lines{"1"});
    Server->Stop();
    // The run after the stop fails, and the one after the restart gets its answer through a new
    // connection.
    EXPECT_NE(Failure([&] { RunToAnswer(Worker, Request("SELECT 1")); }), "no failure");
    Server->Start();
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT 1")), Lines{"1"});
}

TEST_F(OdbcPostgres, WorkerReportsATimedOutQueryAndGoesOn) {
    // The driver's time-out, well before the worker would give up.
    EXPECT_EQ(
        Failure([&] { RunToAnswer(Worker, Request("SELECT pg_sleep(30)", 1)); }),
        "SQL query failed: ERROR: canceling statement due to statement timeout; Error while executing the "
        "query (SQLSTATE 57014)");
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT 1")), Lines{"1"});
}

TEST_F(OdbcPostgres, WorkerCancelsTheQueryOfARunGivenUp) {
    const auto start = std::chrono::steady_clock::now();
    // The worker takes the start time as an argument, so Finished can be asked about any moment
    // without sleeping through the real delay.
    ASSERT_TRUE(Worker.Start(Request("SELECT 'given up', pg_sleep(30)", 15), start));
    ASSERT_TRUE(WaitUntil([] { return Running("given up") == 1; }));
    // With a 15 s time-out the run is given up at 31 s: 15 s for the login, 15 s for the query and
    // one second's grace. One millisecond earlier it is still pending.
    EXPECT_FALSE(Worker.Finished(start + 31s - 1ms));
    EXPECT_TRUE(Worker.Finished(start + 31s));
    // The message masks the password in the connection string it names.
    EXPECT_EQ(Failure([&] { Worker.TakeRows(); }),
              "No answer from " + Server->OdbcServer() + ";UID=vorlix;PWD=*** within 31 s");
    // Giving up also cancels the query on the server, and the sleeping backend goes away.
    EXPECT_TRUE(WaitUntil([] { return Running("given up") == 0; }));
}

TEST_F(OdbcPostgres, DestroyedWorkerCancelsItsQuery) {
    auto worker = std::make_unique<TSqlQueryWorker>();
    ASSERT_TRUE(
        worker->Start(Request("SELECT 'destroyed', pg_sleep(30)", 15), std::chrono::steady_clock::now()));
    ASSERT_TRUE(WaitUntil([] { return Running("destroyed") == 1; }));
    // Destroying the worker cancels the query without waiting for it to end.
    worker.reset();
    EXPECT_TRUE(WaitUntil([] { return Running("destroyed") == 0; }));
}

} // namespace
