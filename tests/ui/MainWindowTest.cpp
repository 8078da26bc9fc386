/*
 * Drives the multi-display main window with Qt's test tools and checks what an operator sees:
 * which pages show in the page area, which top-bar buttons are enabled, the message boxes at
 * startup, the log list and the keyboard shortcuts. Each test first writes a configuration through
 * the ConfigurationDir fixture member. Open then builds TFormMultiDisplays over that directory and
 * shows it, so the files must be written before Open is called. Results are read back from child
 * widgets found by object name and from the log through LogLines, and one test moves the fixture's
 * TestClock forward instead of waiting for time to pass.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceType.h"
#include "rows/RowsFile.h"
#include "support/LoopbackListener.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Call only after config.Write(), or after the files have been changed on purpose, since the
    // window reads the configuration as it is built.
    void Open() {
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
    }
    QWidget* Page(const char* name) const { return Find<QWidget>(window.get(), QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(window.get(), QString::fromLatin1(name));
    }
    // The pages in the page area that are shown.
    std::vector<std::string> VisiblePages() const {
        std::vector<std::string> names;
        // Only direct children of PanMain count as pages, so widgets nested inside a page are
        // never mistaken for pages.
        for (const QWidget* page :
             Page("PanMain")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // isVisible is true only once the window itself is shown, so this gives an empty list
            // before Open.
            if (page->isVisible()) {
                names.push_back(page->objectName().toStdString());
            }
        }
        return names;
    }
    // Counts log lines that begin "<display> :(", the form a sent row takes in the log, e.g. "Hall
    // :(1000)-sc0 -t\"A\"" counts for "Hall".
    long SentRows(const std::string& display) const {
        const auto lines = LogLines(window.get());
        return std::ranges::count_if(
            lines, [&](const std::string& line) { return line.starts_with(display + " :("); });
    }

    // The window is declared last, so it is destroyed first, before the configuration directory
    // and the clock it was built over.
    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
};

TEST_F(MainWindowTest, AMissingFileIsShownAndTheWindowOpensWithoutPages) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    // The data sources file is removed after Write, so the window meets a configuration whose
    // sources file does not exist.
    std::filesystem::remove(DataSourcesFilePath(config.Path()));
    Open();

    // An empty name matches the first QMessageBox below the window, whatever its object name.
    const auto* box = Find<QMessageBox>(window.get(), QString());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text().toStdString(), "Filen \"" + DataSourcesFilePath(config.Path()).string() +
                                             "\" kan inte öppnas: den finns inte");
    EXPECT_TRUE(VisiblePages().empty());
    // Display buttons are named "Btn_" plus the display name, so zero matches means that not even
    // the configured Hall display got a button.
    EXPECT_EQ(Page("PanDisplayButtons")->findChildren<QPushButton*>(QRegularExpression("^Btn_")).size(), 0);
    EXPECT_FALSE(Button("BtnDisplaysEdit")->isEnabled()) << "nothing to edit";
    // The tick timer stays stopped, so nothing is collected from a configuration that failed to
    // load.
    EXPECT_FALSE(Find<QTimer>(window.get(), QStringLiteral("TimTick"))->isActive());

    // The data sources page can still be opened; it just lists no sources.
    Button("BtnDatasources")->click();
    EXPECT_EQ(VisiblePages(), std::vector<std::string>{"Frame_Datasources"});
    EXPECT_EQ(Find<QTableWidget>(window.get(), QStringLiteral("LvDatasources"))->rowCount(), 0);
    EXPECT_FALSE(Button("BtnDisplaysEdit")->isEnabled()) << "a faulty configuration is not overwritten";
    EXPECT_FALSE(Button("BtnEditSources")->isEnabled());
}

// The lines of `label`'s text as it shows them.
QStringList ShownLines(const QLabel& label) {
    QString text = label.text();
    // QTextLayout lays out a single paragraph, so the label's hard breaks become line separators
    // that it breaks at in the same places the label does.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    // createLine is valid only between beginLayout and endLayout.
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the label's content width, the width at which the label itself wraps its
        // words.
        line.setLineWidth(label.contentsRect().width());
        // Each entry is exactly the slice of text on one shown line, so a path split over two
        // lines appears whole in no entry.
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// A path is not broken in the middle: the box is as wide as its lines need.
TEST_F(MainWindowTest, TheFirstRunBoxKeepsThePathWhole) {
    // A new, empty directory with a long hyphenated name makes the window ask its first-run
    // question, with a path long enough to tempt a line break.
    const std::filesystem::path directory = std::filesystem::path(config.Path()) / "skyltar-i-entren-norra";
    std::filesystem::create_directory(directory);
    window = std::make_unique<TFormMultiDisplays>(directory.string());
    window->show();
    auto* box = Find<QMessageBox>(window.get(), QStringLiteral("Question"));
    // Waiting for the box to be exposed gives it its final size before its geometry is compared
    // with the label's.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const auto* label = Find<QLabel>(box, QStringLiteral("qt_msgbox_label"));
    EXPECT_TRUE(box->rect().contains(label->geometry())) << "the box shows the whole text";
    const QString path = QString::fromStdString(DataSourcesFilePath(directory.string()).string());
    const QStringList lines = ShownLines(*label);
    // The whole data sources path must appear within one shown line; on failure the lines are
    // printed joined by " | ".
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const QString& line) { return line.contains(path); }))
        << lines.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(MainWindowTest, WithoutDisplaysNoPageShowsAndCollectingRuns) {
    // Only a static source is configured, so there is something to collect but no display to show.
    config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
    config.Write();
    Open();
    EXPECT_TRUE(VisiblePages().empty());
    // Two timeouts of the tick timer show that collecting runs even without a display page.
    EXPECT_TRUE(WaitForTicks(Find<QTimer>(window.get(), QStringLiteral("TimTick")), 2));
    // No message box is created, so an empty display list is not treated as an error.
    EXPECT_EQ(window->findChild<QMessageBox*>(), nullptr);
}

TEST_F(MainWindowTest, EveryDisplayHasAPageAndAButtonNamedAfterIt) {
    config.AddDisplay("Entrance North Side", DisplayType_Debug);
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    // Only Hall gets a rows file, so the entrance display must report that it could not read its
    // rows.
    config.WriteRows("Hall", {});
    Open();

    // Spaces in a display name become underscores in object names: "Entrance North Side" gives
    // "Btn_Entrance_North_Side" and "Frame_Entrance_North_Side", while the button text keeps the
    // spaces.
    QPushButton* entrance = Button("Btn_Entrance_North_Side");
    EXPECT_EQ(entrance->text(), QStringLiteral("Entrance North Side"));
    EXPECT_EQ(VisiblePages(), std::vector<std::string>{"Frame_Entrance_North_Side"})
        << "the first display shows";
    // The button of the page that is shown is disabled, and it is enabled again once another page
    // is chosen.
    EXPECT_FALSE(entrance->isEnabled());

    Button("Btn_Hall")->click();
    EXPECT_EQ(VisiblePages(), std::vector<std::string>{"Frame_Hall"});
    EXPECT_TRUE(entrance->isEnabled());
    EXPECT_FALSE(Button("Btn_Hall")->isEnabled());

    Button("BtnDatasources")->click();
    EXPECT_EQ(VisiblePages(), std::vector<std::string>{"Frame_Datasources"});
    EXPECT_FALSE(Button("BtnDatasources")->isEnabled());
    entrance->click();
    EXPECT_EQ(VisiblePages(), std::vector<std::string>{"Frame_Entrance_North_Side"});
    EXPECT_TRUE(Button("BtnDatasources")->isEnabled());

    // The error line starts with the display name and " :", then the message and the rows file
    // path in quotes.
    const std::string missingRows =
        "Entrance North Side :Error while reading configurationrows from file \"" +
        RowsFilePath(config.Path(), "Entrance North Side").string() + "\"";
    const auto lines = LogLines(window.get());
    EXPECT_TRUE(
        std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(missingRows); }));
}

TEST_F(MainWindowTest, TheLogKeepsThe255NewestLines) {
    config.Write();
    Open();
    auto* log = Find<QListWidget>(window.get(), QStringLiteral("LogWnd"));
    // Lines logged at startup are cleared, so the count covers only the 256 lines added here.
    log->clear();
    for (int i = 1; i <= 256; ++i) {
        // Each message differs, so no two lines are merged into one counted line.
        window->HandleLogMessage("Test", std::to_string(i));
    }
    // The oldest line is dropped: the newest sits at row 0 as "Test :256", row 254 holds "Test
    // :2", and "Test :1" is gone.
    ASSERT_EQ(log->count(), 255);
    EXPECT_EQ(log->item(0)->text(), QStringLiteral("Test :256"));
    EXPECT_EQ(log->item(254)->text(), QStringLiteral("Test :2"));
}

TEST_F(MainWindowTest, DoubleClickingALogLineCopiesItsLastPart) {
    config.Write();
    Open();
    // The log shows the newest line first, so after the next call this line sits at row 1.
    window->HandleLogMessage("Startup", "Exception during collectdata:Cannot open file");
    window->HandleLogMessage("Main", "Saved data");
    auto* log = Find<QListWidget>(window.get(), QStringLiteral("LogWnd"));
    // A double click as the mouse makes it: a click, then the second press.
    const auto doubleClick = [&](int row) {
        const QPoint position = log->visualItemRect(log->item(row)).center();
        QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, position);
        QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, position);
        // The copied text is read back from the application clipboard.
        return QApplication::clipboard()->text().toStdString();
    };
    // Only the text after the last ':' is copied: "Exception during collectdata:Cannot open file"
    // gives "Cannot open file".
    EXPECT_EQ(doubleClick(1), "Cannot open file");
    EXPECT_EQ(doubleClick(0), "Saved data");
}

TEST_F(MainWindowTest, UppkoppladStartsAndSuspendsEveryClient) {
    LoopbackListener door;
    LoopbackListener gate;
    // Each display points at a local listener, so the test can see what the client sends once it
    // connects.
    config.AddDisplay("Door", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(door.Port()));
    config.AddDisplay("Gate", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(gate.Port()));
    config.Write();
    Open();
    // True while the settings field of the named page is enabled, which it is only while the
    // clients are not connected.
    const auto settingsEditable = [&](const char* page) {
        return Find<QLineEdit>(Page(page), QStringLiteral("txtDisplaySettings"))->isEnabled();
    };
    EXPECT_TRUE(settingsEditable("Frame_Door"));
    EXPECT_TRUE(settingsEditable("Frame_Gate"));

    auto* connected = Find<QCheckBox>(window.get(), QStringLiteral("CbConnected"));
    // Checking the box connects every client; each listener must receive at least one unit of data
    // from its display's client.
    connected->click();
    EXPECT_FALSE(door.ReceiveAtLeast(1).empty()) << "the door display is greeted";
    EXPECT_FALSE(gate.ReceiveAtLeast(1).empty()) << "the gate display is greeted";
    EXPECT_FALSE(settingsEditable("Frame_Door"));
    EXPECT_FALSE(settingsEditable("Frame_Gate"));

    // Unchecking the box suspends the clients and makes their settings editable again.
    connected->click();
    EXPECT_TRUE(settingsEditable("Frame_Door"));
    EXPECT_TRUE(settingsEditable("Frame_Gate"));
}

TEST_F(MainWindowTest, PausaUtskickPausesAndResumesEveryPage) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.AddDisplay("Door", DisplayType_Debug);
    config.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("Hej"));
    config.WriteRows("Hall", rows);
    config.WriteRows("Door", rows);
    Open();
    auto* tickTimer = Find<QTimer>(window.get(), QStringLiteral("TimTick"));
    // Two ticks with the pages still paused must send nothing.
    ASSERT_TRUE(WaitForTicks(tickTimer, 2));
    EXPECT_EQ(SentRows("Hall") + SentRows("Door"), 0) << "pages start paused";

    auto* pause = Find<QCheckBox>(window.get(), QStringLiteral("cbPause"));
    // Clicking the box lets every page send; after two ticks each page has sent its single row
    // once.
    pause->click();
    ASSERT_TRUE(WaitForTicks(tickTimer, 2));
    EXPECT_EQ(SentRows("Hall"), 1);
    EXPECT_EQ(SentRows("Door"), 1);

    pause->click();
    // The test clock moves on while the pages are paused again; the counts staying at 1 show that
    // no further row was sent.
    clock.Advance(5000);
    ASSERT_TRUE(WaitForTicks(tickTimer, 2));
    EXPECT_EQ(SentRows("Hall"), 1);
    EXPECT_EQ(SentRows("Door"), 1);
}

} // namespace

namespace {

TEST_F(MainWindowTest, TheLogCountsRepeatsMarksErrorsAndFilters) {
    config.Write();
    Open();
    auto* log = Find<QListWidget>(window.get(), QStringLiteral("LogWnd"));
    log->clear();
    // Thirty-seven identical messages must end up as one line with a count.
    for (int i = 0; i < 37; ++i) {
        window->HandleLogMessage("TDisplayDataSourceJSON", " ERROR: Could not fetch:timeout");
    }
    window->HandleLogMessage("Hall", "(1000)-sc0 -t\"A\"");
    window->HandleLogMessage("Hall", "(1000)-sc0 -t\"A\"");
    // Newest first: the two identical Hall lines merge into one with "(×2)", and the 37 fetch
    // errors merge into one with "(×37)".
    EXPECT_EQ(LogLines(window.get()), (std::vector<std::string>{
                                          "Hall :(1000)-sc0 -t\"A\" (×2)",
                                          "TDisplayDataSourceJSON : ERROR: Could not fetch:timeout (×37)",
                                      }));
    // The line holding " ERROR:" gets a different foreground from a plain line.
    EXPECT_NE(log->item(1)->foreground(), log->item(0)->foreground()) << "the error line is marked";
    // The tooltip shows the line without its repeat count.
    EXPECT_EQ(log->item(1)->toolTip(),
              QStringLiteral("TDisplayDataSourceJSON : ERROR: Could not fetch:timeout"));

    auto* filter = Find<QLineEdit>(window.get(), QStringLiteral("LogFilter"));
    // Typing "fetch" hides every line that does not contain it, so the Hall line is hidden and the
    // error line stays.
    QTest::keyClicks(filter, QStringLiteral("fetch"));
    EXPECT_TRUE(log->item(0)->isHidden());
    EXPECT_FALSE(log->item(1)->isHidden());
    // The new line enters at row 0 and is hidden at once while the filter still holds text.
    window->HandleLogMessage("Main", "Saved data");
    EXPECT_TRUE(log->item(0)->isHidden()) << "new lines are filtered too";
    // An empty filter shows every line again.
    filter->clear();
    EXPECT_FALSE(log->item(0)->isHidden());

    // The count is no part of what a double click copies.
    const QPoint position = log->visualItemRect(log->item(2)).center();
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, position);
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, position);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("timeout"));
}

} // namespace

namespace {

// The top bar answers Alt and its letter, as its underlined letters say; F1 explains the page shown.
TEST_F(MainWindowTest, TheTopBarHasAltKeysAndF1ExplainsThePageShown) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    Open();
    // The window must be active so that the key presses reach it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Keys go to the focused widget, or to the window if nothing has focus; Alt is the default
    // modifier.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), key, modifiers);
    };
    // Returns an empty string while the help window does not exist or is hidden.
    const auto helpText = [&] {
        auto* help = window->findChild<QWidget*>(QStringLiteral("HelpWindow"));
        return help != nullptr && help->isVisible() ? Find<QLabel>(help, QStringLiteral("LblHelp"))->text()
                                                    : QString();
    };
    // F1 on the Hall display page explains that page, and its text mentions "Ctrl+Upp".
    press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(helpText().contains(QStringLiteral("Ctrl+Upp"))) << helpText().toStdString();
    // The help window took activation, so the main window is made active again before the next
    // keys.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct TKey {
        Qt::Key Key;
        const char* Box;
    };
    // Alt+P must toggle cbPause and Alt+U must toggle CbConnected, from whatever state each starts
    // in.
    for (const TKey& key : {TKey{Qt::Key_P, "cbPause"}, TKey{Qt::Key_U, "CbConnected"}}) {
        auto* box = Find<QCheckBox>(window.get(), QString::fromLatin1(key.Box));
        const bool before = box->isChecked();
        press(key.Key);
        // A button pressed by its letter is clicked after it has shown itself pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked() != before; })) << key.Box;
    }
    // Alt+D switches to the data sources page.
    press(Qt::Key_D);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return VisiblePages() == std::vector<std::string>{"Frame_Datasources"}; }));
    // F1 now explains the data sources page instead, whose text mentions "Ändra källor".
    press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(helpText().contains(QStringLiteral("Ändra källor"))) << helpText().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Alt+S opens the displays dialog, which may show only after the key press has been handled.
    press(Qt::Key_S);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        auto* dialog = window->findChild<QWidget*>(QStringLiteral("DisplaysDialog"));
        return dialog != nullptr && dialog->isVisible();
    }));
}

} // namespace
