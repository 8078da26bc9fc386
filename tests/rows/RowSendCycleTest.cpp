/*
 * Tests for the row send cycle, which decides on each timer tick what command line a display
 * client is given: the brightness, the current row in rotation, a queued notification or a
 * clearing command. Most tests run a fixture cycle against a recording client and a test clock,
 * calling TimSenddataTimer by hand and advancing the clock between calls, so every send is checked
 * by exact string and order. One test goes over a loopback TCP display to check rows too large to
 * send. The last group loads row rules (weekdays, time windows, date ranges, conditions, value
 * ages, fallback, brightness windows) and checks which rows show at a set moment of the week.
 */
#include "rows/RowSendCycle.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayClient.h"
#include "clients/DisplayClientVorlixTCPIP.h"
#include "clients/StartedClient.h"
#include "config/VDisplay.h"
#include "rows/RowRulesJson.h"
#include "rows/RuleFixtures.h"
#include "support/LogRecorder.h"
#include "support/LoopbackDisplay.h"
#include "support/TestClock.h"
#include "support/TestSource.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Records what the cycle sends; refuses while "disconnected".
class RecordingClient : public TDisplayClientBase {
public:
    // Starts connected so that most tests see sends at once; tests that need a dead or refusing
    // link flip the public flags below.
    RecordingClient() : TDisplayClientBase("RecordingClient", DisplayType_Debug, "Hall", false) { Connect(); }

    // Counts every offer, even a refused one, so a test can tell "not offered" from "offered and
    // refused". Only accepted strings are kept in Sent.
    bool SendConfigString(const std::string& configstring) override {
        ++Offered;
        if (!Connected || Refusing) {
            return false;
        }
        Sent.push_back(configstring);
        return true;
    }
    TConnectionStatus ConnectionStatus() const override {
        return {Connected ? TConnectionState::Connected : TConnectionState::Off, {}, {}};
    }
    // Besides setting the flag, records the connection in the base class; the reconnection tests
    // rely on the cycle seeing it and resending the brightness and current row.
    void Connect() {
        Connected = true;
        NoteConnectionEstablished();
    }

    bool Connected = false;
    // Connected, but its connection takes nothing (a full buffer).
    bool Refusing = false;
    // Number of SendConfigString calls, accepted or not.
    int Offered = 0;
    std::vector<std::string> Sent;
};

// Builds a left-aligned row with no background colour, red text and the given display time in ms;
// the default 1000 ms is the timeout most rotation tests count ticks against.
std::unique_ptr<TConfigurationRow> Row(const std::string& text, std::uint32_t timeout = 1000,
                                       std::uint8_t size = TCBFontSize_Large) {
    return std::make_unique<TConfigurationRow>(text, size, TCBFontAlign_Left, TCBColor_None, TCBColor_Red,
                                               timeout);
}

// The exact command line a default-sized row with this text produces on a 64-pixel-wide display.
// Tests compare whole strings against it, so any change in the cycle's command format shows up
// here.
std::string Shown(const std::string& text) {
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"  ";
}

class RowSendCycleTest : public ::testing::Test {
protected:
    // Width 64 and brightness 50 are what Shown and the "-i50" in the expected lists assume.
    RowSendCycleTest() {
        display.SetWidth(64);
        display.SetBrightness(50);
        cycle.SetOnLogMessage(log.Handler());
    }

    // Ticks every 100 ms for `msecs`.
    void Run(std::int64_t msecs) {
        for (std::int64_t t = 0; t < msecs; t += 100) {
            cycle.TimSenddataTimer();
            clock.Advance(100);
        }
    }

    // Members are built in declaration order: clock, display, client and hasDisplay must exist
    // before cycle, whose constructor captures them. The log handler is attached in the
    // constructor body, after all members are built.
    TestClock clock;
    TVDisplay display;
    RecordingClient client;
    bool hasDisplay = true;
    // The display getter returns null while hasDisplay is false, which is how a test removes the
    // display record without rebuilding the cycle.
    TRowSendCycle cycle{"Hall", [this] { return hasDisplay ? &display : nullptr; },
                        [this] { return &client; }, clock};
    TLogRecorder log;
};

// The brightness goes out only before the first row and again when the record's brightness
// changes; repeating the single row does not repeat it.
TEST_F(RowSendCycleTest, FirstTickSendsTheBrightnessThenRowZeroAndRepeatsOnlyTheRow) {
    cycle.AddRow(Row("A"));
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A")}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hall :(1000)" + Shown("A")}));

    // A row's display time must be exceeded, not just reached: at exactly 1000 ms it still stands,
    // and at 1100 ms the next tick sends it again.
    clock.Advance(1000);
    cycle.TimSenddataTimer();
    EXPECT_EQ(client.Sent.size(), 2u) << "exactly 1000 ms later the row still stands";
    clock.Advance(100);
    cycle.TimSenddataTimer();
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A"), Shown("A")}));

    display.SetBrightness(80);
    clock.Advance(1100);
    cycle.TimSenddataTimer();
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A"), Shown("A"), "-i80", Shown("A")}));
}

