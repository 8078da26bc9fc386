#pragma once

#include "datasources/OdbcConnection.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// What one run asks for.
struct TSqlQueryRequest {
    // The connection string as configured: a PWDFILE in it is read by the run, not by the caller.
    std::string Connection;
    std::string Query;
    // The login and the query time-out, in seconds; held to 1..15.
    int TimeoutSeconds = 1;
    char DecimalSeparator = '.';
};

// Runs SQL queries on threads of its own over one connection that it keeps open from run to run, so
// that whoever asks never waits for the database. A failed run closes the connection and the next
// run opens it again, as does a run with another connection string.
//
// A run that has not answered in its time (its login and query time-outs and a second's grace) is
// cancelled and given up, and the next run starts on a connection of its own. Destroying the worker
// never waits for a run in progress: the run is cancelled and left to end on its thread; an idle
// connection is closed at once.
class TSqlQueryWorker {
public:
    using TTimePoint = std::chrono::steady_clock::time_point;
    static constexpr int MaxTimeoutSeconds = 15;
    static constexpr std::chrono::seconds Grace{1};

    TSqlQueryWorker();
    ~TSqlQueryWorker();
    TSqlQueryWorker(const TSqlQueryWorker&) = delete;
    TSqlQueryWorker& operator=(const TSqlQueryWorker&) = delete;

    // Starts a run at `now` unless one is in progress; answers whether it started. Fails with an
    // EVorlixError when no thread can be had.
    bool Start(const TSqlQueryRequest& request, TTimePoint now);
    // A run has started and has not been taken yet.
    bool Running() const { return FRunning; }
    // Whether the run in progress has finished or, by `now`, has had its time, in which case it is
    // given up.
    bool Finished(TTimePoint now);
    // Once finished: the rows, or the failure raised again ("No answer from <connection> within
    // <n> s" for a run given up). Ends the run.
    TSqlRows TakeRows();

private:
    struct TShared;

    static void Run(TShared& shared, const TSqlQueryRequest& request);
    static void CancelUntilEnded(TShared& shared);
    bool RunDone() const;
    void GiveUp();

    std::shared_ptr<TShared> FShared;
    bool FRunning = false;
    TTimePoint FDeadline;
    std::string FNoAnswer;
    bool FGivenUp = false;
};
