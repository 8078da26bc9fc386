/*
 * Checks how the rules file is read and written as JSON. ParseRowRules reads a document with
 * "rows" and "brightness" lists into TRowRules, ParseRowRule reads one rule object, and
 * RowRulesText and RowRuleText write them back. Times become minutes after midnight, dates become
 * encoded day values and weekdays become bits. Members the program does not know are kept as raw
 * text in their order and written after the known ones. Errors name the member's path and quote
 * its value.
 */
#include "rows/RowRulesJson.h"

#include "platform/DateTime.h"
#include "platform/VorlixError.h"

#include <gtest/gtest.h>

namespace {

// Dates are stored as the integer of their encoded date, so expected values are built the same
// way.
std::int64_t Day(int year, int month, int day) {
    return static_cast<std::int64_t>(EncodeDateTime({year, month, day}));
}

// One bit per weekday with mon lowest; a set of days is their bitwise or.
constexpr TWeekdays Mon = 1, Tue = 2, Wed = 4, Thu = 8, Fri = 16, Sat = 32, Sun = 64;

// The example a user starts from.
const std::string Example = R"({
  "rows": [
    {"index": 0, "text": "Lunch", "days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00"},
    {"index": 2, "text": "Natt", "from": "22:00", "to": "06:00"},
    {"index": 3, "text": "Jul", "firstDate": "2026-12-24", "lastDate": "2026-12-26"},
    {"index": 4, "text": "Besokare", "when": "[Besokare] > 100", "maxAge": 600},
    {"index": 5, "text": "Välkommen", "fallback": true}
  ],
  "brightness": [
    {"from": "22:00", "to": "06:00", "value": 20},
    {"days": ["sat", "sun"], "from": "00:00", "to": "24:00", "value": 50}
  ]
})";

TEST(RowRulesJson, ReadsEveryMember) {
    const TRowRules rules = ParseRowRules(Example);
    ASSERT_EQ(rules.Rows.size(), 5u);
    TRowRule lunch;
    lunch.Index = 0;
    lunch.Text = "Lunch";
    lunch.Days = Mon | Tue | Wed | Thu | Fri;
    // "11:00" is stored as 11 * 60 = 660 minutes.
    lunch.From = 11 * 60;
    lunch.To = 14 * 60;
    EXPECT_EQ(rules.Rows[0], lunch);
    EXPECT_EQ(rules.Rows[1].From, 22 * 60);
    EXPECT_EQ(rules.Rows[1].To, 6 * 60);
    // No "days" member means every day and leaves Days empty.
    EXPECT_FALSE(rules.Rows[1].Days);
    EXPECT_EQ(rules.Rows[2].FirstDate, Day(2026, 12, 24));
    EXPECT_EQ(rules.Rows[2].LastDate, Day(2026, 12, 26));
    EXPECT_EQ(rules.Rows[3].When, "[Besokare] > 100");
    EXPECT_EQ(rules.Rows[3].MaxAge, 600);
    EXPECT_EQ(rules.Rows[4].Text, "Välkommen");
    EXPECT_EQ(rules.Rows[4].Fallback, true);
    ASSERT_EQ(rules.Brightness.size(), 2u);
    EXPECT_EQ(rules.Brightness[0].Value, 20);
    EXPECT_FALSE(rules.Brightness[0].Days);
    EXPECT_EQ(rules.Brightness[1].Days, Sat | Sun);
    // "to": "24:00" is stored as MinutesPerDay, the end of the day.
    EXPECT_EQ(rules.Brightness[1].To, MinutesPerDay);
    EXPECT_TRUE(rules.Unknown.empty());

    // "{}" gives empty rules. A leading byte order mark is skipped, and an empty rule object gives
    // a default rule.
    EXPECT_EQ(ParseRowRules("{}"), TRowRules{});
    EXPECT_EQ(ParseRowRules("\xEF\xBB\xBF{\"rows\": [{}]}").Rows, std::vector<TRowRule>(1));
}