// An NTP correction or the end of daylight saving steps the wall clock by an hour while a row
// shows: the row keeps its display time, the gauge its count, and notifications theirs; only the
// time of the last send, which the operator reads, follows the wall clock.
TEST_F(RowSendCycleTest, WallClockStepsNeitherHoldNorCutDisplayTimes) {
    // Both directions of the step run on the same shared clock, each with its own client and
    // cycle, so one step does not affect the other's sends.
    for (const std::int64_t step : {-3'600'000, 3'600'000}) {
        RecordingClient stepped;
        TRowSendCycle steppedCycle(
            "Hall", [this] { return &display; }, [&stepped] { return &stepped; }, clock);
        steppedCycle.AddRow(Row("A"));
        steppedCycle.AddRow(Row("B"));
        steppedCycle.SetPause(false);
        const auto tickAfter = [&](std::int64_t msecs) {
            clock.Advance(msecs);
            steppedCycle.TimSenddataTimer();
        };
        tickAfter(0);
        // 400 ms, then a wall step, then 100 ms: 500 ms of monotonic time have passed, so the
        // gauge shows 1000 − 500 = 500 ms left, i.e. 0.5 s.
        tickAfter(400);
        clock.StepWallClock(step);
        tickAfter(100);
        EXPECT_EQ(stepped.Sent, (std::vector<std::string>{"-i50", Shown("A")})) << step;
        EXPECT_DOUBLE_EQ(steppedCycle.GaugeValue(), 0.5) << step;
        tickAfter(500);
        EXPECT_EQ(stepped.Sent.size(), 2u) << step << ": exactly 1000 ms after it came, A still stands";
        tickAfter(100);
        EXPECT_EQ(stepped.Sent.back(), Shown("B")) << step;
        EXPECT_EQ(steppedCycle.State().LastSent, clock.Now()) << step;

        // The notification is added after one step and the wall clock stepped back before it ends;
        // it must still last 300 ms of monotonic time.
        ASSERT_TRUE(steppedCycle.Notify(Row("N", 300)));
        clock.StepWallClock(-step);
        tickAfter(300);
        EXPECT_EQ(stepped.Sent.back(), Shown("N"))
            << step << ": exactly 300 ms after it came, N still stands";
        tickAfter(100);
        EXPECT_EQ(stepped.Sent.back(), Shown("B")) << step << ": the interrupted row again";
        // -i50, A, B, N and B again: five strings, with no extra send caused by either step.
        EXPECT_EQ(stepped.Sent.size(), 5u) << step;
    }
}

TEST_F(RowSendCycleTest, ShowsRowsInTurnAndMarksTheOneOnTheDisplay) {
    std::vector<std::string> marks;
    for (const char* text : {"A", "B", "C"}) {
        auto& row = cycle.AddRow(Row(text));
        row.SetOnMarkedChanged(
            [&marks, text](bool marked) { marks.push_back((marked ? "+" : "-") + std::string(text)); });
    }
    cycle.SetPause(false);
    // Ticks at 0, 1100, 2200 and 3300 send A, B, C and A. Each mark change comes in pairs: the old
    // row is unmarked before the new one is marked.
    Run(4000);
    EXPECT_EQ(client.Sent,
              (std::vector<std::string>{"-i50", Shown("A"), Shown("B"), Shown("C"), Shown("A")}));
    EXPECT_EQ(marks, (std::vector<std::string>{"+A", "-A", "+B", "-B", "+C", "-C", "+A"}));
}

// The log line of a row says whether it went out, and only a row that went out is marked as on the
// display; a display that is not connected is not even offered it.
TEST_F(RowSendCycleTest, TheLogLineOfARowSaysWhetherItWentOut) {
    // Offered is 2 for a client that is connected but refuses: the row is still offered after the
    // brightness is refused. A disconnected client, or no client, is offered nothing.
    struct TCase {
        const char* Name;
        bool HasClient;
        bool Connected;
        bool Refusing;
        std::string Line;
        int Offered;
    };
    const std::vector<TCase> cases = {
        {"connected", true, true, false, "Hall :(1000)" + Shown("A"), 2},
        {"connection refuses", true, true, true, "Hall :(1000)" + Shown("A") + " (not sent)", 2},
        {"not connected", true, false, false, "Hall :(1000)" + Shown("A") + " (not connected)", 0},
        {"no client", false, false, false, "Hall :(1000)" + Shown("A") + " (not connected)", 0},
    };
    for (const TCase& test : cases) {
        RecordingClient one;
        one.Connected = test.Connected;
        one.Refusing = test.Refusing;
        TLogRecorder lines;
        TRowSendCycle oneCycle(
            "Hall", [this] { return &display; },
            [&] { return test.HasClient ? &one : static_cast<TDisplayClientBase*>(nullptr); }, clock);
        oneCycle.SetOnLogMessage(lines.Handler());
        bool marked = false;
        oneCycle.AddRow(Row("A")).SetOnMarkedChanged([&marked](bool mark) { marked = mark; });
        oneCycle.SetPause(false);
        oneCycle.TimSenddataTimer();
        EXPECT_EQ(lines.Lines(), std::vector<std::string>{test.Line}) << test.Name;
        EXPECT_EQ(one.Offered, test.Offered) << test.Name << ": the brightness and the row";
        // RowsSent and the mark follow only a send the client took; the brightness is not counted
        // as a row.
        const bool sent = test.Connected && !test.Refusing;
        EXPECT_EQ(marked, sent) << test.Name;
        EXPECT_EQ(oneCycle.State().RowsSent, sent ? 1u : 0u) << test.Name;
    }
}

