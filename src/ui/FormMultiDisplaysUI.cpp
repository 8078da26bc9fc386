/*
 * The main window. It builds a top bar of display buttons, an error banner and a splitter holding
 * the pages and the log. It owns the session, the tick driver and the mirrors, and runs every tick
 * on this thread: TimTick and work posted from other threads both lead to Drive. StartSession
 * starts the session, or offers to create an empty configuration. RunSession adds a page and a
 * button for each cycle and starts ticking. ApplyDraft tears the pages down, applies the draft and
 * builds them again. A page must always be detached from the session with SetRowsView(name,
 * nullptr) before it is deleted.
 */
#include "ui/FormMultiDisplaysUI.h"

#include "config/ConfigurationDirectory.h"
#include "rows/RowsFile.h"
#include "session/DisplaySession.h"
#include "session/SessionDriver.h"
#include "simulator/DisplayMirrors.h"
#include "ui/DisplaysDialogUI.h"
#include "ui/ErrorBanner.h"
#include "ui/ErrorBox.h"
#include "ui/FrameDatasourceUI.h"
#include "ui/FrameDisplayUI.h"
#include "ui/LogView.h"
#include "ui/PageHelp.h"
#include "ui/SourcesDialogUI.h"
#include "ui/StatusMark.h"
#include "ui/SwedishMessages.h"
#include "ui/UnsavedQuestion.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <exception>

namespace {

constexpr QSize DesignedSize(1008, 609);
// The starting height of the log pane; its minimum is half of this.
constexpr int LogHeight = 97;

// "Btn_" and the display's name with every blank as an underscore.
QString ButtonName(const std::string& displayName) {
    const std::string frameName = FrameName(displayName);
    // Appends the part of FrameName after its first '_'. If there is no '_', npos + 1 wraps to 0
    // and the whole frame name is used.
    return QStringLiteral("Btn_") + QString::fromStdString(frameName.substr(frameName.find('_') + 1));
}

} // namespace

TFormMultiDisplays::TFormMultiDisplays(const std::string& directory, QWidget* parent)
    : QWidget(parent), FDirectory(directory) {
    // Worker threads log too: every line is queued to this thread, so lines keep their order.
    FSession = std::make_unique<TDisplaySession>(
        directory, [this](const std::string& source, const std::string& msg) {
            // The lambda captures copies of source and msg, so they outlive the logging call that
            // queued them.
            QMetaObject::invokeMethod(
                this, [this, source, msg] { HandleLogMessage(source, msg); }, Qt::QueuedConnection);
        });
    // The driver's callback refreshes the pages and button marks after a tick.
    FDriver = std::make_unique<TSessionDriver>(*FSession, [this] { RefreshAfterTick(); });
    FMirrors = std::make_unique<TDisplayMirrors>(*FSession);
    // What other threads post runs here, between the ticks, as soon as the event loop gets to it.
    FSession->Work().SetOnPosted([this] {
        QMetaObject::invokeMethod(
            this, [this] { Drive(); }, Qt::QueuedConnection);
    });
    // Armed anew for each tick, for when the driver says it is due: precise, so that it does not
    // fire early and each time it fires a tick runs.
    TimTick = new QTimer(this);
    TimTick->setObjectName(QStringLiteral("TimTick"));
    TimTick->setSingleShot(true);
    TimTick->setTimerType(Qt::PreciseTimer);
    connect(TimTick, &QTimer::timeout, this, [this] { Drive(); });
    BuildLayout();
    FormCreate();
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // F1 opens the help for the sources page when it is visible, and for the display page
    // otherwise.
    connect(help, &QShortcut::activated, this, [this] {
        ShowPageHelp(this, FDatasourceFrame->isVisible() ? THelpTopic::SourcesPage : THelpTopic::DisplayPage);
    });
}

// The pages use the session's rows and cycles: they go first. The session then stops every client.
TFormMultiDisplays::~TFormMultiDisplays() {
    // Stopping the timer keeps Drive from running during teardown.
    TimTick->stop();
    for (const auto& [name, page] : FVorlixFrames) {
        FSession->SetRowsView(name, nullptr);
    }
    // Deleting PanMain deletes every page. Mirrors and driver were built on the session, so they
    // are released before it.
    delete PanMain;
    FMirrors.reset();
    FDriver.reset();
    FSession.reset();
}

