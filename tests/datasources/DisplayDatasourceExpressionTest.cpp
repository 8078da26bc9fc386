/*
 * Checks the expression data source, which replaces bracketed names by the values of other sources
 * found through a lookup handler and evaluates the result as an arithmetic expression. The fixture
 * keeps static sources in a map and hands out a lookup closure over it. Evaluated runs one due
 * refresh under the fixture's regional settings and returns either the number or the evaluation
 * error text. A refresh is due only with a non-zero interval, and the value type of the expression
 * source decides whether a text result is allowed.
 */
#include "datasources/DisplayDatasourceExpression.h"

#include "support/TestClock.h"
#include "platform/RegionalSettings.h"
#include "platform/VorlixError.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TSource = TDisplayDataSourceBase;
using TLines = std::vector<std::string>;

class ExpressionSource : public ::testing::Test {
protected:
    void SetUp() override {
        Settings.ShortDateFormat = "yyyy-mm-dd";
        Settings.LongTimeFormat = "hh:nn:ss";
    }

    // A static source of that name, value type and value, refreshed so that it holds the value.
    void AddSource(const std::string& name, TSource::TValueType valueType, const std::string& value) {
        // The single refresh fills the static source's Value, so the lookup later finds it already
        // populated.
        auto source = TSource::CreateDerived(name, DisplayDataSourceType_Static, value, 0, valueType);
        source->RefreshData();
        Sources[name] = std::move(source);
    }

    // The value of a due refresh of `expression`.
    std::string Evaluated(const std::string& expression) {
        // The settings are installed for the whole call, because both reading the expression's
        // numbers and writing the result depend on the decimal separator.
        const TScopedRegionalSettings installed(Settings);
        TDisplayDatasourceExpression source("e", expression);
        source.SetTimeoutMsec(1000);
        source.SetFetchDisplayHandler(Lookup());
        EXPECT_TRUE(source.RefreshData()) << expression;
        return source.Value.Text();
    }

    TSource::TFetchDisplayFromCache Lookup() {
        // An unknown name yields nullptr; the cases below show that such a name evaluates as 0.
        return [this](const std::string& name) -> TSource* {
            const auto found = Sources.find(name);
            return found == Sources.end() ? nullptr : found->second.get();
        };
    }

    TestClock Clock{SomeMoment()};
    TRegionalSettings Settings;
    std::map<std::string, std::unique_ptr<TSource>> Sources;
};

