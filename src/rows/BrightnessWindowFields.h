#pragma once

#include "rows/RowRuleFields.h"

#include <vector>

// What the dialog "Ljusstyrka per tid" shows of a brightness window: its weekdays, its times as
// typed and its value, and the window it saves. An empty time sets no restriction; no weekday
// ticked means every day, as all ticked does.
struct TBrightnessWindowFields {
    static TBrightnessWindowFields Of(const TBrightnessWindow& window);

    // The window the fields give one that was `before`: as TRowRuleFields::RuleFrom gives a rule,
    // the members the program does not know kept.
    TBrightnessWindow WindowFrom(const TBrightnessWindow& before) const;
    bool operator==(const TBrightnessWindowFields&) const = default;

    TWeekdays Days = EveryWeekday;
    std::string From;
    std::string To;
    int Value = 0;
};

// What is wrong with the times of the fields (TRowRuleField From or To); empty when they can be saved.
std::vector<TRowRuleProblem> BrightnessWindowProblems(const TBrightnessWindowFields& fields);
