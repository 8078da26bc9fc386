#include "clients/DisplayClient.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayClientDebug.h"
#include "clients/StartedClient.h"
#include "support/LogRecorder.h"
#include "support/TestClock.h"
#include "support/TestSource.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

// The base with its protected parts in reach.
class TProbe : public TDisplayClientBase {
public:
    explicit TProbe(bool runningFromStart = false)
        : TDisplayClientBase("TProbeClient", DisplayType_Debug, "Probe", runningFromStart) {}
    TConnectionStatus ConnectionStatus() const override { return {}; }
    using TDisplayClientBase::ResolveVariables;
    using TDisplayClientBase::SubscribeVariable;
};

// A running client in automatic mode whose display refuses every view.
class TRefusing : public TDisplayClientBase {
public:
    TRefusing() : TDisplayClientBase("TRefusingClient", DisplayType_Debug, "Refusing", true) {
        SubscribeVariable("[Temp]");
    }
    TConnectionStatus ConnectionStatus() const override { return {}; }

    std::atomic<int> Attempts{0};

protected:
    bool SendVariables(const TVariables&) override {
        ++Attempts;
        return false;
    }
};

using TProbeClient = TStartedClient<TProbe>;
using TRefusingClient = TStartedClient<TRefusing>;

// Counts its readings, so that a test sees a worker come round again.
class TCountingClock final : public TestClock {
public:
    TDateTime Now() const override {
        ++Readings;
        return TestClock::Now();
    }
    std::int64_t MonotonicMsecs() const override {
        ++Readings;
        return TestClock::MonotonicMsecs();
    }
    // Waits until the clock has been read `count` more times.
    bool WaitForReadings(int count) const {
        const int until = Readings + count;
        return WaitUntil([&] { return Readings >= until; });
    }

    mutable std::atomic<int> Readings{0};
};

TEST(DisplayClientFactory, CreatesTheClientOfEachDisplayTypeRunningAsAsked) {
    const struct {
        TDisplayType type;
        const char* settings;
        const char* expectedClass; // nullptr: no client
        bool runningWhenAskedNotTo;
    } cases[] = {
        {DisplayType_Debug, "", "TDisplayClientDebug", true},
        {DisplayType_Vorlix2Com, "1", nullptr, false},
        {DisplayType_Vorlix2Ip, "127.0.0.1:1", nullptr, false},
        {DisplayType_Vorlix3Com, "/nonexistent/tty", "TDisplayClientVorlix3COM", false},
        {DisplayType_Vorlix3Ip, "127.0.0.1:1", "TDisplayClientVorlixTCPIP", false},
    };
    for (const auto& c : cases) {
        for (const bool running : {false, true}) {
            const TDisplayBase description("Hall", "", c.settings, c.type);
            const auto client = TDisplayClientBase::CreateClient(description, running);
            if (!c.expectedClass) {
                EXPECT_EQ(client, nullptr) << c.type;
                continue;
            }
            ASSERT_NE(client, nullptr) << c.type;
            EXPECT_EQ(client->GetLogSourceName(), c.expectedClass);
            EXPECT_EQ(client->Name(), "Hall");
            EXPECT_EQ(client->DisplayType(), c.type);
            EXPECT_EQ(client->IsRunning(), running || c.runningWhenAskedNotTo) << c.expectedClass;
            EXPECT_EQ(client->ClientMode(), TDisplayClientBase::ClientMode_Automatic);
            EXPECT_EQ(client->SoftwareVersion(), "N/A");
            EXPECT_EQ(client->ConnectionCount(), 0u);
        }
    }
}

TEST(DisplayClientBase, ReinitializeKeepsTheRunningState) {
    for (const bool running : {false, true}) {
        TProbeClient client(running);
        client.Reinitialize("[A]");
        EXPECT_EQ(client.IsRunning(), running);
        client.ThreadStart();
        EXPECT_TRUE(client.IsRunning());
        client.ThreadSuspend();
        EXPECT_FALSE(client.IsRunning());
    }
}

