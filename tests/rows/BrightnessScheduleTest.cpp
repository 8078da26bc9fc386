/*
 * Tests BrightnessAt, which goes through the brightness windows in order and returns the value of
 * the first that holds at the moment, or nothing when none does. A window runs from its start up
 * to but not including its end. One whose end comes before its start, like 22:00 to 06:00, runs
 * past midnight into the next morning.
 */
#include "rows/BrightnessSchedule.h"

#include "RuleFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(BrightnessSchedule, TheFirstWindowThatHoldsGivesTheBrightness) {
    const TRowRules rules = ParseRowRules(R"({"brightness": [
        {"from": "22:00", "to": "06:00", "value": 20},
        {"days": ["sat", "sun"], "from": "00:00", "to": "24:00", "value": 50},
        {"days": ["mon"], "from": "12:00", "to": "13:00", "value": 0}
    ]})");
    // A value of 0 is a brightness, not an absence: the Monday lunch window gives 0, while the
    // same hour a day later gives nothing.
    const struct {
        TDateTime Moment;
        std::optional<int> Expected;
    } cases[] = {
        {At(2026, 3, 16, 23, 0), 20},
        {JustBefore(2026, 3, 17, 6, 0), 20},
        {At(2026, 3, 17, 6, 0), std::nullopt},
        {At(2026, 3, 16, 21, 59), std::nullopt},
        {At(2026, 3, 21, 12, 0), 50},
        // Saturday night: the first window wins over the weekend's.
        {At(2026, 3, 21, 23, 0), 20},
        // Monday early: Sunday's night window still holds.
        {At(2026, 3, 23, 3, 0), 20},
        {At(2026, 3, 22, 23, 59), 20},
        {At(2026, 3, 16, 12, 30), 0},
        {At(2026, 3, 17, 12, 30), std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(BrightnessAt(rules.Brightness, entry.Moment), entry.Expected) << entry.Moment;
    }
    EXPECT_EQ(BrightnessAt({}, At(2026, 3, 16, 23, 0)), std::nullopt);
}

} // namespace