TEST(RowRulesJson, WritesTheExampleAsItIsWrittenWithCrLf) {
    std::string expected = Example;
    // After "\r" is inserted at position at, the '\n' sits at at + 1. Searching from at + 2 skips
    // it, so each newline gets exactly one carriage return.
    for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2)) {
        expected.insert(at, "\r");
    }
    // The writer reproduces the example exactly, with one rule per line and a final CRLF; empty
    // rules write "{}".
    EXPECT_EQ(RowRulesText(ParseRowRules(Example)), expected + "\r\n");
    EXPECT_EQ(RowRulesText({}), "{}\r\n");
}

// Unknown values keep their bytes, such as 1.50, a line break inside an object, and -1e400, which
// no double holds. Only the separator after the name is rewritten as ": ". Known members are
// written first in fixed order, so index comes before text although the file gave them later.
TEST(RowRulesJson, UnknownMembersAreKeptByteForByteInTheirOrderAtEveryLevel) {
    const std::string text =
        "{\"version\": 1.50, \"rows\": [{\"note\": {\"a\" : [1,\n 2]}, \"text\": \"A\", "
        "\"colour\":\"röd\", \"index\": 1}], \"brightness\": [{\"value\": 5, \"x\": -1e400}],"
        " \"z\": null}";
    const TRowRules rules = ParseRowRules(text);
    EXPECT_EQ(rules.Unknown, (TKeptMembers{{"version", "1.50"}, {"z", "null"}}));
    EXPECT_EQ(rules.Rows[0].Unknown, (TKeptMembers{{"note", "{\"a\" : [1,\n 2]}"}, {"colour", "\"röd\""}}));
    EXPECT_EQ(rules.Brightness[0].Unknown, (TKeptMembers{{"x", "-1e400"}}));

    const std::string written = RowRulesText(rules);
    EXPECT_EQ(written,
              "{\r\n"
              "  \"rows\": [\r\n"
              "    {\"index\": 1, \"text\": \"A\", \"note\": {\"a\" : [1,\n 2]}, \"colour\": \"röd\"}\r\n"
              "  ],\r\n"
              "  \"brightness\": [\r\n"
              "    {\"value\": 5, \"x\": -1e400}\r\n"
              "  ],\r\n"
              "  \"version\": 1.50,\r\n"
              "  \"z\": null\r\n"
              "}\r\n");
    // Parsing the written text gives the same rules, unknown members included.
    EXPECT_EQ(ParseRowRules(written), rules);
}

// The limits are: index up to 2147483647, an empty text, and dates from year 1 to 9999. Repeated
// or unordered weekdays merge into bits, so "sun", "mon", "sun" is written as ["mon", "sun"]. from
// 23:59 (1439) to 00:01 (1) is a window across midnight.
TEST(RowRulesJson, MembersAtTheirLimits) {
    const TRowRule rule = ParseRowRule(R"({"index": 2147483647, "text": "", "days": ["sun", "mon", "sun"],
        "from": "23:59", "to": "00:01", "firstDate": "0001-01-01", "lastDate": "9999-12-31",
        "maxAge": 0, "fallback": false, "when": "1"})");
    EXPECT_EQ(rule.Index, 2147483647u);
    EXPECT_EQ(rule.Text, "");
    EXPECT_EQ(rule.Days, Mon | Sun);
    EXPECT_EQ(rule.From, 23 * 60 + 59);
    EXPECT_EQ(rule.To, 1);
    EXPECT_EQ(rule.FirstDate, Day(1, 1, 1));
    EXPECT_EQ(rule.LastDate, Day(9999, 12, 31));
    EXPECT_EQ(rule.MaxAge, 0);
    EXPECT_EQ(rule.Fallback, false);
    EXPECT_EQ(RowRuleText(rule),
              R"({"index": 2147483647, "text": "", "days": ["mon", "sun"], "from": "23:59", )"
              R"("to": "00:01", "firstDate": "0001-01-01", "lastDate": "9999-12-31", )"
              R"("when": "1", "maxAge": 0, "fallback": false})");
    // A window of the whole day and a one-day date range are both accepted.
    EXPECT_EQ(ParseRowRule(R"({"to": "24:00", "from": "00:00"})").To, MinutesPerDay);
    EXPECT_EQ(ParseRowRule(R"({"firstDate": "2028-02-29", "lastDate": "2028-02-29"})").LastDate,
              Day(2028, 2, 29));
}