TEST_F(RowSendCycleTest, PausedCycleSendsNothing) {
    // A zero display time would make every tick send if the cycle ran; with the default pause
    // nothing is sent or even logged.
    cycle.AddRow(Row("A", 0));
    Run(1000);
    EXPECT_TRUE(client.Sent.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RowSendCycleTest, ClearsTheDisplayOnceWhenTheLastRowIsGone) {
    cycle.AddRow(Row("A"));
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    // With the last row gone, the clearing command goes out on the next tick only, not on each of
    // the 50 ticks of Run(5000).
    cycle.DeleteRow(0);
    Run(5000);
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A"), "-dac"}));
}

TEST_F(RowSendCycleTest, WithoutADisplayRecordSendsAt64PixelsWithoutBrightness) {
    // With no display record, the row still goes out at the width Shown assumes, but no brightness
    // command is sent.
    hasDisplay = false;
    cycle.AddRow(Row("A"));
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    EXPECT_EQ(client.Sent, (std::vector<std::string>{Shown("A")}));
}

TEST_F(RowSendCycleTest, ShowsEveryRowOfALongList) {
    constexpr int Count = 300;
    for (int i = 0; i < Count; ++i) {
        // A zero display time is exceeded by each 100 ms tick, so each tick moves to the next row.
        cycle.AddRow(Row(std::to_string(i), 0));
    }
    cycle.SetPause(false);
    // 301 ticks send the brightness plus 301 rows. Index k of Sent holds row k − 1, so Sent[300]
    // is row 299 and Sent[301] is row 0 again.
    Run(100 * (Count + 1));
    ASSERT_EQ(client.Sent.size(), static_cast<std::size_t>(Count + 2));
    EXPECT_EQ(client.Sent[Count], Shown(std::to_string(Count - 1)));
    EXPECT_EQ(client.Sent[Count + 1], Shown("0")) << "wraps to the first row";
}

TEST_F(RowSendCycleTest, RestoresTheDisplayAfterAReconnection) {
    // The small upper size gives a different command line from Shown, spelt out below, so the
    // resent string is checked for that size too.
    cycle.AddRow(Row("Small", 60000, TCBFontSize_Small_Upper));
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    const std::string small = "-sc1 -sg0,0,64,8 -f0 -cb0 -cf1 -sad0 -nss0 -t\"Small\"  ";
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", small}));

    client.Connected = false;
    // While disconnected, ten ticks send nothing. After Connect, the first tick sends the
    // brightness and the same row once, not the next row.
    Run(1000);
    client.Connect();
    Run(1000);
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", small, "-i50", small}))
        << "brightness and the current row again, once, without advancing";
    // 2000 ms have passed since the row first went out, so its 60 s display time shows about 58 s
    // left; the outage did not restart it.
    EXPECT_NEAR(cycle.GaugeValue(), 58.0, 0.2) << "the row's display time goes on";
}

TEST_F(RowSendCycleTest, ARowRefusedBeforeTheFirstConnectionGoesOutWhenItComes) {
    // Refused at every tick before the first connection, the row is never marked and is sent as
    // soon as a connection is noted.
    client.Connected = false;
    bool marked = false;
    cycle.AddRow(Row("A", 60000)).SetOnMarkedChanged([&marked](bool mark) { marked = mark; });
    cycle.SetPause(false);
    Run(500);
    EXPECT_TRUE(client.Sent.empty());
    EXPECT_FALSE(marked) << "not on the display";
    client.Connect();
    Run(200);
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A")}));
    EXPECT_TRUE(marked);
}

TEST_F(RowSendCycleTest, GaugeCountsDownAndItsScaleFollowsTheLongestRow) {
    const struct {
        std::uint32_t longest;
        int maximum;
        int divisions;
    } cases[] = {{0, 0, 5},    {1000, 2, 2},  {1500, 2, 2},   {2500, 2, 2},
                 {7000, 8, 4}, {9000, 10, 5}, {12000, 12, 4}, {60000, 60, 5}};
    for (const auto& c : cases) {
        TRowSendCycle scaled(
            "X", [] { return nullptr; }, [] { return nullptr; }, clock);
        scaled.AddRow(Row("short", 500));
        if (c.longest > 0) {
            scaled.AddRow(Row("long", c.longest));
        } else {
            scaled.DeleteRow(0);
        }
        scaled.RefreshGaugeScale();
        EXPECT_EQ(scaled.GaugeMaximum(), c.maximum) << c.longest;
        EXPECT_EQ(scaled.GaugeDivisions(), c.divisions) << c.longest;
    }

    cycle.AddRow(Row("A", 2500));
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    clock.Advance(1000);
    cycle.TimSenddataTimer();
    // 2500 ms minus the 1000 ms elapsed leaves 1.5 s on the gauge.
    EXPECT_DOUBLE_EQ(cycle.GaugeValue(), 1.5);
}

} // namespace

