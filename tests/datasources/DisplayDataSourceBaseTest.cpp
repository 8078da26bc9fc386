/*
 * Tests the behaviour that TDisplayDataSourceBase gives every source. RefreshData makes a due
 * check against a monotonic clock. Names lose their outer brackets, and a new source has fixed
 * defaults. AsInteger, AsDouble and AsDateTime convert one line of Value and fall back to a
 * default. TestClock replaces real time, so intervals can be stepped in exact milliseconds.
 * TScopedRegionalSettings installs separators and date formats for one scope.
 */
#include "datasources/DisplayDataSourceBase.h"

#include "platform/RegionalSettings.h"
#include "platform/VorlixError.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

// The base class as it stands: the due check and the value accessors.
class TPlainSource : public TDisplayDataSourceBase {
public:
    // Passes only a class name and a name, and overrides nothing.
    explicit TPlainSource(const std::string& name = "plain") : TDisplayDataSourceBase("TPlainSource", name) {}
};

TEST(DataSourceDueCheck, IsDueOnlyWhenStrictlyMoreThanTheIntervalHasPassed) {
    TestClock clock(SomeMoment());
    TPlainSource source;
    source.SetTimeoutMsec(1000);
    source.Value.Add("old");

    EXPECT_TRUE(source.RefreshData()) << "the first check is due at once";
    EXPECT_EQ(source.Value.Count(), 0u) << "a due check empties the value";
    // The time of a due check is stored from the monotonic clock, and later checks measure from
    // it.
    EXPECT_EQ(source.LastTimeout, clock.MonotonicMsecs());

    source.Value.Add("kept");
    // A check is due only when the elapsed time exceeds the interval: 1000 ms after a due check it
    // is not due, and at 1001 ms it is.
    clock.Advance(1000);
    EXPECT_FALSE(source.RefreshData()) << "exactly the interval";
    EXPECT_EQ(source.Value.Count(), 1u) << "a check that is not due leaves the value alone";
    clock.Advance(1);
    EXPECT_TRUE(source.RefreshData()) << "one millisecond more";
    EXPECT_EQ(source.Value.Count(), 0u);

    clock.Advance(5);
    // Only 5 ms have passed, yet after Reinitialize the next check is due.
    source.Reinitialize("anything");
    EXPECT_TRUE(source.RefreshData()) << "reconfiguring makes the next check due";
}

TEST(DataSourceDueCheck, WallClockStepsLeaveTheIntervalAlone) {
    TestClock clock(SomeMoment());
    // The wall clock is stepped an hour back and an hour forward, and due checks follow only the
    // monotonic time.
    for (const std::int64_t step : {-3'600'000, 3'600'000}) {
        TPlainSource source;
        source.SetTimeoutMsec(1000);
        ASSERT_TRUE(source.RefreshData());
        clock.StepWallClock(step);
        EXPECT_FALSE(source.RefreshData()) << step;
        clock.Advance(1000);
        EXPECT_FALSE(source.RefreshData()) << step;
        clock.Advance(1);
        EXPECT_TRUE(source.RefreshData()) << step;
    }
}

