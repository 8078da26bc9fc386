/*
 * Counts the threads that StartDriverThread starts, so that WaitForDriverThreads can wait, up to a
 * limit, for all of them to end. The count rises before a thread is created and falls after its
 * work and everything the work captured are destroyed; one mutex guards it and a condition
 * variable is woken on each fall.
 */
#include "datasources/DriverThreads.h"

#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

class TDriverThreads {
public:
    void Enter() {
        std::lock_guard lock(FLock);
        ++FCount;
    }
    void Leave() {
        {
            std::lock_guard lock(FLock);
            --FCount;
        }
        // Notified after unlocking; the waiting predicate rereads FCount under the lock.
        FEnded.notify_all();
    }
    bool WaitForAll(std::chrono::milliseconds wait) {
        std::unique_lock lock(FLock);
        return FEnded.wait_for(lock, wait, [&] { return FCount == 0; });
    }

private:
    std::mutex FLock;
    std::condition_variable FEnded;
    int FCount = 0;
};

TDriverThreads& DriverThreads() {
    // Never destroyed: a thread may still end after the program's objects are gone.
    static TDriverThreads* const threads = new TDriverThreads;
    return *threads;
}

} // namespace

void StartDriverThread(std::function<void()> work) {
    TDriverThreads& threads = DriverThreads();
    threads.Enter();
    try {
        // Capturing the reference works for as long as the thread runs, because the object is
        // never destroyed.
        std::thread([&threads, work = std::move(work)]() mutable {
            {
                // The inner scope destroys `held`, and with it the captures, before Leave.
                const std::function<void()> held = std::move(work);
                held();
            }
            threads.Leave();
        }).detach();
    } catch (const std::system_error& error) {
        // Enter came before the failed creation, so it is undone here; otherwise WaitForAll would
        // never see zero.
        threads.Leave();
        throw EVorlixError(SprintF("Cannot start a thread for the database: %s", error.what()));
    }
}

bool WaitForDriverThreads(std::chrono::milliseconds wait) {
    return DriverThreads().WaitForAll(wait);
}
