/*
 * Runs vorlix-headless end to end against virtual displays, then checks what they show, how the
 * program stops and fails, and what its HTTP API reports. Each VirtualDisplay supplies the display
 * type and settings that Configuration or ConfigurationDir write into a directory. Its Frame()
 * reads back what the display shows, and Shows compares that frame with one rendered locally by a
 * TSimDisplay from the exact row command expected. A display lives either in this process, as a
 * TSimServer over TCP or a pseudo-terminal, or, where the build defines VORLIX_SIM_PROGRAM, in a
 * vorlix-sim child whose frame is decoded from the PNG it dumps on SIGUSR1. The stall tests add
 * peers that accept a connection or open a terminal but never read, and the API tests talk to the
 * program through THttpClient and TEventStreamClient.
 */
#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "config/VDataSource.h"
#include "config/VDisplay.h"
#include "datasources/DisplayDataSourceType.h"
#include "platform/TextFile.h"
#include "protocol/CommandLine.h"
#include "rows/RowsFile.h"
#include "simulator/SimImage.h"
#include "simulator/SimLineReader.h"
#include "simulator/SimServer.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/EventStreamClient.h"
#include "support/HeadlessApi.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/LoopbackSocket.h"
#include "support/PseudoTerminal.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Width 64 matches the "-sg0,0,64,16" geometry in the row commands, and DumpZoom makes each LED a
// 2 by 2 block of pixels in vorlix-sim's PNG.
constexpr int DisplayWidth = 64;
constexpr int DumpZoom = 2;

// The row's area line as the display must end up showing it, with `text` in place of the value.
TSimFrame ExpectedFrame(const std::string& text) {
    TSimDisplay display(DisplayWidth);
    // The same command the headless program must send, with the value in place of "[Value]", so
    // any difference in geometry, font or colours makes the frames unequal.
    display.Execute("-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"");
    return display.Frame();
}

// A virtual display that vorlix-headless can reach, with the display record's type and settings
// that lead to it.
class VirtualDisplay {
public:
    virtual ~VirtualDisplay() = default;
    virtual std::uint16_t DisplayType() const = 0;
    virtual std::string Settings() const = 0;
    // What it shows now; nothing when it cannot tell.
    virtual std::optional<TSimFrame> Frame() = 0;
};

// In this process, over TCP or, as a serial display, over its pseudo-terminal.
class InProcessDisplay : public VirtualDisplay {
public:
    explicit InProcessDisplay(bool serial) : FSerial(serial) {}

    // 3 for the pseudo-terminal and 4 for TCP, the same numbers the stall test uses for its serial
    // and TCP displays.
    std::uint16_t DisplayType() const override { return FSerial ? 3 : 4; }
    std::string Settings() const override {
        return FSerial ? FServer.PtyPath() : "127.0.0.1:" + std::to_string(FServer.Port());
    }
    std::optional<TSimFrame> Frame() override { return FDisplay.Frame(); }

private:
    const bool FSerial;
    TSimDisplay FDisplay{DisplayWidth};
    // Declared after FSerial and FDisplay, so both are already initialised when the server is
    // built from them.
    TSimServer FServer{FDisplay, {"127.0.0.1", 0, FSerial}};
};

#ifdef VORLIX_SIM_PROGRAM
// Reads four bytes, most significant first: the bytes 00 00 01 0D give 269, as a PNG chunk length
// is stored.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Reads the LEDs back from a dumped picture: the colour at the centre of each LED.
std::optional<TSimFrame> FrameFromPng(const std::string& png) {
    std::string deflated;
    // Skips the 8-byte PNG signature; each chunk is a 4-byte length, a 4-byte type, its data and a
    // 4-byte CRC, hence the step of 12 plus the length. The data of all IDAT chunks is joined into
    // one zlib stream.
    for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + BigEndian(png, at)) {
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            deflated += png.substr(at + 8, BigEndian(png, at));
        }
    }
    // The layout assumed is 8-bit RGB with one filter byte at the start of each scanline: 1 + 64 *
    // 2 * 3 = 385 bytes per scanline, and TSimFrame::Height * 2 scanlines.
    const std::size_t rowBytes = 1 + DisplayWidth * DumpZoom * 3;
    std::string raw(rowBytes * TSimFrame::Height * DumpZoom, '\0');
    uLongf size = raw.size();
    // A failed inflate, or a result that is not exactly the expected size, gives nullopt; nullopt
    // never equals an expected frame, so Shows simply polls again.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()) != Z_OK ||
        size != raw.size()) {
        return std::nullopt;
    }
    TSimFrame frame(DisplayWidth);
    for (int y = 0; y < TSimFrame::Height; ++y) {
        for (int x = 0; x < DisplayWidth; ++x) {
            // Samples pixel (x * 2 + 1, y * 2 + 1) of each LED's block; for LED (3, 0) that is
            // scanline 1, byte 385 + 1 + 7 * 3 = 407.
            const std::size_t at = static_cast<std::size_t>(y * DumpZoom + 1) * rowBytes + 1 +
                                   static_cast<std::size_t>(x * DumpZoom + 1) * 3;
            const TRgb rgb{static_cast<std::uint8_t>(raw[at]), static_cast<std::uint8_t>(raw[at + 1]),
                           static_cast<std::uint8_t>(raw[at + 2])};
            // Only an exact match with a colour at brightness 100 sets an LED, so a dimmed LED
            // reads back as unset.
            for (const TLedColor color : {TLedColor::Red, TLedColor::Green, TLedColor::Yellow}) {
                if (rgb == LedRgb(color, 100)) {
                    frame.Set(x, y, color);
                }
            }
        }
    }
    return frame;
}

