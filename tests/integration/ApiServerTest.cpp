/*
 * Runs a whole session against loopback displays and drives its HTTP API end to end. Each test
 * writes a configuration of five sources and two displays, starts a TRunningSession, sends
 * requests through THttpClient or raw sockets, and checks both the JSON answers and the bytes each
 * TLoopbackDisplay received on each connection. Sources are read and, where their type allows,
 * set. Displays are notified, skipped, dimmed, paused, disconnected and given row rules, and
 * /metrics and /healthz report their state. Later tests cover the bearer token, slow and
 * kept-alive clients, and how malformed HTTP heads and bodies are refused.
 */
#include "RawHttpConnection.h"
#include "config/ConfigurationFiles.h"
#include "config/JsonText.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/RunningSession.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using apitest::TRawHttpConnection;
using json = nlohmann::ordered_json;
using namespace std::string_literals;

// What a 64-pixel display receives for a row in the large area, red on nothing. A source's value
// arrives with the line break after each of its lines.
std::string RowBytes(const std::string& text, int scroll = 0) {
    // The scroll value is inserted after -nss and the text is quoted without escaping, so callers
    // pass only plain text.
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss" + std::to_string(scroll) + " -t\"" + text +
           "\"  \r\n";
}

// Sent at the start of a display connection, before any row. The -i value follows the brightness:
// it is 50 as reported for Hall, and becomes -i20 once the brightness is set to 20.
const std::string Greeting = "-dac\r\n-v\r\n-i50\r\n";

// Builds the configuration in the constructor but starts the session only in Start, so a test can
// first rewrite rows or add a display.
class ApiServerTest : public ::testing::Test {
protected:
    // The order of the sources fixes their order in /api/v1/sources and their indexes in the saved
    // list. Hall's single row shows Counter as a parameter, so it sends an empty text until
    // Counter gets a value. Foyer's row embeds [Counter] in fixed text and scrolls at 2.
    ApiServerTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        // Static but marked public-changeable, so PUT accepts a value for it, whereas Greeting
        // (static) and Visitors (file) answer 409.
        config.AddSource("Opening", DisplayDataSourceType_Static, 10, "2026-01-01").SetPublicChangeable(true);
        config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
        config.AddSource("Visitors", DisplayDataSourceType_File, 0, "visitors.txt");
        // A blank and a non-ASCII letter in the name exercise the percent-decoding of the path.
        config.AddSource("Entré Norr", DisplayDataSourceType_REST, 0, "");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.AddDisplay("Foyer", DisplayType_Vorlix3Ip, foyer.Address());
        config.Write();
        TRowSendCycle::TRows hallRows;
        hallRows.push_back(TextRow("Counter", 60000));
        hallRows.back()->TextIsParameter = true;
        config.WriteRows("Hall", hallRows);
        TRowSendCycle::TRows foyerRows;
        foyerRows.push_back(TextRow("Visitors: [Counter]", 60000));
        foyerRows.back()->SetScrollspeed(2);
        config.WriteRows("Foyer", foyerRows);
    }

    THttpClient::TReply Send(const std::string& method, const std::string& path, const std::string& body = {},
                             const std::vector<std::string>& headers = {}) {
        // Dereferences running, so Start must have been called first.
        return client.Send(method, running->Url(path), body, headers);
    }
    json Document(const THttpClient::TReply& reply) { return ParseJsonText(reply.Body); }
    // The request time defaults to the server's own limit; the slow-client test passes 1 s
    // instead.
    void Start(const std::string& token = "",
               std::chrono::milliseconds requestTime = std::chrono::seconds(TApiServer::RequestTimeSeconds)) {
        running = std::make_unique<TRunningSession>(config, token, requestTime);
    }

    // Answers as the virtual display does, with a line break.
    TLoopbackDisplay hall{"VSIM 1.0\r\n"};
    TLoopbackDisplay foyer;
    ConfigurationDir config;
    // Declared after the displays and config, it is destroyed before them when the fixture ends.
    std::unique_ptr<TRunningSession> running;
    THttpClient client;
};

// The 404 for "counter" shows that the name lookup is case-sensitive once decoded. Counter, a REST
// source with no value yet, has empty lines and null for changed and error.
TEST_F(ApiServerTest, ListsEverySourceAndFindsOneByItsDecodedName) {
    Start();
    const auto all = Send("GET", "/api/v1/sources");
    ASSERT_EQ(all.Status, 200);
    EXPECT_EQ(all.Header("Content-Type"), "application/json");
    const json sources = Document(all);
    ASSERT_EQ(sources.size(), 5u);
    EXPECT_EQ(sources[0], json::parse(R"({"name": "Counter", "kind": 3, "valueType": 0, "public": false,
                                          "configuration": "", "lines": [], "changed": null, "error": null})"));
    EXPECT_EQ(sources[1]["public"], true);
    EXPECT_EQ(sources[2]["lines"], json::parse(R"(["Hej"])"));
    EXPECT_EQ(sources[2]["configuration"], "Hej");
    // A static source has a change time from the start; only its leading "20" is checked.
    EXPECT_TRUE(sources[2]["changed"].get<std::string>().starts_with("20")) << sources[2];

    const auto one = Send("GET", "/api/v1/sources/Entr%C3%A9%20Norr");
    ASSERT_EQ(one.Status, 200);
    EXPECT_EQ(Document(one)["name"], "Entré Norr");

    const auto unknown = Send("GET", "/api/v1/sources/counter");
    EXPECT_EQ(unknown.Status, 404);
    EXPECT_EQ(Document(unknown)["error"], "There is no source \"counter\"");
}

TEST_F(ApiServerTest, APushedValueReachesTheDisplayThatShowsIt) {
    Start();
    // Hall's row first goes out with Counter still empty.
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    const auto reply = Send("PUT", "/api/v1/sources/Counter", R"({"value": "42"})");
    ASSERT_EQ(reply.Status, 200) << reply.Body;
    EXPECT_EQ(Document(reply)["lines"], json::parse(R"(["42"])"));
    EXPECT_FALSE(Document(reply)["changed"].is_null());
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("42"))) << hall.Received(0);

    // "lines" replaces the whole value with several lines, where "value" gave a single line.
    EXPECT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"lines": ["7", "8"]})").Status, 200);
    EXPECT_EQ(Document(Send("GET", "/api/v1/sources/Counter"))["lines"], json::parse(R"(["7", "8"])"));
}

