/*
 * Checks the texts shown for row rules. ScheduleText sums up a rule's days, time window and date
 * range in Swedish. RowShowReasonCode gives a fixed code for why a row does or does not show, and
 * RowShowReasonText gives the message, taking the schedule and age limit from the rule.
 * UnappliedRowRuleMessage builds the English log line for a rule that matched no row.
 */
#include "rows/RowRuleTexts.h"

#include "RuleFixtures.h"

#include <gtest/gtest.h>

namespace {

// An empty rule, or one naming all seven days, gives an empty summary. A missing "from" shows as
// 00:00 and a missing "to" as 24:00. Three or five days in a row join with a dash; two days are
// listed with a comma. A single date gets a word before it, and the parts join with commas.
TEST(RowRuleTexts, WhenARuleLetsItsRowShow) {
    const struct {
        std::string Rule;
        std::string Expected;
    } cases[] = {
        {"{}", ""},
        {R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00"})",
         "mån–fre 11:00–14:00"},
        {R"({"from": "22:00", "to": "06:00"})", "22:00–06:00"},
        {R"({"from": "22:00"})", "22:00–24:00"},
        {R"({"to": "06:00"})", "00:00–06:00"},
        {R"({"days": ["sat", "sun"]})", "lör, sön"},
        {R"({"days": ["mon", "tue", "wed", "fri", "sun"]})", "mån–ons, fre, sön"},
        {R"({"days": ["mon", "tue", "wed", "thu", "fri", "sat", "sun"]})", ""},
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})", "2026-12-24 – 2026-12-26"},
        {R"({"firstDate": "2026-12-24"})", "från 2026-12-24"},
        {R"({"lastDate": "2026-12-26"})", "till 2026-12-26"},
        {R"({"days": ["thu"], "from": "10:00", "to": "12:00", "lastDate": "2026-12-26"})",
         "tor 10:00–12:00, till 2026-12-26"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ScheduleText(RuleOf(entry.Rule)), entry.Expected) << entry.Rule;
    }
}

// A single rule supplies the schedule and the 600 s limit used in the texts. A default verdict
// means the row shows. The detail of a condition error is appended to the text, while the source
// name given with ValueTooOld does not appear.
TEST(RowRuleTexts, WhyARowMayNotShow) {
    const TRowRule rule =
        RuleOf(R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00",
        "maxAge": 600, "when": "[X] > 1"})");
    const struct {
        TRowVerdict Verdict;
        std::string_view Code;
        std::string Text;
    } cases[] = {
        {{}, "shows", "Visas nu"},
        {{TRowShowReason::OutsideTimes, {}}, "outsideTimes", "Visas mån–fre 11:00–14:00"},
        {{TRowShowReason::ConditionFalse, {}}, "conditionFalse", "Villkoret är falskt"},
        {{TRowShowReason::ConditionError, "Parse error: Factor expected"},
         "conditionError",
         "Villkoret ger fel: Parse error: Factor expected"},
        {{TRowShowReason::ValueTooOld, "X"}, "valueTooOld", "Värdet är äldre än 600 s"},
        {{TRowShowReason::FallbackWaiting, {}},
         "fallbackWaiting",
         "Reserv: visas när ingen annan rad får visas"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(RowShowReasonCode(entry.Verdict.Reason), entry.Code);
        EXPECT_EQ(RowShowReasonText(entry.Verdict, rule), entry.Text);
    }
}

// The log line names the index and text the rule has, and says so when it has neither.
TEST(RowRuleTexts, TheLogNamesARuleThatFoundNoRow) {
    EXPECT_EQ(
        UnappliedRowRuleMessage(RuleOf(R"({"index": 4, "text": "Jul"})")),
        "The row rule with index 4 and text \"Jul\" matches no row; it is kept in the file but not applied");
    EXPECT_EQ(UnappliedRowRuleMessage(RuleOf(R"({"text": "Jul"})")),
              "The row rule with text \"Jul\" matches no row; it is kept in the file but not applied");
    EXPECT_EQ(UnappliedRowRuleMessage(RuleOf(R"({"from": "10:00"})")),
              "The row rule without index or text matches no row; it is kept in the file but not applied");
}

} // namespace
