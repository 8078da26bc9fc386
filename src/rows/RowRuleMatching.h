#pragma once

#include "rows/RowRule.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// A display's rules sorted to its rows. The owner of the rows carries each row's rule along with
// the row through every edit, move, deletion and undo, and writes the file from this again.
struct TRowRulesByRow {
    // One entry per row, in row order: the row's rule, if it has one.
    std::vector<std::optional<TRowRule>> OfRow;
    // The rules that found no row, in the order read: kept in the file, not applied.
    std::vector<TRowRule> Unapplied;

    bool operator==(const TRowRulesByRow&) const = default;
};

// Sorts the rules of a file to the rows whose texts are `rowTexts`. A rule belongs to the row at
// its index when that row's text is the rule's text (a rule without a text: to the row at its index
// whatever it says); otherwise to the first row with the rule's text that has no rule yet. A row
// takes one rule, the first that claims it; a rows file reordered elsewhere so loses nothing.
TRowRulesByRow AttachRowRules(std::vector<TRowRule> rules, std::span<const std::string> rowTexts);

// The rules as the file lists them now: each row's rule in row order, with the index and text of
// the row it goes with, then the unapplied rules as they were read. `rowTexts` and
// `attached.OfRow` are of one length.
std::vector<TRowRule> DetachRowRules(const TRowRulesByRow& attached, std::span<const std::string> rowTexts);
