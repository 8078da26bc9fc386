/*
 * Checks the expression functions of the global evaluator, each case run under one of three sets
 * of regional separators. TextOutcome evaluates a text to the value a text source would show and
 * turns an EVorlixError into an "Error: " text. SyntaxFault runs only the syntax check and gives
 * its message in the same form. The table test requires the syntax check to report exactly the
 * parse errors and to pass texts whose only faults are found while computing, such as a bad number
 * of decimals or an overflow. A second test checks that plain numeric evaluation refuses text
 * results.
 */
#include "datasources/GlobalEvaluator.h"
#include "platform/RegionalSettings.h"
#include "platform/VorlixError.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Point reads and shows 1234.5 as "1,234.5", Comma as "1 234,5" and CommaAndDot as "1.234,5", so
// one expression can be checked against each convention.
const TRegionalSettings Point{.DecimalSeparator = '.', .ThousandSeparator = ","};
const TRegionalSettings Comma{.DecimalSeparator = ',', .ThousandSeparator = " "};
const TRegionalSettings CommaAndDot{.DecimalSeparator = ',', .ThousandSeparator = "."};

// The value as a text source shows it, or "Error: " and the message.
std::string TextOutcome(const std::string& text, const TRegionalSettings& settings) {
    // The guard keeps these separators installed only while it lives, so both the reading of
    // literals such as 1,25 and the shown result follow them.
    const TScopedRegionalSettings installed(settings);
    try {
        return GlobalEvaluator().EvaluateToText(text);
    } catch (const EVorlixError& error) {
        return std::string("Error: ") + error.what();
    }
}

// The message of the syntax fault the check finds; empty when it finds none.
std::string SyntaxFault(const std::string& text, const TRegionalSettings& settings) {
    const TScopedRegionalSettings installed(settings);
    const std::optional<TSyntaxError> error = GlobalEvaluator().SyntaxError(text);
    // A found fault gets the same "Error: " prefix that TextOutcome puts before a thrown message,
    // so a parse error compares equal from both functions; no fault gives the empty string.
    return error ? "Error: " + SyntaxMessage(*error) : std::string();
}

