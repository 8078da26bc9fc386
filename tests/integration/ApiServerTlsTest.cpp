#include "RawHttpConnection.h"
#include "support/EventStreamClient.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/RunningSession.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using apitest::TRawHttpConnection;

const std::string TlsToken = "s3cret-token";
const std::string TlsAuthorization = "Authorization: Bearer " + TlsToken;

// The API over HTTPS with a certificate for 127.0.0.1 from an authority made here, in front of a
// display that shows a REST source.
class ApiServerTlsTest : public ::testing::Test {
protected:
    ApiServerTlsTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(SourceRow("Counter"));
        config.WriteRows("Hall", rows);
        authority.WriteCertificate(Authority());
        authority.WriteServerCertificate(tls / "cert.pem", tls / "key.pem", 5, "Hall API");
        client.SetAuthority(Authority());
    }

    void Start(std::chrono::milliseconds requestTime = std::chrono::seconds(TApiServer::RequestTimeSeconds)) {
        const TApiSettings settings{"127.0.0.1", 0, TlsToken, (tls / "cert.pem").string(),
                                    (tls / "key.pem").string()};
        running = std::make_unique<TRunningSession>(config, settings, requestTime);
    }
    std::string Authority() const { return (tls / "authority.pem").string(); }
    THttpClient::TReply Get(THttpClient& from, const std::string& path) {
        return from.Send("GET", running->Url(path), "", {TlsAuthorization});
    }

    TLoopbackDisplay hall;
    ConfigurationDir config;
    TempDir tls;
    TTestAuthority authority;
    std::unique_ptr<TRunningSession> running;
    THttpClient client;
};

TEST_F(ApiServerTlsTest, ServesClientsThatTrustItsAuthorityAndStillAsksForTheToken) {
    Start();
    EXPECT_TRUE(running->Url("/").starts_with("https://127.0.0.1:"));
    struct TCase {
        std::vector<std::string> Headers;
        long Status;
    };
    const std::vector<TCase> cases = {
        {{}, 401},
        {{"Authorization: Bearer wrong"}, 401},
        {{TlsAuthorization}, 200},
    };
    const auto first = Get(client, "/healthz");
    EXPECT_NE(first.Certificate.find("Subject:O = Hall API, CN = 127.0.0.1\n"), std::string::npos)
        << first.Certificate;
    EXPECT_NE(first.Certificate.find("Serial Number:05\n"), std::string::npos) << first.Certificate;
    for (const std::string path : {"/healthz", "/api/v1/displays"}) {
        for (const TCase& test : cases) {
            const auto reply = client.Send("GET", running->Url(path), "", test.Headers);
            EXPECT_EQ(reply.Status, test.Status) << path << " " << reply.Body;
        }
    }
    const auto pushed =
        client.Send("PUT", running->Url("/api/v1/sources/Counter"), R"({"value": "42"})", {TlsAuthorization});
    EXPECT_EQ(pushed.Status, 200) << pushed.Body;
    EXPECT_TRUE(WaitUntil([this] { return hall.Received(0).ends_with("-nss0 -t\"42\"  \r\n"); }))
        << hall.Received(0);

    // A body in one TLS record, larger than one read takes: what OpenSSL holds already is read
    // without waiting for the socket. curl -d sends it as a form, whose type makes no difference.
    const std::string large(10000, '7');
    const auto largeReply = client.Send("PUT", running->Url("/api/v1/sources/Counter"),
                                        R"({"value": ")" + large + R"("})", {TlsAuthorization}, 2s);
    EXPECT_EQ(largeReply.Status, 200) << largeReply.Body.substr(0, 200);
    EXPECT_NE(largeReply.Body.find(large), std::string::npos);

    THttpClient stranger;
    try {
        stranger.Send("GET", running->Url("/healthz"), "", {TlsAuthorization});
        ADD_FAILURE() << "a client without the authority trusted the server";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("SSL peer certificate"), std::string::npos)
            << failure.what();
    }
    const std::string plainUrl = "http" + running->Url("/healthz").substr(5);
    EXPECT_THROW(stranger.Send("GET", plainUrl, "", {TlsAuthorization}), std::runtime_error)
        << "plain HTTP gets no answer";
    EXPECT_EQ(Get(client, "/healthz").Status, 200);
}

// A stream of events goes on over TLS after its answer's head, as any answer does.
TEST_F(ApiServerTlsTest, AnEventStreamCarriesItsEventsOverTls) {
    Start();
    TEventStreamClient stream(running->Port(), {TlsAuthorization}, Authority());
    const std::string head = stream.Head();
    ASSERT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
    EXPECT_NE(head.find("\r\nContent-Type: text/event-stream\r\n"), std::string::npos) << head;
    const auto pushed =
        client.Send("PUT", running->Url("/api/v1/sources/Counter"), R"({"value": "7"})", {TlsAuthorization});
    ASSERT_EQ(pushed.Status, 200) << pushed.Body;
    // The stream's first report may give the source as it was before the PUT.
    std::optional<TEventStreamClient::TEvent> source;
    do {
        source = stream.NextOf("source", "name", "Counter");
    } while (source && source->Data["lines"].empty());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Data["lines"], nlohmann::ordered_json::array({"7"}));
    running->StopApi();
    EXPECT_TRUE(stream.EndedWithin(2s));
}

// Clients that keep their TLS connections open hold a worker each, and a new client still gets the
// worker of the one that has waited longest.
TEST_F(ApiServerTlsTest, IdleKeptAliveConnectionsGiveWayToNewClients) {
    Start();
    std::vector<std::unique_ptr<THttpClient>> kept;
    for (std::size_t i = 0; i < TApiServer::MaxConnections; ++i) {
        kept.push_back(std::make_unique<THttpClient>());
        kept.back()->SetAuthority(Authority());
        ASSERT_EQ(Get(*kept.back(), "/healthz").Status, 200) << i;
    }
    THttpClient newcomer;
    newcomer.SetAuthority(Authority());
    EXPECT_EQ(newcomer.Send("GET", running->Url("/healthz"), "", {TlsAuthorization}, 1s).Status, 200);
    // Latest first: a client that connects anew takes the place of the one idle longest in turn.
    for (std::size_t i = kept.size(); i-- > 0;) {
        const auto reply = Get(*kept[i], "/healthz");
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Connects, i == 0 ? 1 : 0) << i << ": only the first gave way";
    }
}

// A client that begins a handshake and stalls holds its connection for the request time (1 s
// here) and no one else's; one that speaks plain HTTP is dropped at once, unanswered.
TEST_F(ApiServerTlsTest, StalledOrPlainClientsLoseTheirConnectionsAndDelayNoOne) {
    Start(1s);
    // A handshake record's head announcing 512 bytes, and only a few of them.
    const std::string stalled = std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
    struct TCase {
        std::string Bytes;
        std::chrono::milliseconds Ends;
    };
    const std::vector<TCase> cases = {
        {stalled, 2s},
        {"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 500ms},
    };
    for (const TCase& test : cases) {
        TRawHttpConnection connection(running->Port());
        ASSERT_TRUE(connection.Send(test.Bytes));
        EXPECT_EQ(Get(client, "/healthz").Status, 200);
        EXPECT_EQ(connection.Answer(test.Ends), "");
        EXPECT_TRUE(connection.EndedWithin(100ms)) << test.Bytes.size();
    }
}

} // namespace
