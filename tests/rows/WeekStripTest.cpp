#include "rows/WeekStrip.h"

#include "RuleFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(WeekStrip, SevenDaysOfTwentyFourHoursFromTheStartOfToday) {
    const std::vector<TWeekStripHour> strip = WeekStrip(Rows({""}), At(2026, 3, 16, 10, 17, 5));
    ASSERT_EQ(strip.size(), 7u * 24u);
    for (std::size_t hour = 0; hour < strip.size(); ++hour) {
        EXPECT_EQ(strip[hour].Start, MSecsToDateTime(DateTimeToMSecs(At(2026, 3, 16, 0, 0)) +
                                                     static_cast<std::int64_t>(hour) * 3'600'000));
        EXPECT_EQ(strip[hour].Rows, (std::vector<TWeekStripRow>{{0, false}}));
    }
}

TEST(WeekStrip, EachHourListsTheRowsThatMayShowAndMarksWhatDependsOnValues) {
    // Lunch on weekdays from 11:30, a condition every afternoon, and a fallback row.
    const std::vector<TRowShowCheck> rows = Rows({
        R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:30", "to": "14:00"})",
        R"({"from": "13:00", "to": "15:00", "when": "[X] > 0"})",
        R"({"fallback": true})",
    });
    const std::vector<TWeekStripHour> strip = WeekStrip(rows, At(2026, 3, 16, 8, 0));
    const struct {
        int Day;
        int Hour;
        std::vector<TWeekStripRow> Expected;
    } cases[] = {
        {0, 10, {{2, false}}},
        // The fallback row has the half hour before lunch.
        {0, 11, {{0, false}, {2, false}}},
        {0, 12, {{0, false}}},
        {0, 13, {{0, false}, {1, true}}},
        // Only the condition may keep the fallback row off.
        {0, 14, {{1, true}, {2, true}}},
        {0, 15, {{2, false}}},
        // Saturday.
        {5, 12, {{2, false}}},
        {5, 13, {{1, true}, {2, true}}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(strip[static_cast<std::size_t>(entry.Day * 24 + entry.Hour)].Rows, entry.Expected)
            << "day " << entry.Day << " hour " << entry.Hour;
    }
}

// The strip is the wall clock's: the night daylight saving begins has its 02:00 hour in the strip
// like any other, and a night window fills the same hours.
TEST(WeekStrip, ANightWindowOverADaylightSavingChangeFillsTheWallClocksHours) {
    const std::vector<TRowShowCheck> rows =
        Rows({R"({"days": ["sat"], "from": "22:00", "to": "06:00", "maxAge": 5})"});
    const std::vector<TWeekStripHour> strip = WeekStrip(rows, At(2026, 3, 28, 12, 0));
    std::vector<int> hours;
    for (std::size_t hour = 0; hour < strip.size(); ++hour) {
        if (!strip[hour].Rows.empty()) {
            EXPECT_TRUE(strip[hour].Rows.front().DependsOnValues);
            hours.push_back(static_cast<int>(hour));
        }
    }
    EXPECT_EQ(hours, (std::vector<int>{22, 23, 24, 25, 26, 27, 28, 29}));
}

} // namespace
