/*
 * Tests TConnectionRetry on a test clock. After each failure the next attempt is due only after a
 * wait that doubles from 50 ms up to a 2 s ceiling. Success or Reset makes an attempt due at once
 * and restarts the waits. Stepping the wall clock leaves a wait alone. Failed and Succeeded say
 * whether the change is worth logging.
 */
#include "clients/ConnectionRetry.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionRetry, WaitAfterEachFailureDoublesFrom50MsUpTo2s) {
    TestClock clock;
    TConnectionRetry retry;
    EXPECT_TRUE((retry.MsecUntilAttempt() == 0));
    // Each wait is checked one millisecond early and then exactly on time; after 1600 the doubling
    // would give 3200, which is held at 2000.
    for (const std::int64_t wait : {50, 100, 200, 400, 800, 1600, 2000, 2000, 2000}) {
        retry.Failed("refused");
        clock.Advance(wait - 1);
        EXPECT_FALSE((retry.MsecUntilAttempt() == 0)) << "wait " << wait;
        clock.Advance(1);
        EXPECT_TRUE((retry.MsecUntilAttempt() == 0)) << "wait " << wait;
    }
}

TEST(ConnectionRetry, SuccessAndResetMakeTheNextAttemptDueAtOnceAndTheWaitStartAgain) {
    TestClock clock;
    for (const bool bySuccess : {true, false}) {
        TConnectionRetry retry;
        for (int failure = 0; failure < 5; ++failure) {
            retry.Failed("refused");
        }
        if (bySuccess) {
            retry.Succeeded();
        } else {
            retry.Reset();
        }
        EXPECT_TRUE((retry.MsecUntilAttempt() == 0));
        retry.Failed("refused");
        clock.Advance(49);
        EXPECT_FALSE((retry.MsecUntilAttempt() == 0));
        clock.Advance(1);
        EXPECT_TRUE((retry.MsecUntilAttempt() == 0));
    }
}

TEST(ConnectionRetry, WallClockStepsLeaveTheWaitAlone) {
    TestClock clock;
    // An hour back and an hour forward. After two failures the wait is 100 ms, and it runs down
    // only with Advance.
    for (const std::int64_t step : {-3'600'000, 3'600'000}) {
        TConnectionRetry retry;
        retry.Failed("refused");
        retry.Failed("refused");
        clock.StepWallClock(step);
        EXPECT_EQ(retry.MsecUntilAttempt(), 100) << step;
        clock.Advance(99);
        EXPECT_EQ(retry.MsecUntilAttempt(), 1) << step;
        clock.Advance(1);
        EXPECT_EQ(retry.MsecUntilAttempt(), 0) << step;
    }
}

TEST(ConnectionRetry, FailureIsWorthLoggingWhenItBeginsOrItsTextChanges) {
    TConnectionRetry retry;
    // Logging is due at the start of a failure, when its text changes, and at the first success
    // after a failure. Repeats of either are not logged.
    const struct {
        const char* failure; // nullptr: a success
        bool expected;
    } steps[] = {
        {nullptr, false},  {"refused", true}, {"refused", false}, {"no route", true}, {"no route", false},
        {"refused", true}, {nullptr, true},   {nullptr, false},   {"refused", true},
    };
    for (const auto& step : steps) {
        const bool answer = step.failure ? retry.Failed(step.failure) : retry.Succeeded();
        EXPECT_EQ(answer, step.expected) << (step.failure ? step.failure : "success");
    }
}

TEST(ConnectionRetry, AfterResetTheSameFailureIsLoggedAgainAndSuccessStillReportsTheRecovery) {
    TConnectionRetry retry;
    EXPECT_TRUE(retry.Failed("refused"));
    EXPECT_FALSE(retry.Failed("refused"));
    retry.Reset();
    EXPECT_TRUE(retry.Failed("refused"));
    retry.Reset();
    EXPECT_TRUE(retry.Succeeded());
}

} // namespace
