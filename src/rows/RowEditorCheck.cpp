/*
 * Checks the row editor's fields and collects the problems that block saving, plus one note about
 * a value "Spara" will change. Saveable looks only at Problems, so a correction alone never blocks
 * saving. Text and display-time problems come first, then the rule's problems from
 * RowRuleProblems.
 */
#include "rows/RowEditorCheck.h"

#include "platform/SprintF.h"
#include "platform/UiText.h"
#include "rows/ConfigurationRow.h"

#include <algorithm>

namespace {

std::string WithoutLeadingZeros(const std::string& digits) {
    // find_first_not_of gives npos for an empty or all-zero text; std::min clamps it to the size,
    // so substr returns an empty string instead of throwing. For example, "00123" becomes "123".
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

} // namespace

TRowEditorCheck TRowEditorCheck::Of(const TRowEditorFields& fields) {
    TRowEditorCheck check;
    if (fields.Text.empty()) {
        check.TextWrong = true;
        check.Problems.push_back(UiText("TRowEditorCheck", "Text: skriv en text eller välj en datakälla"));
    }
    // ParseTimeout caps large numbers, so a result equal to MaxTimeout may come from the exact cap
    // or from anything above it.
    const std::optional<std::uint32_t> timeout = ParseTimeout(fields.Timeout);
    if (!timeout) {
        check.TimeoutWrong = true;
        check.Problems.push_back(
            SprintF(UiText("TRowEditorCheck", "Visningstid: ange en tid i millisekunder, 1 till %d"),
                    static_cast<int>(TConfigurationRow::MaxTimeout)));
    } else if (*timeout == 0) {
        check.TimeoutWrong = true;
        check.Problems.push_back(UiText("TRowEditorCheck", "Visningstid: måste vara minst 1 millisekund"));
    } else if (*timeout == TConfigurationRow::MaxTimeout &&
               WithoutLeadingZeros(fields.Timeout) != std::to_string(TConfigurationRow::MaxTimeout)) {
        // The note appears only when the typed digits, leading zeros dropped, differ from the
        // cap's. A number above the cap gets it, while the cap written with leading zeros does
        // not.
        check.Correction =
            SprintF(UiText("TRowEditorCheck", "Visningstid: %s sparas som %d, den längsta visningstiden"),
                    fields.Timeout, static_cast<int>(TConfigurationRow::MaxTimeout));
    }
    // A missing rule is checked as default fields; with every field empty and every weekday
    // ticked, those give no problems.
    for (const TRowRuleProblem& problem : RowRuleProblems(fields.Rule.value_or(TRowRuleFields()))) {
        check.Problems.push_back(problem.Message);
    }
    return check;
}

std::string TRowEditorCheck::ProblemsText() const {
    std::string text;
    for (const std::string& problem : Problems) {
        // The separator goes only between entries, so an empty Problems list gives an empty text.
        text += text.empty() ? problem : " · " + problem;
    }
    return text;
}
