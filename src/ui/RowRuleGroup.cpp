/*
 * Edits when a row may show: weekday boxes, times, dates, a maximum age, a fallback flag and a
 * condition, which Show copies in and Fields reads back whole. Every edit by the operator runs
 * Recheck. Recheck asks RowRuleProblems about the current fields, paints each text field that has
 * a problem, and then shows the condition's value. That value comes from trying the condition as
 * an expression source against the model's current source values. Show fills the widgets with
 * their signals blocked, so only the operator's changes reach the editor's handler.
 */
#include "ui/RowRuleGroup.h"

#include "config/VDataSource.h"
#include "datasources/DisplayDataSourceType.h"
#include "model/SourceTrial.h"
#include "rows/RowRuleTexts.h"
#include "ui/Named.h"
#include "ui/TrialResult.h"
#include "ui/WeekdayBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// ShowRulesNotLoaded puts this tip back once the rules load.
QString GroupTip() {
    return TRowRuleGroup::tr("När raden får visas; tomma fält begränsar inget");
}
// Object names of the seven weekday boxes, handed to AddWeekdayBoxes in this order.
constexpr std::array<const char*, 7> DayNames = {"CbMon", "CbTue", "CbWed", "CbThu", "CbFri", "CbSat", "CbSun"};

QLineEdit* NewField(const char* name, const QString& tip, const QString& placeholder, const QString& widest,
                    QWidget* parent) {
    auto* field = Named(new QLineEdit(parent), name, tip);
    field->setPlaceholderText(placeholder);
    // The width of the widest sample text plus 16 pixels; each sample is one character longer than
    // the format it stands for, which leaves a character of margin.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(widest) + 16);
    return field;
}

std::string Text(const QLineEdit* field) {
    return field->text().toStdString();
}

// A label and its field side by side, as one cell of the group's grid.
QWidget* Labelled(const QString& label, QWidget* field, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(label, cell));
    layout->addWidget(field);
    // With the Maximum policy a cell never grows beyond its label and field, so the stretches take
    // the spare room.
    cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return cell;
}

} // namespace

TRowRuleGroup::TRowRuleGroup(const TLocalViewModel& model, QWidget* parent)
    : QGroupBox(tr("Visas"), parent), FModel(model) {
    setObjectName(QStringLiteral("GrpRowRule"));
    setToolTip(GroupTip());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);

    auto* days = new QHBoxLayout;
    days->setSpacing(2);
    FDays = AddWeekdayBoxes(days, this, DayNames,
                            tr("Veckodagar då raden får visas; ingen ikryssad: alla dagar"));
    EdFrom = NewField("EdFrom", tr("Från klockslaget, som räknas med"), tr("TT:MM"), QStringLiteral("00:000"),
                      this);
    EdTo = NewField("EdTo",
                    tr("Till klockslaget, som inte räknas med; 24:00 är dygnets slut, en tid före "
                       "Från går över midnatt"),
                    tr("TT:MM"), QStringLiteral("00:000"), this);
    EdFirstDate = NewField("EdFirstDate", tr("Första dagen raden får visas"), tr("ÅÅÅÅ-MM-DD"),
                           QStringLiteral("ÅÅÅÅ-MM-DD0"), this);
    EdLastDate = NewField("EdLastDate", tr("Sista dagen raden får visas"), tr("ÅÅÅÅ-MM-DD"),
                          QStringLiteral("ÅÅÅÅ-MM-DD0"), this);
    EdMaxAge = NewField("EdMaxAge", tr("Raden döljs när ett värde den visar är äldre än så många sekunder"),
                        QString(), QStringLiteral("0000000"), this);
    CbFallback = Named(new QCheckBox(tr("Reserv"), this), "CbFallback",
                       tr("Visas bara när ingen annan rad får visas"));
    EdWhen = Named(new QLineEdit(this), "EdWhen",
                   tr("Raden visas medan uttrycket inte är 0, t.ex. [Besokare] > 100"));
    LblWhenResult = Named(new QLabel(this), "LblWhenResult", QString());
    // A minimum width of 1 lets a long value be cut instead of widening the grid.
    LblWhenResult->setMinimumWidth(1);

    // Two lines, so that the editor fits a small screen: the condition beside the times, its value
    // under it.
    days->addWidget(Labelled(tr("Från"), EdFrom, this));
    days->addWidget(Labelled(tr("Till"), EdTo, this));
    days->addStretch();
    grid->addLayout(days, 0, 0);
    auto* second = new QHBoxLayout;
    second->addWidget(Labelled(tr("Från datum"), EdFirstDate, this));
    second->addWidget(Labelled(tr("Till datum"), EdLastDate, this));
    second->addWidget(Labelled(tr("Max ålder (s)"), EdMaxAge, this));
    second->addWidget(CbFallback);
    second->addStretch();
    grid->addLayout(second, 1, 0);
    QWidget* whenCell = Labelled(tr("Villkor"), EdWhen, this);
    // Unlike the other cells, the condition's cell takes the spare width of column 1.
    whenCell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(whenCell, 0, 1);
    grid->addWidget(LblWhenResult, 1, 1);
    grid->setColumnStretch(1, 1);

    // Every edit of any text field, weekday box or the fallback box runs FieldChanged.
    for (QLineEdit* field : {EdFrom, EdTo, EdFirstDate, EdLastDate, EdWhen, EdMaxAge}) {
        connect(field, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
    }
    for (QCheckBox* box : FDays) {
        connect(box, &QCheckBox::toggled, this, [this] { FieldChanged(); });
    }
    connect(CbFallback, &QCheckBox::toggled, this, [this] { FieldChanged(); });
}

