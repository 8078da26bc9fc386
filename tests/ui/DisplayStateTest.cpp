/*
 * Checks how a display's connection state shows in the window: the tooltip of the display's
 * button, the status line, the software version field, the log and the LED mirror. Most tests put
 * a simulated display behind a simulated TCP server on a loopback port. They open the window on a
 * TCP display aimed at that port and click CbConnected and cbPause. They then poll with qWaitFor
 * until the tooltip or labels change. One test uses a debug display instead and counts its row
 * lines in the log.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "simulator/DisplayMirrors.h"
#include "simulator/SimDisplay.h"
#include "simulator/SimServer.h"
#include "support/LoopbackListener.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/LedDisplayView.h"
#include "ui/RowTableModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A TCP display on a loopback listener, seen through its page, its button and its mirror.
class DisplayStateTest : public ::testing::Test {
protected:
    // The display is 128 wide, matching the simulated display, so frames compare one to one. A
    // single row, Hej, is what gets sent.
    void Open(std::uint16_t port) {
        TVDisplay& door =
            config.AddDisplay("Door", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(port));
        door.SetWidth(128);
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Hej"));
        config.WriteRows("Door", rows);
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        page = Find<QWidget>(window.get(), QStringLiteral("Frame_Door"));
    }
    QString ButtonTip() const {
        return Find<QPushButton>(window.get(), QStringLiteral("Btn_Door"))->toolTip();
    }
    // Polls for up to 10 seconds and returns false if the tooltip never starts with the given
    // text.
    bool WaitForTip(const QString& start) const {
        return QTest::qWaitFor([&] { return ButtonTip().startsWith(start); }, 10000);
    }
    void Click(const char* box) const { Find<QCheckBox>(window.get(), QString::fromLatin1(box))->click(); }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
    QWidget* page = nullptr;
};

TEST_F(DisplayStateTest, TheMarkAndTheStatusLineFollowTheConnection) {
    TSimDisplay display(128);
    TSimServer server(display, {"127.0.0.1", 0, false});
    Open(server.Port());
    EXPECT_TRUE(WaitForTip(QStringLiteral("Ej uppkopplad"))) << ButtonTip().toStdString();

    // Connecting alone leaves sending paused. The version field fills from the simulated display
    // once connected.
    Click("CbConnected");
    EXPECT_TRUE(WaitForTip(QStringLiteral("Uppkopplad, utskick pausat"))) << ButtonTip().toStdString();
    auto* version = Find<QLineEdit>(page, QStringLiteral("txtSoftwareVersion"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return version->text() == QStringLiteral("VSIM 1.0"); }, 5000))
        << "the version shows as soon as it is read: " << version->text().toStdString();

    // Clicking cbPause starts sending, and the status line then names Hej as the last row sent.
    Click("cbPause");
    EXPECT_TRUE(WaitForTip(QStringLiteral("Uppkopplad, skickar rader"))) << ButtonTip().toStdString();
    auto* status = Find<QLabel>(page, QStringLiteral("LblStatus"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->text().contains(QStringLiteral("Senast skickat: Hej kl. 12:00:00")); }, 5000))
        << status->text().toStdString();

    // Clicking CbConnected a second time drops the connection and returns the tooltip to Ej
    // uppkopplad.
    Click("CbConnected");
    EXPECT_TRUE(WaitForTip(QStringLiteral("Ej uppkopplad"))) << ButtonTip().toStdString();
}

TEST_F(DisplayStateTest, ARefusedConnectionShowsAsFailedWithItsError) {
    std::uint16_t closedPort = 0;
    {
        LoopbackListener gone;
        closedPort = gone.Port();
    }
    Open(closedPort);
    Click("CbConnected");
    EXPECT_TRUE(WaitForTip(QStringLiteral("Anslutningen misslyckades: "))) << ButtonTip().toStdString();
    // The tooltip must be longer than the prefix, so it carries the error text after it.
    EXPECT_GT(ButtonTip().size(), QStringLiteral("Anslutningen misslyckades: ").size()) << "with the reason";
    auto* status = Find<QLabel>(page, QStringLiteral("LblStatus"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QStringLiteral("Fel: ")); }, 2000))
        << status->text().toStdString();
}

// A debug display writes into the log instead of a connection: its mark, its status line and the
// log follow "Uppkopplad" as a real display's do, from the start on.
TEST_F(DisplayStateTest, ADebugDisplayIsConnectedOnlyWhenTheDisplaysAre) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    config.WriteRows("Hall", TextRows({"Hej"}));
    window = std::make_unique<TFormMultiDisplays>(config.Path());
    window->show();
    auto* status = Find<QLabel>(window.get(), QStringLiteral("LblStatus"));
    const auto tip = [&] { return Find<QPushButton>(window.get(), QStringLiteral("Btn_Hall"))->toolTip(); };
    // Rows logged as gone out, or as not sent.
    const auto rowLines = [&](bool sent) {
        const auto lines = LogLines(window.get());
        return std::ranges::count_if(lines, [&](const std::string& line) {
            return line.starts_with("Hall :(") &&
                   (line.find(" (not connected)") == std::string::npos) == sent;
        });
    };
    auto* tick = Find<QTimer>(window.get(), QStringLiteral("TimTick"));
    // Waiting two ticks of the window's timer lets the send cycle run before anything is checked.
    ASSERT_TRUE(WaitForTicks(tick, 2));
    EXPECT_EQ(tip(), QStringLiteral("Ej uppkopplad"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Ej uppkopplad"))) << status->text().toStdString();

    // Sending starts while not connected, so the row is logged as not sent and no row is marked.
    Click("cbPause");
    ASSERT_TRUE(WaitForTicks(tick, 2));
    EXPECT_EQ(tip(), QStringLiteral("Ej uppkopplad")) << "sending does not connect";
    EXPECT_EQ(rowLines(false), 1);
    EXPECT_EQ(rowLines(true), 0) << "no row is logged as gone out";
    const QAbstractItemModel* rows =
        RowTable(Find<QWidget>(window.get(), QStringLiteral("Frame_Hall")))->model();
    const auto marked = [&] {
        return rows->index(0, TRowTableModel::StatusColumn).data(TRowTableModel::MarkedRole).toBool();
    };
    EXPECT_FALSE(marked()) << "no row is marked as on the display";

    Click("CbConnected");
    // The test clock is moved on by 1100 ms before waiting for the first row logged as sent.
    clock.Advance(1100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowLines(true) == 1; }, 5000));
    EXPECT_TRUE(marked());
    EXPECT_EQ(tip(), QStringLiteral("Uppkopplad, skickar rader"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Uppkopplad, skickar rader")))
        << status->text().toStdString();
}

// The mirror is fed from the strings the client sends; the virtual display at the other end of
// the connection, fed with the bytes that arrived, must show the very same LEDs.
TEST_F(DisplayStateTest, TheMirrorShowsWhatTheDisplayReceives) {
    config.AddSource("Temp", 1, 5, "21");
    TSimDisplay display(128);
    TSimServer server(display, {"127.0.0.1", 0, false});
    Open(server.Port());
    auto* mirror = Find<TLedDisplayView>(page, QStringLiteral("Mirror"));
    Click("CbConnected");
    Click("cbPause");

    // Refresh runs on each poll, so the mirror redraws from what the client sent. A blank 128-wide
    // frame is excluded, so the check cannot pass before anything arrives.
    const bool same = QTest::qWaitFor(
        [&] {
            mirror->Refresh();
            return display.Frame() == mirror->Frame() && !(mirror->Frame() == TSimFrame(128));
        },
        10000);
    EXPECT_TRUE(same) << "mirror:\n" << mirror->Frame().ToText() << "display:\n" << display.Frame().ToText();
    EXPECT_EQ(mirror->Display().Brightness(), display.Brightness());
    // The page's mirror must be the very object the window's shared mirrors hold for Door.
    const TDisplayMirrors::TMirror* shared = window->Mirrors().Find("Door");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(&mirror->Display(), shared->Display.get()) << "the page shows the mirror the API draws";
}

} // namespace