TEST_F(ExpressionSource, ReplacesNamesByValueType) {
    AddSource("a", TSource::ValueType_Numeric, "7");
    AddSource("half", TSource::ValueType_Numeric, "2.5");
    AddSource("empty", TSource::ValueType_Numeric, "");
    AddSource("hex", TSource::ValueType_Numeric, "$10");
    AddSource("text", TSource::ValueType_Text, "5");
    AddSource("d", TSource::ValueType_Date, "2026-03-04");
    AddSource("noon", TSource::ValueType_Time, "2015-01-01 12:00:00");
    AddSource("today", TSource::ValueType_Date, "");
    AddSource("a[b", TSource::ValueType_Numeric, "3");

    // How a name is replaced depends on the referenced source's value type. A numeric value such
    // as 2.5, or an empty one, gives -1. A $ prefix reads hex, so $10 is 16 and doubled gives 32.
    // A text source and an unknown name give 0. A date or time becomes its day serial, so noon
    // adds .5, and an empty date gives DaysSince 0. Names match case-sensitively and may contain
    // [, so [a[b] is the source a[b and gives 3 + 7 = 10. The result 0.3 shows that output rounds
    // away the binary error.
    const struct {
        std::string expression;
        std::string value;
    } cases[] = {
        {"[a]+[b]", "7"},
        {"[half]", "-1"},
        {"[empty]", "-1"},
        {"[hex]*2", "32"},
        {"[text]", "0"},
        {"[A]", "0"},
        {"[a]*[a]", "49"},
        {"[[a]]+1", "Error while evaluating:Parse error: Factor expected"},
        {"[a[b]+[a]", "10"},
        {"[a]+[[[[a[b]", "Error while evaluating:Parse error: Factor expected"},
        {"DaysSince([d])", "10"},
        {"[noon]", "42005.5"},
        {"DaysSince([today])", "0"},
        {"[]", "0"},
        {"", "Error while evaluating:Parse error: Factor expected"},
        {"1/0", "Error while evaluating:Floating point division by zero"},
        {"0.1+0.2", "0.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluated(c.expression), c.value) << c.expression;
    }
}

TEST_F(ExpressionSource, NumbersFollowTheUsersDecimalSeparator) {
    // With a comma separator a period is no longer accepted in numbers, and day serials are
    // written with a comma too.
    Settings.DecimalSeparator = ',';
    AddSource("noon", TSource::ValueType_Time, "2015-01-01 12:00:00");
    const struct {
        std::string expression;
        std::string value;
    } cases[] = {
        {"0,1+0,2", "0,3"},
        {"0.1+0.2", "Error while evaluating:'0.1' is not a valid floating point value"},
        {"[noon]", "42005,5"},
        {"[noon]*2", "84011"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluated(c.expression), c.value) << c.expression;
    }
}

TEST_F(ExpressionSource, ValueIsOneStrictlyDelimitedLine) {
    Settings.DecimalSeparator = ',';
    // The value is one line that contains the separator, so strict delimiting quotes it.
    const TScopedRegionalSettings installed(Settings);
    TDisplayDatasourceExpression source("e", "1,5*3");
    source.SetTimeoutMsec(1);
    source.SetFetchDisplayHandler(Lookup());
    ASSERT_TRUE(source.RefreshData());
    EXPECT_EQ(source.Value.Lines(), TLines{"4,5"});
    EXPECT_EQ(source.Value.Text(), "4,5");
    EXPECT_EQ(source.Value.DelimitedText(), "\"4,5\"");
}

TEST_F(ExpressionSource, InvalidDateEndsTheRefreshWithTheError) {
    AddSource("d", TSource::ValueType_Date, "abc");
    const TScopedRegionalSettings installed(Settings);
    TDisplayDatasourceExpression source("e", "DaysSince([d])");
    source.SetTimeoutMsec(1000);
    source.SetFetchDisplayHandler(Lookup());
    // A stale line is added first to show that the failed refresh clears the value before it
    // throws.
    source.Value.Add("old");
    try {
        source.RefreshData();
        FAIL() << "abc is no date";
    } catch (const EVorlixError& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid date and time");
    }
    EXPECT_EQ(source.Value.Count(), 0u);
    // The failed refresh still counts for timing, so a retry right afterwards is not due.
    EXPECT_FALSE(source.RefreshData()) << "the next try waits for the interval";
}

TEST_F(ExpressionSource, EvaluatesOnlyWhenDueAndWithALookup) {
    AddSource("a", TSource::ValueType_Numeric, "1");
    TDisplayDatasourceExpression source("e", "[a]+1");
    // Without SetTimeoutMsec the interval is 0 and the source is never due.
    EXPECT_FALSE(source.RefreshData()) << "interval 0: never due";

    source.SetTimeoutMsec(1000);
    // A due refresh without a lookup handler returns true but publishes no line.
    EXPECT_TRUE(source.RefreshData()) << "due without a lookup";
    EXPECT_EQ(source.Value.Count(), 0u);

    source.SetFetchDisplayHandler(Lookup());
    // The last refresh set the due time, so exactly one interval later is not due and one
    // millisecond more is.
    Clock.Advance(1000);
    EXPECT_FALSE(source.RefreshData());
    Clock.Advance(1);
    EXPECT_TRUE(source.RefreshData());
    EXPECT_EQ(source.Value.Text(), "2");

    // The referenced source is reinitialised and refreshed first so that the lookup sees 41.
    // Reinitialising the expression, even with the same text, makes it due without moving the
    // clock.
    Sources.at("a")->Reinitialize("41");
    Sources.at("a")->RefreshData();
    source.Reinitialize("[a]+1");
    EXPECT_TRUE(source.RefreshData()) << "reconfiguring makes it due at once";
    EXPECT_EQ(source.Value.Text(), "42");
}

TEST_F(ExpressionSource, OnlyASourceOfTextValuesShowsAText) {
    Settings.DecimalSeparator = ',';
    Settings.ThousandSeparator = " ";
    AddSource("tenths", TSource::ValueType_Numeric, "123456");
    const TScopedRegionalSettings installed(Settings);
    const std::string expression = "WithUnit(Fixed([tenths] / 10; 1); \" \u00b0C\")";
    // Fixed and WithUnit produce text, which is accepted only when the source's value type is
    // Text. A Numeric source still takes the number from Round and writes it with the comma. Text
    // results, including a quoted string or FormatDate, fail for the Numeric, Date and Time types.
    // 123456 / 10 = 12345.6 shows the space as thousand separator.
    const struct {
        TSource::TValueType valueType;
        std::string expression;
        std::string value;
    } cases[] = {
        {TSource::ValueType_Text, expression, "12 345,6 \u00b0C"},
        {TSource::ValueType_Text, "Round([tenths] / 1000; 1)", "123,5"},
        {TSource::ValueType_Numeric, "Round([tenths] / 1000; 1)", "123,5"},
        {TSource::ValueType_Numeric, expression,
         "Error while evaluating:Text result where a number is expected"},
        {TSource::ValueType_Date, "\"x\"", "Error while evaluating:Text result where a number is expected"},
        {TSource::ValueType_Time, "FormatDate(1; \"hh\")",
         "Error while evaluating:Text result where a number is expected"},
    };
    for (const auto& c : cases) {
        TDisplayDatasourceExpression source("e", c.expression);
        source.SetValueType(c.valueType);
        source.SetTimeoutMsec(1000);
        source.SetFetchDisplayHandler(Lookup());
        ASSERT_TRUE(source.RefreshData());
        EXPECT_EQ(source.Value.Lines(), TLines{c.value}) << c.expression << " " << int(c.valueType);
    }
}

TEST_F(ExpressionSource, LongExpressionsAreNotEvaluated) {
    // Exactly MaxExpressionLength characters pass and one more fails. The last case ends in a
    // letter that takes two bytes in UTF-8, so the byte count is over the limit while the
    // character count is not.
    const std::string longest = "1" + std::string(TDisplayDatasourceExpression::MaxExpressionLength - 1, ' ');
    EXPECT_EQ(Evaluated(longest), "1");
    EXPECT_EQ(Evaluated(longest + " "), "Error while evaluating:Expression too long");
    const std::string longestWithLetters =
        "1" + std::string(TDisplayDatasourceExpression::MaxExpressionLength - 2, ' ') + "ö";
    EXPECT_NE(Evaluated(longestWithLetters), "Error while evaluating:Expression too long")
        << "characters count, not bytes";
}

TEST(ExpressionVariables, AreTheBracketedNamesInOrder) {
    // Every bracketed name is listed in order, duplicates included. Empty brackets give an empty
    // name, an unclosed bracket gives nothing, a stray closing bracket is skipped, and spaces
    // inside the brackets are kept.
    const struct {
        std::string expression;
        TLines variables;
    } cases[] = {
        {"[a]+[b]", {"a", "b"}},
        {"[x]*[x]", {"x", "x"}},
        {"[[a]]", {"a"}},
        {"[a[b]", {"a[b"}},
        {"[]", {""}},
        {"[a", {}},
        {"a]b[c]", {"c"}},
        {"[ a ]", {" a "}},
        {"DaysSince([Deadline])", {"Deadline"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const TDisplayDatasourceExpression source("e", c.expression);
        EXPECT_EQ(source.Variables(), c.variables) << c.expression;
        // The configuration and Expression both keep the text exactly as given.
        EXPECT_EQ(source.GetConfiguration(), c.expression);
        EXPECT_EQ(source.Expression, c.expression);
    }
}

} // namespace