// vorlix-sim --headless on a free port; its frame comes from the PNG it writes on SIGUSR1.
class SimProcessDisplay : public VirtualDisplay {
public:
    SimProcessDisplay() {
        // The first output line ends with the port, which is read from the text after the last
        // colon; stoi stops at the newline.
        EXPECT_TRUE(FSim.WaitForOutput("\n", 10s)) << FSim.Output();
        const std::size_t colon = FSim.Output().rfind(':');
        FPort = static_cast<std::uint16_t>(std::stoi(FSim.Output().substr(colon + 1)));
    }

    std::uint16_t DisplayType() const override { return 4; }
    std::string Settings() const override { return "127.0.0.1:" + std::to_string(FPort); }

    std::optional<TSimFrame> Frame() override {
        // The old dump is removed first, so the wait sees only a file written after this signal.
        std::filesystem::remove(FDump);
        FSim.Signal(SIGUSR1);
        if (!WaitUntil([&] { return std::filesystem::exists(FDump); }, 5s)) {
            return std::nullopt;
        }
        return FrameFromPng(ReadFileBytes(FDump));
    }

private:
    TempDir FDir;
    const std::filesystem::path FDump = FDir / "frame.png";
    // FDir and FDump are declared before FSim, so the dump path already exists when the child is
    // started with it.
    ChildProcess FSim{{VORLIX_SIM_PROGRAM, "--headless", "--port", "0", "--zoom", std::to_string(DumpZoom),
                       "--dump", FDump.string()}};
    std::uint16_t FPort = 0;
};
#endif

// A configuration directory: a file source "Value" read from value.txt every 100 ms and one
// display showing it in a single row.
class Configuration {
public:
    // value.txt is written before the sources file that names it.
    Configuration(std::uint16_t displayType, const std::string& settings) {
        SetValue("Hej");
        TBaseObjectList<TVDataSource> sources;
        auto& source = sources.Add(std::make_unique<TVDataSource>());
        source.SetName("Value");
        source.SetDataSourceType(2);
        source.SetTimeout(100);
        source.SetConfiguration((FDir / "value.txt").string());
        WriteListFile(DataSourcesFilePath(FDir.Path().string()), sources);
        TBaseObjectList<TVDisplay> displays;
        auto& display = displays.Add(std::make_unique<TVDisplay>());
        display.SetName("Hall");
        display.SetDisplayType(displayType);
        display.SetWidth(DisplayWidth);
        display.SetBrightness(100);
        display.SetDisplaySettings(settings);
        WriteListFile(DisplaysFilePath(FDir.Path().string()), displays);
        TRowSendCycle::TRows rows;
        // TextIsParameter makes the row's text, "Value", name the source, so the display shows the
        // source's current value, while the log shows "[Value]".
        rows.push_back(std::make_unique<TConfigurationRow>("Value", 2, 0, 0, 1, 200));
        rows.back()->TextIsParameter = true;
        WriteRowsFile(RowsFilePath(FDir.Path().string(), "Hall"), rows);
    }

