#pragma once

#include "datasources/SqlQueryWorker.h"
#include "platform/VorlixError.h"
#include "support/ChildProcess.h"
#include "support/PostgresServer.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

// An SQLite database file in a temporary directory, made by the sqlite3 program from `sql`, and
// reached through the SQLite ODBC driver.
class SqliteFile {
public:
    explicit SqliteFile(const std::string& sql) { Execute(sql); }

    std::string Path() const { return (FDir / "data.db").string(); }
    std::string Connection() const { return "Driver=SQLite3;Database=" + Path(); }
    // Runs `sql` with the sqlite3 program, which gives up at once on a locked database.
    std::string Execute(const std::string& sql) const { return RunToEnd({"/usr/bin/sqlite3", Path(), sql}); }
    bool TryExecute(const std::string& sql) const {
        try {
            Execute(sql);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    const TempDir& Dir() const { return FDir; }

private:
    TempDir FDir;
};

// The one PostgreSQL server of the test program, started on first use (starting one takes seconds)
// and stopped when the program ends. Fails with std::runtime_error when it cannot start.
PostgresServer& SuitePostgres();

// The message of the EVorlixError that `action` fails with.
inline std::string Failure(const std::function<void()>& action) {
    try {
        action();
    } catch (const EVorlixError& error) {
        return error.what();
    }
    return "no failure";
}

// Starts a run of `request` and waits until it has finished; its rows, or its failure raised again.
inline TSqlRows RunToAnswer(TSqlQueryWorker& worker, const TSqlQueryRequest& request) {
    EXPECT_TRUE(worker.Start(request, std::chrono::steady_clock::now()));
    if (!WaitUntil([&] { return worker.Finished(std::chrono::steady_clock::now()); },
                   std::chrono::seconds(60))) {
        throw std::runtime_error("the run did not finish");
    }
    return worker.TakeRows();
}

inline std::vector<std::string> AnswerLines(TSqlQueryWorker& worker, const TSqlQueryRequest& request) {
    return RunToAnswer(worker, request).Lines;
}