void TFormMultiDisplays::BuildLayout() {
    setWindowTitle(tr("Vorlix Förkonfigurerad klient"));
    QPalette background = palette();
    // A white window background, which autofill paints.
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    // A high scale factor leaves fewer device-independent pixels: the window opens smaller then.
    PlaceWindow(*this, DesignedSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildTopBar());
    // The banner sits between the top bar and the splitter, and stays hidden until a save fails.
    FSaveError = new TErrorBanner(this);
    layout->addWidget(FSaveError);

    // The operator may give the log more or less room than it starts with.
    FSplit = new QSplitter(Qt::Vertical, this);
    FSplit->setObjectName(QStringLiteral("SplitLog"));
    FSplit->setChildrenCollapsible(false);
    PanMain = new QWidget(FSplit);
    PanMain->setObjectName(QStringLiteral("PanMain"));
    auto* pages = new QGridLayout(PanMain);
    pages->setContentsMargins(0, 0, 0, 0);
    FLog = new TLogView(FSplit);
    FLog->setObjectName(QStringLiteral("PanLog"));
    // A minimum of 97 / 2 = 48 px, so the log never shrinks to nothing.
    FLog->setMinimumHeight(LogHeight / 2);
    FSplit->addWidget(PanMain);
    FSplit->addWidget(FLog);
    // The pages and the log keep their proportions as the window grows or shrinks.
    FSplit->setStretchFactor(0, 1);
    FSplit->setStretchFactor(1, 1);
    // The starting division, which RestoreSplit may then replace with a saved one.
    FSplit->setSizes({height() - LogHeight, LogHeight});
    RestoreSplit(*FSplit);
    layout->addWidget(FSplit, 1);
}