namespace {

TEST_F(RowSendCycleTest, NotificationsInterruptInOrderAndTheInterruptedRowComesBack) {
    std::vector<std::string> marks;
    auto& row = cycle.AddRow(Row("A", 5000));
    row.SetOnMarkedChanged([&marks](bool marked) { marks.push_back(marked ? "+A" : "-A"); });
    cycle.SetPause(false);
    Run(1000);
    // Both notifications are queued while A is on the display. RowIndex is empty while a
    // notification shows, and Notifications counts both.
    EXPECT_TRUE(cycle.Notify(Row("N1", 300)));
    EXPECT_TRUE(cycle.Notify(Row("N2", 200)));
    EXPECT_EQ(cycle.State().Notifications, 2u);
    EXPECT_FALSE(cycle.State().RowIndex) << "a notification shows";
    Run(1000);
    // N1 for 300 ms, N2 for 200 ms, then A again; A is unmarked while the notifications show and
    // marked again when it returns.
    EXPECT_EQ(client.Sent,
              (std::vector<std::string>{"-i50", Shown("A"), Shown("N1"), Shown("N2"), Shown("A")}));
    EXPECT_EQ(marks, (std::vector<std::string>{"+A", "-A", "+A"}));
    const TRowSendCycle::TState state = cycle.State();
    EXPECT_EQ(state.RowIndex, 0u);
    EXPECT_EQ(state.Command, Shown("A"));
    // Four rows went out (A, N1, N2, A); the brightness command is not counted.
    EXPECT_EQ(state.RowsSent, 4u);
    EXPECT_EQ(state.Notifications, 0u);
}

TEST_F(RowSendCycleTest, AHighNotificationGoesFirstAndTheNormalOneItInterruptsResumes) {
    cycle.AddRow(Row("A", 5000));
    cycle.SetPause(false);
    Run(1000);
    // N1 has run for 500 ms of its 1000 ms when the high ones arrive.
    ASSERT_TRUE(cycle.Notify(Row("N1", 1000)));
    Run(500);
    ASSERT_TRUE(cycle.Notify(Row("N2", 300)));
    ASSERT_TRUE(cycle.Notify(Row("H1", 300), {.High = true}));
    ASSERT_TRUE(cycle.Notify(Row("H2", 200), {.High = true}));
    std::vector<std::string> waiting;
    for (const auto& notification : cycle.State().Waiting) {
        waiting.push_back(notification.Text + (notification.Options.High ? "!" : ""));
    }
    // High notifications go first, in arrival order. The interrupted normal N1 is queued ahead of
    // N2, which arrived after it.
    EXPECT_EQ(waiting, (std::vector<std::string>{"H1!", "H2!", "N1", "N2"}));
    Run(2000);
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A"), Shown("N1"), Shown("H1"),
                                                     Shown("H2"), Shown("N1"), Shown("N2"), Shown("A")}));
    // Interrupted half-way, it shows for the time it had left.
    EXPECT_EQ(log.CountHolding("(500)" + Shown("N1")), 1U) << log.All();
    EXPECT_EQ(log.CountHolding("(1000)" + Shown("N1")), 1U) << log.All();
}

TEST_F(RowSendCycleTest, DismissingEndsTheNotificationOnShowOrAllAtOnce) {
    cycle.AddRow(Row("A", 5000));
    cycle.SetPause(false);
    Run(200);
    // Dismiss returns how many notifications it ended, here none, and the row keeps showing.
    EXPECT_EQ(cycle.Dismiss(true), 0U) << "nothing to dismiss";
    ASSERT_TRUE(cycle.Notify(Row("U", 1000), {.UntilDismissed = true}));
    ASSERT_TRUE(cycle.Notify(Row("N", 1000)));
    // A notification shown until dismissed ignores its 1000 ms display time; a minute of ticks
    // leaves it on the display.
    Run(60000);
    EXPECT_EQ(cycle.State().Command, Shown("U")) << "a minute on, it still shows";
    // Dismiss(false) ends only the one on the display and sends the next queued one at once,
    // without waiting for a tick.
    EXPECT_EQ(cycle.Dismiss(false), 1U);
    EXPECT_EQ(client.Sent.back(), Shown("N")) << "the next one shows at once";
    ASSERT_TRUE(cycle.Notify(Row("X", 1000)));
    ASSERT_TRUE(cycle.Notify(Row("Y", 1000)));
    // N is showing and X and Y wait; Dismiss(true) ends all three. X and Y are never sent, and A
    // goes out at once.
    EXPECT_EQ(cycle.Dismiss(true), 3U);
    EXPECT_EQ(client.Sent,
              (std::vector<std::string>{"-i50", Shown("A"), Shown("U"), Shown("N"), Shown("A")}));
    EXPECT_EQ(cycle.State().RowIndex, 0U);
    EXPECT_TRUE(cycle.State().Waiting.empty());
}

TEST_F(RowSendCycleTest, TheNextRowShowsAtOnceAndAfterANotificationTheRotationGoesOn) {
    cycle.AddRow(Row("A", 60000));
    cycle.AddRow(Row("B", 60000));
    cycle.AddRow(Row("C", 60000));
    cycle.SetPause(false);
    Run(200);
    // ShowNextRow sends B straight away and gives it its full 60 s, with no tick needed.
    cycle.ShowNextRow();
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("A"), Shown("B")}));
    EXPECT_EQ(cycle.State().RowIndex, 1u);
    EXPECT_NEAR(cycle.GaugeValue(), 60.0, 0.001) << "B has its whole display time";
    ASSERT_TRUE(cycle.Notify(Row("N", 300)));
    // While a notification shows, ShowNextRow does not replace it. The next row it picks, C rather
    // than B, shows once N ends.
    cycle.ShowNextRow();
    EXPECT_EQ(client.Sent.back(), Shown("N")) << "the notification keeps its time";
    Run(500);
    EXPECT_EQ(client.Sent,
              (std::vector<std::string>{"-i50", Shown("A"), Shown("B"), Shown("N"), Shown("C")}));
    // A notification during C brings back C, not D or A, once it ends.
    ASSERT_TRUE(cycle.Notify(Row("M", 300)));
    Run(500);
    EXPECT_EQ(client.Sent.back(), Shown("C")) << "an interrupted row comes back as before";
}

TEST_F(RowSendCycleTest, ANotificationUntilDismissedEndsAfterADayAtMost) {
    cycle.AddRow(Row("A", 5000));
    cycle.SetPause(false);
    Run(200);
    ASSERT_TRUE(cycle.Notify(Row("U", 1000), {.UntilDismissed = true}));
    // At exactly the cap of UntilDismissedMs the notification still stands; one more millisecond
    // ends it and row A returns.
    clock.Advance(TNotifyOptions::UntilDismissedMs);
    cycle.TimSenddataTimer();
    EXPECT_EQ(cycle.State().Command, Shown("U"));
    clock.Advance(1);
    cycle.TimSenddataTimer();
    EXPECT_EQ(cycle.State().Command, Shown("A"));
}

