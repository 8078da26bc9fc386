/*
 * The owner calls Start to place a request in the shared state and polls Take for the result. The
 * worker thread, created by the first Start, waits on Changed, takes the request, runs the looker
 * with the lock released and stores the result. The lambda holds its own shared_ptr, so the state
 * outlives an object whose destructor detaches a stuck thread.
 */
#include "datasources/FileLookThread.h"

#include <cassert>
#include <condition_variable>
#include <mutex>

// What the source and the thread share; it lives as long as either of them.
struct TFileLookThread::TShared {
    struct TRequest {
        TLooker Looker;
        std::string Path;
        std::optional<TFileStamp> LastRead;
    };

    std::mutex Lock;
    std::condition_variable Changed;
    std::optional<TRequest> Request;
    std::optional<TFileLook> Result;
    // Set while the looker runs unlocked, telling the destructor that a join might wait forever.
    bool Looking = false;
    bool Stop = false;
};

TFileLookThread::TFileLookThread() : FShared(std::make_shared<TShared>()) {}

TFileLookThread::~TFileLookThread() {
    if (!FThread.joinable()) {
        return;
    }
    bool looking = false;
    {
        std::lock_guard lock(FShared->Lock);
        FShared->Stop = true;
        looking = FShared->Looking;
    }
    FShared->Changed.notify_one();
    if (looking) {
        // The detached thread, once its look returns, stores the result in the state it still
        // owns, sees Stop and ends.
        FThread.detach();
    } else {
        FThread.join();
    }
}

void TFileLookThread::Start(TLooker looker, std::string path, std::optional<TFileStamp> lastRead) {
    assert(!FBusy);
    {
        std::lock_guard lock(FShared->Lock);
        FShared->Request = TShared::TRequest{std::move(looker), std::move(path), std::move(lastRead)};
    }
    FBusy = true;
    if (!FThread.joinable()) {
        FThread = std::thread([shared = FShared] { Run(shared); });
    } else {
        // The running thread waits on Changed; this wakes it to take the new request.
        FShared->Changed.notify_one();
    }
}

std::optional<TFileLook> TFileLookThread::Take() {
    std::optional<TFileLook> result;
    {
        std::lock_guard lock(FShared->Lock);
        result.swap(FShared->Result);
    }
    // Busy clears only when a result was taken; a Take before the look ends leaves it set.
    FBusy = FBusy && !result;
    return result;
}

void TFileLookThread::Run(const std::shared_ptr<TShared>& shared) {
    std::unique_lock lock(shared->Lock);
    for (;;) {
        // The predicate covers spurious wakeups and a notify sent before the thread reached the
        // wait.
        shared->Changed.wait(lock, [&] { return shared->Stop || shared->Request; });
        if (shared->Stop) {
            return;
        }
        // The request slot is emptied under the lock, so the next Start finds it free.
        const auto request = std::move(*shared->Request);
        shared->Request.reset();
        shared->Looking = true;
        lock.unlock();
        TFileLook look = request.Looker(request.Path, request.LastRead);
        lock.lock();
        shared->Looking = false;
        shared->Result = std::move(look);
    }
}
