/*
 * Tests the JSON source's HTTP fetching against a local server. A due refresh starts a fetch in
 * the background and answers false, and later refreshes answer true once the result has been
 * applied. Destroying or reconfiguring the source abandons a transfer in flight. The fixture
 * registers one route per behaviour before the server starts; /slow blocks on TGate, so a test can
 * see whether the request arrived and whether the client waited for the answer. The other tests
 * cover failure messages, the body limit, redirects and which TLS certificates are trusted.
 */
#include "datasources/DisplayDataSourceJSON.h"

#include "RefreshUntilApplied.h"
#include "datasources/HttpFetch.h"
#include "platform/VorlixError.h"
#include "support/LocalHttpServer.h"
#include "support/LoopbackSocket.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Holds a request in the server until the test lets it go (or 10 s pass, less than the client's
// 15 s time-out, so a client that waits for the answer is caught out).
class TGate {
public:
    void Arrive() {
        std::lock_guard lock(FLock);
        ++FArrived;
        FChanged.notify_all();
    }
    bool WaitArrived(int count) {
        std::unique_lock lock(FLock);
        // Waits up to 30 s for at least `count` requests. It returns false when they did not come
        // in time, and the tests turn that into an assertion failure.
        return FChanged.wait_for(lock, 30s, [&] { return FArrived >= count; });
    }
    void WaitReleased() {
        std::unique_lock lock(FLock);
        // The wait's result is dropped: after 10 s the handler goes on as if it had been released.
        FChanged.wait_for(lock, 10s, [&] { return FReleased; });
    }
    void Release() {
        std::lock_guard lock(FLock);
        FReleased = true;
        FChanged.notify_all();
    }
    int Arrived() {
        std::lock_guard lock(FLock);
        return FArrived;
    }

private:
    // FLock guards both counters, and FChanged is notified on every change to them.
    std::mutex FLock;
    std::condition_variable FChanged;
    int FArrived = 0;
    bool FReleased = false;
};

// The fetch's error comes out of RefreshUntilApplied as an EVorlixError and is returned as its
// message; a fetch that succeeds gives "no failure".
std::string FetchFailure(TDisplayDataSourceJSON& source) {
    try {
        RefreshUntilApplied(source);
    } catch (const EVorlixError& error) {
        return error.what();
    }
    return "no failure";
}

class JsonFetch : public ::testing::Test {
protected:
    void SetUp() override {
        auto& server = Server.Server();
        server.Get("/doc", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"temp":21.5})", "application/json");
        });
        // Answered is set only after the gate opens, so it stays false for as long as the client
        // does not keep the handler waiting.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            Gate.Arrive();
            Gate.WaitReleased();
            Answered = true;
            response.set_content(R"({"temp":"late"})", "application/json");
        });
        server.Get("/agent", [](const httplib::Request& request, httplib::Response& response) {
            // Echoes the User-Agent header the client sent, as the member "agent".
            response.set_content(R"({"agent":")" + request.get_header_value("User-Agent") + "\"}",
                                 "application/json");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/doc");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            // Redirects to itself, so only the client's own redirect limit ends the chain.
            response.set_redirect("/loop");
        });
        server.Get("/missing",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        server.Get("/array", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("[1,2]", "application/json");
        });
        server.Get("/scalar", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("42", "application/json");
        });
        server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            // One byte over MaxBodySize, sent with its length known in advance.
            response.set_content(std::string(THttpFetch::MaxBodySize + 1, 'x'), "text/plain");
        });
        // Without a length up front, so that the client has to stop reading by itself.
        server.Get("/large-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [](std::size_t offset, httplib::DataSink& sink) {
                                                      const std::string chunk(1024 * 1024, 'x');
                                                      // Each call writes 1 MiB. The stream ends only once
                                                      // the offset has passed MaxBodySize, so the body
                                                      // always ends up longer than the limit.
                                                      if (offset > THttpFetch::MaxBodySize) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        server.Get("/limit", [](const httplib::Request&, httplib::Response& response) {
            // Exactly MaxBodySize bytes, which must still be accepted.
            response.set_content(std::string(THttpFetch::MaxBodySize, 'x'), "text/plain");
        });
        Server.Start();
    }

    // Opens the gate, so a /slow handler still blocked in it returns at once instead of after its
    // 10 s.
    void TearDown() override { Gate.Release(); }

    TestClock Clock{SomeMoment()};
    TGate Gate;
    // Atomic because a server thread sets it and the test thread reads it.
    std::atomic<bool> Answered{false};
    // Declared last so that it is destroyed first, while the Gate and Answered its handlers use
    // still exist.
    TLocalHttpServer Server;
};

