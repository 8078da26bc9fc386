#pragma once

#include "session/ConfigurationChecks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// A dialog that edits one list of records of the running configuration: the list at the left with
// "Lägg till" and "Ta bort", the chosen record's form at the right with "Spara", "Ångra ändringar"
// and "Stäng". Each change saved is applied at once, as a whole draft of the configuration. Before
// a changed form is left (another record, "Lägg till", closing) the operator is asked whether to
// save it, throw it away or stay.
//
// What is wrong with a field shows beside it, in a place of its own that it keeps whether it says
// anything or not, so that no field moves. On a new record it shows once the operator has left the
// field or pressed "Spara", not while he is still typing its first letters; on a saved record at
// once.
class TRecordsDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TRecordsDialog)

public:
    // A fresh copy of the running configuration; applying a draft answers whether it was saved.
    using TDraftSource = std::function<TConfigurationDraft()>;
    using TApply = std::function<bool(TConfigurationDraft)>;

protected:
    TRecordsDialog(const QString& title, const QString& recordTip, TDraftSource draftSource, TApply apply,
                   QWidget* parent);
    // Puts `form` at the right and shows the first record; the subclass's constructor calls it last.
    // "Lägg till" puts the cursor in `nameField`.
    void Finish(QWidget* form, QWidget* nameField);
    // `field` with its problem label beside it; leaving any part of the field shows the label's message.
    QWidget* BesideField(QWidget* field, QLabel* problem);

    // The names of the records edited, in order.
    virtual std::vector<std::string> Names(const TConfigurationDraft& draft) const = 0;
    // Fills the form with the record named, or with a new record's values.
    virtual void ShowRecord(const std::optional<std::string>& name) = 0;
    virtual void SaveRecord() = 0;
    virtual void RemoveRecord(const std::string& name) = 0;

    // The configuration as last applied, to check what is typed against.
    const TConfigurationDraft& Draft() const { return FDraft; }
    TConfigurationDraft FreshDraft() const { return FDraftSource(); }
    // The name of the record in the form; nothing while a new one is filled in.
    const std::optional<std::string>& EditedName() const { return FEditedName; }
    // Where the record in the form is, or goes, among `names`.
    std::size_t PlaceOfForm(const std::vector<std::string>& names) const;
    // Applies `changed`; when it was saved, the list follows and the form shows `select`.
    bool ApplyDraft(TConfigurationDraft changed, const std::optional<std::string>& select);
    // "Spara" may be pressed only while nothing typed blocks it.
    void SetSaveEnabled(bool enabled);

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(const std::optional<std::string>& select);
    void Select(const std::optional<std::string>& name);
    // Makes `name` the current entry of the list, without showing it anew.
    void MarkInList(const std::optional<std::string>& name);
    bool FormChanged() const;
    // "Spara", by the button or by the answer to the question before leaving.
    void SaveForm();
    // Whether every problem label says what it knows, or waits until its field is left.
    void RevealProblems(bool reveal);
    // Runs `go` at once when the form is unchanged; otherwise after asking, unless the operator
    // stays or the save fails.
    void Leave(const std::function<void()>& go);

    TDraftSource FDraftSource;
    TApply FApply;
    TConfigurationDraft FDraft;
    std::optional<std::string> FEditedName;
    QListWidget* FList;
    QPushButton* FRemove;
    QPushButton* FSave;
    QWidget* FForm = nullptr;
    QWidget* FNameField = nullptr;
    // Each part of a field and the label that speaks of it.
    std::map<const QObject*, QLabel*> FProblemOf;
    std::vector<QLabel*> FProblemLabels;
    // The form's field values as last shown.
    QStringList FShownValues;
    // Leaving was agreed to: the dialog closes without asking again.
    bool FClosing = false;
};

// Says beside a field what is wrong with it (red) or doubtful (amber); empty when nothing is.
QLabel* NewProblemLabel(const char* name, QWidget* parent);
void ShowProblems(QLabel* label, const TEditProblems& problems, TEditField field);

// Gives `dialog` the size it was designed for, or less on a screen that has less room.
void FitInto(QWidget& dialog, QSize designed);
