/*
 * Tests the serial Vorlix3 client against a pseudo-terminal that stands in for the display's port.
 * A started client opens its port, sends the greeting, takes the display's answer as its software
 * version and counts the connection. The tests then push configuration strings in push mode and
 * read what arrived on the terminal. They also check the line settings, suspend and restart, the
 * parsing of the settings text, and recovery after the port vanishes, with an injected opener
 * recording which device is tried. StartedClient followed by ExpectGreeted brings a client to the
 * point where pushes can be read back.
 */
#include "clients/DisplayClientVorlix3COM.h"

#include "clients/DisplayBase.h"
#include "clients/StartedClient.h"
#include "platform/VorlixError.h"
#include "support/LogRecorder.h"
#include "support/PseudoTerminal.h"
#include "support/TempDir.h"
#include "support/TestSource.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The bytes a newly opened connection writes before anything else; ExpectGreeted reads exactly
// this many.
const std::string Greeting = "-dac -i100 -v\r";

// A serial client on `device`, in push mode and started.
std::unique_ptr<TDisplayClientVorlix3COM> StartedClient(const std::string& device, TLogRecorder& log,
                                                        const std::string& configuration = "") {
    // Made suspended (false), so the log handler and push mode are in place before ThreadStart
    // lets the worker open the port.
    auto client = MakeClient<TDisplayClientVorlix3COM>(
        TDisplayBase("Door", configuration, device, DisplayType_Vorlix3Com), false);
    client->SetOnLogMessage(log.Handler());
    client->SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    client->ThreadStart();
    return client;
}

// Reads the greeting and waits until the client has taken the connection into use.
void ExpectGreeted(const TPseudoTerminal& display, const TDisplayClientBase& client,
                   std::uint64_t connections) {
    // Reading the greeting first leaves later Reads with only pushed output; the connection count
    // then shows the client has finished opening.
    EXPECT_EQ(display.Read(Greeting.size()), Greeting);
    EXPECT_TRUE(WaitUntil([&] { return client.ConnectionCount() == connections; }));
}

TEST(DisplayClientVorlix3COM, GreetsTheDisplayAndTakesItsAnswerUpToThePauseAsTheVersion) {
    const struct {
        const char* answer;
        const char* expectedVersion;
    } cases[] = {{"V3.1 2019\r", "V3.1 2019\r"}, {"", ""}, {"Vorlix \xE9", "Vorlix \xC3\xA9"}};
    for (const auto& c : cases) {
        TPseudoTerminal display;
        // Written before the client starts, the answer waits in the terminal for the read that
        // follows the greeting.
        display.Write(c.answer);
        TLogRecorder log;
        const auto client = StartedClient(display.Path(), log);
        ExpectGreeted(display, *client, 1);
        EXPECT_EQ(client->SoftwareVersion(), c.expectedVersion);
        // The first log line names the port path and counts zero variables, because the
        // configuration string is empty.
        EXPECT_EQ(log.Messages().front(),
                  FormatLogText(LogType_Info, "Create Vorlix3 Door on port " + display.Path() +
                                                  ", subscribes on 0 variables"));
    }
}

TEST(DisplayClientVorlix3COM, SetsTheLineTo9600Baud8N1WithoutFlowControl) {
    TPseudoTerminal display;
    TLogRecorder log;
    const auto client = StartedClient(display.Path(), log);
    ExpectGreeted(display, *client, 1);
    // Read back from the terminal, the settings show what the client set: 9600 baud both ways, 8
    // data bits, no parity, one stop bit, no hardware or software flow control, and raw output.
    const termios settings = display.LineSettings();
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&settings), static_cast<speed_t>(B9600));
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
}

