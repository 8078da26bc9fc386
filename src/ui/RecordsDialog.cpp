/*
 * Holds the machinery shared by the record-editing dialogs: a subclass supplies the form, the
 * names and the show, save and remove steps, and this code keeps the list, the form and the
 * applied draft in step. Choosing in the list, "Lägg till" and closing all go through Leave, which
 * asks before a changed form is left. A change is found by comparing the form's field values with
 * a snapshot taken each time a record is shown. Problem labels keep their message in a property
 * and show it only once it is revealed.
 */
#include "ui/RecordsDialog.h"

#include "ui/Named.h"
#include "ui/SwedishMessages.h"
#include "ui/UnsavedQuestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Blocking problems keep the record from being saved and are drawn in this red; the other problems
// are drawn in this amber.
const QColor BlockingColor(176, 0, 32);
const QColor DoubtColor(150, 90, 0);
// A problem label's message, and whether it shows it yet.
const char* const MessageProperty = "message";
const char* const ShownProperty = "shown";

// The message is kept in its own property, so a label can be hidden and revealed again without a
// new check; the tooltip carries the whole text because the label has room for only two lines.
void ShowMessage(QLabel* label, bool shown) {
    label->setProperty(ShownProperty, shown);
    const QString message = shown ? label->property(MessageProperty).toString() : QString();
    label->setText(message);
    label->setToolTip(message);
}

// What the form's fields hold, to tell whether the operator changed any.
QStringList FieldValues(const QWidget& form) {
    QStringList values;
    // Only line edits, combo boxes and check boxes count, walked in findChildren order; a value in
    // any other kind of widget never makes the form changed.
    for (const QWidget* field : form.findChildren<QWidget*>()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
            values << line->text();
        } else if (const auto* choice = qobject_cast<const QComboBox*>(field)) {
            values << choice->currentText();
        } else if (const auto* box = qobject_cast<const QCheckBox*>(field)) {
            values << QString::number(static_cast<int>(box->isChecked()));
        }
    }
    return values;
}

} // namespace

// FDraftSource is declared before FDraft, so it has already been moved in when FDraft is
// initialised by calling it; reordering those members would call an empty function.
TRecordsDialog::TRecordsDialog(const QString& title, const QString& recordTip, TDraftSource draftSource,
                               TApply apply, QWidget* parent)
    : QDialog(parent), FDraftSource(std::move(draftSource)), FApply(std::move(apply)),
      FDraft(FDraftSource()) {
    setWindowTitle(title);
    FList = Named(new QListWidget(this), "LstRecords", recordTip);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FRemove = Named(new QPushButton(tr("Ta bort"), this), "BtnRemove",
                    tr("Ta bort den valda; du får frågan först"));
    FSave = Named(new QPushButton(tr("Spara"), this), "BtnSave",
                  tr("Spara och använd ändringen genast, utan omstart"));
    FSave->setDefault(true);
    // FillList and MarkInList change the list with its signals blocked, so only the operator's
    // choice reaches this handler; an empty name comes when the list has no current item.
    connect(FList, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) {
            Leave([this, next = name.toStdString()] { Select(next); });
        }
    });
    connect(FRemove, &QPushButton::clicked, this, [this] {
        if (FEditedName) {
            RemoveRecord(*FEditedName);
        }
    });
    connect(FSave, &QPushButton::clicked, this, [this] { SaveForm(); });
}