    void SetValue(const std::string& text) const { ReplaceFile(FDir / "value.txt", text + "\r\n"); }
    std::string Path() const { return FDir.Path().string(); }

private:
    TempDir FDir;
};

bool Shows(VirtualDisplay& display, const std::string& text) {
    const TSimFrame expected = ExpectedFrame(text);
    // Frame() is called anew on every poll; for vorlix-sim, each call is a fresh SIGUSR1 dump.
    return WaitUntil([&] { return display.Frame() == expected; }, 15s);
}

using DisplayFactory = std::function<std::unique_ptr<VirtualDisplay>()>;

std::unique_ptr<VirtualDisplay> InProcessTcp() {
    return std::make_unique<InProcessDisplay>(false);
}

std::unique_ptr<VirtualDisplay> InProcessSerial() {
    return std::make_unique<InProcessDisplay>(true);
}

// Nothing where the build has no vorlix-sim.
std::unique_ptr<VirtualDisplay> SimProgram() {
#ifdef VORLIX_SIM_PROGRAM
    return std::make_unique<SimProcessDisplay>();
#else
    return nullptr;
#endif
}

// Each parameter pairs a name, used as the test name's suffix, with a factory creating a new
// display for the test.
class HeadlessRunTest : public ::testing::TestWithParam<std::pair<const char*, DisplayFactory>> {};

TEST_P(HeadlessRunTest, ShowsTheRowAndThenTheChangedValueOnTheVirtualDisplay) {
    const std::unique_ptr<VirtualDisplay> display = GetParam().second();
    // Only SimProgram can return null, when VORLIX_SIM_PROGRAM is not defined.
    if (!display) {
        GTEST_SKIP() << "vorlix-sim is built only with the window";
    }
    const Configuration configuration(display->DisplayType(), display->Settings());
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, configuration.Path()});
    EXPECT_TRUE(Shows(*display, "Hej")) << headless.Output();
    // The source re-reads value.txt, so the new text must appear on the display without a restart.
    configuration.SetValue("Ny");
    EXPECT_TRUE(Shows(*display, "Ny")) << headless.Output();
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0);
    // The send cycle's log line, formatted as the main window shows it.
    EXPECT_NE(
        headless.Output().find("Hall :(200)-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"[Value]\"  "),
        std::string::npos)
        << headless.Output();
}

INSTANTIATE_TEST_SUITE_P(Displays, HeadlessRunTest,
                         ::testing::Values(std::make_pair("InProcessTcp", DisplayFactory(InProcessTcp)),
                                           std::make_pair("InProcessSerial", DisplayFactory(InProcessSerial)),
                                           std::make_pair("SimProgram", DisplayFactory(SimProgram))),
                         [](const auto& info) { return std::string(info.param.first); });

class HeadlessStopTest : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessStopTest, EndsWithinASecondOfAStopSignal) {
    // A debug display: running, logging, and reaching for nothing.
    const Configuration configuration(0, "");
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, configuration.Path()});
    ASSERT_TRUE(headless.WaitForOutput("Hall :(200)", 15s)) << headless.Output();
    headless.Signal(GetParam());
    // A limit of 1 s, in place of the 5 s used elsewhere, is the point of this test.
    EXPECT_EQ(headless.WaitForExit(1s), 0) << headless.Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessStopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

