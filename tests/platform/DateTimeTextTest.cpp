/*
 * Tests date and time text: formatting with format letters, the user's regional formats, ISO text
 * with the local UTC offset, and reading text back into a TDateTime. At builds a value from
 * calendar fields. TimeOfDay puts a time on the day that value 0 stands for, so it compares equal
 * to what the parser makes of a text with no date. TScopedRegionalSettings, TScopedTimeZone and
 * TestClock set the user formats, the zone and the current time only for their scope, so each case
 * runs under its own settings.
 */
#include "platform/DateTimeText.h"
#include "platform/RegionalSettings.h"
#include "support/ScopedTimeZone.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
    return EncodeDateTime({year, month, day, hour, minute, second, millisecond});
}

TDateTime TimeOfDay(int hour, int minute, int second) {
    // This is the day that value 0 formats as in the cases below. Time-only texts read as a time
    // on this day.
    return At(1899, 12, 30, hour, minute, second);
}

TEST(DateTimeText, FormatsWithTheFormatLetters) {
    const TDateTime afternoon = At(2026, 3, 5, 14, 5, 9, 7);
    // After h or hh, mm means minutes, and elsewhere it means month: "hh:mm" gives 14:05, but
    // "hh:nn mm" gives 03 for the month. Single letters drop leading zeros, so 9 seconds and 7 ms
    // give "9.7". AM/PM or am/pm switches to a 12-hour clock and keeps the marker's case: 14 shows
    // as 2 PM, hour 0 as 12 AM and hour 12 as 12 PM. Text in double or single quotes is copied as
    // it stands.
    const struct {
        std::string format;
        TDateTime value;
        std::string expected;
    } cases[] = {
        {"yyyy-mm-dd", afternoon, "2026-03-05"},
        {"YYYY-MM-DD", afternoon, "2026-03-05"},
        {"d/m/yy", afternoon, "5/3/26"},
        {"dd.mm.yyyy hh:nn:ss", afternoon, "05.03.2026 14:05:09"},
        {"h:n:s", afternoon, "14:5:9"},
        {"hh:mm", afternoon, "14:05"},
        {"hh:nn mm", afternoon, "14:05 03"},
        {"hh:nn:ss dd/mm", afternoon, "14:05:09 05/03"},
        {"h:nn:ss AM/PM", afternoon, "2:05:09 PM"},
        {"hh:nn am/pm", afternoon, "02:05 pm"},
        {"h:nn AM/PM", At(2026, 3, 5, 0, 30), "12:30 AM"},
        {"h:nn AM/PM", At(2026, 3, 5, 12, 0), "12:00 PM"},
        {"mmm d, yyyy", afternoon, "Mar 5, 2026"},
        {"d mmmm", afternoon, "5 March"},
        {"hh\"h\"nn", afternoon, "14h05"},
        {"'at' hh", afternoon, "at 14"},
        {"hh:nn:ss.zzz", afternoon, "14:05:09.007"},
        {"s.z", afternoon, "9.7"},
        {"yyyy-mm-dd hh:nn:ss", 0, "1899-12-30 00:00:00"},
        {"dd.mm.yyyy", At(1, 1, 1), "01.01.0001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
    }
}

TEST(DateTimeText, DateAndTimeTextsUseTheUserFormats) {
    const TDateTime value = At(2026, 12, 9, 7, 30, 5);
    // Fields left out of the designated initializer keep their defaults.
    const TScopedRegionalSettings settings(TRegionalSettings{
        .DecimalSeparator = ',', .ShortDateFormat = "dd.mm.yyyy", .LongTimeFormat = "h:nn:ss AM/PM"});
    // DateToText follows ShortDateFormat and TimeToText follows LongTimeFormat. Under "h:nn:ss
    // AM/PM", hour 7 gives "7:30:05 AM" with no leading zero.
    EXPECT_EQ(DateToText(value), "09.12.2026");
    EXPECT_EQ(TimeToText(value), "7:30:05 AM");
}

// The offset follows the local time's summer time, also right before and after each change, and in
// zones west and east of UTC.
TEST(DateTimeText, IsoTextsCarryTheOffsetOfTheirLocalTime) {
    const struct {
        const char* zone;
        TDateTime value;
        std::string expected;
    } cases[] = {
        {"Europe/Stockholm", At(2026, 1, 15, 12, 0, 0, 250), "2026-01-15T12:00:00.250+01:00"},
        {"Europe/Stockholm", At(2026, 7, 1, 0, 0), "2026-07-01T00:00:00.000+02:00"},
        // Clocks go from 02:00 to 03:00 on 29 March 2026.
        {"Europe/Stockholm", At(2026, 3, 29, 1, 59, 59), "2026-03-29T01:59:59.000+01:00"},
        {"Europe/Stockholm", At(2026, 3, 29, 3, 0, 0), "2026-03-29T03:00:00.000+02:00"},
        {"Europe/Stockholm", At(2026, 3, 28, 23, 30), "2026-03-28T23:30:00.000+01:00"},
        // Clocks go from 03:00 back to 02:00 on 25 October 2026.
        {"Europe/Stockholm", At(2026, 10, 25, 1, 59, 59), "2026-10-25T01:59:59.000+02:00"},
        {"Europe/Stockholm", At(2026, 10, 25, 3, 0, 0), "2026-10-25T03:00:00.000+01:00"},
        {"Europe/Stockholm", At(2026, 10, 24, 23, 59, 59), "2026-10-24T23:59:59.000+02:00"},
        {"America/New_York", At(2026, 3, 8, 1, 59), "2026-03-08T01:59:00.000-05:00"},
        {"America/New_York", At(2026, 3, 8, 3, 0), "2026-03-08T03:00:00.000-04:00"},
        {"America/New_York", At(2026, 11, 1, 0, 59), "2026-11-01T00:59:00.000-04:00"},
        {"America/New_York", At(2026, 11, 1, 2, 0), "2026-11-01T02:00:00.000-05:00"},
        {"Asia/Kolkata", At(2026, 6, 1, 8, 15), "2026-06-01T08:15:00.000+05:30"},
        {"UTC", At(2026, 6, 1, 8, 15), "2026-06-01T08:15:00.000+00:00"},
    };
    for (const auto& c : cases) {
        // The zone is set only for this loop pass, so each value gets the offset its zone has at
        // that local time. Milliseconds appear as three digits, e.g. 250 as ".250" and none as
        // ".000".
        const TScopedTimeZone zone(c.zone);
        EXPECT_EQ(IsoDateTimeText(c.value), c.expected) << c.zone;
    }
}

// Three user settings for the reading tests. Iso and German differ in date order and decimal
// separator. American uses a two-digit year and a 12-hour clock.
const TRegionalSettings Iso{
    .DecimalSeparator = '.', .ShortDateFormat = "yyyy-mm-dd", .LongTimeFormat = "hh:nn:ss"};
const TRegionalSettings German{
    .DecimalSeparator = ',', .ShortDateFormat = "dd.mm.yyyy", .LongTimeFormat = "hh:nn:ss"};
const TRegionalSettings American{
    .DecimalSeparator = '.', .ShortDateFormat = "mm/dd/yy", .LongTimeFormat = "h:nn:ss AM/PM"};

TEST(DateTimeText, ReadsTheUserFormatsAndIsoDates) {
    // Besides the user's own format, ISO dates with a space or T before the time are also read
    // under German. Spaces around the text are trimmed, but a double space inside, trailing words
    // or a lone T fail. The day must exist, so the 29th of February reads in 2024 but not in 2023.
    // Two-digit years read as 26 to 2026 and 70 to 1970. A 12-hour format refuses hour 13 with PM
    // and a bare 24-hour time.
    const struct {
        const TRegionalSettings& settings;
        std::string text;
        std::optional<TDateTime> expected;
    } cases[] = {
        {Iso, "2026-12-09", At(2026, 12, 9)},
        {Iso, "14:30:05", TimeOfDay(14, 30, 5)},
        {Iso, "2026-12-09 14:30:05", At(2026, 12, 9, 14, 30, 5)},
        {Iso, "  2026-12-09 ", At(2026, 12, 9)},
        {Iso, "2024-02-29", At(2024, 2, 29)},
        {German, "09.12.2026", At(2026, 12, 9)},
        {German, "9.12.2026", At(2026, 12, 9)},
        {German, "09.12.2026 14:30:05", At(2026, 12, 9, 14, 30, 5)},
        {German, "2026-12-09", At(2026, 12, 9)},
        {German, "2026-12-09 14:30", At(2026, 12, 9, 14, 30)},
        {German, "2026-12-09T14:30:05", At(2026, 12, 9, 14, 30, 5)},
        {American, "12/09/26", At(2026, 12, 9)},
        {American, "12/09/70", At(1970, 12, 9)},
        {American, "2:30:05 PM", TimeOfDay(14, 30, 5)},
        {American, "12:00:00 am", TimeOfDay(0, 0, 0)},
        {American, "12:00:00 PM", TimeOfDay(12, 0, 0)},
        {American, "12/09/26 2:30:05 pm", At(2026, 12, 9, 14, 30, 5)},
        {Iso, "", std::nullopt},
        {Iso, "abc", std::nullopt},
        {Iso, "2026-13-01", std::nullopt},
        {Iso, "2026-02-30", std::nullopt},
        {Iso, "2023-02-29", std::nullopt},
        {Iso, "0000-01-01", std::nullopt},
        {Iso, "25:00:00", std::nullopt},
        {Iso, "14:60:00", std::nullopt},
        {Iso, "2026-12-09 14:30 extra", std::nullopt},
        {Iso, "2026-12-09T", std::nullopt},
        {Iso, "2026-12-09  14:30:05", std::nullopt},
        {Iso, "26-12-09", At(2026, 12, 9)},
        {German, "31.04.2026", std::nullopt},
        {German, "12/09/26", std::nullopt},
        {American, "13:00:00 PM", std::nullopt},
        {American, "14:30:05", std::nullopt},
    };
    for (const auto& c : cases) {
        const TScopedRegionalSettings settings(c.settings);
        // The value starts at -1, which no accepted case yields. The second check therefore also
        // shows that a failed read leaves the value unchanged.
        TDateTime value = -1;
        const bool read = TryTextToDateTime(c.text, value);
        EXPECT_EQ(read, c.expected.has_value()) << "'" << c.text << "' in " << c.settings.ShortDateFormat;
        EXPECT_EQ(value, c.expected.value_or(-1)) << "'" << c.text << "' in " << c.settings.ShortDateFormat;
    }
}

// For each user setting, a date and time joined by one space must read back to the same value.
// Under American this means the two-digit year 31 must come back as 2031.
TEST(DateTimeText, ReadsBackWhatTheUserFormatsWrite) {
    const TDateTime value = At(2031, 1, 2, 23, 4, 5);
    for (const TRegionalSettings& user : {Iso, German, American}) {
        const TScopedRegionalSettings settings(user);
        TDateTime read = 0;
        ASSERT_TRUE(TryTextToDateTime(DateToText(value) + " " + TimeToText(value), read))
            << user.ShortDateFormat;
        EXPECT_EQ(read, value) << user.ShortDateFormat;
    }
}

TEST(DateTimeText, ADateFormatWithoutYearReadsTheCurrentYear) {
    // The fixed clock supplies the year: "05/03" under "dd/mm" reads as the 5th of March in the
    // clock's year 2027.
    const TestClock clock(At(2027, 6, 1, 8, 0, 0));
    const TScopedRegionalSettings settings(TRegionalSettings{.ShortDateFormat = "dd/mm"});
    TDateTime value = 0;
    ASSERT_TRUE(TryTextToDateTime("05/03", value));
    EXPECT_EQ(value, At(2027, 3, 5));
}

} // namespace