// Rounding works on the decimal digits as written: 2.675 gives 2.68, though its nearest binary
// value lies just below. Fixed(999.995; 2) rounds up to a thousand and so gains a thousands
// separator. In FormatDate the fraction .75 of a day is 18:00, and -1 is the day before day zero.
TEST(ExpressionFunctions, ShapeNumbersTextsAndDates) {
    // The test clock fixes what Now() returns, so the FormatDate cases can expect one moment and
    // Now() - Now() is exactly 0.
    const TestClock clock(EncodeDateTime({2026, 12, 9, 14, 30, 5, 0}));
    // 65 letters, one over the 64-character limit that a FormatDate case expects to be refused.
    const std::string longPattern(65, 'd');
    const struct {
        std::string text;
        // A reference to one of the file's constant settings, which outlive the table.
        const TRegionalSettings& settings;
        std::string outcome;
    } cases[] = {
        // Round: halves away from zero, on the digits as they read.
        {"Round(2.675; 2)", Point, "2.68"},
        {"Round(0.125; 2)", Point, "0.13"},
        {"Round(2.5; 0)", Point, "3"},
        {"Round(-2.5; 0)", Point, "-3"},
        {"Round(0.5; 0)", Point, "1"},
        {"Round(0.05; 0)", Point, "0"},
        {"Round(-0.004; 2)", Point, "0"},
        {"Round(9.995; 2)", Point, "10"},
        {"Round(1234.5678; 0)", Point, "1235"},
        {"Round(1,25; 1)", Comma, "1,3"},
        {"Round(1.23; 10)", Point, "1.23"},
        {"Round(1e300; 2)", Point, "1E+300"},
        {"Round(-1.7976931348623157e308; 0)", Point, "-1.79769313486232E+308"},
        {"Round(2; 1) * 2", Point, "4"},
        {"round(2.25;1)", Point, "2.3"},
        {"Round(1; 11)", Point, "Error: '11' is not a valid number of decimals (0 to 10)"},
        {"Round(1; -1)", Point, "Error: '-1' is not a valid number of decimals (0 to 10)"},
        {"Round(1; 0.5)", Point, "Error: '0.5' is not a valid number of decimals (0 to 10)"},
        {"Round(1e400; 2)", Point, "Error: Floating point overflow"},
        {"Round(1)", Point, "Error: Parse error: 2 parameters expected for 'Round'"},
        {"Round(1; 2; 3)", Point, "Error: Parse error: 2 parameters expected for 'Round'"},
        {"Round(1; 2", Point, "Error: Parse error: ')' to close function's parameters expected"},
        {"Round(\"1\"; 2)", Point, "Error: Parse error: Number expected as parameter 1 of 'Round'"},
        // Fixed: always n decimals, the user's separators.
        {"Fixed(1234567.891; 2)", Point, "1,234,567.89"},
        {"Fixed(1234567,891; 2)", Comma, "1 234 567,89"},
        {"Fixed(1234,5; 1)", CommaAndDot, "1.234,5"},
        {"Fixed(-1234.5; 0)", Point, "-1,235"},
        {"Fixed(0.5; 3)", Point, "0.500"},
        {"Fixed(999.995; 2)", Point, "1,000.00"},
        {"Fixed(-0.001; 2)", Point, "0.00"},
        {"Fixed(123; 0)", Point, "123"},
        {"Fixed(1e20; 0)", Point, "100,000,000,000,000,000,000"},
        {"Fixed(0.1; 10)", Point, "0.1000000000"},
        {"Fixed(1; 10.5)", Point, "Error: '10.5' is not a valid number of decimals (0 to 10)"},
        {"Fixed(1; \"2\")", Point, "Error: Parse error: Number expected as parameter 2 of 'Fixed'"},
        {"Fixed(1; 2) + 1", Point, "Error: Parse error: Number expected"},
        // WithUnit: a number in the general number text, or a text, then the unit.
        {"WithUnit(21.5; \" \u00b0C\")", Point, "21.5 \u00b0C"},
        {"WithUnit(21,5; \" \u00b0C\")", Comma, "21,5 \u00b0C"},
        {"WithUnit(Fixed(21; 1); \" \u00b0C\")", Comma, "21,0 \u00b0C"},
        {"WithUnit(3; \"\")", Point, "3"},
        {"WithUnit(\"\"; \"\")", Point, ""},
        {"WithUnit(1; \"\"\"\")", Point, "1\""},
        {"WithUnit(1; 2)", Point, "Error: Parse error: Text expected as parameter 2 of 'WithUnit'"},
        {"WithUnit(1; \" \u00b0C)", Point, "Error: Parse error: '\"' expected"},
        {"WithUnit(1)", Point, "Error: Parse error: 2 parameters expected for 'WithUnit'"},
        // Texts alone, and what operators make of them.
        {"\"Hej \"\"du\"\"\"", Point, "Hej \"du\""},
        {"(\"a\")", Point, "a"},
        {"\"a\" = \"a\"", Point, "Error: Parse error: Number expected"},
        {"1 + \"a\"", Point, "Error: Parse error: Number expected"},
        {"-\"a\"", Point, "Error: Parse error: Number expected"},
        {"\"a\" 1", Point, "Error: Parse error: Unknown symbol: '1'"},
        {"\"", Point, "Error: Parse error: '\"' expected"},
        // FormatDate and Now: the letters of the date formats; now from the process clock.
        {"FormatDate(Now(); \"dd/MM HH:mm\")", Point, "09/12 14:30"},
        {"FormatDate(Now(); \"d mmmm yyyy\")", Point, "9 December 2026"},
        {"FormatDate(Now(); \"\"\"kl\"\" h.nn\")", Point, "kl 14.30"},
        {"FormatDate(46000.75; \"yyyy-mm-dd hh:nn:ss\")", Point, "2025-12-09 18:00:00"},
        {"FormatDate(46000,75; \"hh:nn\")", Comma, "18:00"},
        {"FormatDate(-1; \"yyyy-mm-dd\")", Point, "1899-12-29"},
        {"FormatDate(Now(); \"\")", Point, "Error: '' is not a valid date format"},
        {"FormatDate(Now(); \"'kl h\")", Point, "Error: ''kl h' is not a valid date format"},
        {"FormatDate(Now(); \"" + longPattern + "\")", Point, "Error: Date format longer than 64 characters"},
        {"FormatDate(-1e6; \"yyyy\")", Point, "Error: '-1000000' is not a valid date and time"},
        {"FormatDate(3e6; \"yyyy\")", Point, "Error: '3000000' is not a valid date and time"},
        {"FormatDate(\"x\"; \"yyyy\")", Point,
         "Error: Parse error: Number expected as parameter 1 of 'FormatDate'"},
        {"FormatDate(Now(); 1)", Point, "Error: Parse error: Text expected as parameter 2 of 'FormatDate'"},
        {"FormatDate(Now())", Point, "Error: Parse error: 2 parameters expected for 'FormatDate'"},
        {"Now() - Now()", Point, "0"},
        {"Now(1)", Point, "Error: Parse error: 0 parameters expected for 'Now'"},
        {"Now", Point, "Error: Parse error: '(' and function's first parameter expected"},
        // The one-number function takes one number.
        {"DaysSince(Now())", Point, "0"},
        {"DaysSince(1; 2)", Point, "Error: Parse error: 1 parameter expected for 'DaysSince'"},
        {"DaysSince(\"x\")", Point, "Error: Parse error: Number expected as parameter 1 of 'DaysSince'"},
    };
    // Each case runs twice: once through full evaluation and once through the syntax check alone.
    for (const auto& c : cases) {
        EXPECT_EQ(TextOutcome(c.text, c.settings), c.outcome) << c.text;
        // The syntax check finds the faults of the text itself, not those of the values computed.
        const bool ofTheText = c.outcome.starts_with("Error: Parse error");
        // "Round(1; 11)" must give an empty SyntaxFault, because its fault only shows when the
        // decimals are computed. "Round(1)" must give the same parse-error text as evaluation.
        EXPECT_EQ(SyntaxFault(c.text, c.settings), ofTheText ? c.outcome : "") << c.text;
    }
}

// Evaluate wants a number. Round gives one, so 2.675 becomes 2.68 and then 268 as a long double.
// Fixed, a quoted text and WithUnit each give a text, and each must raise the same error instead.
TEST(ExpressionFunctions, ANumberIsExpectedWhereTextIsNotWanted) {
    const TScopedRegionalSettings installed(Point);
    EXPECT_EQ(GlobalEvaluator().Evaluate("Round(2.675; 2) * 100"), 268.0L);
    for (const char* text : {"Fixed(1; 0)", "\"1\"", "WithUnit(1; \"\")"}) {
        try {
            GlobalEvaluator().Evaluate(text);
            // Reached only when Evaluate returned instead of throwing.
            ADD_FAILURE() << text << " gave a number";
        } catch (const EVorlixError& error) {
            EXPECT_STREQ(error.what(), "Text result where a number is expected") << text;
        }
    }
}

} // namespace