TEST_F(ApiServerTest, AScrollingRowKeepsItsScrollWhenItsValueChanges) {
    Start();
    // Foyer's row mentions [Counter], yet the last check finds only its first row: Hall's row is
    // sent again on each change, while Foyer's scrolling row is never resent.
    ASSERT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Visitors: ", 2)));
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"value": "42"})").Status, 200);
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("42")));
    // A later change, shown on a later tick: by then the first would have restarted the scroll.
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"value": "43"})").Status, 200);
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("42") + RowBytes("43")));
    EXPECT_EQ(foyer.Received(0), Greeting + RowBytes("Visitors: ", 2));
}

TEST_F(ApiServerTest, AStaticSourceMarkedChangeableTakesTheValueAndIsSaved) {
    Start();
    const auto reply = Send("PUT", "/api/v1/sources/Opening", R"({"value": "2027-03-01"})");
    ASSERT_EQ(reply.Status, 200) << reply.Body;
    EXPECT_EQ(Document(reply)["lines"], json::parse(R"(["2027-03-01"])"));
    // Index 1 is Opening and index 2 is Greeting, following the fixture's order; only Opening's
    // configuration changed.
    const auto saved = ReadListFile<TVDataSource>(DataSourcesFilePath(config.Path()));
    EXPECT_EQ(saved[1].Configuration(), "2027-03-01");
    EXPECT_EQ(saved[2].Configuration(), "Hej");
    std::vector<std::string> files;
    // The directory must hold exactly the four configuration files after the save.
    for (const auto& entry : std::filesystem::directory_iterator(config.Path())) {
        files.push_back(entry.path().filename().string());
    }
    std::ranges::sort(files);
    EXPECT_EQ(files, (std::vector<std::string>{"Frame_Foyer-definedrows.json", "Frame_Hall-definedrows.json",
                                               "local-datasources.json", "local-displays.json"}))
        << "the save left no temporary file behind";
}

TEST_F(ApiServerTest, RefusesWhatASourceCannotTake) {
    Start();
    struct TCase {
        std::string Method, Path, Body;
        long Status;
        std::string Error;
    };
    // 409 marks sources whose type takes no value. Giving both "value" and "lines", or a '|' or
    // control character, is a 400, and a body of about 70000 bytes is a 413.
    const std::vector<TCase> cases = {
        {"PUT", "/api/v1/sources/Greeting", R"({"value": "x"})", 409, ""},
        {"PUT", "/api/v1/sources/Visitors", R"({"value": "x"})", 409, ""},
        {"PUT", "/api/v1/sources/Nobody", R"({"value": "x"})", 404, "There is no source \"Nobody\""},
        {"PUT", "/api/v1/sources/Counter", R"({"value": 42})", 400, "\"value\" must be a text"},
        {"PUT", "/api/v1/sources/Counter", R"({"value": "a", "lines": []})", 400, ""},
        {"PUT", "/api/v1/sources/Counter", R"({"value": "a|-dac"})", 400, ""},
        // DEL and the C1 controls (NEL, CSI) as well as those below the blank.
        {"PUT", "/api/v1/sources/Counter", R"({"lines": ["a\u007f"]})", 400,
         "\"lines\" must not hold '|' or control characters"},
        {"PUT", "/api/v1/sources/Counter", R"({"value": "a\u0085-dac"})", 400,
         "\"value\" must not hold '|' or control characters"},
        {"PUT", "/api/v1/sources/Counter", R"({"lines": ["\u009b0m", "\t"]})", 400, ""},
        {"PUT", "/api/v1/sources/Counter", R"({"lines": "a"})", 400, "\"lines\" must be a list of texts"},
        {"PUT", "/api/v1/sources/Counter", "{broken", 400, "The request is not a JSON object"},
        {"PUT", "/api/v1/sources/Counter", "[1]", 400, "The request is not a JSON object"},
        {"PUT", "/api/v1/sources/Counter", R"({"value": ")" + std::string(70000, 'x') + R"("})", 413, ""},
        {"DELETE", "/api/v1/sources/Counter", "", 405, "This path does not take the method DELETE"},
        {"POST", "/api/v1/sources", "{}", 405, ""},
        {"GET", "/api/v2/sources", "", 404, "There is nothing at this path"},
        {"GET", "/api/v1/sources/", "", 404, ""},
    };
    // Every refusal, whatever its status, is a JSON object with an "error" member; its text is
    // compared only when the case names one.
    for (const TCase& test : cases) {
        const auto reply = Send(test.Method, test.Path, test.Body);
        EXPECT_EQ(reply.Status, test.Status)
            << test.Method << " " << test.Path << " " << test.Body.substr(0, 40);
        EXPECT_EQ(reply.Header("Content-Type"), "application/json") << test.Path;
        const json document = Document(reply);
        ASSERT_TRUE(document.contains("error")) << reply.Body;
        if (!test.Error.empty()) {
            EXPECT_EQ(document["error"], test.Error);
        }
    }
    // The 405 lists the methods this path does take.
    EXPECT_EQ(Send("DELETE", "/api/v1/sources/Counter").Header("Allow"), "GET, PUT");
    // Counter still has no lines after all the refusals above, including the 413 and the one that
    // gave both fields.
    EXPECT_EQ(Document(Send("GET", "/api/v1/sources/Counter"))["lines"], json::array())
        << "nothing was taken";
}

