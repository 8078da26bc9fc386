/*
 * Checks that WaitForDriverThreads reports true only after every thread started by
 * StartDriverThread has ended and destroyed its callable. TLatch blocks one thread until the test
 * opens it. A weak_ptr watches a shared_ptr captured by value, so its expiry shows that the
 * captured state was released before the wait returned.
 */
#include "datasources/DriverThreads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Holds a thread until the test lets it go.
class TLatch {
public:
    void Wait() {
        std::unique_lock lock(FLock);
        // The predicate covers spurious wakeups and the case where Open ran before Wait.
        FChanged.wait(lock, [&] { return FOpen; });
    }
    void Open() {
        {
            std::lock_guard lock(FLock);
            FOpen = true;
        }
        FChanged.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FOpen = false;
};

TEST(DriverThreads, ExitWaitsUntilEveryThreadHasLetGoOfWhatItHeld) {
    EXPECT_TRUE(WaitForDriverThreads(0ms)) << "no thread yet";
    TLatch latch;
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = held;
    StartDriverThread([&latch, held] { latch.Wait(); });
    StartDriverThread([] {});
    held.reset();
    EXPECT_FALSE(WaitForDriverThreads(20ms)) << "one thread is still held";
    EXPECT_FALSE(watched.expired());
    latch.Open();
    EXPECT_TRUE(WaitForDriverThreads(10s));
    EXPECT_TRUE(watched.expired()) << "released before the thread counted as ended";
}

} // namespace
