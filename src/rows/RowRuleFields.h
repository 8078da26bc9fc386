#pragma once

#include "rows/RowRule.h"

#include <optional>
#include <string>
#include <vector>

// What the row editor's group "Visas" shows of a row's rule, the times, dates and numbers as
// typed, and the rule it gives the row on "Spara". An empty field sets no restriction; no weekday
// ticked means every day, as all ticked does.
struct TRowRuleFields {
    static TRowRuleFields Of(const std::optional<TRowRule>& rule);

    // The rule the fields give a row whose rule was `before`: its members as the fields say, those
    // the program does not know kept, and members written otherwise than the fields show them (an
    // explicit every day, "fallback": false) kept while they mean the same. Nothing when the
    // fields set no restriction and there is nothing unknown to keep. A field that cannot be read
    // keeps the member as it was (the editor does not save while one is wrong).
    std::optional<TRowRule> RuleFrom(const std::optional<TRowRule>& before) const;
    // Whether the fields set no restriction at all.
    bool NoRestriction() const;
    bool operator==(const TRowRuleFields&) const = default;

    TWeekdays Days = EveryWeekday;
    std::string From;
    std::string To;
    std::string FirstDate;
    std::string LastDate;
    std::string When;
    std::string MaxAge;
    bool Fallback = false;
};

enum class TRowRuleField { From, To, FirstDate, LastDate, When, MaxAge };

// A field that keeps the row from being saved, and why, in the window's words.
struct TRowRuleProblem {
    TRowRuleField Field;
    std::string Message;

    bool operator==(const TRowRuleProblem&) const = default;
};

// What is wrong with the fields, field by field in the order shown; empty when they can be saved.
std::vector<TRowRuleProblem> RowRuleProblems(const TRowRuleFields& fields);

// Whether one of `problems` is the field's.
bool HasProblem(const std::vector<TRowRuleProblem>& problems, TRowRuleField field);
