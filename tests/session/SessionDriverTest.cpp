/*
 * Tests how a session driver runs the ticks of a display session on a test clock, and how the
 * session's posted work, tick hooks and log listeners fit around those ticks. Each fixture writes
 * a configuration with one static time source, starts the session, and builds a driver whose hook
 * counts ticks. Tests advance the clock, call RunDue, and read the schedule through NextTick and
 * TimeToNextTick. Log lines reach the fixture through the session's log callback and are stored
 * under a mutex, so a test can read them while another thread logs.
 */
#include "session/SessionDriver.h"

#include "datasources/DisplayDataSourceBase.h"
#include "log/DLogObject.h"
#include "platform/DateTimeText.h"
#include "session/DisplaySession.h"
#include "session/LogLine.h"
#include "support/ConfigurationDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class SessionDriverTest : public ::testing::Test {
protected:
    // The source is written before Start so the session begins with exactly one data source;
    // ClockValue indexes record 0 and relies on that.
    SessionDriverTest() {
        config.AddSource("Klocka", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Time,
                         "now()");
        config.Write();
        session.Start();
    }

    // Returns a copy taken under the lock, so a test reads a snapshot even while the callback may
    // still be appending.
    std::vector<std::string> Lines() {
        std::lock_guard lock(logLock);
        return log;
    }
    std::string ClockValue() const { return session.Model().DataSourceRecords()[0].Value(); }

    TestClock clock;
    ConfigurationDir config;
    std::mutex logLock;
    std::vector<std::string> log;
    // Members are built in declaration order, so clock, config, logLock and log already exist when
    // the session is built and its callback may touch them.
    TDisplaySession session{config.Path(),
                            [this](const std::string& source, const std::string& msg) {
                                std::lock_guard lock(logLock);
                                // Stored as source, " :", message: the form the tests match, such
                                // as "Main :" followed by an error text.
                                log.push_back(source + " :" + msg);
                            },
                            clock};
    std::atomic<int> ticks{0};
    // Declared after ticks and session, which it is built from; its hook only counts.
    TSessionDriver driver{session, [this] { ++ticks; }, clock};
};

TEST_F(SessionDriverTest, NothingTicksBeforeTheTicksBegin) {
    driver.RunDue();
    clock.Advance(1000);
    driver.RunDue();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(driver.NextTick(), std::nullopt);
    EXPECT_EQ(driver.TimeToNextTick(), std::nullopt);

    driver.StartTicks();
    // The clock has already moved 1000 ms, so the first tick is due at the current monotonic time.
    EXPECT_EQ(driver.NextTick(), TestClock::MonotonicStart + 1000);
    EXPECT_EQ(driver.TimeToNextTick(), 0ms) << "the first tick is due at once";
}

// Each tick is due an interval after the one before was due; one that comes late runs once, and the
// next is then a whole interval away.
TEST_F(SessionDriverTest, TicksOnAFixedScheduleWithoutCatchingUpLateTicks) {
    struct TStep {
        const char* what;
        std::int64_t advance;
        int ticks;
        std::int64_t nextTick;
    };
    // With a 100 ms interval the next due time is the previous due time plus 100, or now plus 100
    // if that is not later than now. At 230 ms: 200 + 100 = 300 > 230, so 300. At 400: 300 + 100 =
    // 400 is not later, so 500. At 750: 600 has passed, so 850.
    const TStep steps[] = {
        {"the first tick", 0, 1, 100},
        {"not yet due", 99, 1, 100},
        {"due to the millisecond", 1, 2, 200},
        {"30 ms late: the schedule stays", 130, 3, 300},
        {"a whole interval late", 170, 4, 500},
        {"three ticks missed: one runs", 350, 5, 850},
        {"back on its new schedule", 100, 6, 950},
    };
    const std::int64_t start = TestClock::MonotonicStart;
    driver.StartTicks();
    for (const TStep& step : steps) {
        clock.Advance(step.advance);
        driver.RunDue();
        // A second call at the same instant must not run the tick again.
        driver.RunDue();
        EXPECT_EQ(ticks, step.ticks) << step.what;
        EXPECT_EQ(driver.NextTick(), start + step.nextTick) << step.what;
        EXPECT_EQ(driver.TimeToNextTick(),
                  std::chrono::milliseconds(start + step.nextTick - clock.MonotonicMsecs()))
            << step.what;
    }
    driver.StartTicks();
    EXPECT_EQ(driver.NextTick(), start + 950) << "starting again changes nothing";
}