TEST_F(ApiServerTest, ANotificationInterruptsTheRotationAndTheRowComesBackByteForByte) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    // A notification is sent as a row of its own, and when its 300 ms are up Hall's current row is
    // sent again. That gives three rows after the greeting.
    const auto reply = Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "Fire drill", "ms": 300})");
    ASSERT_EQ(reply.Status, 202) << reply.Body;
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("")));

    // Non-default area, alignment, colours and scroll give a differently framed command, so the
    // expected bytes are written out literally, including the lines before and after the
    // notification.
    const std::string options = R"({"text": "Look", "area": 0, "align": 2, "color": 3, "background": 2,
                                    "scroll": 1, "ms": 200})";
    ASSERT_EQ(Send("POST", "/api/v1/displays/Hall/notify", options).Status, 202);
    EXPECT_TRUE(
        hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("") +
                                 "-sc0 -dc\r\n -sc1 -sg0,0,64,8 -f0 -cb2 -cf3 -sad2 -nss1 -t\"Look\"  \r\n" +
                                 "-sc1 -dc\r\n " + RowBytes("")))
        << hall.Received(0);
}

TEST_F(ApiServerTest, NotificationsQueueUpToEightAndRefuseWhatCannotBeShown) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    // Eight accepted notifications of 60 s each stay pending for the rest of the test, so the
    // ninth is refused with 429.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "ms": 60000})").Status, 202)
            << i;
    }
    const auto ninth = Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "n"})");
    EXPECT_EQ(ninth.Status, 429);
    EXPECT_EQ(Document(ninth)["error"], "The display \"Hall\" has 8 notifications waiting already");

    struct TCase {
        std::string Path, Body;
        long Status;
    };
    // ms is accepted up to 60000 (as above) and refused at 0 and 60001. Unknown members such as
    // "colour", an area of 9, a scroll of 17, line breaks, C1 controls and DEL are all refused.
    const std::vector<TCase> cases = {
        {"/api/v1/displays/Nowhere/notify", R"({"text": "n"})", 404},
        {"/api/v1/displays/Foyer/notify", R"({"ms": 100})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "n", "ms": 0})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "n", "ms": 60001})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "n", "area": 9})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "n", "scroll": 17})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "n", "colour": 1})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "line\r\n-dac"})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "line\u0085-dac"})", 400},
        {"/api/v1/displays/Foyer/notify", R"({"text": "\u007f"})", 400},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(Send("POST", test.Path, test.Body).Status, test.Status) << test.Path << " " << test.Body;
    }
    // OnDriver gives the test direct access to the session; pausing Foyer's cycle makes notify
    // answer 409.
    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(true); });
    const auto paused = Send("POST", "/api/v1/displays/Foyer/notify", R"({"text": "n"})");
    EXPECT_EQ(paused.Status, 409);
    EXPECT_EQ(Document(paused)["error"], "The display \"Foyer\" is paused");
    // Hall's queue is still full at this point, yet the answer names the lost connection rather
    // than the queue.
    running->OnDriver([](TDisplaySession& session) { session.SetConnected(false); });
    EXPECT_EQ(Document(Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "n"})"))["error"],
              "The display \"Hall\" is not connected");
}

TEST_F(ApiServerTest, AHighNotificationInterruptsANormalOneThatResumesAndNotificationsAreDismissed) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    // A notification until dismissed carries no ms and keeps showing until it is dismissed.
    ASSERT_EQ(
        Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "Drill", "until": "dismissed"})").Status,
        202);
    std::string shown = Greeting + RowBytes("") + RowBytes("Drill");
    ASSERT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);
    const auto high =
        Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "Fire", "priority": "high", "ms": 300})");
    ASSERT_EQ(high.Status, 202) << high.Body;
    // The high-priority notification interrupts Drill, and after its 300 ms Drill is shown again,
    // not the row.
    shown += RowBytes("Fire") + RowBytes("Drill");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);
    ASSERT_EQ(Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "Next", "ms": 60000})").Status, 202);
    // Only the waiting notifications are listed, each with its priority and either "until" or
    // "ms"; the finished high one is gone.
    EXPECT_EQ(Document(Send("GET", "/api/v1/displays"))[0]["notifications"],
              json::parse(R"([{"text": "Drill", "priority": "normal", "until": "dismissed"},
                              {"text": "Next", "priority": "normal", "ms": 60000}])"));

    // A plain DELETE dismisses the one showing (Drill), so Next, which was waiting, is shown next.
    const auto dismissed = Send("DELETE", "/api/v1/displays/Hall/notify");
    EXPECT_EQ(dismissed.Status, 200) << dismissed.Body;
    EXPECT_EQ(dismissed.Body, JsonText(json{{"display", "Hall"}, {"dismissed", 1}, {"waiting", 1}}));
    shown += RowBytes("Next");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);
    ASSERT_EQ(Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "Later", "ms": 60000})").Status, 202);
    // With all=1 the showing and the waiting notification are both dismissed (2 in all), and the
    // row comes back.
    EXPECT_EQ(Send("DELETE", "/api/v1/displays/Hall/notify?all=1").Body,
              JsonText(json{{"display", "Hall"}, {"dismissed", 2}, {"waiting", 0}}));
    shown += RowBytes("");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);
    // Dismissing with nothing queued still answers 200, with zero counts.
    EXPECT_EQ(Send("DELETE", "/api/v1/displays/Hall/notify?all=1").Body,
              JsonText(json{{"display", "Hall"}, {"dismissed", 0}, {"waiting", 0}}));

    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(true); });
    struct TCase {
        std::string Method, Path, Body;
        long Status;
    };
    // all takes only the value 1 and no other query member is known. Priority must be "normal" or
    // "high", and until must be "dismissed" and comes without ms.
    const std::vector<TCase> cases = {
        {"DELETE", "/api/v1/displays/Nowhere/notify", "", 404},
        {"DELETE", "/api/v1/displays/Foyer/notify", "", 409},
        {"DELETE", "/api/v1/displays/Hall/notify?all=2", "", 400},
        {"DELETE", "/api/v1/displays/Hall/notify?every=1", "", 400},
        {"POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "priority": "urgent"})", 400},
        {"POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "priority": true})", 400},
        {"POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "until": "later"})", 400},
        {"POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "until": "dismissed", "ms": 5})", 400},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(Send(test.Method, test.Path, test.Body).Status, test.Status)
            << test.Path << " " << test.Body;
    }
    EXPECT_EQ(hall.Received(0), shown) << "nothing more reached the display";
}

