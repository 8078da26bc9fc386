/*
 * Tests NextRowToShow, which picks the row after the current one, wrapping round, whose rules let
 * it show at the moment with the given readings. It also tests RowVerdicts, which says for each
 * row why it may not show. Fallback rows are passed over while any other row may show, and
 * otherwise take turns among themselves. When no row may show the answer is nothing, which the
 * case names call clearing.
 */
#include "rows/RowChoice.h"

#include "RuleFixtures.h"

#include <gtest/gtest.h>

namespace {

// Weekdays from 11:00 to 14:00; the rotation below shows the start included at 11:00:00 and the
// end excluded at 14:00:00.
const std::string Lunch = R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00"})";
const std::string Fallback = R"({"fallback": true})";
// With no reading for X, as in the cases with empty readings, this row may not show.
const std::string WhenX = R"({"when": "[X] > 0"})";
const std::string Stale = R"({"maxAge": 60})";
const TRuleMoment MondayNoon = RuleMomentAt(At(2026, 3, 16, 12, 0));
const TRuleMoment MondayEvening = RuleMomentAt(At(2026, 3, 16, 18, 0));

TEST(RowChoice, TheNextRowInTurnThatMayShow) {
    // An empty rule sets no limit, so row 0 may always show.
    const std::vector<TRowShowCheck> rows = Rows({"", Lunch, Fallback, WhenX});
    // From row 1 with X at 0, row 2 is a fallback and row 3 is false, so the search wraps to 0;
    // with X at 1 it stops at 3. A current row of 9, past the end, starts again at row 0.
    const struct {
        const char* Name;
        std::optional<std::size_t> Current;
        TRuleMoment Moment;
        std::string X;
        std::optional<std::size_t> Expected;
    } cases[] = {
        {"the first at the start", std::nullopt, MondayNoon, "0", 0},
        {"the next", 0, MondayNoon, "0", 1},
        {"passing over the fallback and a false condition", 1, MondayNoon, "0", 0},
        {"a true condition", 1, MondayNoon, "1", 3},
        {"from the last row round to the first", 3, MondayNoon, "1", 0},
        {"outside the lunch hours", 0, MondayEvening, "0", 0},
        {"a current row past the end after a deletion", 9, MondayNoon, "0", 0},
    };
    for (const auto& entry : cases) {
        TTestReadings readings;
        readings.Numbers["X"] = entry.X;
        EXPECT_EQ(NextRowToShow(rows, entry.Current, entry.Moment, readings), entry.Expected) << entry.Name;
    }
}

TEST(RowChoice, FallbackRowsShowOnlyWhileNoOtherRowMay) {
    // In the evening the lunch row may not show, so the fallback rows take turns: 2 follows 1 and
    // 1 follows 2. A fallback row limited to 20:00 onwards still cannot show at 18:00, which
    // leaves nothing.
    const struct {
        const char* Name;
        std::vector<std::string> Rules;
        std::optional<std::size_t> Current;
        TRuleMoment Moment;
        std::optional<std::size_t> Expected;
    } cases[] = {
        {"another row may", {Lunch, Fallback}, 0, MondayNoon, 0},
        {"no other row may", {Lunch, Fallback}, 0, MondayEvening, 1},
        {"the fallback row again", {Lunch, Fallback}, 1, MondayEvening, 1},
        {"fallback rows take turns", {Lunch, Fallback, Fallback}, 1, MondayEvening, 2},
        {"and round", {Lunch, Fallback, Fallback}, 2, MondayEvening, 1},
        {"a fallback row's own times",
         {Lunch, R"({"fallback": true, "from": "20:00"})"},
         0,
         MondayEvening,
         std::nullopt},
        {"nothing may show: clear", {Lunch, WhenX, Stale}, 0, MondayEvening, std::nullopt},
        {"no rows: clear", {}, std::nullopt, MondayNoon, std::nullopt},
        {"only fallback rows", {Fallback}, std::nullopt, MondayNoon, 0},
    };
    for (const auto& entry : cases) {
        const TTestReadings readings;
        EXPECT_EQ(NextRowToShow(Rows(entry.Rules), entry.Current, entry.Moment, readings), entry.Expected)
            << entry.Name;
    }
}

// A rotation over the day as the send cycle will run it: each step asks for the row after the one
// shown, at a later moment with the values of then.
TEST(RowChoice, ARotationFollowsTheClockAndTheValues) {
    const std::vector<TRowShowCheck> rows = Rows({Lunch, WhenX, Fallback});
    // Traced: before 11:00 with X at 0 only the fallback may show (2); at 11:00:00 lunch starts
    // (0). With X at 7, row 1 alternates with 0. At 14:00:00 lunch has ended, so 1 follows 0, and
    // with X back at 0 the fallback stays.
    const struct {
        TDateTime Moment;
        std::string X;
        std::optional<std::size_t> Expected;
    } steps[] = {
        {At(2026, 3, 16, 10, 59, 50), "0", 2}, {At(2026, 3, 16, 11, 0, 0), "0", 0},
        {At(2026, 3, 16, 11, 0, 10), "0", 0},  {At(2026, 3, 16, 11, 0, 20), "7", 1},
        {At(2026, 3, 16, 11, 0, 30), "7", 0},  {At(2026, 3, 16, 14, 0, 0), "7", 1},
        {At(2026, 3, 16, 14, 0, 10), "0", 2},  {At(2026, 3, 16, 14, 0, 20), "0", 2},
    };
    // Starts empty and carries each answer into the next step.
    std::optional<std::size_t> current;
    for (const auto& step : steps) {
        TTestReadings readings;
        readings.Numbers["X"] = step.X;
        current = NextRowToShow(rows, current, RuleMomentAt(step.Moment), readings);
        EXPECT_EQ(current, step.Expected) << DecodeDateTime(step.Moment).Hour << ":"
                                          << DecodeDateTime(step.Moment).Minute << " X=" << step.X;
    }
}

TEST(RowChoice, EveryRowsVerdictWithTheFallbackWaiting) {
    const std::vector<TRowShowCheck> rows = Rows({Lunch, WhenX, Fallback, "", Stale});
    TTestReadings readings;
    // "1/0" makes the condition fail to evaluate, and its verdict carries the error text.
    readings.Numbers["X"] = "1/0";
    const std::vector<TRowVerdict> noon = RowVerdicts(rows, MondayNoon, readings);
    // An empty verdict means the row may show. The fallback waits because rows 0 and 3 may show,
    // and the stale row's verdict names the reading that is too old.
    const std::vector<TRowVerdict> expected = {
        {},
        {TRowShowReason::ConditionError, "Floating point division by zero"},
        {TRowShowReason::FallbackWaiting, {}},
        {},
        {TRowShowReason::ValueTooOld, "X"},
    };
    EXPECT_EQ(noon, expected);

    const std::vector<TRowShowCheck> alone = Rows({Lunch, Fallback});
    // In the evening the lunch row is outside its times, so the fallback has no row to wait for
    // and its verdict is empty.
    EXPECT_EQ(RowVerdicts(alone, MondayEvening, readings),
              (std::vector<TRowVerdict>{{TRowShowReason::OutsideTimes, {}}, {}}));
}

} // namespace
