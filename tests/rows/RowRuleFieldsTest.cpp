/*
 * Checks that TRowRuleFields carries a row rule into editor fields and back. Of fills the fields
 * from an optional parsed rule. RuleFrom builds a rule from the edited fields, starting from the
 * rule they came from, so members the fields do not show are kept. RowRuleProblems checks fields
 * and reports each wrong field with a Swedish message. The last test covers TRowEditorFields,
 * which writes a row's edited fields into a TConfigurationRow and touches the rule only when it
 * was built with WithRuleOf.
 */
#include "rows/RowRuleFields.h"

#include "rows/ConfigurationRow.h"
#include "rows/RowEditorFields.h"
#include "rows/RowRulesJson.h"

#include <gtest/gtest.h>

namespace {

// An absent rule becomes "none", so an expected "no rule" can be compared as text like any written
// rule.
std::string Written(const std::optional<TRowRule>& rule) {
    return rule ? RowRuleText(*rule) : "none";
}

// Parsing throws on malformed JSON, so each test's input must be a valid rule.
TRowRuleFields Fields(const std::string& ruleJson) {
    return TRowRuleFields::Of(ParseRowRule(ruleJson));
}

// Each rule is turned into fields and straight back with no edit, and must come out as the same
// text.
TEST(RowRuleFieldsTest, ShowsEachMemberAsTypedAndGivesTheSameRuleBack) {
    const char* rules[] = {
        R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00"})",
        R"({"from": "22:00", "to": "06:00"})",
        R"({"to": "24:00"})",
        R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})",
        R"({"when": "[Besokare] > 100", "maxAge": 600})",
        R"({"maxAge": 0})",
        R"({"fallback": true})",
        // Written otherwise than the fields show them, meaning the same: kept as written.
        R"({"days": ["mon", "tue", "wed", "thu", "fri", "sat", "sun"], "from": "08:00"})",
        R"({"from": "08:00", "fallback": false})",
        // Members the program does not know survive.
        R"({"index": 3, "text": "Lunch", "from": "11:00", "priority": 2, "note": {"by": "Eva"}})",
    };
    for (const char* json : rules) {
        const TRowRule rule = ParseRowRule(json);
        // The expected value is RowRuleText(rule), not the JSON source, so the writer's member
        // order and spacing are not what is tested here; only the fields' round trip is.
        EXPECT_EQ(Written(TRowRuleFields::Of(rule).RuleFrom(rule)), RowRuleText(rule)) << json;
    }
}

TEST(RowRuleFieldsTest, FieldsAsTheEditorShowsThem) {
    const TRowRuleFields fields =
        Fields(R"({"days": ["sat", "sun"], "from": "09:05", "to": "24:00", "firstDate": "2026-12-24",)"
               R"( "when": "[A] > 1", "maxAge": 60, "fallback": true})");
    // Days is a bit set with mon as 1 up to sun as 64, as RowRulesJsonTest defines them, so sat
    // and sun give 32 + 64 = 96 = 0x60.
    EXPECT_EQ(fields.Days, 0x60);
    EXPECT_EQ(fields.From, "09:05");
    EXPECT_EQ(fields.To, "24:00");
    EXPECT_EQ(fields.FirstDate, "2026-12-24");
    // MaxAge is held as text, like the times and dates, so the editor can hold input that does not
    // parse yet; an absent member shows as an empty string.
    EXPECT_EQ(fields.LastDate, "");
    EXPECT_EQ(fields.When, "[A] > 1");
    EXPECT_EQ(fields.MaxAge, "60");
    EXPECT_TRUE(fields.Fallback);
    // With no rule the fields are the defaults, and default fields count as no restriction.
    EXPECT_EQ(TRowRuleFields::Of(std::nullopt), TRowRuleFields()) << "no rule: every day, nothing typed";
    EXPECT_TRUE(TRowRuleFields().NoRestriction());
}