// Each control answers the display's document and reaches the display as bytes.
TEST_F(ApiServerTest, TheDisplayControlsSkipDimPauseAndDisconnectOneDisplay) {
    // Two rows of 60 s each, so the rotation moves only when the test asks it to.
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("One", 60000));
    rows.push_back(TextRow("Two", 60000));
    config.WriteRows("Hall", rows);
    Start();
    std::string shown = Greeting + RowBytes("One");
    ASSERT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    // The answer is the display's document, with the row now showing.
    const auto next = Send("POST", "/api/v1/displays/Hall/next");
    ASSERT_EQ(next.Status, 200) << next.Body;
    EXPECT_EQ(Document(next)["name"], "Hall");
    EXPECT_EQ(Document(next)["currentRow"]["index"], 1);
    EXPECT_EQ(Document(next)["currentRow"]["text"], "Two");
    shown += RowBytes("Two");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    // The brightness change applies to the display at once but is not saved: brightness stays 50
    // while brightnessNow is 20.
    const auto dimmed = Send("PUT", "/api/v1/displays/Hall/brightness", R"({"brightness": 20})");
    ASSERT_EQ(dimmed.Status, 200) << dimmed.Body;
    EXPECT_EQ(Document(dimmed)["brightnessNow"], 20);
    EXPECT_EQ(Document(dimmed)["brightness"], 50) << "the saved brightness stays";
    shown += "-i20\r\n";
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    const auto paused = Send("PUT", "/api/v1/displays/Hall/paused", R"({"paused": true})");
    ASSERT_EQ(paused.Status, 200) << paused.Body;
    EXPECT_EQ(Document(paused)["paused"], true);
    EXPECT_EQ(Document(Send("GET", "/api/v1/displays"))[1]["paused"], false) << "Foyer runs on";
    // next is refused while the display is paused.
    EXPECT_EQ(Send("POST", "/api/v1/displays/Hall/next").Status, 409);
    EXPECT_EQ(Document(Send("PUT", "/api/v1/displays/Hall/paused", R"({"paused": false})"))["paused"], false);

    // Dropping the connection closes Hall's socket, and "connected" turns false once the session
    // notices; Foyer is not affected.
    const auto off = Send("PUT", "/api/v1/displays/Hall/connected", R"({"connected": false})");
    ASSERT_EQ(off.Status, 200) << off.Body;
    EXPECT_EQ(Document(off)["connectionWanted"], false);
    EXPECT_TRUE(hall.WaitClosedByClient(0));
    EXPECT_TRUE(
        WaitUntil([&] { return Document(Send("GET", "/api/v1/displays"))[0]["connected"] == false; }));
    EXPECT_EQ(Document(Send("GET", "/api/v1/displays"))[1]["connected"], true) << "Foyer stays connected";
    const auto on = Send("PUT", "/api/v1/displays/Hall/connected", R"({"connected": true})");
    EXPECT_EQ(Document(on)["connectionWanted"], true);
    // Reconnected without a greeting, the display keeps what it shows, and takes what comes next.
    EXPECT_TRUE(WaitUntil([&] { return Document(Send("GET", "/api/v1/displays"))[0]["connected"] == true; }));
    // After "Two" the rotation wraps to "One", which is the first and only thing on the new
    // connection, number 1.
    EXPECT_EQ(Send("POST", "/api/v1/displays/Hall/next").Status, 200);
    EXPECT_TRUE(hall.WaitReceived(1, RowBytes("One"))) << hall.Received(1);

    struct TCase {
        std::string Method, Path, Body;
        long Status;
    };
    // Brightness takes whole numbers from 0 to 100 only. "paused" and "connected" take booleans
    // with no other members, and next takes no body members.
    const std::vector<TCase> cases = {
        {"PUT", "/api/v1/displays/Nowhere/paused", R"({"paused": true})", 404},
        {"PUT", "/api/v1/displays/Nowhere/connected", R"({"connected": true})", 404},
        {"PUT", "/api/v1/displays/Nowhere/brightness", R"({"brightness": 5})", 404},
        {"POST", "/api/v1/displays/Nowhere/next", "", 404},
        {"PUT", "/api/v1/displays/Hall/paused", R"({"paused": 1})", 400},
        {"PUT", "/api/v1/displays/Hall/paused", R"({"paused": true, "all": true})", 400},
        {"PUT", "/api/v1/displays/Hall/connected", R"({})", 400},
        {"PUT", "/api/v1/displays/Hall/brightness", R"({"brightness": 101})", 400},
        {"PUT", "/api/v1/displays/Hall/brightness", R"({"brightness": -1})", 400},
        {"PUT", "/api/v1/displays/Hall/brightness", R"({"brightness": "5"})", 400},
        {"PUT", "/api/v1/displays/Hall/brightness", R"({"brightness": 5.5})", 400},
        {"POST", "/api/v1/displays/Hall/next", R"({"row": 1})", 400},
        {"GET", "/api/v1/displays/Hall/next", "", 405},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(Send(test.Method, test.Path, test.Body).Status, test.Status)
            << test.Method << " " << test.Path << " " << test.Body;
    }
    EXPECT_EQ(hall.Received(1), RowBytes("One")) << "nothing more reached the display";
}

