/*
 * Tests how a TWeekWindow, built from a rule's days, from and to times and first and last dates,
 * decides whether a wall-clock moment lies in it. It also tests how MinutesWithin reports the same
 * answer as a bit mask over minutes. ExpectMoments drives most tables: it parses each rule, builds
 * the window and compares Contains with the expected verdict. The tests fix the edge rules, the
 * day to which a window past midnight belongs, the weekday numbering of serial days, and that
 * verdicts follow the wall clock whatever the C library's time zone.
 */
#include "rows/WeekWindow.h"

#include "RuleFixtures.h"

#include <gtest/gtest.h>

namespace {

struct TMomentCase {
    std::string Rule;
    TDateTime Moment;
    bool Holds;
};

// The moment is decoded only for the failure message, down to milliseconds, because many cases sit
// one millisecond before a boundary.
void ExpectMoments(std::span<const TMomentCase> cases) {
    for (const TMomentCase& entry : cases) {
        const TWeekWindow window = TWeekWindow::Of(RuleOf(entry.Rule));
        const TDateTimeParts at = DecodeDateTime(entry.Moment);
        EXPECT_EQ(window.Contains(TWallMoment::Of(entry.Moment)), entry.Holds)
            << entry.Rule << " at " << at.Year << "-" << at.Month << "-" << at.Day << " " << at.Hour << ":"
            << at.Minute << ":" << at.Second << "." << at.Millisecond;
    }
}

TEST(WeekWindow, WeekdaysOfSerialDays) {
    // Weekdays run from 0 for Monday to 6 for Sunday, as the Monday case shows, and they stay
    // right at both ends of the date range. DayOf counts whole days from the serial epoch, so a
    // late minute of the day before day 0 is day -1: it rounds down, not toward zero.
    const struct {
        TDateTime Date;
        int Weekday;
    } cases[] = {
        {At(1899, 12, 30, 0, 0), 5}, {At(1899, 12, 25, 0, 0), 0}, {At(1, 1, 1, 0, 0), 0},
        {At(2026, 3, 16, 0, 0), 0},  {At(2026, 3, 22, 0, 0), 6},  {At(9999, 12, 31, 0, 0), 4},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(WeekdayOf(DayOf(WallMinuteOf(entry.Date))), entry.Weekday) << entry.Date;
    }
    EXPECT_EQ(DayOf(WallMinuteOf(At(1899, 12, 29, 23, 59))), -1);
}

TEST(WeekWindow, EachMemberAlone) {
    // JustBefore places a moment one millisecond before a minute, so each boundary is tried on
    // both sides at millisecond resolution. A to time of 24:00 is accepted and reaches the last
    // millisecond of the day.
    const TMomentCase cases[] = {
        // No member: always.
        {"{}", At(2026, 3, 16, 0, 0), true},
        {"{}", JustBefore(2026, 3, 17, 0, 0), true},
        // 16 March 2026 is a Monday.
        {R"({"days": ["mon"]})", At(2026, 3, 16, 0, 0), true},
        {R"({"days": ["mon"]})", JustBefore(2026, 3, 17, 0, 0), true},
        {R"({"days": ["mon"]})", At(2026, 3, 17, 0, 0), false},
        {R"({"days": ["mon"]})", JustBefore(2026, 3, 16, 0, 0), false},
        {R"({"days": ["sat", "sun"]})", At(2026, 3, 21, 12, 0), true},
        {R"({"days": ["sat", "sun"]})", At(2026, 3, 22, 12, 0), true},
        {R"({"days": ["sat", "sun"]})", At(2026, 3, 20, 12, 0), false},
        // From alone runs to the end of the day.
        {R"({"from": "11:00"})", JustBefore(2026, 3, 16, 11, 0), false},
        {R"({"from": "11:00"})", At(2026, 3, 16, 11, 0), true},
        {R"({"from": "11:00"})", JustBefore(2026, 3, 17, 0, 0), true},
        {R"({"from": "11:00"})", At(2026, 3, 17, 0, 0), false},
        // To alone runs from the start of the day.
        {R"({"to": "14:00"})", At(2026, 3, 16, 0, 0), true},
        {R"({"to": "14:00"})", JustBefore(2026, 3, 16, 14, 0), true},
        {R"({"to": "14:00"})", At(2026, 3, 16, 14, 0), false},
        // From included, to excluded.
        {R"({"from": "11:00", "to": "14:00"})", JustBefore(2026, 3, 16, 11, 0), false},
        {R"({"from": "11:00", "to": "14:00"})", At(2026, 3, 16, 11, 0), true},
        {R"({"from": "11:00", "to": "14:00"})", JustBefore(2026, 3, 16, 14, 0), true},
        {R"({"from": "11:00", "to": "14:00"})", At(2026, 3, 16, 14, 0), false},
        {R"({"from": "22:00", "to": "24:00"})", JustBefore(2026, 3, 17, 0, 0), true},
        {R"({"from": "22:00", "to": "24:00"})", At(2026, 3, 17, 0, 0), false},
        // Dates, both days included.
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})", JustBefore(2026, 12, 24, 0, 0), false},
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})", At(2026, 12, 24, 0, 0), true},
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})", JustBefore(2026, 12, 27, 0, 0), true},
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-26"})", At(2026, 12, 27, 0, 0), false},
        {R"({"firstDate": "2026-12-24"})", At(2099, 1, 1, 0, 0), true},
        {R"({"firstDate": "2026-12-24"})", At(2026, 12, 23, 12, 0), false},
        {R"({"lastDate": "2026-12-26"})", At(1990, 1, 1, 0, 0), true},
        {R"({"lastDate": "2026-12-26"})", At(2026, 12, 27, 12, 0), false},
        {R"({"firstDate": "2026-12-24", "lastDate": "2026-12-24"})", At(2026, 12, 24, 23, 59), true},
    };
    ExpectMoments(cases);
}

