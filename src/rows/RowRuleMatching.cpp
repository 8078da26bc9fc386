/*
 * Pairs the rules read from a rows file with the display's current rows, and turns them back into
 * a list for saving. AttachRowRules first places each rule at its Index when its Text, if any,
 * matches that row. Left-over rules then go by text to the free rows in row order, and rules
 * matching nothing go to Unapplied. DetachRowRules writes each attached rule with its row's
 * current index and text, then appends the unapplied rules, so a rule that is attached and then
 * detached is not lost.
 */
#include "rows/RowRuleMatching.h"

#include "platform/VorlixError.h"

#include <deque>
#include <string_view>
#include <unordered_map>

TRowRulesByRow AttachRowRules(std::vector<TRowRule> rules, std::span<const std::string> rowTexts) {
    TRowRulesByRow attached;
    attached.OfRow.resize(rowTexts.size());
    std::vector<bool> placed(rules.size(), false);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TRowRule& rule = rules[i];
        // A rule without Text is placed by its Index alone. A second rule naming a row that is
        // already taken falls through to the text pass.
        if (rule.Index && *rule.Index < rowTexts.size() && !attached.OfRow[*rule.Index] &&
            (!rule.Text || *rule.Text == rowTexts[*rule.Index])) {
            attached.OfRow[*rule.Index] = rule;
            placed[i] = true;
        }
    }
    // The string_view keys point into rowTexts, which outlives the map here. The deques hand out
    // rows front first: with rows "A", "B", "A", two left-over rules for "A" go to rows 0 and then
    // 2.
    std::unordered_map<std::string_view, std::deque<std::size_t>> freeRowsByText;
    for (std::size_t row = 0; row < rowTexts.size(); ++row) {
        if (!attached.OfRow[row]) {
            freeRowsByText[rowTexts[row]].push_back(row);
        }
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (placed[i]) {
            continue;
        }
        // A rule without Text that was not placed by index cannot match by text, so it goes to
        // Unapplied.
        const auto rows = rules[i].Text ? freeRowsByText.find(*rules[i].Text) : freeRowsByText.end();
        if (rows == freeRowsByText.end() || rows->second.empty()) {
            attached.Unapplied.push_back(std::move(rules[i]));
            continue;
        }
        attached.OfRow[rows->second.front()] = std::move(rules[i]);
        rows->second.pop_front();
    }
    return attached;
}

std::vector<TRowRule> DetachRowRules(const TRowRulesByRow& attached, std::span<const std::string> rowTexts) {
    if (attached.OfRow.size() != rowTexts.size()) {
        // OfRow is indexed by row, so its size must equal the number of rows.
        throw EVorlixError("Internal: the row rules were sorted to another number of rows");
    }
    std::vector<TRowRule> rules;
    for (std::size_t row = 0; row < rowTexts.size(); ++row) {
        if (attached.OfRow[row]) {
            TRowRule& rule = rules.emplace_back(*attached.OfRow[row]);
            // Index and Text are rewritten so that the saved rule follows its row's current place
            // and text, even when it was matched by text after the rows moved.
            rule.Index = row;
            rule.Text = rowTexts[row];
        }
    }
    rules.insert(rules.end(), attached.Unapplied.begin(), attached.Unapplied.end());
    return rules;
}