TEST_F(ApiServerTest, ANotificationForManyDisplaysReachesEachThatTakesItAndSaysWhyOthersDoNot) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    ASSERT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Visitors: ", 2)));
    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(true); });
    // "Hall" is listed twice but answered once, so the reply has three entries. The whole request
    // gets 202 because at least one display took it.
    const auto reply =
        Send("POST", "/api/v1/notify",
             R"({"displays": ["Hall", "Foyer", "Nowhere", "Hall"], "text": "Fire drill", "ms": 300})");
    EXPECT_EQ(reply.Status, 202) << reply.Body;
    EXPECT_EQ(
        reply.Body,
        JsonText(json{
            {"displays",
             {{{"display", "Hall"}, {"status", 202}, {"waiting", 1}},
              {{"display", "Foyer"}, {"status", 409}, {"error", "The display \"Foyer\" is paused"}},
              {{"display", "Nowhere"}, {"status", 404}, {"error", "There is no display \"Nowhere\""}}}}}));
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("")))
        << hall.Received(0);

    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(false); });
    // "*" addresses every display; once unpaused, Foyer shows the notification and then its
    // scrolling row again.
    const auto everywhere = Send("POST", "/api/v1/notify", R"({"displays": "*", "text": "Go", "ms": 300})");
    EXPECT_EQ(everywhere.Status, 202) << everywhere.Body;
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("") +
                                         RowBytes("Go") + RowBytes("")))
        << hall.Received(0);
    EXPECT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Visitors: ", 2) + RowBytes("Go") +
                                          RowBytes("Visitors: ", 2)))
        << foyer.Received(0);

    // When no display takes it, the answer is what they share (409 when they differ), and still
    // lists each.
    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(true); });
    struct TCase {
        std::string Body;
        long Status;
    };
    // The first two cases refuse at every display, with the same status (404) or different ones
    // (409). The 400s are checked before any display is tried and list none.
    const std::vector<TCase> cases = {
        {R"({"displays": ["Nowhere", "Elsewhere"], "text": "n"})", 404},
        {R"({"displays": ["Foyer", "Nowhere"], "text": "n"})", 409},
        {R"({"text": "n"})", 400},
        {R"({"displays": [], "text": "n"})", 400},
        {R"({"displays": "Hall", "text": "n"})", 400},
        {R"({"displays": ["Hall", 1], "text": "n"})", 400},
        {R"({"displays": "*"})", 400},
        {R"({"displays": "*", "text": "n", "colour": 1})", 400},
        {R"({"displays": "*", "text": "n", "ms": 0})", 400},
    };
    for (const TCase& test : cases) {
        const auto refused = Send("POST", "/api/v1/notify", test.Body);
        EXPECT_EQ(refused.Status, test.Status) << test.Body;
        if (test.Status != 400) {
            EXPECT_EQ(Document(refused)["error"], "No display took the notification") << refused.Body;
            EXPECT_EQ(Document(refused)["displays"].size(), 2U) << refused.Body;
        }
    }
    // Fills Hall's queue while Foyer is still paused, so "*" meets a 429 and a 409 and answers 409
    // overall.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(Send("POST", "/api/v1/displays/Hall/notify", R"({"text": "n", "ms": 60000})").Status, 202);
    }
    const auto busy = Send("POST", "/api/v1/notify", R"({"displays": "*", "text": "n"})");
    EXPECT_EQ(busy.Status, 409) << busy.Body;
    EXPECT_EQ(Document(busy)["displays"][0]["status"], 429) << busy.Body;
    EXPECT_EQ(Document(busy)["displays"][0]["error"],
              "The display \"Hall\" has 8 notifications waiting already");
    EXPECT_EQ(Send("GET", "/api/v1/notify").Status, 405);
}

TEST_F(ApiServerTest, AnUnreachableDisplayIsReportedWithItsErrorAndRefusesNotifications) {
    // Added after the fixture's two displays, so Cellar is third in /api/v1/displays.
    config.AddDisplay("Cellar", DisplayType_Vorlix3Ip, RefusingAddress());
    config.Write();
    Start();
    json cellar;
    // Waits until a failed connection attempt has set lastError.
    ASSERT_TRUE(WaitUntil([&] {
        cellar = Document(Send("GET", "/api/v1/displays"))[2];
        return !cellar["lastError"].is_null();
    }));
    EXPECT_EQ(cellar["name"], "Cellar");
    EXPECT_EQ(cellar["connected"], false);
    EXPECT_EQ(cellar["connections"], 0);
    EXPECT_EQ(Document(Send("POST", "/api/v1/displays/Cellar/notify", R"({"text": "n"})"))["error"],
              "The display \"Cellar\" is not connected");
}

// The first display's document reports its configuration, connection state, the software version
// taken from the display's answer, and the row showing now.
TEST_F(ApiServerTest, ReportsEveryDisplayAndTheMetrics) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    ASSERT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Visitors: ", 2)));
    const json displays = Document(Send("GET", "/api/v1/displays"));
    ASSERT_EQ(displays.size(), 2u);
    const json& first = displays[0];
    EXPECT_EQ(first["name"], "Hall");
    EXPECT_EQ(first["kind"], 4);
    EXPECT_EQ(first["width"], 64);
    EXPECT_EQ(first["brightness"], 50);
    EXPECT_EQ(first["connected"], true);
    EXPECT_EQ(first["connectionWanted"], true);
    EXPECT_EQ(first["paused"], false);
    EXPECT_EQ(first["softwareVersion"], "VSIM 1.0");
    // command is the row's template with [Counter] in it, while text is what was sent, empty
    // because Counter has no value.
    EXPECT_EQ(
        first["currentRow"],
        json::parse(
            R"({"index": 0, "command": "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"[Counter]\"  ", "text": ""})"));
    EXPECT_FALSE(first["lastSent"].is_null());
    EXPECT_TRUE(first["lastError"].is_null());
    EXPECT_EQ(first["connections"], 1);

    // /metrics answers in the Prometheus text format, version 0.0.4; each sample below must appear
    // somewhere in the body.
    const auto metrics = Send("GET", "/metrics");
    ASSERT_EQ(metrics.Status, 200);
    EXPECT_EQ(metrics.Header("Content-Type"), "text/plain; version=0.0.4");
    for (const std::string sample :
         {"vorlix_display_connected{display=\"Hall\"} 1\n",
          "vorlix_display_rows_sent_total{display=\"Foyer\"} 1\n",
          "# TYPE vorlix_display_send_failures_total counter\n",
          "vorlix_display_connections_total{display=\"Hall\"} 1\n",
          "vorlix_source_refresh_errors_total{source=\"Counter\"} 0\n",
          "vorlix_source_seconds_since_change{source=\"Greeting\"} ",
          "# TYPE vorlix_collection_pass_seconds gauge\nvorlix_collection_pass_seconds "}) {
        EXPECT_NE(metrics.Body.find(sample), std::string::npos) << sample << "\n" << metrics.Body;
    }
    // Counter never had a value, so it has no seconds_since_change sample at all.
    EXPECT_EQ(metrics.Body.find("vorlix_source_seconds_since_change{source=\"Counter\"}"), std::string::npos)
        << "a source that never had a value has no age";

    const auto health = Send("GET", "/healthz");
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(health.Body, "ok");
}

