/*
 * Finds the brightness window that holds at a moment by turning the moment into wall-clock terms
 * once and testing each window in order, so an earlier window wins where windows overlap.
 */
#include "rows/BrightnessSchedule.h"

#include "rows/WeekWindow.h"

std::optional<std::size_t> BrightnessWindowAt(std::span<const TBrightnessWindow> windows, TDateTime moment) {
    const TWallMoment at = TWallMoment::Of(moment);
    for (std::size_t index = 0; index < windows.size(); ++index) {
        if (TWeekWindow::Of(windows[index]).Contains(at)) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<int> BrightnessAt(std::span<const TBrightnessWindow> windows, TDateTime moment) {
    const std::optional<std::size_t> holding = BrightnessWindowAt(windows, moment);
    return holding ? std::optional<int>(windows[*holding].Value) : std::nullopt;
}