QWidget* TFormMultiDisplays::BuildTopBar() {
    PanDisplayButtons = new QWidget(this);
    PanDisplayButtons->setObjectName(QStringLiteral("PanDisplayButtons"));
    PanDisplayButtons->setMinimumHeight(41);
    auto* layout = new QHBoxLayout(PanDisplayButtons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // AddDisplayPage fills this layout with display buttons. The stretch after it pushes the other
    // buttons to the right edge.
    FDisplayButtons = new QHBoxLayout;
    FDisplayButtons->setSpacing(0);
    layout->addLayout(FDisplayButtons);
    layout->addStretch();

    BtnDatasources = new QPushButton(tr("&Datakällor"), PanDisplayButtons);
    BtnDatasources->setObjectName(QStringLiteral("BtnDatasources"));
    BtnDatasources->setToolTip(tr("Visa de datakällor som kan ändras"));
    BtnDatasources->setMinimumSize(80, 41);
    connect(BtnDatasources, &QPushButton::clicked, this,
            [this] { ShowPage(FDatasourceFrame, BtnDatasources); });
    layout->addWidget(BtnDatasources);

    BtnDisplaysEdit = new QPushButton(tr("&Skärmar"), PanDisplayButtons);
    BtnDisplaysEdit->setObjectName(QStringLiteral("BtnDisplaysEdit"));
    BtnDisplaysEdit->setToolTip(tr("Lägg till, ändra och ta bort skärmar"));
    BtnDisplaysEdit->setMinimumSize(80, 41);
    // Disabled until RunSession, so displays are never edited without a running session.
    BtnDisplaysEdit->setEnabled(false);
    connect(BtnDisplaysEdit, &QPushButton::clicked, this, [this] { OpenDisplaysDialog(); });
    layout->addWidget(BtnDisplaysEdit);

    auto* connected = new QWidget(PanDisplayButtons);
    connected->setObjectName(QStringLiteral("PanConnected"));
    connected->setMinimumWidth(128);
    auto* boxes = new QVBoxLayout(connected);
    boxes->setContentsMargins(5, 0, 5, 2);
    boxes->setSpacing(0);
    boxes->addStretch();
    cbPause = new QCheckBox(tr("&Pausa Utskick"), connected);
    CbConnected = new QCheckBox(tr("&Uppkopplad"), connected);
    cbPause->setObjectName(QStringLiteral("cbPause"));
    CbConnected->setObjectName(QStringLiteral("CbConnected"));
    cbPause->setToolTip(tr("Ikryssad skickas inga rader och skärmarna behåller det de visar"));
    CbConnected->setToolTip(
        tr("Ikryssad är alla skärmar uppkopplade (och kopplas upp igen efter ett avbrott)"));
    for (QCheckBox* box : {cbPause, CbConnected}) {
        // Right-to-left puts each box to the right of its text.
        box->setLayoutDirection(Qt::RightToLeft);
        boxes->addWidget(box);
    }
    // The pause box starts checked.
    cbPause->setChecked(true);
    connect(cbPause, &QCheckBox::clicked, this, [this](bool checked) { cbPauseClick(checked); });
    connect(CbConnected, &QCheckBox::clicked, this,
            [this](bool checked) { RunGuarded(this, [&] { CbConnectedClick(checked); }); });
    layout->addWidget(connected);
    return PanDisplayButtons;
}

// Without a readable configuration the window stays empty: no pages, no collecting, no editing.
void TFormMultiDisplays::FormCreate() {
    // The sources page exists before the session starts, hidden, so every later path can show it.
    FDatasourceFrame = new TFrameDatasource(FSession->Model(), PanMain);
    FDatasourceFrame->hide();
    FDatasourceFrame->SetOnSaveChanges([this] { return SaveAllChanges(); });
    FDatasourceFrame->SetOnEditSources([this] { OpenSourcesDialog(); });
    PanMain->layout()->addWidget(FDatasourceFrame);
    StartSession();
}

void TFormMultiDisplays::StartSession() {
    try {
        FSession->Start();
    } catch (const std::exception& error) {
        const QString text = QString::fromStdString(SwedishMessage(error.what()));
        // A failed start shows only the error when the directory already holds an installation. In
        // an empty one it asks, defaulting to Yes, whether to create an empty configuration.
        if (!IsEmptyInstallation(FDirectory)) {
            ShowErrorBox(this, text);
            return;
        }
        AskQuestion(this,
                    tr("%1\n\nHär finns ingen konfiguration. Skapa en tom konfiguration i %2 och "
                       "börja med den?")
                        .arg(text, QString::fromStdString(FDirectory)),
                    true, [this](bool yes) {
                        if (yes) {
                            CreateEmptyAndStart();
                        }
                    });
        // Unless the answer is yes, the window stays empty: no pages and editing stays off.
        return;
    }
    RunSession();
}

void TFormMultiDisplays::CreateEmptyAndStart() {
    try {
        CreateEmptyConfiguration(FDirectory);
        // Starts again on the newly created configuration; any failure here only shows an error.
        FSession->Start();
    } catch (const std::exception& error) {
        ShowErrorBox(this, QString::fromStdString(SwedishMessage(error.what())));
        return;
    }
    HandleLogMessage("Main", "Created an empty configuration in \"" + FDirectory + "\"");
    RunSession();
    // An empty configuration has no displays, so the sources page is shown.
    ShowPage(FDatasourceFrame, BtnDatasources);
}

void TFormMultiDisplays::RunSession() {
    for (const auto& cycle : FSession->Cycles()) {
        AddDisplayPage(*cycle);
    }
    FDatasourceFrame->Rebuild();
    FDatasourceFrame->SetEditable(true);
    BtnDisplaysEdit->setEnabled(true);
    // The first tick as soon as the event loop runs.
    FDriver->StartTicks();
    // A delay of 0 runs the first Drive as soon as the event loop gets to it.
    TimTick->start(0);
    // Clicking the first display button shows its page. With no displays, no page is shown.
    if (auto* first = FDisplayButtons->count() > 0 ? FDisplayButtons->itemAt(0)->widget() : nullptr) {
        static_cast<QPushButton*>(first)->click();
    }
}

void TFormMultiDisplays::OpenSourcesDialog() {
    // Both dialogs get the session's current draft as their source and apply through ApplyDraft,
    // and they delete themselves on close.
    auto* dialog = new TSourcesDialog(
        FSession->Model(), FDirectory, [this] { return FSession->Draft(); },
        [this](TConfigurationDraft draft) { return ApplyDraft(std::move(draft)); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TFormMultiDisplays::OpenDisplaysDialog() {
    auto* dialog =
        new TDisplaysDialog([this] { return FSession->Draft(); },
                            [this](TConfigurationDraft draft) { return ApplyDraft(std::move(draft)); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The pages use the cycles that the new configuration may end: they go first, and come back for
// the cycles that run afterwards. The page that was shown stays shown when it still exists, under
// its new name when it was renamed.
bool TFormMultiDisplays::ApplyDraft(TConfigurationDraft draft) {
    std::string shown;
    // Finds the name of the visible display page, if any; otherwise it stays empty.
    for (const auto& [name, page] : FVorlixFrames) {
        if (page->isVisible()) {
            shown = name;
        }
    }
    // Follows a rename of the shown page: if "Hall A" is renamed to "Hall B", shown becomes "Hall
    // B".
    if (const auto renamed = draft.RenamedDisplays.find(shown); renamed != draft.RenamedDisplays.end()) {
        shown = renamed->second;
    }
    const bool showSources = FDatasourceFrame->isVisible();
    // Pages are removed before Apply, because Apply may end the cycles they use.
    RemoveDisplayPages();
    const bool saved = FSession->Apply(std::move(draft));
    for (const auto& cycle : FSession->Cycles()) {
        AddDisplayPage(*cycle);
    }
    FDatasourceFrame->Rebuild();
    // Shows the same display again if it still exists. Otherwise it shows the sources page if that
    // was shown or there are no displays, and else the first entry of FFrameButtons.
    if (const auto button = FFrameButtons.find(shown); button != FFrameButtons.end()) {
        button->second->click();
    } else if (showSources || FFrameButtons.empty()) {
        ShowPage(FDatasourceFrame, BtnDatasources);
    } else {
        FFrameButtons.begin()->second->click();
    }
    RefreshStates();
    // A failed save is reported in the banner, which stays until closed.
    if (!saved) {
        FSaveError->Show(tr("Ändringen kunde inte sparas och används inte: %1")
                             .arg(QString::fromStdString(SwedishMessage(FSession->LastSaveError()))));
    }
    return saved;
}

void TFormMultiDisplays::RemoveDisplayPages() {
    for (auto& [name, page] : FVorlixFrames) {
        // Detached before deletion, so the session never keeps a pointer to a deleted page's rows.
        FSession->SetRowsView(name, nullptr);
        delete page;
    }
    for (auto& [name, button] : FFrameButtons) {
        delete button;
    }
    FVorlixFrames.clear();
    FFrameButtons.clear();
}

void TFormMultiDisplays::AddDisplayPage(TRowSendCycle& cycle) {
    auto* page = new TFrameDisplay(cycle, FSession->Model(), *FMirrors, PanMain);
    // The session is given the page's rows view, and any load errors for rows or rules are shown
    // on the page.
    FSession->SetRowsView(cycle.Name(), &page->Rows());
    page->ShowRowsNotLoaded(FSession->RowsLoadError(cycle.Name()));
    page->ShowRulesNotLoaded(FSession->RulesLoadError(cycle.Name()));
    page->hide();
    page->SetOnSaveChanges([this] { return SaveAllChanges(); });
    PanMain->layout()->addWidget(page);
    FVorlixFrames[cycle.Name()] = page;

    QString caption = QString::fromStdString(cycle.Name());
    auto* button =
        new QPushButton(caption.replace(QLatin1Char('&'), QStringLiteral("&&")), PanDisplayButtons);
    button->setObjectName(ButtonName(cycle.Name()));
    button->setMinimumSize(75, 41);
    // The lambda captures the page and button, which stay valid until RemoveDisplayPages deletes
    // both.
    connect(button, &QPushButton::clicked, this, [this, page, button] { ShowPage(page, button); });
    FDisplayButtons->addWidget(button);
    FFrameButtons[cycle.Name()] = button;
}

// One page at a time: the page is shown, the operator answers, and closing begins anew.
void TFormMultiDisplays::closeEvent(QCloseEvent* event) {
    // For the first page with an unsaved edit, the close is ignored, the page is shown and the
    // operator is asked. Discard drops the edit and closes again. Save closes only if saving
    // succeeds. Any other answer keeps the window open. Each close() runs this check again, so the
    // remaining pages are asked about one by one.
    for (const auto& [name, page] : FVorlixFrames) {
        if (!page->EditorChanged()) {
            continue;
        }
        event->ignore();
        ShowPage(page, FFrameButtons.at(name));
        AskUnsaved(this, tr("Spara ändringarna av raden innan programmet stängs?"), true,
                   [this, page](TUnsavedAnswer answer) {
                       if (answer == TUnsavedAnswer::Discard) {
                           page->DiscardEditedRow();
                       }
                       if (answer == TUnsavedAnswer::Discard ||
                           (answer == TUnsavedAnswer::Save && page->SaveEditedRow())) {
                           close();
                       }
                   });
        return;
    }
    // The placement and splitter sizes are remembered only when the close goes ahead.
    RememberPlacement(*this, *FSplit);
    QWidget::closeEvent(event);
}

// The button of the page shown is disabled; all others are enabled.
void TFormMultiDisplays::ShowPage(QWidget* page, QPushButton* button) {
    BtnDatasources->setEnabled(true);
    for (const auto& [name, other] : FFrameButtons) {
        other->setEnabled(true);
    }
    // Hides every direct child of PanMain, the sources page and all display pages, before showing
    // the one chosen.
    for (QWidget* other : PanMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        other->hide();
    }
    button->setEnabled(false);
    page->show();
}

void TFormMultiDisplays::Drive() {
    FDriver->RunDue();
    // Arms the timer only when the driver reports a next tick. Otherwise Drive runs again only
    // when work is posted.
    if (const auto wait = FDriver->TimeToNextTick()) {
        TimTick->start(*wait);
    }
}

void TFormMultiDisplays::RefreshAfterTick() {
    for (const auto& [name, page] : FVorlixFrames) {
        page->RefreshGauge();
        page->RefreshStatus();
    }
    RefreshStates();
}

// The mark of each display's button: its state, the last error as tooltip.
void TFormMultiDisplays::RefreshStates() {
    for (const auto& [name, page] : FVorlixFrames) {
        QPushButton* button = FFrameButtons.at(name);
        const TDisplayState state = page->State();
        const QString error = QString::fromStdString(page->LastError());
        // The tooltip is the state text, followed by ": " and the error when there is one.
        const QString tip =
            error.isEmpty() ? StateText(state) : StateText(state) + QStringLiteral(": ") + error;
        // Updates only on a change, so the icon and tooltip are not reset after every tick.
        if (button->property("state").toInt() != static_cast<int>(state) || button->toolTip() != tip) {
            button->setProperty("state", static_cast<int>(state));
            button->setIcon(StateIcon(state));
            button->setToolTip(tip);
        }
    }
}

void TFormMultiDisplays::CbConnectedClick(bool checked) {
    // Every page is refreshed after the connection changes.
    FSession->SetConnected(checked);
    for (const auto& [name, page] : FVorlixFrames) {
        page->Refresh();
    }
    RefreshStates();
}

void TFormMultiDisplays::cbPauseClick(bool checked) {
    FSession->SetPaused(checked);
    for (const auto& [name, page] : FVorlixFrames) {
        // Every page's settings are re-enabled or disabled to match the new pause state.
        page->RefreshSettingsEnabled();
    }
    RefreshStates();
}

void TFormMultiDisplays::HandleLogMessage(const std::string& source, const std::string& msg) {
    FLog->Add(source, msg);
}

bool TFormMultiDisplays::SaveAllChanges() {
    // On failure the error goes to the banner and false is returned to the page that asked to
    // save.
    if (FSession->SaveAll()) {
        return true;
    }
    FSaveError->Show(tr("Ändringarna kunde inte sparas: %1")
                         .arg(QString::fromStdString(SwedishMessage(FSession->LastSaveError()))));
    return false;
}
