#include "rows/BrightnessSchedule.h"

#include "rows/WeekWindow.h"

std::optional<int> BrightnessAt(std::span<const TBrightnessWindow> windows, TDateTime moment) {
    const TWallMoment at = TWallMoment::Of(moment);
    for (const TBrightnessWindow& window : windows) {
        if (TWeekWindow::Of(window).Contains(at)) {
            return window.Value;
        }
    }
    return std::nullopt;
}