// The send tick finds the values of the pass of its own tick, and the hook comes after both.
TEST_F(SessionDriverTest, EachTickCollectsThenSendsThenRunsTheHook) {
    std::vector<std::string> order;
    // Reads the time source when the session reports the tick, so it shows what collection stored
    // during that same tick.
    session.AddOnTicked([&] { order.push_back("send " + ClockValue()); });
    TSessionDriver ordered(
        session, [&] { order.push_back("after"); }, clock);
    ordered.StartTicks();
    const std::string first = TimeToText(clock.Now());
    ordered.RunDue();
    // Stepping the wall clock by a minute makes the two time texts differ, so each "send" entry
    // can be matched to its own tick; the ASSERT_NE below guards this.
    clock.StepWallClock(60'000);
    clock.Advance(TSessionDriver::TickMsecs);
    const std::string second = TimeToText(clock.Now());
    ordered.RunDue();
    ASSERT_NE(first, second);
    EXPECT_EQ(order, (std::vector<std::string>{"send " + first, "after", "send " + second, "after"}));
}

// The first tick moves the next due time to +100. Work posted at 40 ms runs on the next RunDue
// without a tick, leaving 60 ms to wait.
TEST_F(SessionDriverTest, WorkPostedBetweenTicksRunsAtOnceAndLeavesTheScheduleAlone) {
    driver.StartTicks();
    driver.RunDue();
    int ran = 0;
    clock.Advance(40);
    session.Work().Post([&] { ++ran; });
    driver.RunDue();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(driver.NextTick(), TestClock::MonotonicStart + 100);
    EXPECT_EQ(driver.TimeToNextTick(), 60ms);
}

// Whoever reports the state hears of a change made from outside at once, not at the next tick; the
// hooks run in the order added, a failing one stopping none of the others, and one removed no more.
TEST_F(SessionDriverTest, WorkFromOutsideIsReportedAtOnceToEveryHookInTurn) {
    std::vector<std::string> order;
    const std::size_t first = session.AddOnTicked([&] { order.push_back("first"); });
    // Each report that reaches this hook adds an error line; two reports make the count of 2
    // below.
    session.AddOnTicked([] { throw std::runtime_error("the feed is gone"); });
    session.AddOnTicked([&] { order.push_back("third"); });
    driver.StartTicks();
    driver.RunDue();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    driver.RunDue();
    EXPECT_EQ(order.size(), 2u) << "no work, no tick: nothing to report";
    session.RemoveOnTicked(first);
    // Empty work still counts as work, so RunDue reports to the hooks without running a tick, and
    // ticks stays 1.
    session.Work().Post([] {});
    driver.RunDue();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "third"}));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(std::ranges::count(Lines(), "Main :" + FormatLogText(LogType_Error, "the feed is gone")), 2);
}

TEST_F(SessionDriverTest, EveryLogLineGoesToTheHandlerThenTheHistoryThenEachListenerInTurn) {
    std::vector<std::string> heard;
    const auto listener = [&](const std::string& name) {
        // Checks from inside the listener that the handler and the history already hold the entry;
        // the history's front is the newest line.
        return [&heard, name, this](const TLogEntry& entry) {
            EXPECT_EQ(Lines().back(), entry.Text) << "the handler first";
            EXPECT_EQ(session.LogLines().front().Text, entry.Text) << "then the history";
            heard.push_back(name + (entry.Error ? " error " : " info ") + entry.Text);
        };
    };
    const std::size_t first = session.AddLogListener(listener("first"));
    session.AddLogListener(listener("second"));
    session.Log("Probe", "one");
    session.RemoveLogListener(first);
    // Separates the two entries' times so the history order can be checked with EXPECT_LT.
    clock.Advance(1500);
    session.Log("Probe", FormatLogText(LogType_Error, "two"));
    // The error line is built with LogLineText, while the info line is just "Probe :one".
    const std::string two = LogLineText("Probe", FormatLogText(LogType_Error, "two"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first info Probe :one", "second info Probe :one",
                                               "second error " + two}));
    const std::vector<TLogEntry> history = session.LogLines();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[0].Text, two);
    EXPECT_EQ(history[0].Time, clock.Now());
    EXPECT_EQ(history[1].Text, "Probe :one");
    EXPECT_LT(history[1].Time, history[0].Time);
}

// Each failing tick logs one error line, and the schedule still advances by an interval each time.
TEST_F(SessionDriverTest, AFailingHookIsLoggedAndTheTicksGoOn) {
    TSessionDriver failing(
        session, [] { throw std::runtime_error("the gauge is gone"); }, clock);
    failing.StartTicks();
    failing.RunDue();
    clock.Advance(TSessionDriver::TickMsecs);
    failing.RunDue();
    const std::string line = "Main :" + FormatLogText(LogType_Error, "the gauge is gone");
    EXPECT_EQ(std::ranges::count(Lines(), line), 2);
    EXPECT_EQ(failing.NextTick(), TestClock::MonotonicStart + 2 * TSessionDriver::TickMsecs);
}

// As when the hook opens a dialog whose event loop drives the session meanwhile: posted work runs,
// the tick under way is not started again.
TEST_F(SessionDriverTest, DrivingAgainInsideATickRunsPostedWorkButNoSecondTick) {
    int ran = 0;
    // The hook captures nested by reference; it runs only after nested is built, inside RunDue.
    TSessionDriver nested(
        session,
        [&] {
            ++ticks;
            session.Work().Post([&] { ++ran; });
            nested.RunDue();
        },
        clock);
    nested.StartTicks();
    nested.RunDue();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(ran, 1);
    // The inner RunDue ran the posted work but not the tick already under way, so the schedule
    // moved only once.
    EXPECT_EQ(nested.NextTick(), TestClock::MonotonicStart + TSessionDriver::TickMsecs);
}

// The test clock stands still, so no second tick ever comes: what another thread posts runs at once
// on the driving thread, without waiting for a tick, and a stop ends the run.
TEST_F(SessionDriverTest, RunTicksAtOnceThenRunsPostedWorkOnItsThreadUntilStopped) {
    // Signals the poster thread after the first tick. Run needs no StartTicks call here, since the
    // tick comes without one.
    std::promise<void> firstTick;
    std::thread::id ranOn;
    TSessionDriver running(
        session,
        [&] {
            if (++ticks == 1)
                firstTick.set_value();
        },
        clock);
    std::thread poster([&] {
        firstTick.get_future().wait();
        session.Work().Post([&] {
            ranOn = std::this_thread::get_id();
            // Stopping from inside the posted work is what lets Run return to the test.
            session.Work().RequestStop();
        });
    });
    running.Run();
    poster.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ticks, 1);
}

} // namespace