// A row's rule is set, read and removed through the API and saved in the display's rules file; a
// malformed one is refused naming its member. Whether the row may show follows its sources.
TEST_F(ApiServerTest, RowRulesAreSetReadAndRemovedAndSaved) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    // A row without a rule shows now, and its labels give human-readable texts for each field.
    const json plain = Document(Send("GET", "/api/v1/displays/Hall/rows"));
    EXPECT_EQ(plain,
              json::parse(R"json([{"index": 0, "text": "Counter", "parameter": true, "size": 2, "align": 0,
        "background": 0, "foreground": 1, "scrollSpeed": 0, "timeout": 60000, "rule": null, "showsNow": true,
        "reason": null, "reasonText": null, "onShow": true, "labels": {"text": "Counter()",
        "size": "Stor, Hela Vorlix", "align": "Vänster", "foreground": "Röd", "background": "Ingen",
        "scrollSpeed": "Ingen", "timeout": "60000"}}])json"));

    // Each error is matched as a substring, so the empty one accepts any message. The second body
    // is malformed JSON, "first" is not an index, and Cellar does not exist yet in this test.
    const struct {
        const char* Method;
        const char* Path;
        const char* Body;
        int Status;
        const char* Error;
    } refused[] = {
        {"PUT", "/api/v1/displays/Hall/rows/0/rule", R"({"from": "25:00"})", 400,
         R"(from: "25:00" is not a time HH:MM)"},
        {"PUT", "/api/v1/displays/Hall/rows/0/rule", R"({"maxAge": 600)", 400, ""},
        {"PUT", "/api/v1/displays/Hall/rows/first/rule", "{}", 400, "\"first\" is none"},
        {"PUT", "/api/v1/displays/Hall/rows/1/rule", "{}", 404, "The display \"Hall\" has no row 1"},
        {"DELETE", "/api/v1/displays/Cellar/rows/0/rule", "", 404, "There is no display \"Cellar\""},
        {"GET", "/api/v1/displays/Cellar/rows", "", 404, "There is no display \"Cellar\""},
    };
    for (const auto& r : refused) {
        const auto reply = Send(r.Method, r.Path, r.Body);
        EXPECT_EQ(reply.Status, r.Status) << r.Path << " " << r.Body;
        EXPECT_NE(Document(reply).value("error", "").find(r.Error), std::string::npos) << reply.Body;
    }
    // None of the refusals created the rules file.
    EXPECT_FALSE(std::filesystem::exists(config.Dir() / "Frame_Hall-rowrules.json"));

    // The unknown member "note" is kept with the rule and saved.
    const auto set = Send("PUT", "/api/v1/displays/Hall/rows/0/rule", R"({"maxAge": 600, "note": "kept"})");
    ASSERT_EQ(set.Status, 200) << set.Body;
    const json row = Document(set);
    EXPECT_EQ(row["rule"], json::parse(R"({"maxAge": 600, "note": "kept"})"));
    // The rule allows a value up to 600 s old, and a source that never had a value does not
    // satisfy it.
    EXPECT_EQ(row["showsNow"], false) << "Counter never had a value";
    EXPECT_EQ(row["reason"], "valueTooOld");
    EXPECT_EQ(row["reasonText"], "Värdet är äldre än 600 s");
    const std::string saved = config.Dir().Read("Frame_Hall-rowrules.json");
    // Each saved rule carries the row's index and text ahead of its own members.
    EXPECT_NE(saved.find(R"("index": 0, "text": "Counter", "maxAge": 600, "note": "kept")"),
              std::string::npos)
        << saved;
    // The display listing sums up each row as its index and showsNow.
    const json hallState = Document(Send("GET", "/api/v1/displays"))[0];
    EXPECT_EQ(hallState["rows"], json::parse(R"([{"index": 0, "showsNow": false}])"));
    EXPECT_EQ(hallState["brightnessNow"], 50);

    // Once Counter has a fresh value, the same rule lets the row show.
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"lines": ["7"]})").Status, 200);
    EXPECT_EQ(Document(Send("GET", "/api/v1/displays/Hall/rows"))[0]["showsNow"], true);

    const auto removed = Send("DELETE", "/api/v1/displays/Hall/rows/0/rule");
    ASSERT_EQ(removed.Status, 200) << removed.Body;
    EXPECT_TRUE(Document(removed)["rule"].is_null());
    // The file remains but no longer holds the row's entry.
    EXPECT_EQ(config.Dir().Read("Frame_Hall-rowrules.json").find("Counter"), std::string::npos);
}

// A rule that cannot be written says why, and the row keeps the rule it had.
TEST_F(ApiServerTest, ARuleThatCannotBeSavedIsRefusedSayingWhyAndTheRowKeepsItsRule) {
    Start();
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("")));
    // A directory where the rules file belongs makes the save fail.
    std::filesystem::create_directory(config.Dir() / "Frame_Hall-rowrules.json");
    const auto reply = Send("PUT", "/api/v1/displays/Hall/rows/0/rule", R"({"maxAge": 600})");
    EXPECT_EQ(reply.Status, 500);
    const std::string error = Document(reply).value("error", "");
    EXPECT_TRUE(error.starts_with("The rule could not be saved: ")) << error;
    EXPECT_NE(error.find("Frame_Hall-rowrules.json"), std::string::npos) << error;
    // The rule was not kept in memory either.
    EXPECT_TRUE(Document(Send("GET", "/api/v1/displays/Hall/rows"))[0]["rule"].is_null());
}

