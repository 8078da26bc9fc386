/*
 * Runs TMqttLink against a real Mosquitto broker: the retained status it announces, messages
 * carried both ways, recovery after a broker restart, oversized messages, refused passwords,
 * certificate and host checks, and brokers that never answer. The fixture owns one broker per test
 * and two recorders: FLog for the link's log lines and FIncoming for the messages it receives.
 * Each is recorded as its two parts joined by " :". Steps wait on recorded lines with time limits
 * instead of sleeping, so each one begins only once what it depends on has shown up.
 */
#include "integration/MqttLink.h"

#include "support/LogRecorder.h"
#include "support/LoopbackSocket.h"
#include "support/MosquittoBroker.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

TMqttOptions OptionsFor(const std::string& url) {
    TMqttOptions options;
    options.Url = url;
    options.Broker = ParseMqttUrl(url);
    options.ClientId = "link-test";
    return options;
}

class MqttLinkTest : public ::testing::Test {
protected:
    // Each link subscribes only to vorlix/sources/+/set, where + matches exactly one level, so a
    // display's notify topic never reaches FIncoming.
    std::unique_ptr<TMqttLink> StartLink(const TMqttOptions& options) {
        return std::make_unique<TMqttLink>(options, std::vector<std::string>{"vorlix/sources/+/set"},
                                           FIncoming.Handler(), FLog.Handler());
    }
    // What a fresh subscriber receives at once: the retained message of `topic`.
    std::string Retained(const std::string& topic, const std::string& expected) const {
        // A subscriber started now sees at once only what the broker retained, so the awaited line
        // shows that `topic` retains `expected`.
        const auto subscriber = FBroker.Subscribe(topic);
        subscriber->WaitForOutput("1 " + topic + " " + expected, 5s);
        return subscriber->Output();
    }

    MosquittoBroker FBroker;
    TLogRecorder FLog;
    TLogRecorder FIncoming;
};

TEST_F(MqttLinkTest, AnnouncesOnlineWhileConnectedAndOfflineWhenStopped) {
    auto link = StartLink(OptionsFor(FBroker.Url()));
    ASSERT_TRUE(FLog.WaitForHolding("MQTT :Connected to MQTT broker " + FBroker.Url())) << FLog.All();
    EXPECT_TRUE(link->Connected());
    EXPECT_NE(Retained("vorlix/status", "online").find("1 vorlix/status online"), std::string::npos);
    // Destroying the link stops it; afterwards the retained status must read offline.
    link.reset();
    EXPECT_NE(Retained("vorlix/status", "offline").find("1 vorlix/status offline"), std::string::npos);
}

TEST_F(MqttLinkTest, CarriesMessagesBothWays) {
    const auto subscriber = FBroker.Subscribe("vorlix/displays/#");
    auto link = StartLink(OptionsFor(FBroker.Url()));
    // Published before the connection exists, yet it still arrives, so the link holds what it is
    // given until it can send it.
    link->Publish({"vorlix/displays/Hall/state", "early", true});
    EXPECT_TRUE(subscriber->WaitForOutput("vorlix/displays/Hall/state early", 10s)) << subscriber->Output();
    ASSERT_TRUE(FLog.WaitForHolding("Connected to MQTT broker")) << FLog.All();
    FBroker.Publish("vorlix/sources/Count/set", "42");
    EXPECT_TRUE(FIncoming.WaitForHolding("vorlix/sources/Count/set :42")) << FIncoming.All();
    // Not subscribed to.
    FBroker.Publish("vorlix/displays/Hall/notify", "x");
    link->Publish({"vorlix/displays/Hall/state", "late", true});
    EXPECT_TRUE(subscriber->WaitForOutput("vorlix/displays/Hall/state late", 10s)) << subscriber->Output();
    // Checked only after the late message has come round, which gives the earlier notify message
    // time to have arrived had the link subscribed to it.
    EXPECT_EQ(FIncoming.CountHolding("notify"), 0U);
}

