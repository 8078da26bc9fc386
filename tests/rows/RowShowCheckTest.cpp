/*
 * Tests how a row's show check decides, at a wall-clock and monotonic moment, whether the row
 * shows, and which reason and detail it gives when it does not. Each test builds a TRowShowCheck
 * from a rule, a parameter flag and the row's text, then calls Check with a TRuleMoment and
 * TTestReadings. The readings' maps supply the numbers substituted into conditions and the
 * monotonic times at which sources last produced values. The tests fix the order of the checks,
 * the age boundary, when a condition's result is reused, and how bracketed source names are found
 * in a text.
 */
#include "rows/RowShowCheck.h"

#include "RuleFixtures.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

// Monday noon, the monotonic clock at 100 000 s.
constexpr std::int64_t MonotonicNow = 100'000'000;
// The default moment for tests that do not move the clock: its wall time falls on a Monday, and
// MonotonicNow is the reading from which the age tables subtract each source's age.
const TRuleMoment Monday = RuleMomentAt(At(2026, 3, 16, 12, 0), MonotonicNow);

TEST(RowShowCheck, ARowWithoutARuleAlwaysShows) {
    const TTestReadings readings;
    // Both a default check and one built from an empty rule give the default verdict, which is the
    // showing one; the text "Hej" plays no part without a rule.
    EXPECT_EQ(TRowShowCheck().Check(Monday, readings), TRowVerdict{});
    EXPECT_EQ(TRowShowCheck(RuleOf("{}"), false, "Hej").Check(Monday, readings), TRowVerdict{});
    EXPECT_FALSE(TRowShowCheck().DependsOnValues());
    EXPECT_FALSE(TRowShowCheck().Fallback());
}

TEST(RowShowCheck, TheConditionShowsTheRowWhileItGivesANumberOtherThanZero) {
    // Any non-zero result shows the row: [Besokare] - 5 gives 0 with 5 and hides it, but -1 with 4
    // and shows it, and 1/1000 is small but not zero. An unknown source is substituted as 0, so
    // [Nobody] > 0 is simply false. Evaluation and parse failures give ConditionError, with the
    // evaluator's message as the detail.
    const struct {
        std::string When;
        std::string Besokare;
        TRowVerdict Expected;
    } cases[] = {
        {"[Besokare] > 100", "101", {}},
        {"[Besokare] > 100", "100", {TRowShowReason::ConditionFalse, {}}},
        {"[Besokare] - 5", "5", {TRowShowReason::ConditionFalse, {}}},
        {"[Besokare] - 5", "4", {}},
        {"[Besokare] / 1000", "1", {}},
        {"[Nobody] > 0", "1", {TRowShowReason::ConditionFalse, {}}},
        {"[Besokare] / 0", "1", {TRowShowReason::ConditionError, "Floating point division by zero"}},
        {"[Besokare] >", "1", {TRowShowReason::ConditionError, "Parse error: Factor expected"}},
        {"Lunch([Besokare])", "1", {TRowShowReason::ConditionError, "Parse error: Unknown symbol: 'Lunch'"}},
    };
    for (const auto& entry : cases) {
        TRowRule rule;
        rule.When = entry.When;
        TTestReadings readings;
        readings.Numbers["Besokare"] = entry.Besokare;
        const TRowShowCheck check(rule, false, "Fullt");
        // A condition alone makes the check depend on values, though the rule has no maximum age.
        EXPECT_TRUE(check.DependsOnValues());
        EXPECT_EQ(check.Check(Monday, readings), entry.Expected) << entry.When << " with " << entry.Besokare;
    }
}

TEST(RowShowCheck, AConditionOnTheTimeFollowsTheClock) {
    TestClock clock(At(2026, 3, 16, 12, 0));
    TRowRule rule;
    rule.When = "DaysSince([Deadline]) >= 2";
    TTestReadings readings;
    // The deadline lies one day before Monday noon, so DaysSince gives 1 at the first check and 2
    // at Tuesday midnight. The readings never change between the two checks, so the second verdict
    // can only come from evaluating the condition again.
    readings.Numbers["Deadline"] = std::to_string(static_cast<int>(At(2026, 3, 15, 0, 0)));
    const TRowShowCheck check(rule, false, "Försenad");
    EXPECT_FALSE(check.Check(RuleMomentAt(clock.Now()), readings).Shows());
    clock.Set(At(2026, 3, 17, 0, 0));
    EXPECT_TRUE(check.Check(RuleMomentAt(clock.Now()), readings).Shows())
        << "the values stayed, the day came";
}