void TRowRuleGroup::Show(const TRowRuleFields& fields) {
    ShowWeekdays(FDays, fields.Days);
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {EdFrom, &fields.From},         {EdTo, &fields.To},     {EdFirstDate, &fields.FirstDate},
        {EdLastDate, &fields.LastDate}, {EdWhen, &fields.When}, {EdMaxAge, &fields.MaxAge}};
    for (const auto& [field, text] : texts) {
        // Blocked so that filling the fields does not count as the operator's change and raise
        // FChanged; Recheck runs once after all the fields are set.
        const QSignalBlocker quiet(field);
        field->setText(QString::fromStdString(*text));
    }
    const QSignalBlocker quiet(CbFallback);
    CbFallback->setChecked(fields.Fallback);
    Recheck();
}

TRowRuleFields TRowRuleGroup::Fields() const {
    TRowRuleFields fields;
    fields.Days = TickedWeekdays(FDays);
    fields.From = Text(EdFrom);
    fields.To = Text(EdTo);
    fields.FirstDate = Text(EdFirstDate);
    fields.LastDate = Text(EdLastDate);
    fields.When = Text(EdWhen);
    fields.MaxAge = Text(EdMaxAge);
    fields.Fallback = CbFallback->isChecked();
    return fields;
}

void TRowRuleGroup::ShowRulesNotLoaded(const std::string& reason) {
    // A non-empty reason disables the whole group and shows the reason as its tooltip; an empty
    // reason restores the editable group and its usual tip.
    setEnabled(reason.empty());
    setToolTip(reason.empty() ? GroupTip() : QString::fromStdString(RulesNotLoadedText(reason)));
}

void TRowRuleGroup::FieldChanged() {
    // Recheck runs before the handler, so the fields' colours already match what the handler sees.
    Recheck();
    if (FChanged) {
        FChanged();
    }
}

void TRowRuleGroup::Recheck() {
    const std::vector<TRowRuleProblem> problems = RowRuleProblems(Fields());
    const std::pair<QLineEdit*, TRowRuleField> fields[] = {
        {EdFrom, TRowRuleField::From},         {EdTo, TRowRuleField::To},     {EdFirstDate, TRowRuleField::FirstDate},
        {EdLastDate, TRowRuleField::LastDate}, {EdWhen, TRowRuleField::When}, {EdMaxAge, TRowRuleField::MaxAge}};
    for (const auto& [edit, field] : fields) {
        // Only the six text fields are painted; a problem on any other field leaves its colours
        // alone.
        edit->setStyleSheet(HasProblem(problems, field) ? WrongFieldStyle() : QString());
    }
    ShowCondition(HasProblem(problems, TRowRuleField::When));
}

// The condition's value now, from the sources' values now, as an expression source computes it.
void TRowRuleGroup::ShowCondition(bool unreadable) {
    const std::string when = Text(EdWhen);
    // A condition made only of spaces and tabs counts as none, and the value is cleared.
    if (when.find_first_not_of(" \t") == std::string::npos) {
        LblWhenResult->clear();
        return;
    }
    if (unreadable) {
        ShowResult(LblWhenResult,
                   {.Failed = true, .Text = tr("inget värde förrän uttrycket är rätt").toStdString()});
        return;
    }
    // A throwaway expression source holds the condition as its configuration and is polled once
    // against the model's current values; when Poll gives nothing, the label keeps what it showed
    // before.
    TVDataSource record;
    record.SetDataSourceType(DisplayDataSourceType_Expression);
    record.SetConfiguration(when);
    if (const auto result = TSourceTrial(record, FModel).Poll()) {
        ShowResult(LblWhenResult, *result);
    }
}