TEST_F(MqttLinkTest, SurvivesABrokerRestart) {
    auto link = StartLink(OptionsFor(FBroker.Url()));
    link->Publish({"vorlix/displays/Hall/state", "connected", true});
    ASSERT_TRUE(FLog.WaitForHolding("Connected to MQTT broker")) << FLog.All();
    Retained("vorlix/displays/Hall/state", "connected");

    FBroker.Restart();
    ASSERT_TRUE(FLog.WaitForHolding("Connected to MQTT broker", 2, 15s)) << FLog.All();
    // Lines holding "MQTT broker <url>: " report a failed or lost connection; exactly one means
    // the outage was reported once, however long it lasted.
    EXPECT_EQ(FLog.CountHolding("MQTT broker " + FBroker.Url() + ": "), 1U) << FLog.All();
    // The restarted broker knew nothing retained; the link told it again, and subscribed again.
    EXPECT_NE(
        Retained("vorlix/displays/Hall/state", "connected").find("1 vorlix/displays/Hall/state connected"),
        std::string::npos);
    EXPECT_NE(Retained("vorlix/status", "online").find("1 vorlix/status online"), std::string::npos);
    FBroker.Publish("vorlix/sources/Count/set", "after");
    EXPECT_TRUE(FIncoming.WaitForHolding("vorlix/sources/Count/set :after")) << FIncoming.All();
}