// Displays that stop reading, one over TCP and one on a pseudo-terminal, never hold up the others
// or the end of the program: the serial one reports its stalled write, the healthy one goes on
// showing its rows, and SIGTERM still ends the program within a second.
TEST(HeadlessStallTest, DisplaysThatStopReadingHoldUpNeitherTheOthersNorTheEnd) {
    InProcessDisplay healthy(false);
    std::uint16_t stalledPort = 0;
    // A listener that this test never reads from, so the program's writes to "Stalled" get stuck
    // once the socket buffers are full.
    const int stalledListener = ListenOnLoopback(stalledPort, 4);
    const TPseudoTerminal stalledSerial;

    ConfigurationDir dir;
    dir.AddDisplay("Hall", 4, healthy.Settings());
    dir.AddDisplay("Stalled", 4, "127.0.0.1:" + std::to_string(stalledPort));
    dir.AddDisplay("Door", 3, stalledSerial.Path());
    dir.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("Hej", 250));
    rows.push_back(TextRow("Ny", 250));
    dir.WriteRows("Hall", rows);
    for (const char* name : {"Stalled", "Door"}) {
        TRowSendCycle::TRows longRows;
        // Rows of 3000 characters fill the buffers of the unread socket and terminal quickly, so
        // writes stop making progress.
        longRows.push_back(TextRow(std::string(3000, 'x'), 100));
        longRows.push_back(TextRow(std::string(3000, 'y'), 100));
        dir.WriteRows(name, longRows);
    }
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, dir.Path()});
    // 20 s covers the connection and the 2 s without progress that the message names.
    EXPECT_TRUE(headless.WaitForOutput(
        "Error while writing to port " + stalledSerial.Path() + " for display Door:No progress for 2 s", 20s))
        << headless.Output();
    EXPECT_TRUE(Shows(healthy, "Hej")) << headless.Output();
    EXPECT_TRUE(Shows(healthy, "Ny")) << headless.Output();
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(1s), 0) << headless.Output();
    // The listener stays open until the end, so "Stalled" keeps a peer that accepts but never
    // reads for the whole test.
    close(stalledListener);
}

// Directory prepares the temporary directory and returns the path to pass to the program, and
// Message builds the text expected in its output from the same directory.
struct FailedStart {
    const char* Name;
    std::function<std::string(const TempDir&)> Directory;
    std::function<std::string(const TempDir&)> Message;
};

class HeadlessFailureTest : public ::testing::TestWithParam<FailedStart> {};