void TRecordsDialog::Finish(QWidget* form, QWidget* nameField) {
    FNameField = nameField;
    auto* add = Named(new QPushButton(tr("Lägg till"), this), "BtnAdd", tr("Fyll i en ny och spara den"));
    auto* revert =
        Named(new QPushButton(tr("Ångra ändringar"), this), "BtnRevert", tr("Glöm det som inte sparats"));
    auto* close = Named(new QPushButton(tr("Stäng"), this), "BtnClose",
                        tr("Stäng; frågar först om det finns något som inte sparats"));
    connect(add, &QPushButton::clicked, this, [this] {
        Leave([this] {
            // These two calls are not blocked: the move to no current item emits an empty name,
            // which the list handler ignores.
            FList->clearSelection();
            FList->setCurrentRow(-1);
            Select(std::nullopt);
            FNameField->setFocus();
        });
    });
    // Showing the same record again reloads it from the applied draft and drops what was typed; on
    // a new record it shows a new record's values again.
    connect(revert, &QPushButton::clicked, this, [this] { Select(FEditedName); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* left = new QVBoxLayout;
    left->addWidget(FList, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(FRemove);
    left->addLayout(listButtons);

    FForm = form;
    auto* right = new QVBoxLayout;
    right->addWidget(form, 1);
    auto* formButtons = new QHBoxLayout;
    formButtons->addStretch();
    formButtons->addWidget(FSave);
    formButtons->addWidget(revert);
    formButtons->addWidget(close);
    right->addLayout(formButtons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    // The form side gets three times the width of the list side.
    layout->addLayout(right, 3);
    FillList(std::nullopt);
    const std::vector<std::string> names = Names(FDraft);
    // Shows the first record, or a new one when the list is empty.
    Select(names.empty() ? std::nullopt : std::optional(names.front()));
}

std::size_t TRecordsDialog::PlaceOfForm(const std::vector<std::string>& names) const {
    // Example: with names {a, b, c} and b in the form the answer is 1; for a new record, or for a
    // name not among the names, it is 3, the end.
    const auto found = FEditedName ? std::ranges::find(names, *FEditedName) : names.end();
    return static_cast<std::size_t>(found - names.begin());
}

bool TRecordsDialog::ApplyDraft(TConfigurationDraft changed, const std::optional<std::string>& select) {
    // A refused draft changes nothing here: the form keeps what was typed, and it still counts as
    // changed.
    if (!FApply(std::move(changed))) {
        return false;
    }
    // The draft is read back from the source, so the list and the form show what was actually
    // applied.
    FDraft = FDraftSource();
    FillList(select);
    const std::vector<std::string> names = Names(FDraft);
    // Falls back to the first record when `select` is not among the names (for example, after it
    // was removed), and to a new record when no records remain.
    Select(select && std::ranges::find(names, *select) != names.end() ? select
           : names.empty()                                            ? std::nullopt
                                                                      : std::optional(names.front()));
    return true;
}

void TRecordsDialog::SetSaveEnabled(bool enabled) {
    FSave->setEnabled(enabled);
}

void TRecordsDialog::FillList(const std::optional<std::string>& select) {
    // Blocked so that clearing and refilling the list never reaches the list handler and starts
    // Leave.
    const QSignalBlocker quiet(FList);
    FList->clear();
    for (const std::string& name : Names(FDraft)) {
        FList->addItem(QString::fromStdString(name));
        if (select == name) {
            FList->setCurrentRow(FList->count() - 1);
        }
    }
}

void TRecordsDialog::Select(const std::optional<std::string>& name) {
    // Set before ShowRecord, which may read EditedName(); a saved record shows its problems at
    // once, and a new record shows them only as its fields are left.
    FEditedName = name;
    if (name) {
        MarkInList(name);
    }
    FRemove->setEnabled(name.has_value());
    RevealProblems(name.has_value());
    ShowRecord(name);
    // Taken after ShowRecord, so the values just shown become the baseline that FormChanged
    // compares with.
    FShownValues = FieldValues(*FForm);
}

void TRecordsDialog::MarkInList(const std::optional<std::string>& name) {
    const QSignalBlocker quiet(FList);
    const auto items =
        name ? FList->findItems(QString::fromStdString(*name), Qt::MatchExactly) : QList<QListWidgetItem*>();
    // A name that is not in the list leaves no current item.
    FList->setCurrentItem(items.isEmpty() ? nullptr : items.front());
}

bool TRecordsDialog::FormChanged() const {
    // Stays false until Finish has set the form.
    return FForm != nullptr && FieldValues(*FForm) != FShownValues;
}

// Saving keeps the form on the record saved, with its values as shown; a save that did not go
// through (the form says why) leaves the form changed, and the operator where he was.
void TRecordsDialog::Leave(const std::function<void()>& go) {
    if (!FormChanged()) {
        go();
        return;
    }
    // The list shows the record in the form until the operator has answered.
    MarkInList(FEditedName);
    AskUnsaved(this, tr("Spara ändringarna?"), true, [this, go](TUnsavedAnswer answer) {
        if (answer == TUnsavedAnswer::Save) {
            SaveForm();
        }
        // After a save, go runs only if the save took and the form matches its snapshot again; any
        // other answer runs nothing, and the operator stays on the form.
        if (answer == TUnsavedAnswer::Discard || (answer == TUnsavedAnswer::Save && !FormChanged())) {
            go();
        }
    });
}

// Closing in any way (Stäng, the window's close button, Esc) comes here.
void TRecordsDialog::reject() {
    // FClosing is set only once Leave has agreed, so the close() below comes back here and passes
    // straight through instead of asking a second time.
    if (FClosing || !FormChanged()) {
        QDialog::reject();
        return;
    }
    Leave([this] {
        FClosing = true;
        close();
    });
}

void TRecordsDialog::SaveForm() {
    // Revealed first, so a failed save shows its reasons beside every field, including the fields
    // of a new record that were never left.
    RevealProblems(true);
    SaveRecord();
}

QWidget* TRecordsDialog::BesideField(QWidget* field, QLabel* problem) {
    // The row takes the field's parent, and the field and its label share the width 3 to 2.
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 3);
    layout->addWidget(problem, 2);
    FProblemLabels.push_back(problem);
    FProblemOf[field] = problem;
    field->installEventFilter(this);
    // Parts such as a combo box's inner line edit can hold the focus themselves, so each part is
    // mapped and watched too; parts created after this call are not.
    for (QWidget* part : field->findChildren<QWidget*>()) {
        FProblemOf[part] = problem;
        part->installEventFilter(this);
    }
    return row;
}

bool TRecordsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (const auto problem = FProblemOf.find(watched); problem != FProblemOf.end()) {
            ShowMessage(problem->second, true);
        }
    }
    // The event is always passed on, so the field still loses its focus in the normal way.
    return QDialog::eventFilter(watched, event);
}

void TRecordsDialog::RevealProblems(bool reveal) {
    for (QLabel* label : FProblemLabels) {
        ShowMessage(label, reveal);
    }
}

QLabel* NewProblemLabel(const char* name, QWidget* parent) {
    auto* label = Named(new QLabel(parent), name, QString());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its room stays the same whatever it says: two lines, the rest in its tooltip.
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    // Because the size policy is Ignored, the text's length never changes the layout; only the
    // minimum height set above counts.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return label;
}

void ShowProblems(QLabel* label, const TEditProblems& problems, TEditField field) {
    QStringList lines;
    bool blocking = false;
    for (const TEditProblem& problem : problems) {
        if (problem.Field == field) {
            lines << QString::fromStdString(SwedishMessage(problem.Message));
            // A single blocking problem makes the whole label red.
            blocking = blocking || problem.Blocking;
        }
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, blocking ? BlockingColor : DoubtColor);
    label->setPalette(palette);
    label->setProperty(MessageProperty, lines.join(QLatin1Char('\n')));
    // Reapplied with the label's current shown state, so a hidden message stays hidden until it is
    // revealed; before the first reveal the property is unset and reads as false.
    ShowMessage(label, label->property(ShownProperty).toBool());
}

void FitInto(QWidget& dialog, QSize designed) {
    // Each side is capped at nine tenths of the available screen: a design of 1200×800 on an
    // available 1280×720 becomes 1152×648.
    dialog.resize(designed.boundedTo(dialog.screen()->availableGeometry().size() * 9 / 10));
}
