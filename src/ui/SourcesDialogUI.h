#pragma once

#include "datasources/DataSourceKinds.h"
#include "ui/RecordsDialog.h"

#include <QCoreApplication>

#include <filesystem>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class TLocalViewModel;
class TSourceTrial;
class TVDataSource;

// "Ändra källor": adds, changes and removes data sources of every kind, with a form per kind
// instead of the raw configuration text. An expression shows its result as it is typed, a JSON or
// SQL source can be tried ("Testa") without waiting for it; renaming a source offers to rename its
// references, removing one that is used lists where first. A file chosen inside the configuration
// `directory` is named relative to it.
class TSourcesDialog : public TRecordsDialog {
    Q_DECLARE_TR_FUNCTIONS(TSourcesDialog)

public:
    TSourcesDialog(TLocalViewModel& model, std::filesystem::path directory, TDraftSource draftSource,
                   TApply apply, QWidget* parent);
    ~TSourcesDialog() override;

private:
    std::vector<std::string> Names(const TConfigurationDraft& draft) const override;
    void ShowRecord(const std::optional<std::string>& name) override;
    void SaveRecord() override;
    void RemoveRecord(const std::string& name) override;

    QWidget* BuildForm();
    QWidget* BuildKindPages();
    QWidget* BuildSqlPage();
    // Where the test of the kind shown puts its result.
    QLabel* TestResultLabel() const;
    // The record as the form describes it, starting from the one edited.
    std::unique_ptr<TVDataSource> FormRecord() const;
    std::string FormConfiguration() const;
    void ShowConfiguration(int kind, const std::string& configuration);
    // Checks the form anew and shows what it finds; the expression's result too.
    void Recheck();
    void StartTest();
    void PollTest();
    void Store(const TVDataSource& edited, bool renameReferences);

    TLocalViewModel& FModel;
    const std::filesystem::path FDirectory;
    std::unique_ptr<TVDataSource> FOriginal;
    std::unique_ptr<TSourceTrial> FTest;
    // The kind whose usual interval the interval field was given last.
    int FSuggestedFor = 0;
    QTimer* FTestPoll;
    QLineEdit* EdName;
    QLabel* LblNameProblem;
    QLineEdit* EdDescription;
    QComboBox* CbKind;
    QLabel* LblKindProblem;
    QComboBox* CbValueType;
    QLineEdit* EdInterval;
    QLabel* LblIntervalProblem;
    QCheckBox* CbChangeable;
    QStackedWidget* FKindPages;
    // The page of each editor; a kind shows the page of its editor.
    std::map<TSourceEditor, QWidget*> FEditorPages;
    QLineEdit* EdStaticValue;
    QDateEdit* DtStaticDate;
    QLineEdit* EdFilePath;
    QLineEdit* EdUrl;
    QLineEdit* EdMember;
    QLabel* LblTestResult;
    QLineEdit* EdConnection;
    QLineEdit* EdQuery;
    QLabel* LblSqlTestResult;
    QLineEdit* EdExpression;
    QLabel* LblExpressionResult;
    QLabel* LblConfigurationProblem;
};
