#pragma once

#include "platform/DateTime.h"
#include "rows/RowRule.h"

#include <optional>
#include <span>

// The brightness a display's windows give it at the wall-clock `moment`: the value of the first
// window that holds then; nothing outside every window, when the display's own brightness holds.
std::optional<int> BrightnessAt(std::span<const TBrightnessWindow> windows, TDateTime moment);
