/*
 * Converts rule times and dates between their numbers and the texts "HH:MM" and "YYYY-MM-DD".
 * Parsing first checks the exact shape and that every digit is a digit. Times are then checked
 * against the day's range, and dates against the calendar through std::chrono before the
 * platform's date encoding gives the serial day number.
 */
#include "rows/RowRule.h"

#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"

#include <algorithm>
#include <chrono>

namespace {

// The number written with `count` decimal digits at `pos`; nothing when they are not all digits.
std::optional<int> DigitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    // std::min clamps pos so that substr cannot throw; a short slice then fails the size test and
    // gives nothing.
    const std::string_view digits = text.substr(std::min(pos, text.size()), count);
    if (digits.size() != count || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return WholeNumber<int>(digits);
}

} // namespace

std::string ClockTimeText(int minutes) {
    // For example, 605 gives "10:05" and MinutesPerDay (1440) gives "24:00".
    return SprintF("%02d:%02d", minutes / 60, minutes % 60);
}

std::string IsoDateText(std::int64_t day) {
    const TDateTimeParts parts = DecodeDateTime(static_cast<TDateTime>(day));
    return SprintF("%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
}

std::optional<int> ClockTimeOf(std::string_view text, bool endOfDay) {
    const bool shaped = text.size() == 5 && text[2] == ':';
    const auto hours = shaped ? DigitsAt(text, 0, 2) : std::nullopt;
    const auto minutes = shaped ? DigitsAt(text, 3, 2) : std::nullopt;
    // Hours are not bounded here; "25:00" gives 1500 minutes, which the check below refuses.
    if (!hours || !minutes || *minutes >= 60) {
        return std::nullopt;
    }
    const int time = *hours * 60 + *minutes;
    // With endOfDay, "24:00" is exactly MinutesPerDay and passes, while "24:30" (1470) is still
    // refused.
    if (time > MinutesPerDay || (time == MinutesPerDay && !endOfDay)) {
        return std::nullopt;
    }
    return time;
}

std::optional<std::int64_t> IsoDateOf(std::string_view text) {
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    const auto year = shaped ? DigitsAt(text, 0, 4) : std::nullopt;
    const auto month = shaped ? DigitsAt(text, 5, 2) : std::nullopt;
    const auto day = shaped ? DigitsAt(text, 8, 2) : std::nullopt;
    // Year 0 is refused on its own; year_month_day::ok() refuses month 13 or a day past the
    // month's end, so February 29 passes only in leap years.
    if (!year || !month || !day || *year == 0 ||
        !std::chrono::year_month_day{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))}
             .ok()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(EncodeDateTime({*year, *month, *day}));
}