TEST(DataSourceDueCheck, NeverDueWithoutAPositiveInterval) {
    TestClock clock(SomeMoment());
    // With zero or a negative interval, not even the first check is due, and the value is kept.
    for (const std::int64_t interval : {0, -1, -1000}) {
        TPlainSource source;
        source.SetTimeoutMsec(interval);
        source.Value.Add("kept");
        EXPECT_FALSE(source.RefreshData()) << interval;
        clock.Advance(100'000);
        EXPECT_FALSE(source.RefreshData()) << interval;
        EXPECT_EQ(source.Value.Count(), 1u);
    }
}

TEST(DataSourceBase, NameLosesLeadingAndTrailingBrackets) {
    const struct {
        std::string given, name;
    } cases[] = {{"Temp", "Temp"},   {"[Temp]", "Temp"}, {"[[x]]", "x"}, {"]a[", "a"},
                 {"a[b]c", "a[b]c"}, {"[]", ""},         {"", ""},       {" [a] ", " [a] "}};
    for (const auto& c : cases) {
        EXPECT_EQ(TPlainSource(c.given).Name(), c.name) << c.given;
    }
    TPlainSource source;
    source.SetName("[[renamed]");
    EXPECT_EQ(source.Name(), "renamed");
}

TEST(DataSourceBase, NewSourceHasAnEmptyDefaultValue) {
    const TPlainSource source;
    EXPECT_EQ(source.Value.Count(), 0u);
    // A new value list breaks lines with CRLF and its delimiter is not strict.
    EXPECT_EQ(source.Value.LineBreak(), "\r\n");
    EXPECT_FALSE(source.Value.StrictDelimiter());
    EXPECT_EQ(source.ValueType(), TDisplayDataSourceBase::ValueType_Text);
    EXPECT_EQ(source.TimeoutMsec(), 0);
    EXPECT_EQ(source.LastTimeout, 0);
    EXPECT_EQ(source.GetDataSourceType(), DisplayDataSourceType_None);
    EXPECT_EQ(source.GetConfiguration(), "");
    EXPECT_FALSE(source.IsParameterDependant());
}

TEST(DataSourceBase, AsIntegerReadsWholeNumbersOnly) {
    constexpr std::int32_t none = -999;
    // A line is accepted with leading spaces but no tab or trailing space, an optional sign, and
    // decimal digits or hex after $, x, X, 0x or 0X. "$FFFFFFFF" wraps to -1, while a decimal
    // 2147483648 is out of range and gives the default.
    const struct {
        std::string line;
        std::int32_t expected;
    } cases[] = {
        {" 42", 42},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", none},
        {"$100000000", none},
        {"12.5", none},
        {"42 ", none},
        {"", none},
        {" ", none},
        {"abc", none},
        {"$", none},
        {"0x", none},
        {"--5", none},
        {"1e3", none},
        {"\t42", none},
        {"$1G", none},
        {"- 5", none},
    };
    for (const auto& c : cases) {
        TPlainSource source;
        source.Value.Add(c.line);
        source.Value.Add("99");
        EXPECT_EQ(source.AsInteger(0, none), c.expected) << "'" << c.line << "'";
        EXPECT_EQ(source.AsInteger(1, none), 99);
        // An index past the last line gives the default.
        EXPECT_EQ(source.AsInteger(2, none), none) << "no such line";
    }
    EXPECT_EQ(TPlainSource().AsInteger(0, -1), -1) << "empty value";
}

// With a comma as separator, "21.5" is no number, the empty line fails, 1e400 overflows and index
// 4 does not exist; all of these give -1.
TEST(DataSourceBase, AsDoubleUsesTheUsersDecimalSeparator) {
    TRegionalSettings comma;
    comma.DecimalSeparator = ',';
    const TScopedRegionalSettings installed(comma);
    TPlainSource source;
    source.Value.Add("21,5");
    source.Value.Add("21.5");
    source.Value.Add("");
    source.Value.Add("1e400");
    EXPECT_DOUBLE_EQ(source.AsDouble(0, -1), 21.5);
    EXPECT_DOUBLE_EQ(source.AsDouble(1, -1), -1);
    EXPECT_DOUBLE_EQ(source.AsDouble(2, -1), -1);
    EXPECT_DOUBLE_EQ(source.AsDouble(3, -1), -1) << "beyond the range of a double";
    EXPECT_DOUBLE_EQ(source.AsDouble(4, -1), -1);
}

TEST(DataSourceBase, AsDateTimeReadsTheUsersFormatsAndDefaultsToNow) {
    TestClock clock(SomeMoment());
    TRegionalSettings settings;
    settings.ShortDateFormat = "yyyy-mm-dd";
    settings.LongTimeFormat = "hh:nn:ss";
    const TScopedRegionalSettings installedSettings(settings);

    TPlainSource source;
    // Without a line, a default of 0 means the current time, and any other default is returned as
    // given.
    EXPECT_EQ(source.AsDateTime(0, 0), clock.Now()) << "no line and no default: now";
    EXPECT_EQ(source.AsDateTime(0, 42005.5), 42005.5) << "no line: the default";

    source.Value.Add("2015-01-01");
    source.Value.Add("2015-01-01 12:00:00");
    source.Value.Add("abc");
    // Dates are day numbers with the time as a fraction: 2015-01-01 is 42005, and noon adds 0.5.
    EXPECT_EQ(source.AsDateTime(0, 0), 42005);
    EXPECT_EQ(source.AsDateTime(1, 7), 42005.5);
    try {
        source.AsDateTime(2, 0);
        FAIL() << "abc is no date";
    } catch (const EVorlixError& error) {
        // Text that is no date throws instead of giving the default.
        EXPECT_STREQ(error.what(), "'abc' is not a valid date and time");
    }
}

} // namespace