// Each case gives a starting rule (an empty string stands for no rule), an edit, and the text
// expected from RuleFrom. Fields that end with no restriction give no rule at all. Days 0 removes
// "days", and 0x1F (mon through fri, 1 + 2 + 4 + 8 + 16) writes five days. Members the fields do
// not show keep the rule alive.
TEST(RowRuleFieldsTest, EditedFieldsGiveTheRule) {
    const struct {
        const char* before;
        std::function<void(TRowRuleFields&)> edit;
        const char* after;
    } cases[] = {
        {"", [](TRowRuleFields& f) { f.From = "11:00"; }, R"({"from": "11:00"})"},
        {"", [](TRowRuleFields& f) { f.Days = 0x1F; }, R"({"days": ["mon", "tue", "wed", "thu", "fri"]})"},
        {"", [](TRowRuleFields& f) { f.Days = 0; }, "none"},
        {"", [](TRowRuleFields& f) { f.When = "   "; }, "none"},
        {"", [](TRowRuleFields& f) { f.Fallback = true; }, R"({"fallback": true})"},
        {R"({"days": ["mon"], "from": "11:00"})", [](TRowRuleFields& f) { f.Days = 0; }, R"({"from": "11:00"})"},
        {R"({"from": "11:00", "to": "14:00"})", [](TRowRuleFields& f) { f.To.clear(); }, R"({"from": "11:00"})"},
        {R"({"from": "11:00", "fallback": false})", [](TRowRuleFields& f) { f.Fallback = true; },
         R"({"from": "11:00", "fallback": true})"},
        {R"({"index": 1, "text": "A", "maxAge": 5, "x": 1})", [](TRowRuleFields& f) { f.MaxAge = "30"; },
         R"({"index": 1, "text": "A", "maxAge": 30, "x": 1})"},
        // Clearing every field removes the rule, unless it holds members it does not know.
        {R"({"from": "11:00", "to": "14:00", "fallback": false})",
         [](TRowRuleFields& f) { f = TRowRuleFields(); }, "none"},
        {R"({"index": 1, "text": "A", "days": ["mon"], "x": 1})", [](TRowRuleFields& f) { f = TRowRuleFields(); },
         R"({"index": 1, "text": "A", "x": 1})"},
        // A field that cannot be read keeps the member as it was.
        {R"({"from": "11:00"})", [](TRowRuleFields& f) { f.From = "25:00"; }, R"({"from": "11:00"})"},
    };
    for (const auto& c : cases) {
        // An empty "before" is detected by its first character, so "" means no rule and never
        // reaches the parser.
        const std::optional<TRowRule> before =
            *c.before == '\0' ? std::nullopt : std::optional(ParseRowRule(c.before));
        // The same starting rule goes to both Of and RuleFrom, so RuleFrom can keep what the
        // fields do not cover, or an unreadable field's old value.
        TRowRuleFields fields = TRowRuleFields::Of(before);
        c.edit(fields);
        EXPECT_EQ(Written(fields.RuleFrom(before)), c.after) << c.before;
    }
}

