#include "datasources/SqlQueryWorker.h"

#include "datasources/OdbcConnectionString.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <thread>
#include <utility>

// What a run and its worker share; whoever lets go of it last closes the connection.
struct TSqlQueryWorker::TShared {
    // Used by one run at a time; only Cancel comes from elsewhere.
    TOdbcConnection Connection;
    std::string OpenedWith;

    std::mutex Lock;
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
    std::thread([shared = FShared, run] { Run(*shared, run); }).detach();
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
    // A driver may need the network to cancel, so nobody waits for it; the run ends on its own and
    // closes the connection, which no later run uses.
    std::thread([shared = std::move(FShared)] { shared->Connection.Cancel(); }).detach();
}

void TSqlQueryWorker::Run(TShared& shared, const TSqlQueryRequest& request) {
    TSqlRows rows;
    std::optional<std::string> error;
    try {
        if (!shared.Connection.IsOpen() || shared.OpenedWith != request.Connection) {
            shared.Connection.Open(WithPasswordFromFile(request.Connection), request.TimeoutSeconds);
            shared.OpenedWith = request.Connection;
        }
        rows = shared.Connection.Query(request.Query, request.TimeoutSeconds, request.DecimalSeparator);
    } catch (const std::exception& failure) {
        error = failure.what();
        shared.Connection.Close();
    }
    std::lock_guard lock(shared.Lock);
    shared.Rows = std::move(rows);
    shared.Error = std::move(error);
    shared.Done = true;
}