TEST_F(ApiServerTest, WithATokenEveryRequestNeedsIt) {
    Start("s3cret-token");
    struct TCase {
        std::vector<std::string> Headers;
        long Status;
    };
    // A prefix of the token, another token, or the right token under another scheme are all
    // refused.
    const std::vector<TCase> cases = {
        {{}, 401},
        {{"Authorization: Bearer wrong-token!"}, 401},
        {{"Authorization: Bearer s3cret-toke"}, 401},
        {{"Authorization: Basic s3cret-token"}, 401},
        {{"Authorization: Bearer s3cret-token"}, 200},
    };
    // /healthz needs the token too.
    for (const std::string path : {"/healthz", "/api/v1/displays", "/api/v1/sources/Counter"}) {
        for (const TCase& test : cases) {
            const auto reply = Send("GET", path, "", test.Headers);
            EXPECT_EQ(reply.Status, test.Status)
                << path << " " << (test.Headers.empty() ? "" : test.Headers[0]);
            if (reply.Status == 401) {
                // Each 401 tells the client which scheme to use.
                EXPECT_EQ(reply.Header("WWW-Authenticate"), "Bearer");
            }
        }
    }
    // A body this size would be a 413 with the token, but here it gets 401.
    EXPECT_EQ(Send("PUT", "/api/v1/sources/Counter", std::string(100000, 'x')).Status, 401)
        << "refused before the body is read";
    EXPECT_EQ(
        Send("PUT", "/api/v1/sources/Counter", R"({"value": "1"})", {"Authorization: Bearer s3cret-token"})
            .Status,
        200);
}

// A client that sends its request one byte every 100 ms holds one connection, never the ticks, and
// loses it when its time (1 s here) is up.
TEST_F(ApiServerTest, ASlowClientDelaysNeitherTheTicksNorOtherClients) {
    // Foyer's two 100 ms rows alternate, so each tick should send one row.
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("A", 100));
    rows.push_back(TextRow("B", 100));
    config.WriteRows("Foyer", rows);
    Start("", 1s);
    // A raw socket lets the test send the request a byte at a time, which THttpClient cannot do.
    const int slow = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(running->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /api/v1/displays HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    // Waits until the rotation has reached B, so the count below starts with the ticks already
    // running.
    ASSERT_TRUE(WaitUntil([this] { return foyer.Received(0).find(RowBytes("B")) != std::string::npos; }));
    const std::size_t before = foyer.Received(0).size();
    bool closedByServer = false;
    for (std::size_t i = 0; i < request.size() && !closedByServer; ++i) {
        // send fails once the server has closed the connection; MSG_NOSIGNAL keeps this from
        // raising SIGPIPE.
        closedByServer = send(slow, &request[i], 1, MSG_NOSIGNAL) != 1;
        EXPECT_EQ(Send("GET", "/healthz").Status, 200);
        std::this_thread::sleep_for(100ms);
        // An answer (a 400) or the end of the connection.
        char answer = 0;
        // With MSG_DONTWAIT, recv returns -1 while nothing has arrived, so any result of 0 or more
        // means an answer byte or the end of the connection.
        closedByServer = closedByServer || recv(slow, &answer, 1, MSG_DONTWAIT) >= 0;
    }
    const auto took = std::chrono::steady_clock::now() - start;
    close(slow);
    EXPECT_TRUE(closedByServer) << "the request had 1 s";
    // Well before the whole request, which takes over 4 s at this pace.
    EXPECT_LT(took, 2s);
    // Two rows of 100 ms alternate: about one row per tick of 100 ms through all of it.
    const std::size_t rowsSent = (foyer.Received(0).size() - before) / RowBytes("A").size();
    // The bound is a quarter of the ideal rate: 1200 ms must have sent at least 4 rows, since 1200
    // / 400 is 3.
    EXPECT_GT(rowsSent, static_cast<std::size_t>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 400))
        << rowsSent << " rows in " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
        << " ms";
}

// Clients that keep their connections open between requests hold a worker each; a new client
// gets the worker of one of them (the one that has waited longest), and a connection idle for 2 s
// is closed.
TEST_F(ApiServerTest, IdleKeptAliveConnectionsGiveWayToNewClients) {
    Start();
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::unique_ptr<TRawHttpConnection>> kept;
    // Each connection is answered once and left open, so together they hold every allowed
    // connection.
    for (std::size_t i = 0; i < TApiServer::MaxConnections; ++i) {
        kept.push_back(std::make_unique<TRawHttpConnection>(running->Port()));
        ASSERT_TRUE(kept.back()->Send(request));
        ASSERT_TRUE(kept.back()->Answer().starts_with("HTTP/1.1 200 OK")) << i;
    }
    // Well before any of them has been idle for 2 s.
    TRawHttpConnection newcomer(running->Port());
    ASSERT_TRUE(newcomer.Send(request));
    ASSERT_TRUE(newcomer.Answer(1s).starts_with("HTTP/1.1 200 OK"));
    // The connection that gave way was closed before the newcomer was served.
    const auto gaveWay =
        std::ranges::count_if(kept, [](const auto& connection) { return connection->EndedWithin(1ms); });
    EXPECT_EQ(gaveWay, 1);
    std::size_t open = 0;
    // Each other kept connection still answers on the same socket.
    for (const auto& connection : kept) {
        if (connection->Send(request) && connection->Answer().starts_with("HTTP/1.1 200 OK")) {
            ++open;
        }
    }
    EXPECT_EQ(open, kept.size() - 1) << "the others stay open until they have been idle for 2 s";

    // The newcomer is closed once idle for 2 s, which the 3 s wait allows for.
    EXPECT_TRUE(newcomer.EndedWithin(3s)) << "idle for 2 s";
}