// Each case starts from default fields, so only the edited fields can be wrong. The first case
// sets every field to a limit that is still accepted: 00:00 to 24:00, a leap day, and the largest
// signed 32-bit age. It expects no problem.
TEST(RowRuleFieldsTest, SaysWhichFieldIsWrongInSwedish) {
    using F = TRowRuleField;
    const struct {
        std::function<void(TRowRuleFields&)> edit;
        std::vector<TRowRuleProblem> problems;
    } cases[] = {
        {[](TRowRuleFields& f) {
             // Because an empty From reads as 00:00, a To of 00:00 set alone makes an empty window
             // and is refused, as the second case shows.
             f.From = "00:00";
             f.To = "24:00";
             f.FirstDate = "2024-02-29";
             f.When = "[A] > 1";
             // 2147483647 is accepted, while 2147483648 and -1 in later cases are refused.
             f.MaxAge = "2147483647";
         },
         {}},
        {[](TRowRuleFields& f) { f.To = "00:00"; }, {{F::To, "Till: samma tid som Från, då visas raden aldrig"}}},
        {[](TRowRuleFields& f) { f.From = "24:00"; }, {{F::From, "Från: ange en tid TT:MM, 00:00 till 23:59"}}},
        {[](TRowRuleFields& f) { f.From = "9:00"; }, {{F::From, "Från: ange en tid TT:MM, 00:00 till 23:59"}}},
        {[](TRowRuleFields& f) { f.To = "12:60"; }, {{F::To, "Till: ange en tid TT:MM, 00:00 till 24:00"}}},
        {[](TRowRuleFields& f) {
             // Equal times on both ends give the same empty-window problem, reported against To.
             f.From = "08:00";
             f.To = "08:00";
         },
         {{F::To, "Till: samma tid som Från, då visas raden aldrig"}}},
        {[](TRowRuleFields& f) { f.FirstDate = "2026-02-30"; },
         {{F::FirstDate, "Från datum: ange ett datum ÅÅÅÅ-MM-DD"}}},
        {[](TRowRuleFields& f) { f.LastDate = "24/12/2026"; },
         {{F::LastDate, "Till datum: ange ett datum ÅÅÅÅ-MM-DD"}}},
        {[](TRowRuleFields& f) {
             // Dates in the wrong order are reported on LastDate, not FirstDate.
             f.FirstDate = "2026-12-26";
             f.LastDate = "2026-12-24";
         },
         {{F::LastDate, "Till datum: ligger före Från datum"}}},
        {[](TRowRuleFields& f) { f.When = "[A] >"; },
         {{F::When, "Villkor: Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en ("}}},
        {[](TRowRuleFields& f) { f.When = std::string(65535, '1'); }, {{F::When, "Villkor: högst 65534 tecken"}}},
        {[](TRowRuleFields& f) { f.MaxAge = "2147483648"; },
         {{F::MaxAge, "Max ålder (s): ange ett helt antal sekunder, 0 till 2147483647"}}},
        {[](TRowRuleFields& f) { f.MaxAge = "-1"; },
         {{F::MaxAge, "Max ålder (s): ange ett helt antal sekunder, 0 till 2147483647"}}},
    };
    for (const auto& c : cases) {
        TRowRuleFields fields;
        c.edit(fields);
        // The streamed fields identify which case failed.
        EXPECT_EQ(RowRuleProblems(fields), c.problems) << fields.From << fields.To << fields.MaxAge;
    }
}

// The pitfall of every editor: saving a row's other fields must leave its rule alone.
TEST(RowRuleFieldsTest, SavingTheRowKeepsItsRuleAndSetsTheEditedOne) {
    // The row starts with a rule that has index, text, a window and an unknown member "x".
    TConfigurationRow row("Lunch", TCBFontSize_Large, 0, 0, 1, 1000);
    row.Rule = ParseRowRule(R"({"index": 0, "text": "Lunch", "from": "11:00", "to": "14:00", "x": true})");
    // WithRuleOf copies the row's rule into fields.Rule, so ApplyTo writes it back. Changing only
    // Timeout must leave the rule text unchanged, including "x".
    TRowEditorFields fields = TRowEditorFields::WithRuleOf(row);
    fields.Timeout = "2000";
    fields.ApplyTo(row);
    EXPECT_EQ(row.Timeout, 2000u);
    EXPECT_EQ(Written(row.Rule), R"({"index": 0, "text": "Lunch", "from": "11:00", "to": "14:00", "x": true})");

    fields = TRowEditorFields::WithRuleOf(row);
    // Setting When adds the member in the writer's fixed place: after "to" and before the unknown
    // "x".
    fields.Rule->When = "[Besokare] > 100";
    fields.ApplyTo(row);
    EXPECT_EQ(Written(row.Rule),
              R"({"index": 0, "text": "Lunch", "from": "11:00", "to": "14:00", "when": "[Besokare] > 100", "x": true})");

    // Of leaves the rule out of the fields, so ApplyTo changes the text and keeps row.Rule as it
    // was.
    TRowEditorFields withoutRule = TRowEditorFields::Of(row);
    withoutRule.Text = "Lunchmeny";
    withoutRule.ApplyTo(row);
    EXPECT_EQ(row.Text, "Lunchmeny");
    EXPECT_TRUE(row.Rule) << "fields without the rule leave it alone";
}

} // namespace
