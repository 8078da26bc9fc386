/*
 * Builds the brightness-windows dialog as a list of line widgets. Each line has weekday boxes,
 * from and to fields, a value spin box and a remove button, and FLines keeps the lines in screen
 * order. Every edit calls Recheck, which checks each line with BrightnessWindowProblems, marks bad
 * time fields and lists the problems. Recheck also enables Spara only when there are none. Saving
 * turns each line back into a window built on the one it was loaded from and hands them to the
 * save callback, and the dialog closes only when that succeeds.
 */
#include "ui/BrightnessWindowsDialog.h"

#include "ui/ErrorBox.h"
#include "ui/Named.h"
#include "ui/WeekdayBoxes.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLineEdit* NewTime(const char* name, const QString& tip, QWidget* parent) {
    auto* field = Named(new QLineEdit(parent), name, tip);
    field->setPlaceholderText(TBrightnessWindowsDialog::tr("TT:MM"));
    // Width comes from the text width of the sample "00:000" plus 16 pixels.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    return field;
}

void SetTime(QLineEdit* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
}

} // namespace

TBrightnessWindowFields TBrightnessWindowsDialog::TLine::Fields() const {
    TBrightnessWindowFields fields;
    // Times stay as the raw text typed; reading and checking them happens in
    // BrightnessWindowProblems and WindowFrom.
    fields.Days = TickedWeekdays(Days);
    fields.From = From->text().toStdString();
    fields.To = To->text().toStdString();
    fields.Value = Value->value();
    return fields;
}

