#pragma once

#include "session/ConfigurationDraft.h"

#include <QCoreApplication>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QTimer;
class TDisplaySession;
class TErrorBanner;
class TLogView;
class TFrameDatasource;
class TFrameDisplay;
class TRowSendCycle;
class TSessionDriver;
class TDisplayMirrors;

// The main window: one button and one page per display, the data-source page, the check boxes
// "Pausa Utskick" and "Uppkopplad", and the log. Creating it starts the configuration in
// `directory`; a faulty configuration is shown in an error box and leaves the window without
// display pages and without collecting. Closing asks first about a row changed in an editor and
// saves only that, when told to; the display clients stop when the window goes. Each display's
// button carries a mark of its state; a failed save shows a banner that stays until the operator
// closes it. Sources and displays are edited in dialogs
// ("Ändra källor", "Skärmar"); what they save runs at once. The top bar answers Alt and its
// underlined letters, F1 explains the page shown, and the window opens as it was last closed.
class TFormMultiDisplays : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TFormMultiDisplays)

public:
    explicit TFormMultiDisplays(const std::string& directory, QWidget* parent = nullptr);
    ~TFormMultiDisplays() override;
    TFormMultiDisplays(const TFormMultiDisplays&) = delete;
    TFormMultiDisplays& operator=(const TFormMultiDisplays&) = delete;

    // The running configuration, for what the program offers beside the window.
    TDisplaySession& Session() { return *FSession; }
    // The displays' mirrors, which the pages show.
    TDisplayMirrors& Mirrors() { return *FMirrors; }

    // Adds a line to the top of the log; on the user-interface thread only.
    void HandleLogMessage(const std::string& source, const std::string& msg);

protected:
    // A row changed in an editor is not dropped without asking.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    QWidget* BuildTopBar();
    void FormCreate();
    // Shows why the configuration cannot be loaded; in a directory without one, offers to start
    // a new, empty one.
    void StartSession();
    void CreateEmptyAndStart();
    // Pages, timers and editing, once the configuration runs.
    void RunSession();
    void AddDisplayPage(TRowSendCycle& cycle);
    void RemoveDisplayPages();
    void OpenSourcesDialog();
    void OpenDisplaysDialog();
    // Saves and runs an edited configuration, and follows it with the pages; false, after showing
    // why, when it could not be saved (everything then runs on as it was).
    bool ApplyDraft(TConfigurationDraft draft);
    void ShowPage(QWidget* page, QPushButton* button);
    void RefreshStates();

    // Runs what is due (a tick, posted work) and arms the timer for the next tick.
    void Drive();
    // After every tick: the pages and the buttons' marks follow the displays.
    void RefreshAfterTick();
    void CbConnectedClick(bool checked);
    void cbPauseClick(bool checked);
    // False, after showing why, when saving failed.
    bool SaveAllChanges();

    const std::string FDirectory;
    std::unique_ptr<TDisplaySession> FSession;
    std::unique_ptr<TSessionDriver> FDriver;
    std::unique_ptr<TDisplayMirrors> FMirrors;
    std::map<std::string, TFrameDisplay*> FVorlixFrames;
    std::map<std::string, QPushButton*> FFrameButtons;
    TFrameDatasource* FDatasourceFrame = nullptr;

    QWidget* PanDisplayButtons;
    QHBoxLayout* FDisplayButtons;
    QPushButton* BtnDatasources;
    QPushButton* BtnDisplaysEdit;
    QCheckBox* cbPause;
    QCheckBox* CbConnected;
    TErrorBanner* FSaveError;
    QWidget* PanMain;
    QSplitter* FSplit;
    TLogView* FLog;
    QTimer* TimTick;
};
