/*
 * Moves a display's rules between the rules file's form and its rows. AttachToRows hands each row
 * its rule by the rows' texts and keeps the rules that found no row. RulesOfRows rebuilds the file
 * from the rows' current rules plus those leftovers. Both pass the texts in row order, so a row's
 * place and text decide its match.
 */
#include "rows/RowsWithRules.h"

#include "rows/RowRuleMatching.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> TextsOf(TRowsSpan rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        texts.push_back(row->Text);
    }
    return texts;
}

} // namespace

TRowRules AttachToRows(TRowRules rules, TRowsSpan rows) {
    const std::vector<std::string> texts = TextsOf(rows);
    TRowRulesByRow attached = AttachRowRules(std::move(rules.Rows), texts);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Each row's Rule is overwritten, including rows whose entry is empty; the loop reads one
        // OfRow entry per row.
        rows[row]->Rule = std::move(attached.OfRow[row]);
    }
    rules.Rows = std::move(attached.Unapplied);
    return rules;
}

TRowRules RulesOfRows(TRowsSpan rows, const TRowRules& rest) {
    TRowRulesByRow attached;
    attached.OfRow.reserve(rows.size());
    for (const auto& row : rows) {
        attached.OfRow.push_back(row->Rule);
    }
    attached.Unapplied = rest.Rows;
    TRowRules rules = rest;
    rules.Rows = DetachRowRules(attached, TextsOf(rows));
    return rules;
}

bool AnyRowHasRule(TRowsSpan rows) {
    return std::ranges::any_of(rows, [](const auto& row) { return row->Rule.has_value(); });
}

std::optional<TRowRules> RulesFileOf(TRowsSpan rows, const std::optional<TRowRules>& rest) {
    if (!rest && !AnyRowHasRule(rows)) {
        return std::nullopt;
    }
    return RulesOfRows(rows, rest.value_or(TRowRules()));
}