TEST(WeekWindow, AWindowPastMidnightBelongsToTheDayItStartsOn) {
    const std::string night = R"({"from": "22:00", "to": "06:00"})";
    const std::string fridayNight = R"({"days": ["fri"], "from": "22:00", "to": "06:00"})";
    const std::string sundayNight = R"({"days": ["sun"], "from": "23:00", "to": "01:00"})";
    const std::string lastNight = R"({"lastDate": "2026-12-26", "from": "22:00", "to": "06:00"})";
    const std::string firstNight = R"({"firstDate": "2026-12-24", "from": "22:00", "to": "06:00"})";
    // Both the days filter and the date range test the day on which the window opens, not the day
    // of the moment itself. The early hours of a listed day, such as Friday 03:00, belong to the
    // night before and are out.
    const TMomentCase cases[] = {
        {night, JustBefore(2026, 3, 16, 22, 0), false},
        {night, At(2026, 3, 16, 22, 0), true},
        {night, At(2026, 3, 17, 0, 0), true},
        {night, JustBefore(2026, 3, 17, 6, 0), true},
        {night, At(2026, 3, 17, 6, 0), false},
        {night, At(2026, 3, 17, 12, 0), false},
        // 20 March 2026 is a Friday: Friday 22:00 to Saturday 06:00.
        {fridayNight, At(2026, 3, 20, 22, 0), true},
        {fridayNight, At(2026, 3, 21, 3, 0), true},
        {fridayNight, JustBefore(2026, 3, 21, 6, 0), true},
        {fridayNight, At(2026, 3, 21, 6, 0), false},
        {fridayNight, At(2026, 3, 21, 22, 0), false},
        {fridayNight, At(2026, 3, 20, 3, 0), false},
        {fridayNight, At(2026, 3, 19, 23, 0), false},
        // Across the end of the week: Sunday night runs into Monday.
        {sundayNight, At(2026, 3, 23, 0, 30), true},
        {sundayNight, At(2026, 3, 22, 23, 30), true},
        {sundayNight, At(2026, 3, 22, 0, 30), false},
        {sundayNight, At(2026, 3, 23, 23, 30), false},
        // The night of the last day runs into the day after it, and the night before the first day
        // is not in the range.
        {lastNight, JustBefore(2026, 12, 27, 6, 0), true},
        {lastNight, At(2026, 12, 27, 22, 0), false},
        {firstNight, At(2026, 12, 24, 3, 0), false},
        {firstNight, At(2026, 12, 24, 22, 0), true},
        {firstNight, At(2026, 12, 25, 3, 0), true},
    };
    ExpectMoments(cases);
}

