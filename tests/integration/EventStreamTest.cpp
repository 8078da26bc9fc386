/*
 * Runs a session with its API over plain HTTP and reads its server-sent event stream as a console
 * would: log lines, source and display documents, rows sent, and removals after a reload. The
 * fixture sets up loopback displays Hall and Foyer, a REST source Counter shown on Hall, and a
 * static source Greeting. Each test calls Start, with or without a token, before opening streams
 * or sending requests. Streams are raw clients on the session's port, read event by event, while
 * requests go through a separate HTTP client.
 */
#include "RawHttpConnection.h"
#include "config/ConfigurationFiles.h"
#include "config/JsonText.h"
#include "integration/ApiEventStreams.h"
#include "integration/EventHub.h"
#include "log/DLogObject.h"
#include "session/LogLine.h"
#include "support/EventStreamClient.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/RunningSession.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using apitest::TRawHttpConnection;

const std::string Token = "console-token";
const std::string Authorization = "Authorization: Bearer " + Token;

// True only if the head holds all three headers with exactly these values. Each is bounded by CRLF
// on both sides, so a header that only begins the same way does not pass.
bool HasSecurityHeaders(const std::string& head) {
    return head.find("\r\nContent-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
                     "img-src 'self' blob: data:; connect-src 'self'; form-action 'self'; frame-ancestors "
                     "'none'; base-uri 'none'\r\n") != std::string::npos &&
           head.find("\r\nX-Content-Type-Options: nosniff\r\n") != std::string::npos &&
           head.find("\r\nReferrer-Policy: no-referrer\r\n") != std::string::npos;
}

// Two displays on loopback listeners, one showing a REST source.
class EventStreamTest : public ::testing::Test {
protected:
    EventStreamTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.AddDisplay("Foyer", DisplayType_Vorlix3Ip, foyer.Address());
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(SourceRow("Counter"));
        config.WriteRows("Hall", rows);
    }

    // With no token given, an empty one is passed. The tests that start this way send no
    // Authorization header and still expect 200.
    void Start(const std::string& token = "") { running = std::make_unique<TRunningSession>(config, token); }
    json Document(const THttpClient::TReply& reply) { return ParseJsonText(reply.Body); }
    THttpClient::TReply Send(const std::string& method, const std::string& path, const std::string& body = {},
                             const std::vector<std::string>& headers = {}) {
        return client.Send(method, running->Url(path), body, headers);
    }
    // A stream whose answer's head has come.
    std::unique_ptr<TEventStreamClient> Open(const std::vector<std::string>& headers = {},
                                             int receiveBuffer = 0) {
        // The head check is not fatal, so a refused stream is still returned and the test goes on
        // to report the later failure.
        auto stream = std::make_unique<TEventStreamClient>(running->Port(), headers, "", receiveBuffer);
        EXPECT_TRUE(stream->Head().starts_with("HTTP/1.1 200 OK\r\n"));
        return stream;
    }

    TLoopbackDisplay hall;
    TLoopbackDisplay foyer;
    ConfigurationDir config;
    std::unique_ptr<TRunningSession> running;
    THttpClient client;
};

// A stream has no end, so its head must carry no Content-Length, and no-store keeps it out of
// caches.
TEST_F(EventStreamTest, AnswersWithAStreamThatHasNoEndAndNoCache) {
    Start();
    TEventStreamClient stream(running->Port());
    const std::string head = stream.Head();
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
    EXPECT_NE(head.find("\r\nContent-Type: text/event-stream\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nCache-Control: no-store\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Content-Length"), std::string::npos) << head;
    EXPECT_TRUE(HasSecurityHeaders(head)) << head;
}

TEST_F(EventStreamTest, DeliversLogLinesInTheOrderLoggedWithTheirLevel) {
    Start();
    auto stream = Open();
    running->Log("Probe", "one");
    running->Log("Probe", FormatLogText(LogType_Error, "two"));
    running->Log("Probe", "three\nand more");
    std::vector<json> lines;
    while (lines.size() < 3) {
        const auto next = stream->Next();
        ASSERT_TRUE(next) << "after " << lines.size() << " lines";
        // Only lines whose text begins "Probe :" are counted, which skips the session's own log
        // lines that may come between.
        if (next->Type == "log" && next->Data["text"].get<std::string>().starts_with("Probe :")) {
            lines.push_back(next->Data);
        }
    }
    EXPECT_EQ(lines[0]["text"], "Probe :one");
    EXPECT_EQ(lines[0]["level"], "info");
    EXPECT_EQ(lines[1]["text"], LogLineText("Probe", FormatLogText(LogType_Error, "two")));
    EXPECT_EQ(lines[1]["level"], "error");
    // The newline in the logged text arrives escaped as backslash-n.
    EXPECT_EQ(lines[2]["text"], "Probe :three\\nand more") << "one line, as the window lists it";
    // Only the leading "20" of the time is checked, so the test does not depend on the clock.
    EXPECT_TRUE(lines[0]["time"].get<std::string>().starts_with("20")) << lines[0];
}

