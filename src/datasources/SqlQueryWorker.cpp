#include "datasources/SqlQueryWorker.h"

#include "datasources/DriverThreads.h"
#include "datasources/OdbcConnectionString.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <utility>

// What a run and its worker share; whoever lets go of it last closes the connection.
struct TSqlQueryWorker::TShared {
    // Used by one run at a time; only Cancel comes from elsewhere.
    TOdbcConnection Connection;
    std::string OpenedWith;

    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    TSqlRows Rows;
    std::optional<std::string> Error;
};

TSqlQueryWorker::TSqlQueryWorker() = default;

TSqlQueryWorker::~TSqlQueryWorker() {
    if (FRunning && !FGivenUp && !RunDone()) {
        GiveUp();
    }
}

bool TSqlQueryWorker::Start(const TSqlQueryRequest& request, TTimePoint now) {
    if (FRunning) {
        return false;
    }
    if (!FShared) {
        FShared = std::make_shared<TShared>();
    }
    TSqlQueryRequest run = request;
    run.TimeoutSeconds = std::clamp(request.TimeoutSeconds, 1, MaxTimeoutSeconds);
    const auto allowed = 2 * std::chrono::seconds(run.TimeoutSeconds) + Grace;
    FDeadline = now + allowed;
    FNoAnswer =
        SprintF("No answer from %s within %d s", ShownConnectionString(request.Connection), allowed.count());
    StartDriverThread([shared = FShared, run] { Run(*shared, run); });
    FRunning = true;
    FGivenUp = false;
    return true;
}

bool TSqlQueryWorker::Finished(TTimePoint now) {
    if (!FRunning) {
        return false;
    }
    if (FGivenUp || RunDone()) {
        return true;
    }
    if (now < FDeadline) {
        return false;
    }
    GiveUp();
    return true;
}

TSqlRows TSqlQueryWorker::TakeRows() {
    assert(FRunning && (FGivenUp || FShared));
    FRunning = false;
    if (FGivenUp) {
        throw EVorlixError(FNoAnswer);
    }
    std::lock_guard lock(FShared->Lock);
    assert(FShared->Done);
    FShared->Done = false;
    if (FShared->Error) {
        throw EVorlixError(*std::exchange(FShared->Error, std::nullopt));
    }
    return std::exchange(FShared->Rows, {});
}

bool TSqlQueryWorker::RunDone() const {
    std::lock_guard lock(FShared->Lock);
    return FShared->Done;
}

void TSqlQueryWorker::GiveUp() {
    FGivenUp = true;
    // A driver may need the network to cancel, so nobody waits for it unless no thread can be had;
    // the run ends on its own and closes the connection, which no later run uses.
    const std::shared_ptr<TShared> shared = std::move(FShared);
    try {
        StartDriverThread([shared] { CancelUntilEnded(*shared); });
    } catch (const EVorlixError&) {
        shared->Connection.Cancel();
    }
}

void TSqlQueryWorker::CancelUntilEnded(TShared& shared) {
    // A cancel that comes after the run has begun its statement but before the driver has started
    // the query finds nothing to stop, so it is repeated until the run has ended, for a while.
    constexpr int MaxCancels = 60;
    constexpr auto CancelAgainAfter = std::chrono::milliseconds(500);
    std::unique_lock lock(shared.Lock);
    for (int cancel = 0; cancel < MaxCancels && !shared.Done; ++cancel) {
        lock.unlock();
        shared.Connection.Cancel();
        lock.lock();
        shared.Ended.wait_for(lock, CancelAgainAfter, [&] { return shared.Done; });
    }
}

void TSqlQueryWorker::Run(TShared& shared, const TSqlQueryRequest& request) {
    TSqlRows rows;
    std::optional<std::string> error;
    try {
        if (!shared.Connection.IsOpen() || shared.OpenedWith != request.Connection) {
            shared.Connection.Open(request.Connection, request.TimeoutSeconds);
            shared.OpenedWith = request.Connection;
        }
        rows = shared.Connection.Query(request.Query, request.TimeoutSeconds, request.DecimalSeparator);
    } catch (const std::exception& failure) {
        error = failure.what();
        shared.Connection.Close();
    }
    {
        std::lock_guard lock(shared.Lock);
        shared.Rows = std::move(rows);
        shared.Error = std::move(error);
        shared.Done = true;
    }
    shared.Ended.notify_all();
}
