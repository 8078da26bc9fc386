/*
 * Reads brightness windows through the row-rule field logic: a window's days and times are copied
 * into a TRowRule or TRowRuleFields, so showing, checking and saving its times work as for a row
 * rule; only the value is handled here.
 */
#include "rows/BrightnessWindowFields.h"

#include <algorithm>

namespace {

// The window's times and days through the fields of a rule, which read them the same way.
TRowRuleFields RuleFields(const TBrightnessWindowFields& fields) {
    TRowRuleFields rule;
    rule.Days = fields.Days;
    rule.From = fields.From;
    rule.To = fields.To;
    return rule;
}

TRowRule RuleOf(const TBrightnessWindow& window) {
    TRowRule rule;
    rule.Days = window.Days;
    rule.From = window.From;
    rule.To = window.To;
    return rule;
}

} // namespace

TBrightnessWindowFields TBrightnessWindowFields::Of(const TBrightnessWindow& window) {
    const TRowRuleFields rule = TRowRuleFields::Of(RuleOf(window));
    return {.Days = rule.Days, .From = rule.From, .To = rule.To, .Value = window.Value};
}

TBrightnessWindow TBrightnessWindowFields::WindowFrom(const TBrightnessWindow& before) const {
    const std::optional<TRowRule> rule = RuleFields(*this).RuleFrom(RuleOf(before));
    TBrightnessWindow window = before;
    // When the fields give no rule, days and times are all cleared rather than kept from `before`.
    window.Days = rule ? rule->Days : std::nullopt;
    window.From = rule ? rule->From : std::nullopt;
    window.To = rule ? rule->To : std::nullopt;
    // The value is held to 0..100: 130 is saved as 100, -5 as 0.
    window.Value = std::clamp(Value, 0, 100);
    return window;
}

std::vector<TRowRuleProblem> BrightnessWindowProblems(const TBrightnessWindowFields& fields) {
    return RowRuleProblems(RuleFields(fields));
}