TEST_F(EventStreamTest, ASourceValueSetThroughTheApiArrivesWithTheRowItSent) {
    Start();
    // Waits until Hall has sent Counter's empty value, so the stream opens after that first send
    // and the PUT's row comes later.
    ASSERT_TRUE(WaitUntil([&] { return hall.Received(0).find("-t\"\"") != std::string::npos; }))
        << hall.Received(0);
    auto stream = Open();
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"value": "42"})").Status, 200);
    // A display's document comes just before the row it sent.
    std::vector<json> displays;
    std::optional<TEventStreamClient::TEvent> row;
    std::optional<TEventStreamClient::TEvent> source;
    while (!row || !source) {
        auto next = stream->Next();
        ASSERT_TRUE(next) << (row ? "row " : "") << (source ? "source" : "");
        // Display documents carry the display in name, row events carry it in display. Reading
        // either gives the display an event belongs to.
        const std::string name = next->Data.value("name", next->Data.value("display", ""));
        // Hall documents are kept only until its row arrives, so displays.back() is the last
        // document before the row.
        if (next->Type == "display" && name == "Hall" && !row) {
            displays.push_back(next->Data);
        } else if (next->Type == "row" && name == "Hall" && !row) {
            row = next;
        } else if (next->Type == "source" && name == "Counter" && !next->Data["lines"].empty()) {
            // The stream's first report may give the source as it was before the PUT.
            source = next;
        }
    }
    ASSERT_FALSE(displays.empty());
    const json& display = displays.back();
    // The streamed source document must equal what GET returns for the same source.
    EXPECT_EQ(source->Data, Document(Send("GET", "/api/v1/sources/Counter")));
    EXPECT_EQ(source->Data["lines"], json::parse(R"(["42"])"));
    EXPECT_EQ(row->Data["index"], 0);
    // The row's command holds the placeholder [Counter]. The value 42 is only what the display
    // receives.
    EXPECT_NE(row->Data["command"].get<std::string>().find("-t\"[Counter]\""), std::string::npos)
        << row->Data;
    // The row event says the row was handed to the connection, which writes it on its own thread.
    EXPECT_TRUE(WaitUntil([&] { return hall.Received(0).find("-t\"42\"") != std::string::npos; }))
        << hall.Received(0);
    // The last document before the row already records that row's time and command.
    EXPECT_EQ(display["lastSent"], row->Data["at"]);
    EXPECT_EQ(display["currentRow"]["command"], row->Data["command"]);
}

TEST_F(EventStreamTest, EachRowSentIsAnEventInTheOrderSent) {
    // Foyer cycles through two text rows, so three consecutive rows alternate. Which one comes
    // first depends on where the cycle stood when the stream opened, hence the two accepted
    // orders.
    config.WriteRows("Foyer", TextRows({"A", "B"}));
    Start();
    auto stream = Open();
    std::vector<std::string> sent;
    while (sent.size() < 3) {
        const auto row = stream->NextOf("row", "display", "Foyer");
        ASSERT_TRUE(row) << "after " << sent.size() << " rows";
        sent.push_back(
            row->Data["index"].dump() +
            (row->Data["command"].get<std::string>().find("-t\"A\"") != std::string::npos ? " A" : " B"));
    }
    EXPECT_TRUE(sent == (std::vector<std::string>{"0 A", "1 B", "0 A"}) ||
                sent == (std::vector<std::string>{"1 B", "0 A", "1 B"}))
        << sent[0] << ", " << sent[1] << ", " << sent[2];
}

// A change that no tick and no request makes, seen on the connection's own thread.
TEST_F(EventStreamTest, ADisplayDroppingItsConnectionIsAnEvent) {
    Start();
    auto stream = Open();
    std::optional<TEventStreamClient::TEvent> display;
    do {
        display = stream->NextOf("display", "name", "Foyer");
        ASSERT_TRUE(display);
    } while (!display->Data["connected"].get<bool>());
    // The loop above waited for a connected Foyer document; after the drop, one with connected
    // false must follow.
    foyer.Drop(0);
    do {
        display = stream->NextOf("display", "name", "Foyer");
        ASSERT_TRUE(display) << "no news after the drop";
    } while (display->Data["connected"].get<bool>());
    EXPECT_EQ(display->Data["name"], "Foyer");
}