TEST_F(JsonFetch, DueRefreshReturnsAtOnceWhileTheServerIsSlow) {
    TDisplayDataSourceJSON source("j", Server.Url("/slow") + "|temp");
    source.Value.SetText("old");
    // A due refresh only starts the fetch. It answers false, does not wait for the slow answer,
    // and already empties the old value.
    EXPECT_FALSE(source.RefreshData());
    EXPECT_FALSE(Answered) << "the refresh did not wait for the answer";
    EXPECT_EQ(source.Value.Count(), 0u) << "a due refresh empties the value";

    // Once the request has reached the server, refreshes keep answering false even after the clock
    // moves 5 s, and no second request arrives.
    ASSERT_TRUE(Gate.WaitArrived(1));
    Clock.Advance(5000);
    EXPECT_FALSE(source.RefreshData()) << "still in flight";
    EXPECT_FALSE(source.RefreshData());
    EXPECT_EQ(Gate.Arrived(), 1) << "no second fetch while one is in flight";

    Gate.Release();
    // After the release the fetched value is applied once, and that refresh answers true.
    EXPECT_TRUE(RefreshUntilTrue(source));
    EXPECT_EQ(source.Value.Text(), "late");
    EXPECT_FALSE(source.RefreshData()) << "applied once; the next fetch waits for the interval";
}

TEST_F(JsonFetch, DestroyingTheSourceAbortsTheTransferInFlight) {
    auto source = std::make_unique<TDisplayDataSourceJSON>("j", Server.Url("/slow") + "|temp");
    EXPECT_FALSE(source->RefreshData());
    ASSERT_TRUE(Gate.WaitArrived(1));
    // Destroying the source while the handler is still blocked must not wait for the server's
    // answer.
    source.reset();
    EXPECT_FALSE(Answered) << "destroying did not wait for the server";
}

TEST_F(JsonFetch, ReconfiguringAbortsTheTransferInFlight) {
    TDisplayDataSourceJSON source("j", Server.Url("/slow") + "|temp");
    EXPECT_FALSE(source.RefreshData());
    ASSERT_TRUE(Gate.WaitArrived(1));
    // Reconfiguring abandons the slow fetch without waiting. The fetch's result is never applied,
    // and the source is not due again until the clock moves.
    source.Reinitialize(Server.Url("/doc") + "|temp");
    EXPECT_FALSE(Answered) << "reconfiguring did not wait for the server";
    EXPECT_FALSE(source.RefreshData()) << "the aborted fetch is dropped, the due time stays";
    EXPECT_EQ(source.Value.Count(), 0u);

    // Once the clock has moved on, a due refresh fetches the new /doc URL and applies 21.5.
    Clock.Advance(1001);
    EXPECT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Text(), "21.5");
}

TEST_F(JsonFetch, FollowsRedirectsAndNamesItself) {
    TDisplayDataSourceJSON moved("j", Server.Url("/moved") + "|temp");
    EXPECT_TRUE(RefreshUntilApplied(moved));
    EXPECT_EQ(moved.Value.Text(), "21.5");

    TDisplayDataSourceJSON agent("j", Server.Url("/agent") + "|agent");
    EXPECT_TRUE(RefreshUntilApplied(agent));
    // The echoed User-Agent must be the client's name followed by the build's version.
    EXPECT_EQ(agent.Value.Text(), "vorlix-client/" VORLIX_VERSION);
}

