/*
 * Tests TSqlQueryWorker against a SQLite file with a single day of visits. A run starts with
 * Start, and Running shows it in progress. Finished, given a time, tells whether an answer or a
 * give-up is due, and TakeRows returns the rows or throws the run's failure. The fixture detects a
 * running query by a write failing on the locked table. TearDown waits for the driver threads, so
 * given-up and destroyed runs must also end and let go of their connections.
 */
#include "datasources/SqlQueryWorker.h"

#include "SqlTestSupport.h"
#include "datasources/DriverThreads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

const std::string OneDayOfVisits = R"(
CREATE TABLE besok (dag TEXT, antal INTEGER);
INSERT INTO besok VALUES ('2026-03-14', 42);
)";

const std::string Today = "SELECT antal FROM besok WHERE dag = '2026-03-14'";

// Reads the table over and over for ever, holding it locked against writers while it runs.
const std::string Runaway =
    "WITH RECURSIVE n(x) AS (SELECT antal FROM besok UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

class SqlQueryWorker : public ::testing::Test {
protected:
    SqlQueryWorker() : Database(OneDayOfVisits) {}
    // Every run has ended, cancelled ones too, and let go of its connection.
    void TearDown() override { EXPECT_TRUE(WaitForDriverThreads(10s)); }

    TSqlQueryRequest Request(const std::string& query, int timeoutSeconds = 5) const {
        return {Database.Connection(), query, timeoutSeconds, '.'};
    }
    // A writer is kept out while a query reads the table, and gets in once no query does.
    bool TableLocked() const { return !Database.TryExecute("UPDATE besok SET antal = antal"); }

    SqliteFile Database;
    TSqlQueryWorker Worker;
};

TEST_F(SqlQueryWorker, AnswersInTheBackgroundOneRunAtATime) {
    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(Worker.Running());
    // Finished is false when no run was started.
    EXPECT_FALSE(Worker.Finished(now));
    ASSERT_TRUE(Worker.Start(Request(Today), now));
    EXPECT_TRUE(Worker.Running());
    // Start refuses a second run while one is in progress.
    EXPECT_FALSE(Worker.Start(Request("SELECT 'other'"), now));
    ASSERT_TRUE(WaitUntil([&] { return Worker.Finished(now); }));
    EXPECT_EQ(Worker.TakeRows().Lines, Lines{"42"});
    EXPECT_FALSE(Worker.Running());
    // TakeRows ends the run, so Running and Finished are both false again.
    EXPECT_FALSE(Worker.Finished(now));
    EXPECT_EQ(AnswerLines(Worker, Request("SELECT 'other'")), Lines{"other"});
}

TEST_F(SqlQueryWorker, FailureComesBackFromTheRunAndTheNextRunOpensAgain) {
    // The run's failure surfaces when its answer is taken.
    EXPECT_EQ(Failure([&] { RunToAnswer(Worker, Request("SELECT * FROM saknas")); }),
              "SQL query failed: [SQLite]no such table: saknas (1) (SQLSTATE HY000)");
    EXPECT_EQ(AnswerLines(Worker, Request(Today)), Lines{"42"});
}

TEST_F(SqlQueryWorker, AnotherConnectionStringOpensAnotherConnection) {
    const SqliteFile other(
        "CREATE TABLE besok (dag TEXT, antal INTEGER); INSERT INTO besok VALUES ('2026-03-14', 7);");
    EXPECT_EQ(AnswerLines(Worker, Request(Today)), Lines{"42"});
    // Changing the connection string reaches the other file, and switching back reaches the first
    // one again.
    EXPECT_EQ(AnswerLines(Worker, {other.Connection(), Today, 5, '.'}), Lines{"7"});
    EXPECT_EQ(AnswerLines(Worker, Request(Today)), Lines{"42"});
}

TEST_F(SqlQueryWorker, ThePasswordFileIsReadByTheRun) {
    // SQLite ignores the password. The point is that the run reads the file, and that a missing
    // file fails the run.
    const std::string passwordFile = Database.Dir().Write("pw", "hemligt\n").string();
    EXPECT_EQ(AnswerLines(Worker, {Database.Connection() + ";PWDFILE=" + passwordFile, Today, 5, '.'}),
              Lines{"42"});
    const std::string missing = (Database.Dir() / "saknas").string();
    EXPECT_EQ(Failure([&] {
                  RunToAnswer(Worker, {Database.Connection() + ";PWDFILE=" + missing, Today, 5, '.'});
              }),
              "Cannot read the password file: Cannot open file \"" + missing +
                  "\". No such file or directory");
}

TEST_F(SqlQueryWorker, RunWithoutAnAnswerInItsTimeIsGivenUpAndCancelled) {
    // The login and the query time-out and a second's grace; the time-out held to 1..15 s.
    const struct {
        int TimeoutSeconds;
        std::chrono::milliseconds Allowed;
    } cases[] = {{0, 3s}, {1, 3s}, {4, 9s}, {60, 31s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TimeoutSeconds);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Worker.Start(Request(Runaway, c.TimeoutSeconds), start));
        // Runaway holds the table locked, so a failing write proves the query has started.
        ASSERT_TRUE(WaitUntil([&] { return TableLocked(); })) << "the query runs";
        EXPECT_FALSE(Worker.Finished(start + c.Allowed - 1ms));
        EXPECT_TRUE(Worker.Finished(start + c.Allowed));
        EXPECT_EQ(Failure([&] { Worker.TakeRows(); }), "No answer from " + Database.Connection() +
                                                           " within " + std::to_string(c.Allowed / 1s) +
                                                           " s");
        // Giving up cancels the query, and the lock is released.
        EXPECT_TRUE(WaitUntil([&] { return !TableLocked(); })) << "the query was cancelled";
        // After each give-up the same worker answers the next request.
        EXPECT_EQ(AnswerLines(Worker, Request(Today)), Lines{"42"});
    }
}

TEST_F(SqlQueryWorker, DestroyingTheWorkerLeavesARunningQueryCancelledBehind) {
    auto worker = std::make_unique<TSqlQueryWorker>();
    ASSERT_TRUE(worker->Start(Request(Runaway), std::chrono::steady_clock::now()));
    ASSERT_TRUE(WaitUntil([&] { return TableLocked(); })) << "the query runs";
    // Destroying the worker returns at once, and the query it leaves behind is cancelled soon
    // after.
    worker.reset();
    EXPECT_TRUE(WaitUntil([&] { return !TableLocked(); })) << "the query was cancelled";
}

} // namespace
