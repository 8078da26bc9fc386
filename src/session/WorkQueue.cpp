/*
 * Implements the bounded queue. One mutex guards the pending items and the stop flag, and a
 * condition variable is woken by each post or stop request. RunPending swaps the whole deque out
 * under the lock and runs the items outside it, so an item may post further work without blocking
 * on the lock.
 */
#include "session/WorkQueue.h"

#include <utility>

TWorkQueue::TWorkQueue(TFailure onFailure, std::size_t capacity)
    : FOnFailure(std::move(onFailure)), FCapacity(capacity) {}

bool TWorkQueue::Post(TWork work) {
    {
        std::lock_guard lock(FLock);
        // At capacity the item is refused; RequestStop makes no such check, so a stop still gets
        // through a full queue.
        if (FPending.size() >= FCapacity) {
            return false;
        }
        FPending.push_back(std::move(work));
    }
    // Called after the lock is released, so the posted hook may itself read or post to the queue.
    Notify();
    return true;
}

void TWorkQueue::RequestStop() {
    {
        std::lock_guard lock(FLock);
        FStopRequested = true;
    }
    Notify();
}

bool TWorkQueue::StopRequested() const {
    std::lock_guard lock(FLock);
    return FStopRequested;
}

void TWorkQueue::Notify() {
    FChanged.notify_all();
    if (FOnPosted) {
        FOnPosted();
    }
}

bool TWorkQueue::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(FLock);
    // The predicate guards against spurious wakeups and returns at once if work or a stop was
    // already there before the wait began.
    FChanged.wait_until(lock, deadline, [this] { return !FPending.empty() || FStopRequested; });
    return !FPending.empty();
}

std::size_t TWorkQueue::RunPending() {
    std::deque<TWork> due;
    {
        std::lock_guard lock(FLock);
        due.swap(FPending);
    }
    for (TWork& work : due) {
        // Counted before the item runs, so an item that throws still counts, as it does in the
        // returned size.
        ++FRunCount;
        try {
            work();
        } catch (const std::exception& failure) {
            if (FOnFailure) {
                FOnFailure(failure);
            }
        }
    }
    return due.size();
}
