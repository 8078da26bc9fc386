#include "rows/RowRule.h"

#include "platform/DateTime.h"
#include "platform/SprintF.h"

std::string ClockTimeText(int minutes) {
    return SprintF("%02d:%02d", minutes / 60, minutes % 60);
}

std::string IsoDateText(std::int64_t day) {
    const TDateTimeParts parts = DecodeDateTime(static_cast<TDateTime>(day));
    return SprintF("%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
}