TEST_F(RowSendCycleTest, KeepsAtMostEightNotificationsAndRepeatsTheOneShowingAfterAReconnection) {
    cycle.SetPause(false);
    // The cycle is unpaused but has no rows, so the first notification alone is what goes out.
    for (std::size_t i = 0; i < TRowSendCycle::MaxNotifications; ++i) {
        EXPECT_TRUE(cycle.Notify(Row("N", 1000)));
    }
    // At the MaxNotifications limit a further notification is refused, and Notify returns false.
    EXPECT_FALSE(cycle.Notify(Row("N", 1000)));
    client.Connected = false;
    cycle.TimSenddataTimer();
    client.Connect();
    cycle.TimSenddataTimer();
    // After the reconnection the notification on the display is repeated with the brightness.
    // Being disconnected is not counted in SendFailures.
    EXPECT_EQ(client.Sent, (std::vector<std::string>{"-i50", Shown("N"), "-i50", Shown("N")}));
    EXPECT_EQ(cycle.State().SendFailures, 0u);
}

TEST_F(RowSendCycleTest, AChangedValueIsShownAgainOnlyByTheStillRowThatShowsIt) {
    struct TCase {
        std::string Text;
        bool Parameter;
        std::uint8_t Scroll;
        bool Resent;
    };
    // Resent only by an unscrolled row whose text is the value's name as a parameter, or which
    // names it in brackets. A plain text equal to the name, a longer parameter name, and a
    // scrolling row are not resent.
    const std::vector<TCase> cases = {
        {"Counter", true, 0, true},     {"Visitors: [Counter] now", false, 0, true},
        {"Counter", false, 0, false},   {"Counters", true, 0, false},
        {"[Counter]", false, 3, false},
    };
    for (const TCase& test : cases) {
        TRowSendCycle::TRows rows;
        rows.push_back(Row(test.Text, 10000));
        rows.back()->TextIsParameter = test.Parameter;
        rows.back()->SetScrollspeed(test.Scroll);
        // The same fixture cycle is reused across cases; ReplaceRows swaps the list each time, and
        // SetPause(false) undoes the pause from the case before.
        cycle.ReplaceRows(std::move(rows));
        cycle.SetPause(false);
        Run(200);
        // Cleared so that only what ShowChangedValue sends is counted.
        client.Sent.clear();
        cycle.ShowChangedValue("Counter");
        EXPECT_EQ(client.Sent.size(), test.Resent ? 1u : 0u) << test.Text;
        const double gauge = cycle.GaugeValue();
        Run(100);
        // A resend for a changed value does not restart the row's display time.
        EXPECT_LT(cycle.GaugeValue(), gauge) << "the display time runs on";
        cycle.SetPause(true);
        cycle.ShowChangedValue("Counter");
        EXPECT_EQ(client.Sent.size(), test.Resent ? 1u : 0u) << "a paused display keeps what it shows";
    }
}

TEST_F(RowSendCycleTest, ReportsEveryStringTheClientTookWithTheRowItShows) {
    std::vector<std::string> reported;
    // The brightness is reported with a null row, shown here as "-".
    cycle.SetOnSent([&](const std::string& configString, const TConfigurationRow* row) {
        reported.push_back((row != nullptr ? row->Text + "|" : std::string("-|")) + configString);
    });
    cycle.AddRow(Row("A"));
    client.Connected = false;
    cycle.SetPause(false);
    // The client is disconnected, so nothing is taken and nothing is reported; the same row goes
    // out on the tick after Connect.
    cycle.TimSenddataTimer();
    EXPECT_TRUE(reported.empty()) << "what the display did not take is not reported";

    client.Connect();
    clock.Advance(100);
    cycle.TimSenddataTimer();
    EXPECT_EQ(reported, (std::vector<std::string>{"-|-i50", "A|" + Shown("A")}));
}

TEST_F(RowSendCycleTest, ADeletedRowCanBePutBackWhereItWas) {
    for (const char* text : {"A", "B", "C"}) {
        cycle.AddRow(Row(text));
    }
    // DeleteRow hands back ownership of the removed row; an index past the end returns null and
    // changes nothing.
    std::unique_ptr<TConfigurationRow> taken = cycle.DeleteRow(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Text, "B");
    EXPECT_EQ(cycle.DeleteRow(5), nullptr);
    cycle.InsertRow(1, std::move(taken));
    // An index past the end appends the row.
    cycle.InsertRow(99, Row("D"));
    std::vector<std::string> texts;
    for (const auto& row : cycle.Rows()) {
        texts.push_back(row->Text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "D"}));
}

} // namespace

