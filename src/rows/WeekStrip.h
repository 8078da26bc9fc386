#pragma once

#include "rows/RowShowCheck.h"

#include <span>
#include <vector>

// The coming week as the display page draws it: hour by hour, the rows whose rules may let them
// show. Times can be foreseen; conditions and ages cannot, so rows with them are marked as
// depending on values.

struct TWeekStripRow {
    std::size_t Index = 0;
    // It has a condition or a maximum age, or is a fallback row that such rows may keep off.
    bool DependsOnValues = false;

    bool operator==(const TWeekStripRow&) const = default;
};

struct TWeekStripHour {
    // The hour's start on the wall clock.
    TDateTime Start = 0;
    // The rows, in row order, that may show in some part of the hour: those whose times hold then,
    // and the fallback rows whose times hold at a minute of it that no row without conditions fills.
    std::vector<TWeekStripRow> Rows;
};

inline constexpr int WeekStripDays = 7;

// WeekStripDays × 24 hours of the wall clock from the start of `moment`'s day, whatever the length
// of a day on which daylight saving begins or ends.
std::vector<TWeekStripHour> WeekStrip(std::span<const TRowShowCheck> rows, TDateTime moment);