TEST(WeekWindow, MembersCombined) {
    const std::string lunchWeek =
        R"({"days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00",
        "firstDate": "2026-03-16", "lastDate": "2026-03-20"})";
    // The members combine by intersection: a moment must fall on a listed weekday, within the
    // times and within the dates. So a Saturday noon, a noon after lastDate, a noon before
    // firstDate and 10:59 on a Wednesday are all out.
    const TMomentCase cases[] = {
        {lunchWeek, At(2026, 3, 16, 12, 0), true},   {lunchWeek, JustBefore(2026, 3, 20, 14, 0), true},
        {lunchWeek, At(2026, 3, 20, 14, 0), false},  {lunchWeek, At(2026, 3, 21, 12, 0), false},
        {lunchWeek, At(2026, 3, 23, 12, 0), false},  {lunchWeek, At(2026, 3, 13, 12, 0), false},
        {lunchWeek, At(2026, 3, 18, 10, 59), false},
    };
    ExpectMoments(cases);
}

// A moment is in a window exactly when its minute is among the window's minutes, which the week
// strip counts: checked minute by minute over two weeks.
TEST(WeekWindow, TheMinutesOfAWindowAreTheMomentsItContains) {
    const std::string rules[] = {
        "{}",
        R"({"days": ["fri"], "from": "22:00", "to": "06:00"})",
        R"({"days": ["sun", "mon"], "from": "23:59", "to": "00:01", "lastDate": "2026-03-22"})",
        R"({"days": ["tue", "sat"], "from": "11:30", "to": "24:00", "firstDate": "2026-03-20"})",
        R"({"to": "00:01"})",
    };
    // The walk covers 14 days hour by hour from a Sunday midnight. The rules include one- and
    // two-minute windows that cross midnight and the end of the week, and date limits inside the
    // fortnight.
    const TWallMinute start = WallMinuteOf(At(2026, 3, 15, 0, 0));
    for (const std::string& rule : rules) {
        const TWeekWindow window = TWeekWindow::Of(RuleOf(rule));
        for (TWallMinute minute = start; minute < start + 14 * MinutesPerDay; minute += 60) {
            // In the mask, bit k stands for the minute `minute` + k; 60 bits cover the hour being
            // walked.
            const std::uint64_t within = window.MinutesWithin(minute, 60);
            for (int offset = 0; offset < 60; ++offset) {
                const TWallMoment moment =
                    TWallMoment::Of(MSecsToDateTime((minute + offset) * MSecsPerMinute + 59'999));
                // ASSERT stops at the first mismatch, since each rule probes over twenty thousand
                // minutes and one fault could repeat in thousands of them.
                ASSERT_EQ(window.Contains(moment), (within >> offset & 1u) != 0)
                    << rule << " at minute " << offset;
            }
        }
    }
}

TEST(WeekWindow, MinutesWithinAnHour) {
    const TWeekWindow window =
        TWeekWindow::Of(RuleOf(R"({"days": ["mon"], "from": "11:30", "to": "11:45"})"));
    const TWallMinute eleven = WallMinuteOf(At(2026, 3, 16, 11, 0));
    // Monday 11:30 to 11:45 is offsets 30 to 44 of the hour from 11:00, so the mask is 15 ones
    // shifted left by 30. From 11:45 on, the window is over, and on Tuesday it never opens.
    EXPECT_EQ(window.MinutesWithin(eleven, 60), ((std::uint64_t{1} << 15) - 1) << 30);
    EXPECT_EQ(window.MinutesWithin(eleven + 45, 60), 0u);
    EXPECT_EQ(window.MinutesWithin(eleven + 24 * 60, 60), 0u) << "Tuesday";
    const TWeekWindow always;
    // A default window has no members, so a count of 64 sets all 64 bits of the mask.
    EXPECT_EQ(always.MinutesWithin(eleven, 64), ~std::uint64_t{0});
    EXPECT_TRUE(always.Always());
    EXPECT_FALSE(window.Always());
}

// The windows follow the wall clock: over the night daylight saving begins (23 hours in the day),
// a window from 22:00 to 06:00 is on for 7 hours of real time, and over the night it ends (25
// hours) for 9; the hour 02:00 to 03:00 does not happen in spring and happens twice in autumn.
TEST(WeekWindow, WindowsFollowTheWallClockOverADaylightSavingChange) {
    // TScopedTimeZone sets the C library's zone for this scope. The assert checks that the zone
    // really skips an hour that night, 01:00 to 03:00 lasting one hour; otherwise the counts below
    // could not hold.
    const TScopedTimeZone zone("Europe/Stockholm");
    ASSERT_EQ(InstantOf(2026, 3, 29, 3, 0) - InstantOf(2026, 3, 29, 1, 0), 3600)
        << "the time zone data of Europe/Stockholm (Debian package tzdata) is missing";
    // Each case counts, in steps of one real minute, from 12:00 on the given day to 12:30 the
    // next, the instants whose wall time lies in the window. The midday window is met on both days
    // of that span: 60 minutes, then 30.
    const struct {
        std::string Rule;
        int Year, Month, Day;
        int RealMinutes;
    } cases[] = {
        {R"({"days": ["sat"], "from": "22:00", "to": "06:00"})", 2026, 3, 28, 7 * 60},
        {R"({"days": ["sat"], "from": "22:00", "to": "06:00"})", 2026, 10, 24, 9 * 60},
        {R"({"days": ["sun"], "from": "02:00", "to": "03:00"})", 2026, 3, 28, 0},
        {R"({"days": ["sun"], "from": "02:00", "to": "03:00"})", 2026, 10, 24, 2 * 60},
        {R"({"from": "12:00", "to": "13:00"})", 2026, 3, 28, 90},
    };
    for (const auto& entry : cases) {
        const TWeekWindow window = TWeekWindow::Of(RuleOf(entry.Rule));
        const std::time_t start = InstantOf(entry.Year, entry.Month, entry.Day, 12, 0);
        const std::time_t end = InstantOf(entry.Year, entry.Month, entry.Day + 1, 12, 30);
        int minutes = 0;
        for (std::time_t instant = start; instant < end; instant += 60) {
            // WallTimeOf maps each real instant to its local wall time, so in autumn two instants
            // share one wall minute and both count.
            minutes += window.Contains(TWallMoment::Of(WallTimeOf(instant))) ? 1 : 0;
        }
        EXPECT_EQ(minutes, entry.RealMinutes) << entry.Rule << " from " << entry.Month << "-" << entry.Day;
    }
}

// A wall-clock time is taken as it stands, even one the local clock skips (02:30 on the morning
// daylight saving begins): no time zone of the C library changes a verdict.
TEST(WeekWindow, VerdictsDoNotDependOnTheCLibrarysTimeZone) {
    const std::string night = R"({"days": ["sat"], "from": "22:00", "to": "06:00"})";
    const std::string skipped = R"({"days": ["sun"], "from": "02:00", "to": "03:00"})";
    // Sunday 02:30 on the spring night lies in both windows, 03:00 is past the skipped-hour
    // window, and 06:00 ends the night window. These six verdicts must come out the same under
    // each of the four zones below.
    const TMomentCase cases[] = {
        {night, At(2026, 3, 29, 2, 30), true},   {night, At(2026, 3, 29, 3, 0), true},
        {night, At(2026, 3, 29, 6, 0), false},   {skipped, At(2026, 3, 29, 2, 30), true},
        {skipped, At(2026, 3, 29, 3, 0), false}, {skipped, At(2026, 10, 25, 2, 59), true},
    };
    for (const char* zoneName : {"UTC", "Europe/Stockholm", "America/Sao_Paulo", "Pacific/Chatham"}) {
        const TScopedTimeZone zone(zoneName);
        // ExpectMoments's own message names no zone, so the trace adds it to every failure.
        SCOPED_TRACE(zoneName);
        ExpectMoments(cases);
    }
}

} // namespace