// The most this process has had resident since the count was last started again, in KiB.
long PeakResidentKiB() {
    // Reads the VmHWM line, e.g. "VmHWM:    5120 kB": substr(6) leaves "    5120 kB", and stol
    // skips the spaces and stops at the unit, giving 5120. Returns -1 when no such line exists.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Restarts the count PeakResidentKiB reads, so later readings cover only what follows this call.
void RestartPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

TEST_F(MqttLinkTest, AMessageLargerThanTheBridgeTakesNeverReachesIt) {
    auto link = StartLink(OptionsFor(FBroker.Url()));
    ASSERT_TRUE(FLog.WaitForHolding("Connected to MQTT broker")) << FLog.All();
    constexpr std::size_t hugeBytes = 32 * 1024 * 1024;
    TempDir dir;
    std::filesystem::resize_file(dir.Write("huge", ""), hugeBytes);
    // Just over what the bridge takes anyway, under a topic as long as the link subscribes to.
    const std::string large(64 * 1024 + 1, 'x');

    RestartPeakResident();
    const long before = PeakResidentKiB();
    FBroker.PublishFile("vorlix/sources/Huge/set", (dir.Path() / "huge").string());
    FBroker.Publish("vorlix/sources/Large/set", large);
    FBroker.Publish("vorlix/sources/Small/set", "after");
    ASSERT_TRUE(FIncoming.WaitForHolding("vorlix/sources/Small/set :after")) << FLog.All();
    EXPECT_EQ(FIncoming.CountHolding("Huge"), 0U);
    EXPECT_EQ(FIncoming.CountHolding("vorlix/sources/Large/set :" + large), 1U)
        << "the bridge refuses it with a reason";
    // The huge payload is 32,768 KiB; growth under 8,192 KiB shows it was never held whole on its
    // way past.
    EXPECT_LT(PeakResidentKiB() - before, 8 * 1024) << "resident memory grew by this much, in KiB";
    EXPECT_TRUE(link->Connected());
    // The first Connected line is the only one holding "MQTT broker"; a disconnect report or a
    // reconnect would raise the count.
    EXPECT_EQ(FLog.CountHolding("MQTT broker"), 1U) << "never lost the connection: " << FLog.All();
}

TEST(MqttLinkFailureTest, AWrongPasswordIsLoggedOnce) {
    MosquittoBroker broker({"site", "secret", false});
    TLogRecorder log;
    TMqttOptions options = OptionsFor(broker.Url());
    options.User = "site";
    options.Password = "wrong";
    {
        // A short first retry makes the link try again repeatedly during the wait below.
        TMqttLink link(options, {}, {}, log.Handler(), {.FirstRetry = 50ms});
        EXPECT_TRUE(broker.WaitForLog("not authorised", 3));
        EXPECT_FALSE(link.Connected());
    }
    // However often it was refused, the link logs the refusal once.
    EXPECT_EQ(log.CountHolding("refused"), 1U) << log.All();
    EXPECT_EQ(log.CountHolding("Connected"), 0U) << log.All();

    options.Password = "secret";
    TMqttLink link(options, {}, {}, log.Handler());
    EXPECT_TRUE(log.WaitForHolding("Connected to MQTT broker")) << log.All();
}

// Through the system's certificate authorities, which OpenSSL takes from SSL_CERT_FILE when set.
TEST(MqttLinkTlsTest, TheBrokersCertificateAndHostAreChecked) {
    MosquittoBroker broker({"", "", true});
    TLogRecorder log;
    {
        // SSL_CERT_FILE is not yet set, so the test broker's certificate is untrusted and
        // connecting fails.
        TMqttLink untrusted(OptionsFor(broker.Url()), {}, {}, log.Handler());
        EXPECT_TRUE(log.WaitForHolding("MQTT broker " + broker.Url() + ": ")) << log.All();
        EXPECT_FALSE(untrusted.Connected());
    }
    setenv("SSL_CERT_FILE", broker.CertificateFile().c_str(), 1);
    {
        // The certificate names 127.0.0.1, not localhost.
        const std::string otherName = "mqtts://localhost:" + std::to_string(broker.Port());
        TMqttLink wrongHost(OptionsFor(otherName), {}, {}, log.Handler());
        EXPECT_TRUE(log.WaitForHolding("MQTT broker " + otherName + ": ")) << log.All();
        EXPECT_FALSE(wrongHost.Connected());
    }
    {
        TMqttLink trusted(OptionsFor(broker.Url()), {}, {}, log.Handler());
        EXPECT_TRUE(log.WaitForHolding("Connected to MQTT broker " + broker.Url())) << log.All();
    }
    unsetenv("SSL_CERT_FILE");
    // Of the three links, only the last one connected: it trusts the certificate and uses the host
    // name the certificate gives.
    EXPECT_EQ(log.CountHolding("Connected"), 1U) << log.All();
}

TEST(MqttLinkFailureTest, ABrokerThatNeverAnswersHoldsUpNobody) {
    // The kernel completes the connection; nobody ever reads or answers.
    std::uint16_t port = 0;
    const int listener = ListenOnLoopback(port, 8);
    TLogRecorder log;
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(port);
    {
        // Answer bounds how long the link waits for the broker's reply; the publishes below must
        // return at once while that wait runs.
        TMqttLink link(OptionsFor(url), {"vorlix/sources/+/set"}, {}, log.Handler(), {.Answer = 300ms});
        const auto before = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            link.Publish({"vorlix/displays/Hall/state", std::to_string(i), true});
        }
        EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
        EXPECT_TRUE(log.WaitForHolding("The broker does not answer")) << log.All();
        EXPECT_FALSE(link.Connected());
    }
    close(listener);
}

TEST(MqttLinkFailureTest, StoppingWhileTheBrokerIsSilentIsPrompt) {
    std::uint16_t port = 0;
    const int listener = ListenOnLoopback(port, 8);
    auto link = std::make_unique<TMqttLink>(OptionsFor("mqtt://127.0.0.1:" + std::to_string(port)),
                                            std::vector<std::string>{}, nullptr, nullptr);
    // Gives the link time to reach the silent broker, so the reset below has to break off its
    // wait.
    std::this_thread::sleep_for(200ms);
    const auto before = std::chrono::steady_clock::now();
    link.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    close(listener);
}

} // namespace