TEST_F(JsonFetch, BodyUpToTheLimitIsRead) {
    THttpFetch fetch;
    // Uses THttpFetch directly, whose Get returns the body; a body exactly at the limit must come
    // back whole.
    EXPECT_EQ(fetch.Get(Server.Url("/limit")).size(), THttpFetch::MaxBodySize);
}

TEST_F(JsonFetch, FailuresNameTheUrlAndTheReason) {
    // A loopback URL on a port FreeLoopbackPort gives, where the connection is expected to fail.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/doc";
    const struct {
        std::string url;
        std::string message;
        // Set where the reason comes from a library whose wording the test does not fix, so that
        // only the beginning of the message is compared.
        bool prefixOnly;
    } cases[] = {
        {Server.Url("/missing"), "HTTP GET " + Server.Url("/missing") + " failed: status 404", false},
        {Server.Url("/array"),
         "Invalid JSON document from " + Server.Url("/array") + ": the document is not a JSON object", false},
        {Server.Url("/scalar"),
         "Invalid JSON document from " + Server.Url("/scalar") + ": the document is not a JSON object",
         false},
        {Server.Url("/text"),
         "Invalid JSON document from " + Server.Url("/text") + ": [json.exception.parse_error", true},
        {Server.Url("/large"),
         "HTTP GET " + Server.Url("/large") + " failed: the response is larger than 8 MiB", false},
        {Server.Url("/large-chunked"),
         "HTTP GET " + Server.Url("/large-chunked") + " failed: the response is larger than 8 MiB", false},
        {Server.Url("/loop"), "HTTP GET " + Server.Url("/loop") + " failed: Maximum (5) redirects followed",
         false},
        {closed, "HTTP GET " + closed + " failed: ", true},
        {"file:///etc/hostname", "HTTP GET file:///etc/hostname failed: ", true},
        {"", "HTTP GET  failed: ", true},
    };
    for (const auto& c : cases) {
        TDisplayDataSourceJSON source("j", c.url + "|temp");
        const std::string failure = FetchFailure(source);
        if (c.prefixOnly) {
            EXPECT_TRUE(failure.starts_with(c.message)) << failure;
        } else {
            EXPECT_EQ(failure, c.message);
        }
        // A failed fetch leaves the value empty, and the source does not retry before its next due
        // time.
        EXPECT_EQ(source.Value.Count(), 0u) << "the value stays empty";
        EXPECT_FALSE(source.RefreshData()) << "until the next due refresh";
    }
}

// The server presents a certificate written just for this test. A source given that certificate as
// its CA file fetches the document. A source without SetCaFile must fail on the certificate.
TEST(JsonFetchHttps, TrustsOnlyWhatItIsToldToTrust) {
    const TempDir dir;
    WriteTestCertificate(dir / "cert.pem", dir / "key.pem");
    TLocalHttpServer server((dir / "cert.pem").string(), (dir / "key.pem").string());
    server.Server().Get("/doc", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"secure":"yes"})", "application/json");
    });
    server.Start();
    TestClock clock(SomeMoment());

    TDisplayDataSourceJSON trusting("j", server.Url("/doc") + "|secure");
    trusting.SetCaFile((dir / "cert.pem").string());
    EXPECT_TRUE(RefreshUntilApplied(trusting));
    EXPECT_EQ(trusting.Value.Text(), "yes");

    TDisplayDataSourceJSON systemStore("j", server.Url("/doc") + "|secure");
    const std::string failure = FetchFailure(systemStore);
    EXPECT_TRUE(failure.starts_with("HTTP GET " + server.Url("/doc") + " failed: SSL certificate problem"))
        << failure;
}

} // namespace
