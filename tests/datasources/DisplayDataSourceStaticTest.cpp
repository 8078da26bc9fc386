/*
 * Checks the static data source, which publishes its configured text on every refresh, split into
 * lines that each end in CRLF. Only the exact text now(), in any letter case, is replaced by the
 * current date or time, formatted with the installed regional formats, and only for the Date and
 * Time value types. The TestClock decides what the current time is.
 */
#include "datasources/DisplayDataSourceStatic.h"

#include "platform/RegionalSettings.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

using TSource = TDisplayDataSourceBase;

TEST(StaticSource, NowFollowsTheClockForDatesAndTimesOnly) {
    TestClock clock(SomeMoment());
    TRegionalSettings settings;
    settings.ShortDateFormat = "yyyy-mm-dd";
    settings.LongTimeFormat = "hh:nn:ss";
    const TScopedRegionalSettings installedSettings(settings);

    // A trailing space or missing parentheses keep the text literal, and so does the Text or
    // Numeric value type.
    const struct {
        TSource::TValueType valueType;
        std::string configuration;
        std::string text;
    } cases[] = {
        {TSource::ValueType_Date, "now()", "2026-03-14\r\n"},
        {TSource::ValueType_Date, "NOW()", "2026-03-14\r\n"},
        {TSource::ValueType_Time, "Now()", "12:30:15\r\n"},
        {TSource::ValueType_Date, "now() ", "now() \r\n"},
        {TSource::ValueType_Time, "now", "now\r\n"},
        {TSource::ValueType_Text, "now()", "now()\r\n"},
        {TSource::ValueType_Numeric, "now()", "now()\r\n"},
    };
    for (const auto& c : cases) {
        TDisplayDataSourceStatic source("s", c.configuration);
        source.SetValueType(c.valueType);
        EXPECT_TRUE(source.RefreshData());
        EXPECT_EQ(source.Value.Text(), c.text) << c.configuration << " type " << c.valueType;
    }

    TDisplayDataSourceStatic time("t", "now()");
    time.SetValueType(TSource::ValueType_Time);
    ASSERT_TRUE(time.RefreshData());
    // After 2000 ms the formatted time is two seconds later, so now() is read at each refresh, not
    // once.
    clock.Advance(2000);
    ASSERT_TRUE(time.RefreshData());
    EXPECT_EQ(time.Value.Text(), "12:30:17\r\n");
}

TEST(StaticSource, PublishesOnEveryRefresh) {
    TestClock clock(SomeMoment());
    TDisplayDataSourceStatic source("s", "12");
    // A long interval does not hold the source back, because a static source is due on every
    // refresh.
    source.SetTimeoutMsec(60'000);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(source.RefreshData());
        EXPECT_EQ(source.Value.Text(), "12\r\n");
    }
}

TEST(StaticSource, ValueWithLineBreaksBecomesSeveralLines) {
    TDisplayDataSourceStatic source("s", "first line\r\nsecond");
    ASSERT_TRUE(source.RefreshData());
    EXPECT_EQ(source.Value.Count(), 2u);
    // Only the line that contains a space is quoted by strict delimiting.
    EXPECT_EQ(source.Value.DelimitedText(), "\"first line\",second");
}

TEST(StaticSource, ReinitializeReplacesTheValueAndMakesTheSourceDue) {
    TDisplayDataSourceStatic source("s", "old");
    // Unlike the JSON source, Reinitialize resets LastTimeout to 0 here, so the next refresh is
    // due at once.
    source.LastTimeout = 123'456;
    source.Reinitialize("new");
    EXPECT_EQ(source.StaticValue, "new");
    EXPECT_EQ(source.GetConfiguration(), "new");
    EXPECT_EQ(source.LastTimeout, 0);
    ASSERT_TRUE(source.RefreshData());
    EXPECT_EQ(source.Value.Text(), "new\r\n");
}

} // namespace
