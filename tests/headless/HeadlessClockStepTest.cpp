#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "platform/TextFile.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using TTime = std::chrono::steady_clock::time_point;

constexpr std::uint32_t RowTime = 500;
// Below it a row was cut short. Well under the 500 ms a row shows, so that a test process that
// notices one arrival late and the next on time is not taken for a cut.
constexpr auto ShortestGap = 300ms;
constexpr int SecondsPerDay = 86'400;

// vorlix-headless whose wall clock runs under libfaketime at an offset read from a file on every
// reading, so that the test can step it as an NTP correction or the end of daylight saving would.
// As with such a step, the monotonic clock is left alone.
class SteppedWallClock {
public:
    explicit SteppedWallClock(const TempDir& dir) : FOffsetFile(dir / "faketime.rc") { Step(0); }

    // The command that runs `program` on this clock, in the C locale so that times read
    // hh:nn:ss. ASan's check that its runtime comes first would refuse the preloaded library in
    // the sanitizer builds.
    std::vector<std::string> Command(const std::vector<std::string>& program) const {
        std::vector<std::string> command = {"/usr/bin/env",
                                            "LD_PRELOAD=" VORLIX_LIBFAKETIME,
                                            "FAKETIME_TIMESTAMP_FILE=" + FOffsetFile.string(),
                                            "FAKETIME_NO_CACHE=1",
                                            "FAKETIME_DONT_FAKE_MONOTONIC=1",
                                            AsanOptions() + "verify_asan_link_order=0",
                                            "LC_ALL=C"};
        command.insert(command.end(), program.begin(), program.end());
        return command;
    }

    // The program's wall clock runs `seconds` from the real one from now on.
    void Step(int seconds) {
        FOffset = seconds;
        ReplaceFile(FOffsetFile, (seconds < 0 ? "" : "+") + std::to_string(seconds) + "\n");
    }

    // The local time of day the program's wall clock shows now, in seconds.
    int SecondOfDay() const {
        const std::time_t shown = std::time(nullptr) + FOffset;
        std::tm local{};
        localtime_r(&shown, &local);
        return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    }

private:
    // The options this test runs with, ready for one more.
    static std::string AsanOptions() {
        const char* options = std::getenv("ASAN_OPTIONS");
        return options != nullptr && *options != '\0' ? "ASAN_OPTIONS=" + std::string(options) + ":"
                                                      : "ASAN_OPTIONS=";
    }

    const std::filesystem::path FOffsetFile;
    int FOffset = 0;
};

// A TCP display that only listens to rows that show "A" and the time in turn, and notes when each
// turn begins. The time's row is sent again whenever the time it shows changes; that is no turn.
class RowArrivals {
public:
    std::uint16_t Port() const { return FDisplay.Port(); }

    // The moments at which the next `count` turns begin (or more, when they come in a burst);
    // fewer when `wait` runs out first.
    std::vector<TTime> Next(std::size_t count, std::chrono::milliseconds wait) {
        std::vector<TTime> arrivals;
        const TTime until = std::chrono::steady_clock::now() + wait;
        while (arrivals.size() < count && std::chrono::steady_clock::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            const std::string received = FDisplay.ReceiveAtLeast(FReceivedBytes + 1, std::max(left, 1ms));
            FReceivedBytes = received.size();
            const TTime now = std::chrono::steady_clock::now();
            // Each row's command carries its text once, between -t" and ".
            for (std::size_t text = received.find("-t\"", FParsed); text != std::string::npos;
                 text = received.find("-t\"", FParsed)) {
                const std::size_t end = received.find('"', text + 3);
                if (end == std::string::npos) {
                    break;
                }
                const std::string shown = received.substr(text + 3, end - text - 3);
                if (FTexts.empty() || (shown == "A") != (FTexts.back() == "A")) {
                    arrivals.push_back(now);
                }
                FTexts.push_back(shown);
                FParsed = end + 1;
            }
        }
        return arrivals;
    }

    // The text of every row that arrived, in order.
    const std::vector<std::string>& Texts() const { return FTexts; }

private:
    LoopbackListener FDisplay;
    std::size_t FReceivedBytes = 0;
    // Where the next row's command may begin.
    std::size_t FParsed = 0;
    std::vector<std::string> FTexts;
};

// The shortest time between two arrivals, the first counted from `after`.
std::chrono::milliseconds ShortestGapOf(TTime after, const std::vector<TTime>& arrivals) {
    auto shortest = std::chrono::milliseconds::max();
    for (const TTime arrival : arrivals) {
        shortest = std::min(shortest, std::chrono::duration_cast<std::chrono::milliseconds>(arrival - after));
        after = arrival;
    }
    return shortest;
}

// A text that begins "hh:nn:ss" as seconds of the day; -1 for any other text.
int SecondOfDay(const std::string& text) {
    std::tm parts{};
    return strptime(text.c_str(), "%H:%M:%S", &parts) != nullptr
               ? (parts.tm_hour * 60 + parts.tm_min) * 60 + parts.tm_sec
               : -1;
}

// Seconds between two times of day, the shorter way round midnight.
int SecondsApart(int a, int b) {
    const int apart = std::abs(a - b) % SecondsPerDay;
    return std::min(apart, SecondsPerDay - apart);
}

// The wall clock steps back an hour and then forward an hour, each time just after a row
// arrived: the rows go on arriving at their pace, none held for the hour and none cut short,
// while the time of day that one of them shows follows each step.
TEST(HeadlessClockStepTest, RowsKeepTheirPaceWhenTheWallClockStepsBackOrForward) {
    ASSERT_TRUE(std::filesystem::exists(VORLIX_LIBFAKETIME)) << "libfaketime is missing: run scripts/setup";
    RowArrivals display;
    ConfigurationDir dir;
    dir.AddSource("Clock", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Time, "now()");
    dir.AddDisplay("Hall", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(display.Port()));
    dir.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("A", RowTime));
    rows.push_back(TextRow("Clock", RowTime));
    rows.back()->TextIsParameter = true;
    dir.WriteRows("Hall", rows);
    SteppedWallClock clock(dir.Dir());
    ChildProcess headless(clock.Command({VORLIX_HEADLESS_PROGRAM, dir.Path()}));
    // Only called when an assertion fails.
    const auto log = [&headless] {
        headless.DrainOutput(100ms);
        return headless.Output();
    };
    std::vector<TTime> arrivals = display.Next(2, 15s);
    ASSERT_GE(arrivals.size(), 2u) << log();

    for (const int offset : {-3600, 0}) {
        const TTime stepped = arrivals.back();
        clock.Step(offset);
        // Four rows take some 2 to 2.4 s.
        arrivals = display.Next(4, 5s);
        ASSERT_GE(arrivals.size(), 4u) << "after the step to " << offset << "\n" << log();
        EXPECT_GE(ShortestGapOf(stepped, arrivals), ShortestGap) << "after the step to " << offset;
        const std::vector<std::string>& texts = display.Texts();
        const auto shownTime =
            std::find_if(texts.rbegin(), texts.rend(), [](const std::string& text) { return text != "A"; });
        ASSERT_NE(shownTime, texts.rend());
        EXPECT_LE(SecondsApart(SecondOfDay(*shownTime), clock.SecondOfDay()), 5)
            << *shownTime << " after the step to " << offset;
    }
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << log();
}

} // namespace
