/*
 * Checks how a fixed set of request workers is tracked: which one must give up its idle
 * connection, and when each is woken through its wake-up descriptor. Workers are marked idle or
 * busy in turn. Only while none is free does the one idle longest yield.
 */
#include "integration/ApiWorkerSlots.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

// Polls the worker's wake-up descriptor without waiting, then takes the wake-up, so each check
// sees only signals raised since the previous one.
bool Woken(const TApiWorkerSlots& slots, std::size_t worker) {
    pollfd ready{slots.WakeUp(worker), POLLIN, 0};
    const bool woken = ::poll(&ready, 1, 0) == 1;
    slots.TakeWakeUp(worker);
    return woken;
}

TEST(ApiWorkerSlotsTest, OnlyWhileNoWorkerIsFreeTheLongestIdleOneYields) {
    TApiWorkerSlots slots(3);
    slots.SetIdle(1);
    slots.SetIdle(0);
    EXPECT_FALSE(slots.Yields(1)) << "worker 2 is free";
    slots.SetBusy(2);
    EXPECT_TRUE(slots.Yields(1));
    EXPECT_FALSE(slots.Yields(0));
    EXPECT_TRUE(Woken(slots, 1));
    EXPECT_FALSE(Woken(slots, 0));

    // Worker 1 got a request: now worker 0 has waited longest.
    slots.SetBusy(1);
    EXPECT_TRUE(Woken(slots, 1)) << "to stop watching for clients";
    EXPECT_TRUE(Woken(slots, 0));
    EXPECT_FALSE(slots.Yield(1));
    EXPECT_TRUE(slots.Yield(0));
    EXPECT_FALSE(slots.Yields(0)) << "free now";
    EXPECT_TRUE(Woken(slots, 0));

    slots.SetIdle(1);
    slots.SetIdle(0);
    EXPECT_FALSE(slots.Yields(0));
    EXPECT_TRUE(slots.Yields(1)) << "idle again first";
    slots.SetBusy(0);
    slots.SetBusy(1);
    EXPECT_FALSE(slots.Yields(0) || slots.Yields(1) || slots.Yields(2)) << "every worker serves a request";
}

} // namespace