TEST(DisplayClientVorlix3COM, PushedPiecesGoOutWithTheirCarriageReturns) {
    TPseudoTerminal display;
    TLogRecorder log;
    const auto client = StartedClient(display.Path(), log);
    ExpectGreeted(display, *client, 1);
    // Gives "[Temp]" a value, so the piece below resolves to 21.
    client->UpdateVariables(TExactSource("Temp", "21"));
    const struct {
        const char* configstring;
        const char* expected;
    } cases[] = {
        {"A|B", "A\r\rB\r\r"},
        {"|A", "A\r\r"},
        {"A||B", "A\r\r\rB\r\r"},
        {"A|", "A\r\r\r"},
        {"-sc1 -dc|-sc0 -t\"[Temp]\"", "-sc1 -dc\r\r-sc0 -t\"21\"\r\r"},
        {"Bl\xC3\xA5 \xE2\x82\xAC", "Bl\xE5 \x80\r\r"},
        {"|", ""},
    };
    // Each piece goes out with two carriage returns, and empty pieces are cases of their own. "|A"
    // sends only "A\r\r", "A||B" and "A|" add a single "\r" for the empty piece, and "|" alone
    // sends nothing.
    for (const auto& c : cases) {
        EXPECT_TRUE(client->SendConfigString(c.configstring)) << c.configstring;
        const std::string expected = c.expected;
        // Reading exactly the expected length keeps each case's bytes apart from the next case's.
        EXPECT_EQ(display.Read(expected.size()), expected) << c.configstring;
    }
    // Nothing else went out in between.
    EXPECT_TRUE(client->SendConfigString("end"));
    // A last push, read straight after, shows that no stray bytes came before it.
    EXPECT_EQ(display.Read(5), "end\r\r");
    // The trace line logs the resolved piece without its carriage returns, once.
    EXPECT_EQ(log.Count(FormatLogText(LogType_Trace, "Sent to display Door:-sc0 -t\"21\"")), 1u);
}

// Started again after a suspend, the client reopens the port without greeting the display, which
// keeps what it shows; after a settings change it greets the display again.
TEST(DisplayClientVorlix3COM, SendsNothingWhileSuspendedAndReopensWithoutAGreeting) {
    TPseudoTerminal display;
    TLogRecorder log;
    const auto client = StartedClient(display.Path(), log);
    ExpectGreeted(display, *client, 1);

    // While suspended the port is closed, and a push returns false.
    client->ThreadSuspend();
    EXPECT_FALSE(client->SendConfigString("A"));
    client->ThreadStart();
    // Pushes fail until the worker has reopened the port, so the test retries instead of pushing
    // once.
    ASSERT_TRUE(WaitUntil([&] { return client->SendConfigString("B"); }));
    EXPECT_EQ(display.Read(3), "B\r\r");
    // Reopening after a suspend is no new connection and sends no greeting, so "B" is the next
    // thing read.
    EXPECT_EQ(client->ConnectionCount(), 1u);

    // Even the same path counts as new settings: the client is suspended, and the next start
    // greets the display and counts a second connection.
    EXPECT_TRUE(client->SetDisplayConfig(display.Path()));
    client->ThreadStart();
    ExpectGreeted(display, *client, 2);
    EXPECT_TRUE(client->SendConfigString("C"));
    EXPECT_EQ(display.Read(3), "C\r\r");
}

TEST(DisplayClientVorlix3COM, RefusesPushesOutsidePushMode) {
    TPseudoTerminal display;
    TLogRecorder log;
    const auto client = StartedClient(display.Path(), log);
    ExpectGreeted(display, *client, 1);
    client->SetClientMode(TDisplayClientBase::ClientMode_Automatic);
    // In automatic mode a push is refused even on an open port.
    EXPECT_FALSE(client->SendConfigString("A"));
}

TEST(DisplayClientVorlix3COM, AutomaticModeSendsEveryAreaInUseWithItsSelectorTwice) {
    TPseudoTerminal display;
    TLogRecorder log;
    // The configuration string "-sc2 -f1" is the only area in use, so it is what the worker sends
    // once the mode turns automatic.
    const auto client = StartedClient(display.Path(), log, "-sc2 -f1");
    ExpectGreeted(display, *client, 1);
    client->SetClientMode(TDisplayClientBase::ClientMode_Automatic);
    // The area's selector -sc2 comes ahead of the area's own text, which itself begins with -sc2,
    // hence the selector twice.
    const std::string line = "-sc2 -sc2  -f1";
    EXPECT_EQ(display.Read(line.size() + 2), line + "\r\r");
    EXPECT_TRUE(log.WaitFor(FormatLogText(LogType_Trace, "Sent to display Door:" + line)));
}

