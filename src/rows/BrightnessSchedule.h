#pragma once

#include "platform/DateTime.h"
#include "rows/RowRule.h"

#include <cstddef>
#include <optional>
#include <span>

// The place of the first of the display's windows that holds at the wall-clock `moment`; nothing
// outside every window.
std::optional<std::size_t> BrightnessWindowAt(std::span<const TBrightnessWindow> windows, TDateTime moment);

// The brightness a display's windows give it at the wall-clock `moment`: the value of the first
// window that holds then; nothing outside every window, when the display's own brightness holds.
std::optional<int> BrightnessAt(std::span<const TBrightnessWindow> windows, TDateTime moment);