// Each message gives the member path, such as rows[2].from, then the value as written and the
// reason. 24:00 may only end a window. A lone "to": "00:00" is empty because "from" counts as
// 00:00. An empty days list, year 0000, fractions and quoted numbers are refused. A name given
// twice is refused at any level. A long value is cut after 40 characters and "...", and a value
// spread over lines is quoted on one line.
TEST(RowRulesJson, MalformedRulesNameTheMemberAndQuoteIt) {
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {R"({"rows": [{}, {}, {"from": "25:00"}]})", R"(rows[2].from: "25:00" is not a time HH:MM)"},
        {R"({"rows": [{"from": "24:00"}]})",
         R"(rows[0].from: "24:00" is not a time HH:MM (24:00 only ends a window, as "to"))"},
        {R"({"rows": [{"to": "24:01"}]})", R"(rows[0].to: "24:01" is not a time HH:MM)"},
        {R"({"rows": [{"to": "7:00"}]})", R"(rows[0].to: "7:00" is not a time HH:MM)"},
        {R"({"rows": [{"to": "07:60"}]})", R"(rows[0].to: "07:60" is not a time HH:MM)"},
        {R"({"rows": [{"to": 700}]})", R"(rows[0].to: 700 is not a time HH:MM)"},
        {R"({"rows": [{"from": "06:00", "to": "06:00"}]})",
         R"(rows[0].to: "06:00" is the time the window starts at; it would be empty)"},
        {R"({"rows": [{"to": "00:00"}]})",
         R"(rows[0].to: "00:00" is the time the window starts at; it would be empty)"},
        {R"({"rows": [{"days": ["mon", "tis"]}]})",
         R"(rows[0].days[1]: "tis" is not a weekday mon, tue, wed, thu, fri, sat or sun)"},
        {R"({"rows": [{"days": ["Mon"]}]})",
         R"(rows[0].days[0]: "Mon" is not a weekday mon, tue, wed, thu, fri, sat or sun)"},
        {R"({"rows": [{"days": "mon"}]})", R"(rows[0].days: "mon" is not a list of weekdays)"},
        {R"({"rows": [{"days": []}]})",
         R"(rows[0].days: [] names no weekday; leave "days" out for every day)"},
        {R"({"rows": [{"firstDate": "2026-02-29"}]})",
         R"(rows[0].firstDate: "2026-02-29" is not a date YYYY-MM-DD)"},
        {R"({"rows": [{"lastDate": "2026-1-01"}]})",
         R"(rows[0].lastDate: "2026-1-01" is not a date YYYY-MM-DD)"},
        {R"({"rows": [{"lastDate": "0000-01-01"}]})",
         R"(rows[0].lastDate: "0000-01-01" is not a date YYYY-MM-DD)"},
        {R"({"rows": [{"firstDate": "2026-12-24", "lastDate": "2026-12-23"}]})",
         R"(rows[0].lastDate: "2026-12-23" is before "firstDate")"},
        {R"({"rows": [{"maxAge": -1}]})",
         R"(rows[0].maxAge: -1 is not a whole number of seconds from 0 to 2147483647)"},
        {R"({"rows": [{"maxAge": 60.5}]})",
         R"(rows[0].maxAge: 60.5 is not a whole number of seconds from 0 to 2147483647)"},
        {R"({"rows": [{"maxAge": "600"}]})",
         R"(rows[0].maxAge: "600" is not a whole number of seconds from 0 to 2147483647)"},
        {R"({"rows": [{"index": 1e2}]})", R"(rows[0].index: 1e2 is not a whole number from 0 to 2147483647)"},
        {R"({"rows": [{"index": 2147483648}]})",
         R"(rows[0].index: 2147483648 is not a whole number from 0 to 2147483647)"},
        {R"({"rows": [{"text": 5}]})", R"(rows[0].text: 5 is not a text in quotes)"},
        {R"({"rows": [{"when": 1}]})", R"(rows[0].when: 1 is not an expression in quotes)"},
        {R"({"rows": [{"when": " "}]})", R"(rows[0].when: " " is empty; leave "when" out for no condition)"},
        {R"({"rows": [{"fallback": "yes"}]})", R"(rows[0].fallback: "yes" is not true or false)"},
        {R"({"rows": [{"from": "10:00", "text": "A", "from": "11:00"}]})",
         R"(rows[0]: "from" is given twice)"},
        {R"({"rows": [], "rows": []})", R"("rows" is given twice)"},
        {R"({"rows": {"index": 0}})", R"(rows: {"index": 0} is not a list)"},
        {R"({"rows": [{"index": 0}, 7]})", R"(rows[1]: 7 is not an object)"},
        {R"({"brightness": [{"value": 101}]})",
         R"(brightness[0].value: 101 is not a brightness from 0 to 100)"},
        {R"({"brightness": [{"from": "22:00"}]})", R"(brightness[0]: "value" is missing)"},
        {R"({"brightness": [{"value": 1, "days": ["xyz"]}]})",
         R"(brightness[0].days[0]: "xyz" is not a weekday mon, tue, wed, thu, fri, sat or sun)"},
        {R"({"brightness": [{"value": 1, "from": "10:00", "to": "10:00"}]})",
         R"(brightness[0].to: "10:00" is the time the window starts at; it would be empty)"},
        {R"([{"rows": []}])", R"([{"rows": []}] is not an object)"},
        {R"({"rows": [{"text": "a very long text that goes on and on and on"}, 12345678901234567890123456789012345678901234567890]})",
         R"(rows[1]: 1234567890123456789012345678901234567890... is not an object)"},
        {"{\"rows\": [{\"days\": {\"a\":\n1}}]}", R"(rows[0].days: {"a": 1} is not a list of weekdays)"},
    };
    // Each case must throw the program's error type with exactly this message.
    for (const auto& entry : cases) {
        try {
            ParseRowRules(entry.Text);
            ADD_FAILURE() << entry.Text << " must be refused";
        } catch (const EVorlixError& error) {
            EXPECT_EQ(error.what(), entry.Message) << entry.Text;
        }
    }
}

