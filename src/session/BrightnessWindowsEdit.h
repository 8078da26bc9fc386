#pragma once

#include "rows/RowRule.h"
#include "rows/RowSendCycle.h"

#include <functional>
#include <vector>

// Gives the display of `cycle` the brightness windows `windows`, first holding first, and saves them
// with its rules file through `save` (which saves the whole configuration; false when that failed).
// When the save fails the windows before come back, so that what runs is what is saved. A display
// without a rules file gets one only for windows; the rest of its file stays as it is. Answers
// whether the windows were saved.
bool SaveBrightnessWindows(TRowSendCycle& cycle, std::vector<TBrightnessWindow> windows,
                           const std::function<bool()>& save);
