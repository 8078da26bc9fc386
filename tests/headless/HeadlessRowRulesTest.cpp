// vorlix-headless on a display with a rules file, its wall clock set to a fixed date and time by
// libfaketime: the display gets only the rows that may show then, at the brightness of the time.

#include "clients/DisplayType.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace std::chrono_literals;

// A command line's row by its text alone; any other line (brightness) as it is.
std::string RowTextOf(const std::string& line) {
    const std::size_t text = line.find("-t\"");
    return text == std::string::npos ? line : line.substr(text + 3, line.find('"', text + 3) - text - 3);
}

// The lines of `text` ended by `end` (a last line cut off is left out) that begin with `prefix`.
std::vector<std::string> LinesOf(const std::string& text, const std::string& end,
                                 const std::string& prefix = "") {
    std::vector<std::string> lines;
    for (std::size_t start = 0, stop = text.find(end); stop != std::string::npos;
         start = stop + end.size(), stop = text.find(end, start)) {
        if (text.compare(start, prefix.size(), prefix) == 0) {
            lines.push_back(RowTextOf(text.substr(start, stop - start)));
        }
    }
    return lines;
}

constexpr const char* Rules =
    R"({"rows": [{"index": 0, "text": "Lunch", "days": ["mon", "tue", "wed", "thu", "fri"],)"
    R"( "from": "11:00", "to": "14:00"},)"
    R"( {"index": 1, "text": "Natt", "from": "22:00", "to": "06:00"},)"
    R"( {"index": 2, "text": "Jul", "firstDate": "2026-12-24", "lastDate": "2026-12-26"},)"
    R"( {"index": 3, "text": "Reserv", "fallback": true}],)"
    R"( "brightness": [{"from": "22:00", "to": "06:00", "value": 20}]})";

TEST(HeadlessRowRulesTest, TheDisplayGetsTheRowsThatMayShowAtTheTime) {
    ASSERT_TRUE(std::filesystem::exists(VORLIX_LIBFAKETIME)) << "libfaketime is missing: run scripts/setup";
    const struct {
        const char* Time;
        const char* Shows;
        const char* Brightness;
    } cases[] = {
        {"2026-12-09 12:00:00", "Lunch", "-i80"},
        {"2026-12-12 23:30:00", "Natt", "-i20"},
        {"2026-12-26 12:00:00", "Jul", "-i80"},
        {"2026-12-12 12:00:00", "Reserv", "-i80"},
    };
    for (const auto& c : cases) {
        LoopbackListener display;
        ConfigurationDir dir;
        dir.AddDisplay("Hall", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(display.Port()))
            .SetBrightness(80);
        dir.Write();
        TRowSendCycle::TRows rows;
        for (const char* text : {"Lunch", "Natt", "Jul", "Reserv"}) {
            rows.push_back(TextRow(text, 200));
        }
        dir.WriteRows("Hall", rows);
        dir.Dir().Write("Frame_Hall-rowrules.json", Rules);
        ChildProcess headless({"/usr/bin/env", "LD_PRELOAD=" VORLIX_LIBFAKETIME,
                               std::string("FAKETIME=@") + c.Time, "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC",
                               "ASAN_OPTIONS=verify_asan_link_order=0", VORLIX_HEADLESS_PROGRAM, dir.Path()});
        // A display already showing a row is not sent it again, so the log tells how often it was
        // chosen.
        std::size_t logged = 0;
        for (int sent = 0; sent < 5; ++sent) {
            ASSERT_TRUE(headless.WaitForOutput("Hall :(", 15s, logged)) << c.Time << "\n"
                                                                        << headless.Output();
            logged = headless.Output().find("Hall :(", logged) + 1;
        }
        std::vector<std::string> received;
        for (const auto until = std::chrono::steady_clock::now() + 15s;
             received.size() < 4 && std::chrono::steady_clock::now() < until;) {
            received = LinesOf(display.ReceiveAtLeast(1, 100ms), "\r\n");
        }
        // The greeting ("-dac", "-v") comes first.
        received.erase(received.begin(), std::ranges::find(received, c.Brightness));
        ASSERT_GE(received.size(), 2u) << c.Time << "\n" << headless.Output();
        EXPECT_EQ(std::set(received.begin() + 1, received.end()), std::set<std::string>{c.Shows}) << c.Time;
        const std::vector<std::string> chosen = LinesOf(headless.Output(), "\n", "Hall :(");
        EXPECT_EQ(std::set(chosen.begin(), chosen.end()), std::set<std::string>{c.Shows})
            << headless.Output();
        headless.Signal(SIGTERM);
        EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
    }
}

} // namespace
