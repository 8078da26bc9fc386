/*
 * Checks the row editor's fields in one pass: the text and the display time here, and the rule's
 * fields through RowRuleProblems, with each problem as one line. A correction is only a note and
 * never makes the row unsaveable.
 */
#include "ui/RowEditorCheck.h"

#include "rows/ConfigurationRow.h"

TRowEditorCheck TRowEditorCheck::Of(const TRowEditorFields& fields) {
    TRowEditorCheck check;
    if (fields.Text.empty()) {
        check.TextWrong = true;
        check.Problems << tr("Text: skriv en text eller välj en datakälla");
    }
    const std::optional<std::uint32_t> timeout = ParseTimeout(fields.Timeout);
    if (!timeout) {
        check.TimeoutWrong = true;
        check.Problems
            << tr("Visningstid: ange en tid i millisekunder, 1 till %1").arg(TConfigurationRow::MaxTimeout);
    } else if (*timeout == 0) {
        check.TimeoutWrong = true;
        check.Problems << tr("Visningstid: måste vara minst 1 millisekund");
    } else if (*timeout == TConfigurationRow::MaxTimeout &&
               QString::fromStdString(fields.Timeout).toULongLong() != TConfigurationRow::MaxTimeout) {
        // The note appears only when the parsed time is the longest but the typed text does not
        // read as that number, so typing exactly the longest gives no note.
        check.Correction = tr("Visningstid: %1 sparas som %2, den längsta visningstiden")
                               .arg(QString::fromStdString(fields.Timeout))
                               .arg(TConfigurationRow::MaxTimeout);
    }
    for (const TRowRuleProblem& problem : RowRuleProblems(fields.Rule.value_or(TRowRuleFields()))) {
        check.Problems << QString::fromStdString(problem.Message);
    }
    return check;
}
