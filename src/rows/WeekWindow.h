#pragma once

#include "platform/DateTime.h"
#include "rows/RowRule.h"

#include <cstdint>
#include <limits>

// Wall-clock minutes since 30 December 1899 (see DateTime.h). Rules look at time to the minute,
// which is as fine as any of their times are.
using TWallMinute = std::int64_t;
inline constexpr std::int64_t MSecsPerMinute = 60'000;
TWallMinute WallMinuteOf(TDateTime moment);
// The serial day number of the day `minute` falls on.
std::int64_t DayOf(TWallMinute minute);

// The weekday of a serial day number: 0 for Monday to 6 for Sunday.
int WeekdayOf(std::int64_t day);

// A wall-clock moment taken apart once for checking many rules at it.
struct TWallMoment {
    std::int64_t Day = 0;
    int Minute = 0;
    int Weekday = 0;

    static TWallMoment Of(TDateTime moment);
};

// When a rule holds in the week, on the local wall clock: on the weekdays `Days`, from `From` up to
// `To` (minutes of the day), on the days from `FirstDay` to `LastDay`. A window whose `To` is not
// after its `From` runs past midnight into the next day, and belongs to the day it starts on: its
// weekday and date decide. Pure arithmetic on wall-clock time: a day of 23 or 25 hours is a day
// like any other, and no time zone is consulted.
struct TWeekWindow {
    TWeekdays Days = EveryWeekday;
    int From = 0;
    int To = MinutesPerDay;
    std::int64_t FirstDay = std::numeric_limits<std::int32_t>::min();
    std::int64_t LastDay = std::numeric_limits<std::int32_t>::max();

    static TWeekWindow Of(const TRowRule& rule);
    static TWeekWindow Of(const TBrightnessWindow& window);

    bool Contains(const TWallMoment& moment) const;
    // Of the `count` minutes (at most 64) from `first`, those within the window: bit n for minute
    // first + n.
    std::uint64_t MinutesWithin(TWallMinute first, int count) const;
    // Every moment of every day.
    bool Always() const;

private:
    bool StartsOn(std::int64_t day, int weekday) const;
};