TEST_P(HeadlessFailureTest, PrintsTheReasonAndExitsWith1) {
    const TempDir dir;
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, GetParam().Directory(dir)});
    EXPECT_EQ(headless.WaitForExit(15s), 1);
    EXPECT_NE(headless.Output().find(GetParam().Message(dir)), std::string::npos) << headless.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HeadlessFailureTest,
    ::testing::Values(
        FailedStart{"MissingFiles", [](const TempDir& dir) { return dir.Path().string(); },
                    [](const TempDir& dir) {
                        return "Cannot open file \"" + (dir / "local-datasources.json").string() + "\".";
                    }},
        FailedStart{"BrokenFile",
                    [](const TempDir& dir) {
                        // The data sources file holds "null", so the failure being checked comes
                        // from the displays file.
                        dir.Write("local-datasources.json", "null\r\n");
                        dir.Write("local-displays.json", "{broken");
                        return dir.Path().string();
                    },
                    [](const TempDir&) { return std::string("The input value is not a valid Object"); }},
        FailedStart{"EmptyFile",
                    [](const TempDir& dir) {
                        dir.Write("local-datasources.json", "null\r\n");
                        // An empty displays file gives the same error as broken JSON, prefixed
                        // with the file's path.
                        dir.Write("local-displays.json", "");
                        return dir.Path().string();
                    },
                    [](const TempDir& dir) {
                        return (dir / "local-displays.json").string() +
                               ": The input value is not a valid Object";
                    }},
        FailedStart{"MissingDirectory", [](const TempDir& dir) { return (dir / "nowhere").string(); },
                    [](const TempDir& dir) {
                        return "Cannot open directory \"" + (dir / "nowhere").string() +
                               "\". No such file or directory";
                    }},
        FailedStart{"NotADirectory", [](const TempDir& dir) { return dir.Write("file", "").string(); },
                    [](const TempDir& dir) {
                        return "Cannot open directory \"" + (dir / "file").string() + "\". Not a directory";
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// The HTTP API of the real program: a pushed value and a notification reach the virtual display,
// and the program reports its display.
TEST(HeadlessApiTest, TakesValuesAndNotificationsOverHttp) {
    InProcessDisplay display(false);
    ConfigurationDir config;
    config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
    config.AddDisplay("Hall", display.DisplayType(), display.Settings());
    config.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(std::make_unique<TConfigurationRow>("Counter", 2, 0, 0, 1, 60000));
    // The row shows the value of "Counter", so each value pushed by PUT appears on the display.
    rows.back()->TextIsParameter = true;
    config.WriteRows("Hall", rows);
    // The file's token ends with a newline, while the accepted header carries the token without
    // it.
    const std::string tokenFile = config.Dir().Write("token", "e2e-token\n").string();

    ChildProcess headless(
        {VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", config.Path(), "--api-token-file", tokenFile});
    const std::string url = HeadlessApiUrl(headless);
    ASSERT_FALSE(url.empty()) << headless.Output();
    const std::vector<std::string> token = {"Authorization: Bearer e2e-token"};
    THttpClient client;

    // Without the token even /healthz is refused with 401.
    EXPECT_EQ(client.Send("GET", url + "/healthz").Status, 401);
    EXPECT_EQ(client.Send("GET", url + "/healthz", "", token).Body, "ok");
    // The event stream connects to the API port, taken from the text after the last colon of the
    // URL.
    TEventStreamClient events(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))), token);
    ASSERT_TRUE(events.Head().starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(client.Send("PUT", url + "/api/v1/sources/Counter", R"({"value": "42"})", token).Status, 200);
    EXPECT_TRUE(Shows(display, "42")) << headless.Output();
    // The stream's first report may give the source as it was before the PUT.
    std::optional<TEventStreamClient::TEvent> changed;
    // Skips reports whose lines are still empty; the loop also ends when NextOf returns nothing,
    // which the ASSERT below then fails.
    do {
        changed = events.NextOf("source", "name", "Counter");
    } while (changed && changed->Data["lines"].empty());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Data["lines"], nlohmann::ordered_json::array({"42"}));
    const auto log = nlohmann::json::parse(client.Send("GET", url + "/api/v1/log", "", token).Body);
    EXPECT_TRUE(std::ranges::any_of(log, [](const nlohmann::json& line) {
        return line["text"].get<std::string>().starts_with("API :API listening on 127.0.0.1:");
    })) << log.dump();
    // 202: the notification is accepted and shown for 500 ms, after which the row rotation must
    // show "42" again.
    EXPECT_EQ(
        client.Send("POST", url + "/api/v1/displays/Hall/notify", R"({"text": "Drill", "ms": 500})", token)
            .Status,
        202);
    EXPECT_TRUE(Shows(display, "Drill"));
    EXPECT_TRUE(Shows(display, "42")) << "the rotation is back";
    const auto displays = client.Send("GET", url + "/api/v1/displays", "", token);
    EXPECT_NE(displays.Body.find(R"("name":"Hall")"), std::string::npos) << displays.Body;
    EXPECT_NE(displays.Body.find(R"("connected":true)"), std::string::npos) << displays.Body;
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
    EXPECT_TRUE(events.EndedWithin(1s)) << "the stream ended with the program";
}

// A value of several lines goes into the command line as one text: its second line, which would
// turn the brightness down to 0, reaches neither a display that keeps every byte nor vorlix-sim
// as a command line of its own.
TEST(HeadlessApiTest, AValueOfSeveralLinesAddsNoCommandLine) {
    TLoopbackDisplay recorder;
    // vorlix-sim is optional; without it, only the recorder's bytes are checked.
    const std::unique_ptr<VirtualDisplay> sim = SimProgram();
    ConfigurationDir config;
    config.AddSource("Msg", DisplayDataSourceType_REST, 0, "");
    config.AddDisplay("Hall", DisplayType_Vorlix3Ip, recorder.Address()).SetBrightness(100);
    if (sim) {
        config.AddDisplay("Sim", sim->DisplayType(), sim->Settings()).SetBrightness(100);
    }
    config.Write();
    for (const char* display : {"Hall", "Sim"}) {
        TRowSendCycle::TRows rows;
        rows.push_back(std::make_unique<TConfigurationRow>("Msg", 2, 0, 0, 1, 60000));
        rows.back()->TextIsParameter = true;
        config.WriteRows(display, rows);
    }
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", config.Path()});
    const std::string url = HeadlessApiUrl(headless);
    ASSERT_FALSE(url.empty()) << headless.Output();

    THttpClient client;
    ASSERT_EQ(client.Send("PUT", url + "/api/v1/sources/Msg", R"({"lines": ["HELLO", "-i0"]})").Status, 200);
    // The two lines of the push end up in one -t text, joined with a space, and the command still
    // ends with a single "\r\n".
    const std::string row = "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"HELLO -i0\"  \r\n";
    EXPECT_TRUE(WaitUntil([&] { return recorder.Received(0).ends_with(row); })) << recorder.Received(0);
    TSimLineReader reader;
    // Every received line is split into commands as vorlix-sim would read it, and any "-i" with a
    // value other than 100 fails.
    for (const std::string& line : reader.Feed(recorder.Received(0))) {
        for (const TCommandToken& token : SplitCommandLine(line)) {
            EXPECT_FALSE(token.Key == "i" && token.Value != "100") << line;
        }
    }
    // Only the LEDs at full brightness are read back from its picture.
    if (sim) {
        EXPECT_TRUE(Shows(*sim, "HELLO -i0")) << headless.Output();
    }
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
}

TEST(HeadlessApiTest, RefusesToListenBeyondLoopbackWithoutAToken) {
    ConfigurationDir config;
    config.Write();
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, config.Path(), "--api", "0.0.0.0:0"});
    EXPECT_EQ(headless.WaitForExit(15s), 1);
    EXPECT_NE(headless.Output().find("The API listens on 0.0.0.0:0 only with a token"), std::string::npos)
        << headless.Output();
}

