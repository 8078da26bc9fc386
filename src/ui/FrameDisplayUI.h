#pragma once

#include "platform/DateTime.h"
#include "rows/RowEditorFields.h"
#include "session/DisplayStatusWatch.h"
#include "session/RowEdits.h"
#include "simulator/SimRowPreview.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConfigurationRow;
class TDialGauge;
class TDisplayMirrors;
class TLedDisplayView;
class TLocalViewModel;
class TRowRuleGroup;
class TRowSendCycle;
class TRowTable;
class TRowTableModel;
class TWeekPanel;

// The page of one display: its software version and connection settings, width and brightness;
// its state and the display's live mirror (TDisplayMirrors), fed with the very strings its client
// sends;
// the row table; the row editor with a preview of the row; and the gauge of the send cycle, whose
// display time left it shows. The rows and the cycle belong to the session; the page edits them,
// and must go before them.
class TFrameDisplay : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TFrameDisplay)

public:
    // Saves the whole configuration; false when that failed (the window tells the operator why).
    using TSaveChanges = std::function<bool()>;

    TFrameDisplay(TRowSendCycle& cycle, TLocalViewModel& model, TDisplayMirrors& mirrors, QWidget* parent);
    ~TFrameDisplay() override;
    TFrameDisplay(const TFrameDisplay&) = delete;
    TFrameDisplay& operator=(const TFrameDisplay&) = delete;

    // Raised when the configuration is to be saved: after "Spara", and after deleting or moving.
    // A change whose save failed is taken back, so the page shows what is saved.
    void SetOnSaveChanges(TSaveChanges handler) { FSaveChanges = std::move(handler); }

    // Shows the display's settings and sets the gauge's scale from the rows' display times.
    void Refresh();
    // The settings may be edited only while sending is paused and the client is idle.
    void RefreshSettingsEnabled();
    // Shows the display time left of the row on the display.
    void RefreshGauge();
    // Follows the display: the mirror, the status line and the software version.
    void RefreshStatus();

    // Whether the row editor is open with fields that differ from its row.
    bool EditorChanged() const;
    // "Spara" of the row editor; false, with the editor left open, when the row was not saved.
    bool SaveEditedRow();
    void DiscardEditedRow() { CloseEditor(); }

    TDisplayState State() const;
    std::string LastError() const;

    // The rows as the page shows them: edits made through these, from anywhere, show at once.
    TEditedRows& Rows();

    // Says why the display's rows file did not load (empty: it loaded). Such a page has no rows and
    // takes none, since no save writes over that file until it loads.
    void ShowRowsNotLoaded(const std::string& reason);
    // Says why the display's rules file did not load (empty: it loaded). The rules cannot be edited
    // until it does, since no save writes over that file.
    void ShowRulesNotLoaded(const std::string& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildSettings();
    QWidget* BuildEditor();
    QBoxLayout* BuildEditorEnd();
    QWidget* BuildRowTable();
    QLabel* BuildRowsNotLoaded();
    void FillChoices();

    void CmdAddRowClick();
    void OnHandleChangeRow(int index);
    void OpenInEditor(const std::function<void()>& open);
    void BtnSaveClick();
    // "Återställ": asks first when the fields were changed.
    void BtnResetClick();
    void CloseEditor();
    void RefreshCurrentRow();
    void ShowEditor(bool shown);
    TRowEditorFields EditorFields() const;
    void RefreshCheck();
    void UpdatePreview();

    void OnHandleDeleteRow(int index);
    // Ctrl+Z: takes back the newest row edit and says which in the state line.
    void UndoRowEdit();
    // Empty: no note, after any other edit.
    void ShowUndone(const QString& text);
    void OnHandleMoveRow(int index, int direction);

    void btnSaveDisplayConfigurationClick();
    bool RaiseSaveChanges();

    int DisplayWidth() const;
    TResolveReferences Resolver() const;
    // Shows the display's mirror as it is now.
    void RefreshMirror();
    // A row open in the editor that an edit from elsewhere takes out closes the editor.
    void CloseEditorOnRemoval(int first, int last);
    QString StatusText() const;

    TRowSendCycle& FCycle;
    TLocalViewModel& FModel;
    TDisplayMirrors& FMirrors;
    TDisplayStatusWatch FStatus;
    // The row open in the editor: a row of the cycle, or FNewRow before its first "Spara".
    TConfigurationRow* FCurrentRow = nullptr;
    std::unique_ptr<TConfigurationRow> FNewRow;
    TSaveChanges FSaveChanges;

    // Set while the page's own edit runs, which looks after the row in the editor itself.
    bool FEditing = false;
    std::string FPreviewString;
    // What the last Ctrl+Z took back, until the next edit.
    QString FUndoneText;

    QLineEdit* txtSoftwareVersion;
    QLineEdit* txtDisplaySettings;
    QPushButton* btnSaveDisplayConfiguration;
    QComboBox* CmbDisplaySize;
    QComboBox* CmbBrightness;
    TDialGauge* AdvShowingUntil;
    QLabel* LblStatus;
    TLedDisplayView* FMirror;
    TWeekPanel* FWeekPanel;

    QWidget* PanEditRow;
    QCheckBox* CbUsingParameter;
    QComboBox* CmbText;
    QComboBox* CmbFont;
    QComboBox* CmbAlign;
    QComboBox* CmbFgColor;
    QComboBox* CmbBgColor;
    QComboBox* CmbScrollspeed;
    QLineEdit* TxtTimeout;
    QPushButton* BtnSave;
    QPushButton* BtnReset;
    TRowRuleGroup* FRuleGroup;
    QLabel* LblRowCheck;
    TLedDisplayView* FPreview;

    QLabel* LblRowsNotLoaded;
    TRowTableModel* FTableModel;
    TRowTable* FTable;
    // Made through the table, so that it follows them.
    std::unique_ptr<TRowEdits> FRowEdits;
};
