/*
 * Swaps in the new brightness windows, saves, and puts the old rules back when saving fails.
 */
#include "session/BrightnessWindowsEdit.h"

bool SaveBrightnessWindows(TRowSendCycle& cycle, std::vector<TBrightnessWindow> windows,
                           const std::function<bool()>& save) {
    const std::optional<TRowRules> before = cycle.RulesBesideRows();
    // Nothing to change or save: no rules file and no windows.
    if (!before && windows.empty()) {
        return true;
    }
    TRowRules rest = before.value_or(TRowRules());
    rest.Brightness = std::move(windows);
    cycle.SetRulesBesideRows(std::move(rest));
    if (save()) {
        return true;
    }
    cycle.SetRulesBesideRows(before);
    return false;
}