// A display that stops reading is named in the log, and while it keeps a connection without
// answering its greeting the API says why it gets nothing; a row too large for any display is
// logged once, however often its turn comes.
TEST(HeadlessStallTest, TheLogAndTheApiSayWhyADisplayGetsNothing) {
    TLoopbackDisplay hall;
    std::uint16_t stalledPort = 0;
    const int stalledListener = ListenOnLoopback(stalledPort, 4, true);
    ConfigurationDir config;
    // A value of 70000 characters; in the log, the row counts 70052 bytes, the 70000 characters
    // plus the command around them.
    config.AddSource("Big", DisplayDataSourceType_Static, 0, std::string(70000, 'x'));
    config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
    config.AddDisplay("Stalled", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(stalledPort));
    config.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("Big", 100));
    rows.back()->TextIsParameter = true;
    rows.push_back(TextRow("Hej", 100));
    config.WriteRows("Hall", rows);
    // Rows of 60000 characters make writes to the never-read peer stall.
    config.WriteRows("Stalled", TextRows({std::string(60000, 'x'), std::string(60000, 'y')}));
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", config.Path()});
    const std::string url = HeadlessApiUrl(headless);
    ASSERT_FALSE(url.empty()) << headless.Output();

    ASSERT_TRUE(headless.WaitForOutput(
        "Error while writing to socket 127.0.0.1 for display Stalled:No progress for 2 s", 20s))
        << headless.Output();
    // The next connection has lasted a second.
    ASSERT_TRUE(headless.WaitForOutput("INFO: Connected to display Stalled", 10s)) << headless.Output();
    THttpClient client;
    const auto displays = nlohmann::json::parse(client.Send("GET", url + "/api/v1/displays").Body);
    // Index 1 relies on the API listing displays in the configuration's order.
    EXPECT_EQ(displays[1]["name"], "Stalled");
    EXPECT_EQ(displays[1]["lastError"], "Sending failed: No progress for 2 s") << displays.dump();

    const std::string tooLarge = "Hall : ERROR: Row of 70052 bytes not sent to display Hall: a display takes "
                                 "at most 65536 bytes at once";
    std::size_t reports = 0;
    // Counted after the waits above, by which time Hall's rows have come round several times, yet
    // the line must appear exactly once.
    for (std::size_t at = headless.Output().find(tooLarge); at != std::string::npos;
         at = headless.Output().find(tooLarge, at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << headless.Output();
    EXPECT_NE(hall.Received(0).find("-t\"Hej\""), std::string::npos);
    // The oversized row must not reach Hall, while "Hej" still does.
    EXPECT_EQ(hall.Received(0).find("xxx"), std::string::npos);
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
    close(stalledListener);
}