TEST(DisplayClientBase, SetDisplayConfigKeepsTheSettingsText) {
    TProbeClient client;
    EXPECT_EQ(client.BaseConfiguration(), "");
    EXPECT_TRUE(client.SetDisplayConfig("COM settings"));
    EXPECT_EQ(client.BaseConfiguration(), "COM settings");
}

TEST(DisplayClientBase, ResolveVariablesReplacesEveryReferenceByItsValueOrNothing) {
    TProbeClient client;
    client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    client.UpdateVariables(TExactSource("Temp", "21"));
    client.UpdateVariables(TExactSource("Outer", "<[Temp]>"));
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"-t\"[Temp]\"", "-t\"21\""},     {"[Temp] and [Temp]", "21 and 21"},
        {"-t\"[Unknown]\"", "-t\"\""},    {"[Outer]", "<21>"},
        {"no reference", "no reference"}, {"a ] before [Temp]", "a ] before [Temp]"},
        {"[Temp] [open", "21 [open"},     {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client.ResolveVariables(c.text), c.expected) << c.text;
    }
}

TEST(DisplayClientBase, ResolveVariablesLogsAReferenceCycleOnce) {
    TProbeClient client;
    TLogRecorder log;
    client.SetOnLogMessage(log.Handler());
    client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    client.UpdateVariables(TExactSource("Rec", "[Rec]"));
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(client.ResolveVariables("-t\"[Rec]\""), "-t\"\"");
    }
    EXPECT_EQ(log.Count(FormatLogText(LogType_Error, "Reference cycle in [Rec]")), 1u);
}

// A log handler may wait for another thread that uses the client: no lock of the client is held
// while the handler runs. (Were one held, the other thread would wait for it, and the handler's
// wait would run out.) Once when the worker sends a view in automatic mode, once when resolving
// meets a reference cycle.
TEST(DisplayClientBase, ALogHandlerMayWaitForAnotherThreadThatUsesTheClient) {
    using TClientPtr = std::unique_ptr<TDisplayClientBase>;
    const struct {
        const char* name;
        std::function<TClientPtr()> make;
        std::function<void(TDisplayClientBase&)> provoke;
        std::string message;
    } cases[] = {
        {"automatic send",
         [] {
             return TClientPtr(
                 MakeClient<TDisplayClientDebug>(TDisplayBase("Lobby", "[Temp]", "", DisplayType_Debug)));
         },
         [](TDisplayClientBase& client) { client.UpdateVariables(TTestSource("Temp", {"21"})); },
         FormatLogText(LogType_Info, "To Lobby:  21 ")},
        {"reference cycle",
         [] {
             TClientPtr client = MakeClient<TProbe>();
             client->SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
             client->UpdateVariables(TExactSource("Rec", "[Rec]"));
             return client;
         },
         [](TDisplayClientBase& client) { client.ResolvedConfigString("[Rec]"); },
         FormatLogText(LogType_Error, "Reference cycle in [Rec]")},
    };
    for (const auto& c : cases) {
        // Made before the client and so gone after it: the client's worker may still be logging.
        TLogRecorder log;
        const TClientPtr client = c.make();
        const TDLogMessage record = log.Handler();
        std::atomic<bool> handled{false};
        std::atomic<bool> otherThreadDone{false};
        // Joined after the handler has returned: a thread stuck on a lock held around the handler
        // gets it then.
        std::thread other;
        client->SetOnLogMessage([&](const std::string& source, const std::string& msg) {
            if (msg == c.message && !handled.exchange(true)) {
                std::promise<void> done;
                const std::future<void> finished = done.get_future();
                other = std::thread([&client, done = std::move(done)]() mutable {
                    client->ResolvedConfigString("[Other]");
                    done.set_value();
                });
                otherThreadDone = finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            }
            record(source, msg);
        });
        c.provoke(*client);
        ASSERT_TRUE(log.WaitFor(c.message)) << c.name;
        other.join();
        EXPECT_TRUE(otherThreadDone) << c.name << ": the handler ran with a lock of the client held";
    }
}