namespace {

// Steps one character past each match, so overlapping matches are counted: "aaa" holds "aa" twice.
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// A row whose command line takes more than a display takes at once can never go out: one error
// line says so, with the display's name and the row's size, and again only once the row has fit
// in between.
TEST(RowSendCycleOnTheWire, ARowTooLargeForTheDisplayIsReportedOnce) {
    TestClock clock;
    TLoopbackDisplay display;
    // A real TCP client pushing command lines to a loopback display; the wait below makes sure it
    // is connected before the cycle starts.
    TStartedClient<TDisplayClientVorlixTCPIP> client(
        TDisplayBase("Hall", "", display.Address(), DisplayType_Vorlix3Ip), false);
    client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    client.ThreadStart();
    ASSERT_TRUE(WaitUntil([&] { return client.ConnectionCount() == 1; }));
    TVDisplay record;
    record.SetWidth(64);
    TLogRecorder log;
    TRowSendCycle cycle(
        "Hall", [&] { return &record; }, [&] { return &client; }, clock);
    cycle.SetOnLogMessage(log.Handler());
    // The text is a parameter, so the row shows the current value of "Big" supplied through
    // UpdateVariables below.
    cycle.AddRow(Row("Big", 100)).TextIsParameter = true;
    cycle.AddRow(Row("Small", 100));
    cycle.SetPause(false);
    // Each row stands for two ticks.
    const auto turns = [&](int count) {
        // Both rows have 100 ms display times, so each stands for two ticks and a turn through
        // both takes four ticks.
        for (int tick = 0; tick < 4 * count; ++tick) {
            cycle.TimSenddataTimer();
            clock.Advance(100);
        }
    };
    const auto reports = [&] { return log.CountHolding("Row of "); };

    // The 70000-byte value plus the rest of the command line makes the 70052 bytes in the logged
    // error.
    client.UpdateVariables(TExactSource("Big", std::string(70000, 'x')));
    turns(3);
    // Three turns send Small three times and never any of the large value, but the error is logged
    // only once.
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(display.Received(0), Shown("Small")) == 3; }));
    EXPECT_EQ(display.Received(0).find("xxx"), std::string::npos);
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(log.Count(FormatLogText(LogType_Error, "Row of 70052 bytes not sent to display Hall: "
                                                     "a display takes at most 65536 bytes at once")),
              1u);

    // Once the value fits, the row goes out. The next too-large value is reported again, with its
    // own size.
    client.UpdateVariables(TExactSource("Big", "fits"));
    turns(1);
    EXPECT_TRUE(WaitUntil([&] { return display.Received(0).find(Shown("fits")) != std::string::npos; }));
    client.UpdateVariables(TExactSource("Big", std::string(80000, 'y')));
    turns(2);
    ASSERT_EQ(reports(), 2u);
    const auto messages = log.Messages();
    // Searches from the end so the check reads the latest report, the one for the 80000-byte
    // value.
    const auto last = std::ranges::find_if(messages.rbegin(), messages.rend(), [](const std::string& msg) {
        return msg.find("Row of ") != std::string::npos;
    });
    EXPECT_NE(last->find("Row of 80052 bytes not sent to display Hall"), std::string::npos) << *last;
}

// What the display was given, by row text: "clear" for the clearing command, brightness commands
// as they are.
std::vector<std::string> SentTexts(const std::vector<std::string>& sent) {
    // Takes the text between the first -t" and the next quote, so a command can be compared by its
    // row text alone.
    std::vector<std::string> texts;
    for (const std::string& command : sent) {
        const std::size_t text = command.find("-t\"");
        texts.push_back(command == "-dac" ? "clear"
                        : text == std::string::npos
                            ? command
                            : command.substr(text + 3, command.find('"', text + 3) - text - 3));
    }
    return texts;
}

// Rows with a rule each (empty: none), in a rules file as a user writes one.
struct TRuledRows {
    std::vector<std::pair<std::string, std::string>> Rows;
};