TEST(RowShowCheck, AValueOlderThanTheMaximumAgeHidesTheRowsThatShowIt) {
    // MaxAge is in seconds and ages in milliseconds: 600 s allows ages up to 600 000 ms inclusive,
    // so 600 001 hides the row. A source with no produced time counts as too old. For a text row
    // each bracketed reference is checked and the detail names one that fails, the oldest when
    // several do. A parameter row's source is its whole text, so "[Temp]" is looked up brackets
    // and all and, never produced, is too old.
    const struct {
        const char* Name;
        bool Parameter;
        std::string Text;
        std::int64_t MaxAge;
        std::map<std::string, std::int64_t> Ages;
        TRowVerdict Expected;
    } cases[] = {
        {"fresh", true, "Temp", 600, {{"Temp", 599'999}}, {}},
        {"exactly the maximum age", true, "Temp", 600, {{"Temp", 600'000}}, {}},
        {"older", true, "Temp", 600, {{"Temp", 600'001}}, {TRowShowReason::ValueTooOld, "Temp"}},
        {"never produced a value", true, "Temp", 600, {}, {TRowShowReason::ValueTooOld, "Temp"}},
        {"a text's references, all fresh",
         false,
         "Ute [Temp] °C, [Vind] m/s",
         60,
         {{"Temp", 1000}, {"Vind", 2000}},
         {}},
        {"a text's references, one stale",
         false,
         "Ute [Temp] °C, [Vind] m/s",
         60,
         {{"Temp", 1000}, {"Vind", 60'001}},
         {TRowShowReason::ValueTooOld, "Vind"}},
        {"a text's references, one never produced",
         false,
         "Ute [Temp] °C, [Vind] m/s, [Sol]",
         60,
         {{"Temp", 1000}, {"Sol", 2000}},
         {TRowShowReason::ValueTooOld, "Vind"}},
        {"the oldest is named",
         false,
         "Ute [Temp] °C, [Vind] m/s",
         60,
         {{"Temp", 70'000}, {"Vind", 60'001}},
         {TRowShowReason::ValueTooOld, "Temp"}},
        {"a text without references", false, "Välkommen", 0, {}, {}},
        {"a maximum age of nought", true, "Temp", 0, {{"Temp", 0}}, {}},
        {"a parameter row is its source, brackets and all",
         true,
         "[Temp]",
         60,
         {{"Temp", 0}},
         {TRowShowReason::ValueTooOld, "[Temp]"}},
    };
    for (const auto& entry : cases) {
        TRowRule rule;
        rule.MaxAge = entry.MaxAge;
        TTestReadings readings;
        for (const auto& [name, age] : entry.Ages) {
            // The produced time is set so that, at MonotonicNow, the source's age is exactly the
            // table's age.
            readings.ProducedAt[name] = MonotonicNow - age;
        }
        const TRowShowCheck check(rule, entry.Parameter, entry.Text);
        // Every case counts as depending on values, even the text without references and with a
        // MaxAge of 0.
        EXPECT_TRUE(check.DependsOnValues());
        EXPECT_EQ(check.Check(Monday, readings), entry.Expected) << entry.Name;
    }
}

// The clock runs on while no source produces a value: the row goes stale at its time, and comes
// back with the next value.
TEST(RowShowCheck, AStaleSourceHidesTheRowUntilItComesBack) {
    const TRowShowCheck check(RuleOf(R"({"maxAge": 600})"), true, "Temp");
    TTestReadings readings;
    readings.ProducedAt["Temp"] = 1'000'000;
    // The readings persist from step to step; each step first sets or erases Temp's produced time.
    // With maxAge 600 the row shows up to 600 000 ms after its value: produced at 1 000 000, it
    // still shows at 1 600 000 and is hidden at 1 600 001. A new value at 2 000 000 brings it back
    // at once, and erasing the produced time keeps it hidden.
    const struct {
        std::int64_t MonotonicMs;
        std::optional<std::int64_t> ProducedAt;
        bool Shows;
    } steps[] = {
        {1'000'000, 1'000'000, true},  {1'300'000, 1'000'000, true},     {1'600'000, 1'000'000, true},
        {1'600'001, 1'000'000, false}, {2'000'000, 1'000'000, false},    {2'000'000, 2'000'000, true},
        {2'600'001, 2'000'000, false}, {2'600'001, std::nullopt, false},
    };
    for (const auto& step : steps) {
        if (step.ProducedAt) {
            readings.ProducedAt["Temp"] = *step.ProducedAt;
        } else {
            readings.ProducedAt.erase("Temp");
        }
        EXPECT_EQ(check.Check(RuleMomentAt(At(2026, 3, 16, 12, 0), step.MonotonicMs), readings).Shows(),
                  step.Shows)
            << "at " << step.MonotonicMs;
    }
}

TEST(RowShowCheck, TimesAreCheckedFirstThenAgesThenTheCondition) {
    const TRowRule rule =
        RuleOf(R"({"from": "11:00", "to": "14:00", "maxAge": 10, "when": "[Besokare] > 100"})");
    const TRowShowCheck check(rule, false, "[Besokare] besökare");
    TTestReadings readings;
    readings.Numbers["Besokare"] = "5";
    // At 15:00 the row is outside 11:00 to 14:00 while its value is also too old and its condition
    // false, and the time reason is the one given.
    EXPECT_EQ(check.Check(RuleMomentAt(At(2026, 3, 16, 15, 0), MonotonicNow), readings).Reason,
              TRowShowReason::OutsideTimes);
    EXPECT_EQ(check.Check(Monday, readings).Reason, TRowShowReason::ValueTooOld);
    // Produced 10 000 ms ago is exactly the maxAge of 10 s, which passes, so the condition now
    // decides.
    readings.ProducedAt["Besokare"] = MonotonicNow - 10'000;
    EXPECT_EQ(check.Check(Monday, readings).Reason, TRowShowReason::ConditionFalse);
    readings.Numbers["Besokare"] = "101";
    EXPECT_EQ(check.Check(Monday, readings), TRowVerdict{});
}

TEST(RowShowCheck, AConditionIsEvaluatedAgainOnlyWhenTheValuesMayHaveChanged) {
    TRowRule rule;
    rule.When = "[X] > 0";
    const TRowShowCheck check(rule, false, "X");
    TTestReadings readings;
    readings.Numbers["X"] = "1";
    // The condition's result is kept against the readings' ValuesVersion: two checks with the same
    // values substitute only once, and changing X changes the digest and forces a second
    // substitution.
    EXPECT_TRUE(check.Check(Monday, readings).Shows());
    EXPECT_TRUE(check.Check(Monday, readings).Shows());
    EXPECT_EQ(readings.Substitutions, 1);
    readings.Numbers["X"] = "0";
    EXPECT_EQ(check.Check(Monday, readings).Reason, TRowShowReason::ConditionFalse);
    EXPECT_EQ(readings.Substitutions, 2);

    // With a call, which may follow the clock, every time.
    for (const std::string when : {"DaysSince([X]) > 0", "not ([X] > 0)", "(1) * bnot(0)"}) {
        // Any call in the condition disables the reuse, even calls on constants that cannot follow
        // the clock, such as bnot(0). Substitutions is reset for each condition, so two checks
        // must count exactly 2.
        TRowRule called;
        called.When = when;
        const TRowShowCheck calling(called, false, "X");
        readings.Substitutions = 0;
        calling.Check(Monday, readings);
        calling.Check(Monday, readings);
        EXPECT_EQ(readings.Substitutions, 2) << when;
    }
}

TEST(RowShowCheck, TheSourcesARowShows) {
    // A parameter row shows its whole text as its one source, while a text row names only
    // bracketed sources. Each '[' runs to the next ']', and duplicates are kept. A stray ']' ends
    // the list, so nothing after it is found. An unclosed '[' yields nothing, "[]" yields an empty
    // name, and "[[A]" yields "[A" because the name starts after the first '['.
    const struct {
        bool Parameter;
        std::string Text;
        std::vector<std::string> Expected;
    } cases[] = {
        {true, "Temp", {"Temp"}},
        {false, "Temp", {}},
        {false, "[A] och [B]", {"A", "B"}},
        {false, "[A] och [A]", {"A", "A"}},
        {false, "x ] [A]", {}},
        {false, "[A] ] [B]", {"A"}},
        {false, "[A", {}},
        {false, "[]", {""}},
        {false, "[[A]", {"[A"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ShownSources(entry.Parameter, entry.Text), entry.Expected) << entry.Text;
    }
}

} // namespace