TEST_F(ApiServerTest, RefusesAmbiguousHeadsAndIgnoresRangesAndContentTypes) {
    Start("s3cret-token");
    const std::string token = "Authorization: Bearer s3cret-token\r\n";
    const std::string put = "PUT /api/v1/sources/Counter HTTP/1.1\r\nHost: x\r\n" + token;
    const std::string body = R"({"value": "1"})";
    // What the refused requests would set.
    const std::string other = R"({"value": "0"})";
    // A Content-Length that matches body, reused in the duplicated-header cases.
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // A body over 8 KiB that curl -d calls a form; its type is ignored as any other.
    const std::string large = R"({"value": ")" + std::string(20000, '7') + R"("})";
    const std::string form =
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(large.size()) +
        "\r\n\r\n" + large;
    struct TCase {
        std::string Request;
        std::string Status;
        bool Ends;
    };
    // Range headers, in any case or spacing, are ignored and the full body comes back. Duplicated
    // or conflicting lengths, a length together with chunked encoding, a NUL in a header and a
    // 70000-byte header are refused, and the connection is closed.
    const std::vector<TCase> cases = {
        {"GET /healthz HTTP/1.1\r\n" + token + "Range: bytes=0-0\r\n\r\n", "200 OK", false},
        {"GET /healthz HTTP/1.1\r\n" + token + "range : bytes=x\r\n\r\n", "200 OK", false},
        {"GET /healthz HTTP/1.1\r\n" + token + "RANGE: items=0-1\r\n\r\n", "200 OK", false},
        {put + length + length + "\r\n" + other, "400 Bad Request", true},
        {put + length + "Content-Length: 2\r\n\r\n" + other, "400 Bad Request", true},
        {put + length + "Transfer-Encoding: chunked\r\n\r\n" + other, "400 Bad Request", true},
        {"GET /healthz HTTP/1.1\r\nAuthorization: Bearer s3cret-token\0x\r\n\r\n"s, "400 Bad Request", true},
        {"GET /healthz HTTP/1.1\r\n" + token + "X: " + std::string(70000, 'y') + "\r\n\r\n",
         "400 Bad Request", true},
        {put + form, "200 OK", false},
        {put + length + "\r\n" + body, "200 OK", false},
    };
    for (const TCase& test : cases) {
        TRawHttpConnection connection(running->Port());
        ASSERT_TRUE(connection.Send(test.Request));
        const std::string answer = connection.Answer();
        const std::string shown = test.Request.substr(0, 90);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + test.Status)) << shown << "\n" << answer;
        EXPECT_EQ(answer.find("Content-Range"), std::string::npos) << shown;
        if (test.Status == "200 OK" && test.Request.starts_with("GET")) {
            EXPECT_TRUE(answer.ends_with("\r\n\r\nok")) << shown << "\n" << answer;
        }
        // Refusals end the connection within 100 ms, and accepted requests leave it open.
        EXPECT_EQ(connection.EndedWithin(100ms), test.Ends) << shown;
    }
    // The token line without its CR LF serves as the client's header. The form set a long value
    // before the last PUT set "1", so only the last request remains.
    EXPECT_EQ(
        Document(Send("GET", "/api/v1/sources/Counter", "", {token.substr(0, token.size() - 2)}))["lines"],
        json::parse(R"(["1"])"))
        << "only the last request took effect";
}

// httplib reads each request on the server's own connections; what it does there is what the
// server relies on: its refusals in our form, and keep-alive up to the last request a connection
// may carry.
TEST_F(ApiServerTest, HttplibServesOnOurConnectionsAsTheServerExpects) {
    Start();
    const std::string chunked =
        "PUT /api/v1/sources/Counter HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The hex size lines match the bytes that follow: 0x11170 is 70000, and each body ends with
    // the zero-size chunk.
    const std::string bigChunk = "11170\r\n" + std::string(70000, 'x') + "\r\n0\r\n\r\n";
    const std::string hugeChunk = "96000\r\n" + std::string(0x96000, 'x') + "\r\n0\r\n\r\n";
    struct TCase {
        std::string Request;
        std::string Status;
        std::string Error;
        bool Ends;
    };
    // A 9000-byte path gives 414 and an unknown method 400, both in the API's JSON form. HTTP/1.0
    // and Connection: close end the connection after a 200, and a small chunked body is taken with
    // the connection kept.
    const std::vector<TCase> cases = {
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "414", "The path is too long", true},
        {"BREW /healthz HTTP/1.1\r\n\r\n", "400", "The request is not understood", true},
        {"GET /healthz HTTP/1.0\r\n\r\n", "200", "", true},
        {"GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n", "200", "", true},
        {chunked + "E\r\n{\"value\": \"7\"}\r\n0\r\n\r\n", "200", "", false},
        // A chunked body over the limit, within what is read, reaches the route, which refuses it.
        {chunked + bigChunk, "400", "The request is larger than 65536 bytes", false},
        // What would not fit even in chunks of a byte is no longer read.
        {chunked + hugeChunk, "413", "The request is larger than 65536 bytes", true},
    };
    for (const TCase& test : cases) {
        TRawHttpConnection connection(running->Port());
        ASSERT_TRUE(connection.Send(test.Request));
        const std::string answer = connection.Answer();
        const std::string shown = test.Request.substr(0, 90);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + test.Status + " ")) << shown << "\n"
                                                                         << answer.substr(0, 300);
        if (!test.Error.empty()) {
            // The JSON error is the body after the blank line that ends the head.
            EXPECT_EQ(ParseJsonText(answer.substr(answer.find("\r\n\r\n") + 4))["error"], test.Error)
                << shown;
        }
        EXPECT_EQ(connection.EndedWithin(100ms), test.Ends) << shown;
    }

    TRawHttpConnection kept(running->Port());
    // Each answer before the last advertises Keep-Alive. The last one, number
    // RequestsPerConnection, says Connection: close instead, and the server then ends the
    // connection.
    for (int served = 1; served <= TApiServer::RequestsPerConnection; ++served) {
        ASSERT_TRUE(kept.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")) << served;
        const std::string answer = kept.Answer();
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200 OK")) << served;
        const bool last = served == TApiServer::RequestsPerConnection;
        EXPECT_EQ(answer.find("Connection: close") != std::string::npos, last) << served;
        EXPECT_EQ(answer.find("Keep-Alive: timeout=2, max=100") != std::string::npos, !last) << served;
    }
    EXPECT_TRUE(kept.EndedWithin(100ms));
}

} // namespace
