/*
 * Builds the week strip hour by hour, with each hour's 60 minutes held as one bit mask per row. A
 * fallback row counts only in minutes that no unconditional row fills. Hours are stepped in
 * wall-clock minutes from the first day's midnight, so each of the 168 starts on the hour.
 */
#include "rows/WeekStrip.h"

namespace {

constexpr int MinutesPerHour = 60;

TWeekStripHour HourOf(std::span<const TRowShowCheck> rows, TWallMinute start) {
    TWeekStripHour hour;
    hour.Start = MSecsToDateTime(start * MSecsPerMinute);
    // The minutes that a row without conditions fills, and those a row with them may.
    std::uint64_t certain = 0;
    std::uint64_t possible = 0;
    std::vector<std::uint64_t> minutes(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        minutes[row] = rows[row].Window().MinutesWithin(start, MinutesPerHour);
        if (minutes[row] != 0 && !rows[row].Fallback()) {
            (rows[row].DependsOnValues() ? possible : certain) |= minutes[row];
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // E.g. an unconditional row over minutes 0–29 leaves a whole-hour fallback row minutes
        // 30–59; one over all 60 drops the fallback from the hour.
        const std::uint64_t free = rows[row].Fallback() ? minutes[row] & ~certain : minutes[row];
        if (free == 0) {
            continue;
        }
        // A fallback whose free minutes are all covered by conditional rows may be kept off
        // entirely.
        const bool displaced = rows[row].Fallback() && (free & ~possible) == 0;
        hour.Rows.push_back({row, rows[row].DependsOnValues() || displaced});
    }
    return hour;
}

} // namespace

std::vector<TWeekStripHour> WeekStrip(std::span<const TRowShowCheck> rows, TDateTime moment) {
    const std::int64_t firstDay = DayOf(WallMinuteOf(moment));
    std::vector<TWeekStripHour> strip;
    strip.reserve(WeekStripDays * 24);
    for (int hour = 0; hour < WeekStripDays * 24; ++hour) {
        strip.push_back(HourOf(rows, firstDay * MinutesPerDay + hour * MinutesPerHour));
    }
    return strip;
}