// A rule read on its own names members without a rows[i] prefix, and JSON syntax errors start with
// the line and column.
TEST(RowRulesJson, ARuleOnItsOwnNamesItsMembersWithoutAPrefix) {
    try {
        ParseRowRule(R"({"text": "A", "from": "25:00"})");
        FAIL() << "25:00 is no time";
    } catch (const EVorlixError& error) {
        EXPECT_STREQ(error.what(), R"(from: "25:00" is not a time HH:MM)");
    }
    try {
        ParseRowRule(R"({"text": "A", )");
        FAIL() << "an unfinished object is no JSON";
    } catch (const EVorlixError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("parse error at line 1, column", 0), 0u) << error.what();
    }
}

// Quotes, tab and backslash are escaped as JSON requires, while non-ASCII text, the emoji
// included, stays UTF-8. Reading it back gives equal rules.
TEST(RowRulesJson, TextsWithQuotesAndControlCharactersSurviveTheRoundTrip) {
    TRowRules rules;
    TRowRule rule;
    rule.Index = 3;
    rule.Text = "Kör \"fort\"\t\\ 😀";
    rule.When = "[A\"b] <> 0";
    rules.Rows.push_back(rule);
    const std::string text = RowRulesText(rules);
    EXPECT_NE(text.find("Kör"), std::string::npos) << "written as UTF-8, not escaped";
    EXPECT_EQ(ParseRowRules(text), rules);
}

} // namespace