class RowSendCycleRulesTest : public RowSendCycleTest {
protected:
    // Every row gets the given display time, but only a row with a non-empty rule gets an entry.
    // The comma is added only when something already follows the opening bracket.
    static void AddRuledRows(TRowSendCycle& to, const TRuledRows& rows, std::uint32_t timeout = 1000) {
        std::string file = R"({"rows": [)";
        for (const auto& [text, rule] : rows.Rows) {
            to.AddRow(Row(text, timeout));
            if (!rule.empty()) {
                file += (file.back() == '[' ? "" : ",") + std::string(R"({"text": ")") + text + R"(", )" +
                        rule + "}";
            }
        }
        // The entries name rows by text alone, as a user writes them, so rule matching by text is
        // what the tests exercise.
        to.SetRules(ParseRowRules(file + "]}"));
    }
    void AddRuledRows(const TRuledRows& rows, std::uint32_t timeout = 1000) {
        AddRuledRows(cycle, rows, timeout);
    }
};

// The rows that show in turn at a moment of the week: each member of a rule alone and combined,
// windows past midnight, the ends of a date range and the fallback row.
TEST_F(RowSendCycleRulesTest, ShowsOnlyTheRowsWhoseRulesHoldNow) {
    const TRuledRows lunch{
        {{"Lunch", R"("days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00")"},
         {"Alltid", ""}}};
    const TRuledRows lunchOrElse{
        {{"Lunch", R"("days": ["wed"], "from": "11:00", "to": "14:00")"}, {"Reserv", R"("fallback": true)"}}};
    const TRuledRows friday{
        {{"Natt", R"("days": ["fri"], "from": "22:00", "to": "06:00")"}, {"Reserv", R"("fallback": true)"}}};
    const TRuledRows christmas{{{"Jul", R"("firstDate": "2026-12-24", "lastDate": "2026-12-26")"},
                                {"Vanlig", R"("fallback": true)"}}};
    const struct {
        const char* Name;
        TRuledRows Rows;
        TDateTime Moment;
        std::vector<std::string> Shown;
    } cases[] = {
        {"a weekday at noon", lunch, At(2026, 12, 9, 12, 0), {"Lunch", "Alltid", "Lunch"}},
        {"the window's last minute", lunch, At(2026, 12, 9, 13, 59), {"Lunch", "Alltid", "Lunch"}},
        {"the window's end", lunch, At(2026, 12, 9, 14, 0), {"Alltid", "Alltid", "Alltid"}},
        {"a Saturday at noon", lunch, At(2026, 12, 12, 12, 0), {"Alltid", "Alltid", "Alltid"}},
        {"the fallback waits", lunchOrElse, At(2026, 12, 9, 11, 0), {"Lunch", "Lunch", "Lunch"}},
        {"the fallback shows", lunchOrElse, At(2026, 12, 9, 10, 59), {"Reserv", "Reserv", "Reserv"}},
        {"a Friday night's window on Saturday", friday, At(2026, 12, 12, 5, 59), {"Natt", "Natt", "Natt"}},
        {"Saturday's own night", friday, At(2026, 12, 12, 22, 0), {"Reserv", "Reserv", "Reserv"}},
        {"the range's last day", christmas, At(2026, 12, 26, 23, 59), {"Jul", "Jul", "Jul"}},
        {"after the range", christmas, At(2026, 12, 27, 0, 0), {"Vanlig", "Vanlig", "Vanlig"}},
        {"before the range", christmas, At(2026, 12, 23, 23, 59), {"Vanlig", "Vanlig", "Vanlig"}},
    };
    for (const auto& c : cases) {
        RecordingClient recording;
        TRowSendCycle ruled(
            "Hall", [this] { return &display; }, [&recording] { return &recording; }, clock);
        // The wall clock is set before the rows are added so the first tick already sees the
        // moment under test.
        clock.Set(c.Moment);
        AddRuledRows(ruled, c.Rows, 60'000);
        ruled.SetPause(false);
        for (std::size_t turn = 0; turn < c.Shown.size(); ++turn) {
            // Each turn advances 60.1 s, past the 60 s display time, then sets the wall clock
            // back, so all three turns see the same moment while monotonic time still moves on.
            ruled.TimSenddataTimer();
            clock.Advance(60'000 + 100);
            clock.Set(c.Moment);
        }
        std::vector<std::string> texts = SentTexts(recording.Sent);
        // The brightness command is removed so only the shown rows are compared.
        std::erase(texts, "-i50");
        EXPECT_EQ(texts, c.Shown) << c.Name;
    }
}

// A row on show keeps its display time when its window closes; the display is cleared once when no
// row may show, stays clear, and shows the row again when its window opens.
TEST_F(RowSendCycleRulesTest, ClearsOnceWhenNoRowMayShowAndShowsAgainWhenOneMay) {
    // Five seconds before the window closes; the row, shown at once, keeps its 10 s display time
    // past 14:00.
    clock.Set(At(2026, 12, 9, 13, 59, 55));
    AddRuledRows({{{"Lunch", R"("from": "11:00", "to": "14:00")"}}}, 10'000);
    cycle.SetPause(false);
    Run(10'000);
    EXPECT_EQ(SentTexts(client.Sent), (std::vector<std::string>{"-i50", "Lunch"}))
        << "past 14:00 the row stands for its whole display time";
    // On the next tick past 10 s the row may not show, so the display is cleared once, and no row
    // index is held while it stays clear.
    Run(20'000);
    EXPECT_EQ(SentTexts(client.Sent), (std::vector<std::string>{"-i50", "Lunch", "clear"}));
    EXPECT_EQ(cycle.State().RowIndex, std::nullopt);
    // The next day at 11:00 the window opens, and the row shows on the next tick.
    clock.Set(At(2026, 12, 10, 11, 0));
    Run(100);
    EXPECT_EQ(SentTexts(client.Sent), (std::vector<std::string>{"-i50", "Lunch", "clear", "Lunch"}));
}

// A condition follows the values; a value older than its maximum age hides its row until the
// source produces one again.
TEST_F(RowSendCycleRulesTest, ConditionsAndAgesFollowTheSources) {
    TTestReadings readings;
    readings.Numbers["Besokare"] = "50";
    // Temp's value counts as produced now; its 60-second maximum age is measured from this
    // monotonic time.
    readings.ProducedAt["Temp"] = clock.MonotonicMsecs();
    cycle.SetSourceReadings(&readings);
    AddRuledRows({{{"Fullt", R"("when": "[Besokare] > 100")"},
                   {"[Temp] grader", R"("maxAge": 60)"},
                   {"Välkommen", R"("fallback": true)"}}});
    cycle.SetPause(false);
    // Each Run(2200) sends two rows, at 0 and 1100 ms. The phases give Temp twice, Fullt and Temp,
    // Fullt twice once Temp is older than 60 s, the fallback twice once neither rule holds, and
    // Temp twice again after a fresh value.
    Run(2200);
    readings.Numbers["Besokare"] = "150";
    Run(2200);
    clock.Advance(60'000);
    Run(2200);
    readings.Numbers["Besokare"] = "0";
    Run(2200);
    readings.ProducedAt["Temp"] = clock.MonotonicMsecs();
    Run(2200);
    std::vector<std::string> texts = SentTexts(client.Sent);
    std::erase(texts, "-i50");
    EXPECT_EQ(texts, (std::vector<std::string>{"[Temp] grader", "[Temp] grader", "Fullt", "[Temp] grader",
                                               "Fullt", "Fullt", "Välkommen", "Välkommen", "[Temp] grader",
                                               "[Temp] grader"}));
}

// A condition that gives an error hides its row, and the log says so once each time the message
// comes anew.
TEST_F(RowSendCycleRulesTest, AConditionThatGivesAnErrorHidesItsRowAndIsLoggedOncePerMessage) {
    TTestReadings readings;
    readings.Numbers["Besokare"] = "0";
    cycle.SetSourceReadings(&readings);
    AddRuledRows({{{"Per besökare", R"("when": "1 / [Besokare]")"}, {"Reserv", R"("fallback": true)"}}});
    cycle.SetPause(false);
    // The expected warning names the row by index and text, the condition as written and the
    // evaluator's message for a division by zero.
    const std::string logged = "Row 0 \"Per besökare\" hidden: its condition 1 / [Besokare] gives: "
                               "Floating point division by zero";
    const auto reports = [&] { return log.Count(FormatLogText(LogType_Warning, logged)); };
    // Three rows go out while the error lasts, but it is logged once. Once the condition works and
    // then fails again, it is logged a second time.
    Run(3300);
    EXPECT_EQ(reports(), 1u) << log.All();
    readings.Numbers["Besokare"] = "2";
    Run(2200);
    readings.Numbers["Besokare"] = "0";
    Run(3300);
    EXPECT_EQ(reports(), 2u) << log.All();
    std::vector<std::string> texts = SentTexts(client.Sent);
    std::erase(texts, "-i50");
    EXPECT_EQ(texts, (std::vector<std::string>{"Reserv", "Reserv", "Reserv", "Per besökare", "Per besökare",
                                               "Reserv", "Reserv", "Reserv"}));
}

// A brightness window replaces the display's brightness while it holds, sent just before the next
// row; the display's record keeps its own.
TEST_F(RowSendCycleRulesTest, BrightnessWindowsReplaceTheDisplaysBrightnessWhileTheyHold) {
    // One second before the window opens: A goes out at 50, and B, 1.1 s later, goes out after
    // "-i20".
    clock.Set(At(2026, 12, 9, 21, 59, 59));
    cycle.AddRow(Row("A"));
    cycle.AddRow(Row("B"));
    cycle.SetRules(ParseRowRules(R"({"brightness": [{"from": "22:00", "to": "06:00", "value": 20}]})"));
    cycle.SetPause(false);
    Run(2200);
    // One second before the window ends, A shows at 20 with nothing resent; B, after 06:00, goes
    // out after "-i50".
    clock.Set(At(2026, 12, 10, 5, 59, 59));
    Run(2200);
    EXPECT_EQ(SentTexts(client.Sent), (std::vector<std::string>{"-i50", "A", "-i20", "B", "A", "-i50", "B"}));
    // The window changes only what is sent; the display record and BrightnessNow return to 50 once
    // the window has ended.
    EXPECT_EQ(display.Brightness(), 50);
    EXPECT_EQ(cycle.BrightnessNow(), 50u);
}

// A brightness set for now goes out at once and holds until a brightness window starts or ends;
// a paused display gets it with its next row.
TEST_F(RowSendCycleRulesTest, ABrightnessSetForNowHoldsUntilABrightnessWindowStartsOrEnds) {
    clock.Set(At(2026, 12, 9, 21, 0, 0));
    cycle.AddRow(Row("A"));
    cycle.AddRow(Row("B"));
    cycle.SetRules(ParseRowRules(R"({"brightness": [{"from": "22:00", "to": "06:00", "value": 20}]})"));
    cycle.SetPause(false);
    Run(200);
    // Sent at once, before B; BrightnessNow reports it straight away.
    cycle.SetBrightness(80);
    EXPECT_EQ(cycle.BrightnessNow(), 80u);
    Run(1000);
    // The window starting at 22:00 replaces the brightness set for now, so 20 goes out before A.
    clock.Set(At(2026, 12, 9, 22, 0, 0));
    Run(1200);
    cycle.SetBrightness(90);
    Run(1200);
    // The window ending at 06:00 returns to the record's 50 rather than the 90 set earlier.
    clock.Set(At(2026, 12, 10, 6, 0, 0));
    Run(1200);
    EXPECT_EQ(SentTexts(client.Sent),
              (std::vector<std::string>{"-i50", "A", "-i80", "B", "-i20", "A", "-i90", "B", "-i50", "A"}));

    cycle.SetPause(true);
    // While paused nothing is sent. The brightness is held and goes out as the eleventh string,
    // just before B when the cycle resumes.
    cycle.SetBrightness(10);
    EXPECT_EQ(client.Sent.size(), 10u) << "a paused display is sent nothing";
    cycle.SetPause(false);
    Run(1000);
    EXPECT_EQ(SentTexts(client.Sent).back(), "B");
    EXPECT_EQ(SentTexts(client.Sent)[10], "-i10");
    EXPECT_EQ(display.Brightness(), 50) << "the record keeps its own";
}

// Each row carries its rule: the file written again names each rule's row by its place and text
// now, keeps the rules that found no row (logged once) and what the program does not know.
TEST_F(RowSendCycleRulesTest, RulesFollowTheirRowsAndTheFileKeepsWhatItDoesNotApply) {
    cycle.AddRow(Row("A"));
    cycle.AddRow(Row("B"));
    // The first rule says index 0 but text "B"; the text wins, so it attaches to row 1. The second
    // names a row that does not exist, is logged once and kept.
    cycle.SetRules(ParseRowRules(R"({"rows": [{"index": 0, "text": "B", "from": "08:00", "extra": [1]},)"
                                 R"( {"index": 3, "text": "Gone", "fallback": true}], "version": 2})"));
    EXPECT_EQ(log.CountHolding("Gone"), 1u);
    EXPECT_FALSE(cycle.Rows()[0]->Rule);
    ASSERT_TRUE(cycle.Rows()[1]->Rule);
    // Moving B up and inserting C before it puts B at index 1, so the rules written again must
    // name it at index 1.
    cycle.MoveRow(1, -1);
    cycle.InsertRow(0, Row("C"));
    const auto rules = cycle.Rules();
    ASSERT_TRUE(rules);
    // Compared through RowRulesText on both sides, so key order and spacing do not matter; the
    // unknown "extra" and "version" keys must survive.
    EXPECT_EQ(
        RowRulesText(*rules),
        RowRulesText(ParseRowRules(R"({"rows": [{"index": 1, "text": "B", "from": "08:00", "extra": [1]},)"
                                   R"( {"index": 3, "text": "Gone", "fallback": true}], "version": 2})")));

    // Setting no rules clears them, and Rules then returns nothing.
    cycle.SetRules(std::nullopt);
    EXPECT_FALSE(cycle.Rules());
}

} // namespace