TEST(DisplayClientBase, PushModeFilesEverySourceAndAutomaticModeOnlyTheListedOnes) {
    const TTestSource temp("Temp", {"21"});
    const TTestSource time("Time", {"12:00"});
    const struct {
        TDisplayClientBase::TClientMode mode;
        const char* expected;
    } cases[] = {
        // Each value text ends in a line break, which stays out of the line.
        {TDisplayClientBase::ClientMode_PushConfigstrings, "21/12:00"},
        {TDisplayClientBase::ClientMode_Automatic, "/12:00"},
    };
    for (const auto& c : cases) {
        TProbeClient client;
        client.SetClientMode(c.mode);
        client.SubscribeVariable("[Time]");
        client.UpdateVariables(temp);
        client.UpdateVariables(time);
        EXPECT_EQ(client.ResolveVariables("[Temp]/[Time]"), c.expected) << c.mode;
    }
}

TEST(DisplayClientBase, VariableIndexViewShowsEachLineForItsTimeAndStopsAfterOneRound) {
    TestClock clock;
    TDisplayClientBase::TVariableIndexView view;
    view.Timeout = 1000;
    using Lines = std::vector<std::string>;
    const struct {
        std::int64_t advance;
        Lines lines;
        const char* expected;
    } steps[] = {
        {0, {"A", "B"}, "A"},         // the first line first
        {1000, {"A", "B"}, "A"},      // not yet: the time must be exceeded
        {1, {"A", "B"}, "B"},         //
        {1001, {"A", "B"}, "A"},      // and round again
        {1001, {"A", "A", "B"}, "B"}, // lines equal to the one shown are skipped
        {0, {"C", "D"}, "C"},         // the value shrank below the index: back to the first line
        {1001, {"C", "C"}, "C"},      // nothing else to show: one round, then stay
        {1001, {"E", "F", "G"}, "E"}, // a new value shows its line at the current index
    };
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        EXPECT_EQ(view.CurrentLine(step.lines), step.expected) << "after " << step.advance;
        EXPECT_TRUE(view.TimerEnabled);
    }
}

// A refused automatic send waits a second before the next attempt, whichever way the wall clock
// steps meanwhile.
TEST(DisplayClientBase, AutomaticModePausesASecondAfterARefusalThroughWallClockSteps) {
    TCountingClock clock;
    for (const std::int64_t step : {-3'600'000, 3'600'000}) {
        TRefusingClient client;
        client.UpdateVariables(TExactSource("Temp", "21"));
        ASSERT_TRUE(WaitUntil([&] { return client.Attempts == 1; })) << step;
        clock.StepWallClock(step);
        clock.Advance(999);
        ASSERT_TRUE(clock.WaitForReadings(3)) << step;
        EXPECT_EQ(client.Attempts, 1) << step << ": still pausing";
        clock.Advance(1);
        EXPECT_TRUE(WaitUntil([&] { return client.Attempts == 2; })) << step;
    }
}

TEST(DisplayClientBase, VariableIndexViewIsTimedOnlyWhileEnabled) {
    TestClock clock;
    TDisplayClientBase::TVariableIndexView view;
    view.Timeout = 70000; // wider than 16 bits
    clock.Advance(70001);
    EXPECT_FALSE(view.IsTimed());
    view.TimerEnabled = true;
    EXPECT_TRUE(view.IsTimed());
    view.Reset();
    EXPECT_FALSE(view.IsTimed());
}

TEST(DisplayClientBase, VariableIndexViewKeepsEachLinesTimeThroughWallClockSteps) {
    TestClock clock;
    for (const std::int64_t step : {-3'600'000, 3'600'000}) {
        TDisplayClientBase::TVariableIndexView view;
        view.TimerEnabled = true;
        clock.StepWallClock(step);
        EXPECT_FALSE(view.IsTimed()) << step;
        clock.Advance(1000);
        EXPECT_FALSE(view.IsTimed()) << step;
        clock.Advance(1);
        EXPECT_TRUE(view.IsTimed()) << step;
    }
}

} // namespace
