#pragma once

#include "rows/ConfigurationRow.h"
#include "rows/RowRule.h"

#include <memory>
#include <optional>
#include <span>

// A display's rules file read into its rows, and written again from them: each row carries its own
// rule (TConfigurationRow::Rule), so that the rule follows the row through every edit, move,
// deletion and undo; the rest of the file stays with the display.

using TRowsSpan = std::span<const std::unique_ptr<TConfigurationRow>>;

// Gives each of `rows` its rule of `rules` (see AttachRowRules), taking the rules it had away.
// Answers the rest of the file: its brightness windows and unknown members, and as its rows the
// rules that found no row.
TRowRules AttachToRows(TRowRules rules, TRowsSpan rows);

// The content of the rules file: each row's rule with the row's place and text, then the rules of
// `rest` that found no row, with the brightness windows and unknown members of `rest`.
TRowRules RulesOfRows(TRowsSpan rows, const TRowRules& rest);

bool AnyRowHasRule(TRowsSpan rows);

// The content of the rules file of a display whose rows are `rows` and the rest of whose file is
// `rest` (see AttachToRows): nothing when it has no rules file and no row has a rule, as the
// file is made only when a rule is first set.
std::optional<TRowRules> RulesFileOf(TRowsSpan rows, const std::optional<TRowRules>& rest);