TEST_F(EventStreamTest, AReloadThatRemovesADisplayAndASourceSaysSo) {
    Start();
    auto stream = Open();
    // The first reader gets every document as it is now.
    ASSERT_TRUE(stream->NextOf("display", "name", "Foyer"));
    ConfigurationDir smaller;
    smaller.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
    smaller.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
    smaller.Write();
    // Only the source and display files are overwritten, and Reload runs on the driver's thread.
    // The expected list also fixes that the display's removal comes before the source's.
    for (const auto& file : {DataSourcesFilePath(smaller.Path()), DisplaysFilePath(smaller.Path())}) {
        std::filesystem::copy_file(file, std::filesystem::path(config.Path()) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    running->OnDriver([](TDisplaySession& session) { session.Reload(); });
    std::vector<std::string> removed;
    while (removed.size() < 2) {
        const auto next = stream->Next();
        ASSERT_TRUE(next) << "after " << removed.size() << " removals";
        if (next->Type.ends_with("-removed")) {
            removed.push_back(next->Type + " " + next->Data["name"].get<std::string>());
        }
    }
    EXPECT_EQ(removed, (std::vector<std::string>{"display-removed Foyer", "source-removed Greeting"}));
}

TEST_F(EventStreamTest, EightStreamsAtMostAndNoneTakesARequestConnection) {
    Start();
    std::vector<std::unique_ptr<TEventStreamClient>> streams;
    // Filling the stream limit makes the ninth get 503, with a JSON error and the same security
    // headers.
    for (std::size_t i = 0; i < TEventHub::MaxStreams; ++i) {
        streams.push_back(Open());
    }
    TEventStreamClient ninth(running->Port());
    const std::string head = ninth.Head();
    EXPECT_TRUE(head.starts_with("HTTP/1.1 503 Service Unavailable\r\n")) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
    EXPECT_TRUE(HasSecurityHeaders(head)) << head;
    EXPECT_EQ(ParseJsonText(ninth.Body())["error"], "At most 8 event streams may be open at once");

    // Every request connection at once, each answered while it is held open.
    std::vector<std::unique_ptr<TRawHttpConnection>> connections;
    // Every request connection is opened and sent before any answer is read. Each must be answered
    // while eight streams stay open.
    for (std::size_t i = 0; i < TApiServer::MaxConnections; ++i) {
        connections.push_back(std::make_unique<TRawHttpConnection>(running->Port()));
        ASSERT_TRUE(connections.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    for (auto& connection : connections) {
        const std::string answer = connection->Answer();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
        EXPECT_TRUE(answer.ends_with("\r\n\r\nok")) << answer;
    }
    // The streams still carry what happens.
    running->Log("Probe", "after the requests");
    for (auto& stream : streams) {
        EXPECT_TRUE(stream->NextOf("log", "text", "Probe :after the requests"));
    }

    // A stream that ends makes room for another.
    streams.pop_back();
    EXPECT_TRUE(WaitUntil([&] {
        TEventStreamClient again(running->Port());
        return again.Head().starts_with("HTTP/1.1 200 OK\r\n");
    }));
}

TEST_F(EventStreamTest, AReaderThatStopsReadingIsDroppedWhileTheOthersAndTheTicksGoOn) {
    Start();
    // This stream gets a 4096-byte receive buffer and is never read, so what the server holds for
    // it grows until it is dropped.
    auto stalled = Open({}, 4096);
    auto reader = Open();
    // Twice the buffer, and then some for what the sockets hold, at a pace a reader keeps up with.
    const std::string filler(2000, 'x');
    // The logged text must exceed twice the hub's buffer. If BufferBytes were 65536, count would
    // be 131072 / 2000 + 200 = 65 + 200 = 265 lines, or 530000 bytes.
    constexpr std::size_t count = 2 * TEventHub::BufferBytes / 2000 + 200;
    std::size_t lines = 0;
    std::thread reading([&] {
        while (lines < count) {
            // After 10 s without an event, the thread stops instead of hanging. The count check
            // then fails.
            const auto event = reader->Next(10s);
            if (!event) {
                return;
            }
            if (event->Type == "log" && event->Data["text"].get<std::string>().starts_with("Probe :")) {
                ++lines;
            }
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        running->Log("Probe", filler);
        // A 2 ms pause every 20 lines keeps the pace one that the live reader can follow.
        if (i % 20 == 0) {
            std::this_thread::sleep_for(2ms);
        }
    }
    // The ticks go on: a value set now reaches the display.
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"value": "after"})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return hall.Received(0).find("-t\"after\"") != std::string::npos; }))
        << hall.Received(0);
    reading.join();
    EXPECT_EQ(lines, count) << "the reader that kept reading got every line";

    // The stalled stream must have been closed, having received less than everything logged.
    EXPECT_TRUE(stalled->EndedWithin(5s));
    EXPECT_LT(stalled->ReceivedBytes(), count * filler.size()) << "the stalled reader did not get every line";
}

TEST_F(EventStreamTest, AStopEndsEveryStreamAtOnce) {
    Start();
    auto first = Open();
    auto second = Open({}, 4096);
    // Stopping the API must return within 2 s, even with a stream on a small receive buffer, and
    // it must end both streams.
    const auto before = std::chrono::steady_clock::now();
    running->StopApi();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_TRUE(first->EndedWithin(2s));
    EXPECT_TRUE(second->EndedWithin(2s));
}

TEST_F(EventStreamTest, TheStreamAsksForTheTokenAsEveryRouteDoes) {
    Start(Token);
    // A stream with no Authorization and one with a wrong token are both refused with 401. The
    // refusal still carries the security headers.
    TEventStreamClient refused(running->Port());
    const std::string head = refused.Head();
    EXPECT_TRUE(head.starts_with("HTTP/1.1 401 Unauthorized\r\n")) << head;
    EXPECT_TRUE(HasSecurityHeaders(head)) << head;
    TEventStreamClient wrong(running->Port(), {"Authorization: Bearer wrong"});
    EXPECT_TRUE(wrong.Head().starts_with("HTTP/1.1 401 Unauthorized\r\n"));

    auto stream = Open({Authorization});
    running->Log("Probe", "let through");
    EXPECT_TRUE(stream->NextOf("log", "text", "Probe :let through"));
}

TEST_F(EventStreamTest, EveryAnswerCarriesTheSecurityHeaders) {
    Start(Token);
    // The same three headers are checked on a success, a missing route and a refused request.
    const std::vector<std::pair<std::string, THttpClient::TReply>> replies = {
        {"200", Send("GET", "/api/v1/displays", "", {Authorization})},
        {"404", Send("GET", "/nothing/here", "", {Authorization})},
        {"401", Send("GET", "/api/v1/displays")},
    };
    for (const auto& [what, reply] : replies) {
        EXPECT_EQ(std::to_string(reply.Status), what);
        EXPECT_EQ(reply.Header("Content-Security-Policy"),
                  "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
                  "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'")
            << what;
        EXPECT_EQ(reply.Header("X-Content-Type-Options"), "nosniff") << what;
        EXPECT_EQ(reply.Header("Referrer-Policy"), "no-referrer") << what;
    }
}

TEST_F(EventStreamTest, TheLogGivesTheNewestLinesFirstAsManyAsTheWindowKeeps) {
    Start();
    // Logs ten more lines than the window keeps, with even indices as info and odd ones as error.
    for (std::size_t i = 0; i < MaxLogLines + 10; ++i) {
        const std::string text = "line " + std::to_string(i);
        running->Log("Probe", i % 2 == 0 ? text : FormatLogText(LogType_Error, text));
    }
    const json lines = Document(Send("GET", "/api/v1/log"));
    ASSERT_EQ(lines.size(), MaxLogLines);
    // The displays' own lines may come between.
    std::size_t expected = MaxLogLines + 9;
    for (const json& line : lines) {
        EXPECT_EQ(line.size(), 3u) << line;
        EXPECT_TRUE(line["time"].get<std::string>().starts_with("20")) << line;
        const std::string text = line["text"];
        if (text.starts_with("Probe :")) {
            EXPECT_EQ(line["level"], expected % 2 == 0 ? "info" : "error") << text;
            EXPECT_TRUE(text.ends_with("line " + std::to_string(expected--))) << text;
        }
    }
    // If the window held only probes, expected would end at 9. Each other line pushes one probe
    // out and leaves expected one higher, so at most 15 allows six lines from others.
    EXPECT_LE(expected, 15u) << "few lines of others came between";
}

} // namespace