// The port is what the settings text names; a rejected text keeps the previous port and state.
TEST(DisplayClientVorlix3COM, SettingsTextNamesThePort) {
    // A number n names /dev/ttyS(n-1), so "3" gives /dev/ttyS2, and a path is used as given. Zero,
    // negatives, trailing characters, letters and empty text are rejected, and the port stays
    // /dev/ttyUSB7.
    const struct {
        const char* settings;
        bool accepted;
        const char* expectedDevice;
    } cases[] = {
        {"3", true, "/dev/ttyS2"},
        {"1", true, "/dev/ttyS0"},
        {"/dev/serial/by-id/usb-FTDI", true, "/dev/serial/by-id/usb-FTDI"},
        {"abc", false, "/dev/ttyUSB7"},
        {"0", false, "/dev/ttyUSB7"},
        {"3x", false, "/dev/ttyUSB7"},
        {"-2", false, "/dev/ttyUSB7"},
        {"", false, "/dev/ttyUSB7"},
    };
    for (const auto& c : cases) {
        std::mutex lock;
        std::string opened;
        // The opener fails every time, so the worker keeps retrying, and the last device it was
        // given shows which port the settings chose.
        const auto recordDevice = [&](asio::io_context&,
                                      const std::string& device) -> std::unique_ptr<TDisplayConnection> {
            std::lock_guard guard(lock);
            opened = device;
            // Throwing lets the test run without a real device behind any of these names.
            throw EVorlixError("no such device");
        };
        TLogRecorder log;
        TStartedClient<TDisplayClientVorlix3COM> client(
            TDisplayBase("Door", "", "/dev/ttyUSB7", DisplayType_Vorlix3Com), false, recordDevice);
        client.SetOnLogMessage(log.Handler());
        client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
        client.ThreadStart();

        // SetDisplayConfig answers whether the text named a port.
        EXPECT_EQ(client.SetDisplayConfig(c.settings), c.accepted) << c.settings;
        {
            std::lock_guard guard(lock);
            // Clearing the recorded device means the wait below is met only by an attempt made
            // after the new settings.
            opened.clear();
        }
        // The text is kept as given, even when it is rejected.
        EXPECT_EQ(client.BaseConfiguration(), c.settings);
        EXPECT_EQ(client.IsRunning(), !c.accepted) << "an accepted port suspends the client";
        EXPECT_EQ(log.Count(FormatLogText(LogType_Error, std::string("Could not parse ") + c.settings +
                                                             " to a valid comportnumber")),
                  c.accepted ? 0u : 1u);

        // Needed after an accepted text, which suspended the client; a rejected one leaves it
        // running.
        client.ThreadStart();
        EXPECT_TRUE(WaitUntil([&] {
            std::lock_guard guard(lock);
            return opened == c.expectedDevice;
        })) << c.settings;
    }
}

// An adapter that is unplugged fails the next write; once it is back under its name, the client
// opens it again and greets the display.
TEST(DisplayClientVorlix3COM, ALostPortIsLoggedOnceAndTheClientRecoversWhenTheDeviceIsBack) {
    TempDir dir;
    // A symbolic link stands in for a stable device name, so the port behind it can be swapped.
    const std::filesystem::path link = dir / "by-id-display";
    auto first = std::make_unique<TPseudoTerminal>();
    std::filesystem::create_symlink(first->Path(), link);
    TLogRecorder log;
    const auto client = StartedClient(link.string(), log);
    ExpectGreeted(*first, *client, 1);

    // Destroying the first terminal makes the client's next write fail.
    first.reset();
    const std::string loss = FormatLogText(LogType_Error, "Connection to display Door lost:");
    const auto losses = [&] {
        const auto messages = log.Messages();
        return std::count_if(messages.begin(), messages.end(),
                             [&](const std::string& message) { return message.starts_with(loss); });
    };
    // The loss is reported as one error line, however many reopen attempts follow it.
    EXPECT_TRUE(WaitUntil([&] { return losses() == 1; }));
    // While the port is gone, pushes are refused.
    EXPECT_FALSE(client->SendConfigString("A"));

    TPseudoTerminal second;
    std::filesystem::remove(link);
    // Pointing the same name at a new terminal lets the worker's reopen succeed; it greets the
    // display and counts a second connection.
    std::filesystem::create_symlink(second.Path(), link);
    ExpectGreeted(second, *client, 2);
    EXPECT_TRUE(client->SendConfigString("A"));
    EXPECT_EQ(second.Read(3), "A\r\r");
}

} // namespace