TBrightnessWindowsDialog::TBrightnessWindowsDialog(const std::vector<TBrightnessWindow>& windows, TSave save,
                                                   QWidget* parent)
    : QDialog(parent), FSave(std::move(save)) {
    setObjectName(QStringLiteral("BrightnessWindowsDialog"));
    setWindowTitle(tr("Ljusstyrka per tid"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Under en tid som står här får skärmen denna ljusstyrka i stället för sin "
                               "egen; den första som gäller vinner. Tomma tider: hela dygnet, inga "
                               "dagar ikryssade: alla dagar."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    FLinesLayout = new QVBoxLayout;
    layout->addLayout(FLinesLayout);
    auto* add =
        Named(new QPushButton(tr("Lägg till"), this), "BtnAddWindow", tr("Ny tid med egen ljusstyrka"));
    layout->addWidget(add, 0, Qt::AlignLeft);
    LblProblems = Named(new QLabel(this), "LblWindowProblems", QString());
    LblProblems->setStyleSheet(QStringLiteral("color: rgb(217, 32, 50);"));
    layout->addWidget(LblProblems);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSave =
        Named(new QPushButton(tr("Spara"), this), "BtnSaveWindows", tr("Spara tiderna med skärmens regler"));
    auto* cancel = Named(new QPushButton(tr("Avbryt"), this), "BtnCancelWindows", tr("Stäng utan att spara"));
    buttons->addWidget(BtnSave);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->addStretch();

    // Loaded lines are added before the signals are connected, and the Recheck at the end shows
    // their problems as soon as the dialog opens.
    for (const TBrightnessWindow& window : windows) {
        AddLine(window);
    }
    connect(add, &QPushButton::clicked, this, [this] {
        // A new line starts from a default window; Recheck updates Spara at once and FitContents
        // resizes the dialog for the extra line.
        AddLine(TBrightnessWindow());
        Recheck();
        FitContents(*this);
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { SaveClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Recheck();
    FitContents(*this);
}

void TBrightnessWindowsDialog::AddLine(const TBrightnessWindow& window) {
    TLine line;
    // The loaded window is kept so that Windows can pass it to WindowFrom together with the edited
    // fields.
    line.Before = window;
    line.Widget = new QWidget(this);
    line.Widget->setObjectName(QStringLiteral("Window%1").arg(FLines.size()));
    auto* layout = new QHBoxLayout(line.Widget);
    layout->setContentsMargins(0, 0, 0, 0);
    const TBrightnessWindowFields fields = TBrightnessWindowFields::Of(window);
    line.Days = AddWeekdayBoxes(layout, line.Widget, {},
                                tr("Veckodagar då ljusstyrkan gäller; ingen ikryssad: alla dagar"));
    ShowWeekdays(line.Days, fields.Days);
    for (QCheckBox* box : line.Days) {
        connect(box, &QCheckBox::toggled, this, [this] { Recheck(); });
    }
    line.From = NewTime("EdWindowFrom", tr("Från klockslaget, som räknas med"), line.Widget);
    line.To = NewTime("EdWindowTo", tr("Till klockslaget, som inte räknas med; 24:00 är dygnets slut"),
                      line.Widget);
    SetTime(line.From, fields.From);
    SetTime(line.To, fields.To);
    line.Value = Named(new QSpinBox(line.Widget), "SpWindowValue", tr("Ljusstyrka, 0 till 100"));
    line.Value->setRange(0, 100);
    line.Value->setValue(fields.Value);
    auto* remove = Named(new QPushButton(tr("Ta bort"), line.Widget), "BtnRemoveWindow", tr("Ta bort tiden"));
    layout->addWidget(new QLabel(tr("Från"), line.Widget));
    layout->addWidget(line.From);
    layout->addWidget(new QLabel(tr("Till"), line.Widget));
    layout->addWidget(line.To);
    layout->addWidget(new QLabel(tr("Ljusstyrka"), line.Widget));
    layout->addWidget(line.Value);
    layout->addWidget(remove);
    for (QLineEdit* field : {line.From, line.To}) {
        connect(field, &QLineEdit::textChanged, this, [this] { Recheck(); });
    }
    // Captures the widget rather than an index, since indices shift as lines are removed.
    connect(remove, &QPushButton::clicked, this, [this, widget = line.Widget] { RemoveLine(widget); });
    FLinesLayout->addWidget(line.Widget);
    // At once, not once the event loop gets to it, so that the dialog's size counts it.
    line.Widget->show();
    FLines.push_back(line);
}

void TBrightnessWindowsDialog::RemoveLine(const QWidget* widget) {
    // Found by widget pointer; when no line matches nothing is removed, but Recheck still runs.
    const auto found = std::ranges::find(FLines, widget, &TLine::Widget);
    if (found != FLines.end()) {
        // deleteLater, because this runs from the click of a button that the widget owns.
        found->Widget->deleteLater();
        FLines.erase(found);
    }
    Recheck();
}

void TBrightnessWindowsDialog::Recheck() {
    QStringList problems;
    for (std::size_t index = 0; index < FLines.size(); ++index) {
        const TLine& line = FLines[index];
        const std::vector<TRowRuleProblem> found = BrightnessWindowProblems(line.Fields());
        // Only the From and To fields are marked; the weekday boxes and value are not styled.
        line.From->setStyleSheet(HasProblem(found, TRowRuleField::From) ? WrongFieldStyle() : QString());
        line.To->setStyleSheet(HasProblem(found, TRowRuleField::To) ? WrongFieldStyle() : QString());
        for (const TRowRuleProblem& problem : found) {
            // Line numbers are 1-based, so the second line reports as "Rad 2".
            problems << tr("Rad %1: %2").arg(index + 1).arg(QString::fromStdString(problem.Message));
        }
    }
    LblProblems->setText(problems.join(QStringLiteral(" · ")));
    // Spara is enabled only when no line has a problem, which includes the case of no lines at
    // all.
    BtnSave->setEnabled(problems.isEmpty());
}

std::vector<TBrightnessWindow> TBrightnessWindowsDialog::Windows() const {
    std::vector<TBrightnessWindow> windows;
    for (const TLine& line : FLines) {
        windows.push_back(line.Fields().WindowFrom(line.Before));
    }
    return windows;
}

void TBrightnessWindowsDialog::SaveClick() {
    // The enabled state is checked again here, so lines with problems are never saved; a false
    // from FSave leaves the dialog open.
    if (BtnSave->isEnabled() && FSave(Windows())) {
        accept();
    }
}
