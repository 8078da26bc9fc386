/*
 * Writes a trial's outcome into a label as one line: failures go into Swedish and red after "Fel",
 * values stay as they are in green after "Värde".
 */
#include "ui/TrialResult.h"

#include "model/OneLineText.h"
#include "ui/SwedishMessages.h"

#include <QCoreApplication>
#include <QLabel>

void ShowResult(QLabel* label, const TSourceTrial::TResult& result) {
    // A result counts as failed by its flag or by either error prefix in its text, because an
    // expression that cannot be computed can return its failure as an ordinary value.
    const bool failed = result.Failed || result.Text.starts_with("Error while evaluating:") ||
                        result.Text.starts_with("Error Datasource ");
    const std::string line = OneLineText(result.Text);
    const QString text = QString::fromStdString(failed ? SwedishMessage(line) : line);
    label->setText(failed ? QCoreApplication::translate("TrialResult", "Fel: %1").arg(text)
                          : QCoreApplication::translate("TrialResult", "Värde: %1").arg(text));
    label->setToolTip(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, failed ? QColor(176, 0, 32) : QColor(0, 110, 40));
    label->setPalette(palette);
}
