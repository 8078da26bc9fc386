/*
 * Turns moments into whole wall-clock minutes and days by floor division, and tests rule and
 * brightness windows against them. A window is checked on the day it starts and, past midnight,
 * also on the day before. MinutesWithin lays each possible opening over a span of up to 64 minutes
 * as a bit mask.
 */
#include "rows/WeekWindow.h"

#include <algorithm>

namespace {

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // Rounds toward minus infinity for a positive divisor: minute -1 gives day -1, not day 0, so
    // moments before day 0 still get minute 1439 of their day.
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// The bits from `from` up to `to` (0 <= from < to <= 64).
std::uint64_t Bits(std::int64_t from, std::int64_t to) {
    // The shift by 64 is avoided when `to` is 64; from 2 to 5 gives bits 2, 3 and 4.
    const std::uint64_t upTo = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return upTo & ~((std::uint64_t{1} << from) - 1);
}

// The window of the weekdays and times given, on any date; every day and all day where they are left out.
TWeekWindow Weekly(const std::optional<TWeekdays>& days, const std::optional<int>& from,
                   const std::optional<int>& to) {
    TWeekWindow window;
    window.Days = days.value_or(EveryWeekday);
    window.From = from.value_or(0);
    window.To = to.value_or(MinutesPerDay);
    return window;
}

} // namespace

TWallMinute WallMinuteOf(TDateTime moment) {
    return FloorDiv(DateTimeToMSecs(moment), MSecsPerMinute);
}

std::int64_t DayOf(TWallMinute minute) {
    return FloorDiv(minute, MinutesPerDay);
}

// The +12 keeps the sum positive when day % 7 is negative: day -1 gives (-1 + 12) % 7 = 4, Friday.
int WeekdayOf(std::int64_t day) {
    // Day 0, 30 December 1899, was a Saturday.
    return static_cast<int>((day % 7 + 12) % 7);
}

TWallMoment TWallMoment::Of(TDateTime moment) {
    const TWallMinute minute = WallMinuteOf(moment);
    TWallMoment parts;
    parts.Day = DayOf(minute);
    parts.Minute = static_cast<int>(minute - parts.Day * MinutesPerDay);
    parts.Weekday = WeekdayOf(parts.Day);
    return parts;
}

TWeekWindow TWeekWindow::Of(const TRowRule& rule) {
    TWeekWindow window = Weekly(rule.Days, rule.From, rule.To);
    // Dates left out keep the widest range, so the window has no date bound.
    window.FirstDay = rule.FirstDate.value_or(window.FirstDay);
    window.LastDay = rule.LastDate.value_or(window.LastDay);
    return window;
}

TWeekWindow TWeekWindow::Of(const TBrightnessWindow& brightness) {
    return Weekly(brightness.Days, brightness.From, brightness.To);
}

bool TWeekWindow::StartsOn(std::int64_t day, int weekday) const {
    return (Days >> weekday & 1u) != 0 && day >= FirstDay && day <= LastDay;
}

bool TWeekWindow::Contains(const TWallMoment& moment) const {
    if (From < To) {
        return moment.Minute >= From && moment.Minute < To && StartsOn(moment.Day, moment.Weekday);
    }
    return (moment.Minute >= From && StartsOn(moment.Day, moment.Weekday)) ||
           (moment.Minute < To && StartsOn(moment.Day - 1, (moment.Weekday + 6) % 7));
}

std::uint64_t TWeekWindow::MinutesWithin(TWallMinute first, int count) const {
    const TWallMinute end = first + count;
    // A window lasts a day at most, so only those that start from the day before `first` on can
    // reach the minutes.
    const std::int64_t lastDay = DayOf(end - 1);
    // E.g. From 1380 and To 60 give 120 minutes; From equal to To gives a whole day.
    const int length = To > From ? To - From : To + MinutesPerDay - From;
    std::uint64_t minutes = 0;
    for (std::int64_t day = DayOf(first) - 1; day <= lastDay; ++day) {
        const TWallMinute opens = day * MinutesPerDay + From;
        const TWallMinute closes = opens + length;
        if (opens < end && closes > first && StartsOn(day, WeekdayOf(day))) {
            minutes |= Bits(std::max(opens, first) - first, std::min(closes, end) - first);
        }
    }
    return minutes;
}

bool TWeekWindow::Always() const {
    return Days == EveryWeekday && From == 0 && To == MinutesPerDay &&
           FirstDay <= std::numeric_limits<std::int32_t>::min() &&
           LastDay >= std::numeric_limits<std::int32_t>::max();
}
