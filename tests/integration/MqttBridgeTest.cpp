/*
 * Drives the MQTT bridge end to end with a real broker and loopback displays. A message published
 * on a source or display topic must reach a display as bytes, change a stored value, or be
 * rejected with a log line and a report on vorlix/errors. The fixture adds sources whose names
 * clash once made into topics, and a display, Hall, whose only row shows Counter's value. Each
 * test calls Start, which creates the bridged session and waits for Hall's first blank row, and
 * later checks extend that expected byte string. Other tests cover retained states and values,
 * display removal and a broker restart.
 */
#include "MqttRunningSession.h"

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceType.h"
#include "support/LoopbackDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using mqtttest::TBridgedSession;

// What a 64-pixel display receives for a row in the large area, red on nothing. A source's value
// arrives with the line break after each of its lines.
std::string RowBytes(const std::string& text) {
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"  \r\n";
}

const std::string Greeting = "-dac\r\n-v\r\n-i50\r\n";

class MqttBridgeTest : public ::testing::Test {
protected:
    MqttBridgeTest() {
        // Counter is a REST source with no initial value, so Hall first shows a blank row.
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddSource("Menu", DisplayDataSourceType_Static, 0, "Soup").SetPublicChangeable(true);
        config.AddSource("Secret", DisplayDataSourceType_Static, 0, "1234");
        // "/" separates topic levels and "+" is a wildcard, so both "a/b" and "a+b" become "a_b"
        // in a topic; the tests expect the first of them to keep that topic.
        config.AddSource("a/b", DisplayDataSourceType_REST, 0, "");
        config.AddSource("a+b", DisplayDataSourceType_Static, 0, "x").SetPublicChangeable(true);
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Counter", 60000));
        // TextIsParameter makes the row's text "Counter" a reference to the source, so the row
        // shows the source's value.
        rows.back()->TextIsParameter = true;
        config.WriteRows("Hall", rows);
    }

    // A second display, Foyer, showing "Welcome".
    void AddFoyer() {
        config.AddDisplay("Foyer", DisplayType_Vorlix3Ip, foyer.Address());
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Welcome", 60000));
        config.WriteRows("Foyer", rows);
    }

    // When publishAll is true, every source's value is published, Secret's included.
    void Start(bool publishAll = false) {
        running = std::make_unique<TBridgedSession>(config, broker, publishAll);
        ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes(""))) << hall.Received(0);
    }

    TLoopbackDisplay hall{"VSIM 1.0"};
    TLoopbackDisplay foyer{"VSIM 1.0"};
    MosquittoBroker broker;
    ConfigurationDir config;
    std::unique_ptr<TBridgedSession> running;
};

TEST_F(MqttBridgeTest, APublishedValueReachesTheDisplayAsBytes) {
    Start();
    broker.Publish("vorlix/sources/Counter/set", "42");
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("42"))) << hall.Received(0);
    // A JSON object with "lines" sets several lines; the two lines "7" and "8" show as one row, "7
    // 8".
    broker.Publish("vorlix/sources/Counter/set", R"({"lines": ["7", "8"]})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("42") + RowBytes("7 8")))
        << hall.Received(0);
    // No display shows Menu, so the test checks that the new value is stored in
    // local-datasources.json rather than looking at display bytes.
    broker.Publish("vorlix/sources/Menu/set", "Fish\nChips");
    EXPECT_TRUE(WaitUntil(
        [&] { return config.Dir().Read("local-datasources.json").find("Fish") != std::string::npos; }));
}

TEST_F(MqttBridgeTest, ANotificationInterruptsTheRotation) {
    Start();
    // The notification lasts 300 ms, then Hall's blank row comes back.
    broker.Publish("vorlix/displays/Hall/notify", R"({"text": "Fire drill", "ms": 300})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("")))
        << hall.Received(0);
}

TEST_F(MqttBridgeTest, ANotificationForManyDisplaysReachesEachThatTakesItAndReportsTheOthers) {
    AddFoyer();
    Start();
    ASSERT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Welcome"))) << foyer.Received(0);
    // Pausing Foyer makes it refuse the notification while Hall still takes it.
    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(true); });
    const auto errors = broker.Subscribe("vorlix/errors");
    broker.Publish("vorlix/notify",
                   R"({"displays": ["Hall", "Foyer", "Nowhere"], "text": "Fire drill", "ms": 300})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("")))
        << hall.Received(0);
    EXPECT_TRUE(
        errors->WaitForOutput(R"({"topic":"vorlix/notify","error":"The display \"Foyer\" is paused"})", 5s))
        << errors->Output();
    EXPECT_TRUE(
        errors->WaitForOutput(R"({"topic":"vorlix/notify","error":"There is no display \"Nowhere\""})", 5s))
        << errors->Output();

    running->OnDriver([](TDisplaySession& session) { session.Cycle("Foyer")->SetPause(false); });
    // "*" addresses every display; with Foyer unpaused, both show Go and then go back to their own
    // rows.
    broker.Publish("vorlix/notify", R"({"displays": "*", "text": "Go", "ms": 300})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Fire drill") + RowBytes("") +
                                         RowBytes("Go") + RowBytes("")))
        << hall.Received(0);
    EXPECT_TRUE(foyer.WaitReceived(0, Greeting + RowBytes("Welcome") + RowBytes("Go") + RowBytes("Welcome")))
        << foyer.Received(0);
    // A single name given as a string is refused; it must be "*" or a list.
    broker.Publish("vorlix/notify", R"({"displays": "Hall", "text": "Go"})");
    EXPECT_TRUE(errors->WaitForOutput(
        R"({"topic":"vorlix/notify","error":"\"displays\" must be \"*\" or a list of display names"})", 5s))
        << errors->Output();
    errors->DrainOutput(300ms);
    // There are three rejections: paused Foyer, unknown Nowhere and the string "displays". Each is
    // logged once, even though two of them came from one message.
    EXPECT_EQ(running->Log().CountHolding("Rejected"), 3U) << running->Log().All();
}

TEST_F(MqttBridgeTest, NotificationsUntilDismissedAreListedInTheStateAndDismissed) {
    Start();
    const auto states = broker.Subscribe("vorlix/displays/Hall/state");
    broker.Publish("vorlix/displays/Hall/notify", R"({"text": "Drill", "until": "dismissed"})");
    // The high-priority Fire is shown right after Drill, and the state lists Fire first.
    broker.Publish("vorlix/displays/Hall/notify",
                   R"({"text": "Fire", "priority": "high", "until": "dismissed"})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Drill") + RowBytes("Fire")))
        << hall.Received(0);
    EXPECT_TRUE(
        states->WaitForOutput(R"("notifications":[{"text":"Fire","priority":"high","until":"dismissed"},)"
                              R"({"text":"Drill","priority":"normal","until":"dismissed"}],)",
                              5s))
        << states->Output();
    // An empty dismiss removes Fire, the notification on show, so Drill is sent again.
    broker.Publish("vorlix/displays/Hall/dismiss", "");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Drill") + RowBytes("Fire") +
                                         RowBytes("Drill")))
        << hall.Received(0);
    broker.Publish("vorlix/displays/Hall/notify", R"({"text": "Later", "until": "dismissed"})");
    // Later is never shown; dismissing all leaves Hall's blank row.
    broker.Publish("vorlix/displays/Hall/dismiss", R"({"all": true})");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("Drill") + RowBytes("Fire") +
                                         RowBytes("Drill") + RowBytes("")))
        << hall.Received(0);
    EXPECT_TRUE(states->WaitForOutput(R"("notifications":[],)", 5s)) << states->Output();

    const auto errors = broker.Subscribe("vorlix/errors");
    // "all" must be a boolean, so 1 is refused.
    broker.Publish("vorlix/displays/Hall/dismiss", R"({"all": 1})");
    EXPECT_TRUE(errors->WaitForOutput(
        R"({"topic":"vorlix/displays/Hall/dismiss","error":"\"all\" must be true or false"})", 5s))
        << errors->Output();
}

TEST_F(MqttBridgeTest, RejectedMessagesAreLoggedOnceAndReported) {
    Start();
    const auto errors = broker.Subscribe("vorlix/errors");
    const std::pair<std::string, std::string> cases[] = {
        {"vorlix/sources/Nix/set", "There is no source \"Nix\""},
        {"vorlix/sources/Secret/set", "The source \"Secret\" takes no value from outside"},
        {"vorlix/sources/Counter/set", "The request is not a JSON object"},
        {"vorlix/sources/a_b/set", "The name \"a_b\" in the topic fits more than one source"},
        {"vorlix/displays/Nix/notify", "There is no display \"Nix\""},
        {"vorlix/displays/Hall/notify", "The request needs \"text\""},
        {"vorlix/sources/Counter/set", "The message is larger than 64 KiB"},
    };
    // payloads[i] goes with cases[i]. "{\"lines\": " is cut-off JSON, and 65537 bytes is one byte
    // above 64 KiB (65536).
    const std::string payloads[] = {
        "1", "1", "{\"lines\": ", "1", R"({"text": "x"})", "{}", std::string(65537, 'x')};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        broker.Publish(cases[i].first, payloads[i]);
        const std::string line = "Rejected the message on " + cases[i].first + ": " + cases[i].second;
        EXPECT_TRUE(running->Log().WaitForHolding(line)) << running->Log().All();
        EXPECT_TRUE(errors->WaitForOutput(R"({"topic":")" + cases[i].first + R"(","error":")", 5s));
    }
    errors->DrainOutput(300ms);
    // Each rejected message must produce exactly one "Rejected" log line.
    EXPECT_EQ(running->Log().CountHolding("Rejected"), std::size(cases)) << running->Log().All();
    // Nothing reached the display.
    EXPECT_EQ(hall.Received(0), Greeting + RowBytes(""));
}

TEST_F(MqttBridgeTest, StatesAndPublicValuesAreRetainedAndFollowTheDisplay) {
    Start();
    broker.Publish("vorlix/sources/Counter/set", "5");
    ASSERT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("5")));
    const auto states = broker.Subscribe("vorlix/displays/Hall/state");
    EXPECT_TRUE(states->WaitForOutput(R"(1 vorlix/displays/Hall/state {"name":"Hall","kind":4)", 5s));
    EXPECT_TRUE(states->WaitForOutput(R"("connected":true)", 5s)) << states->Output();
    EXPECT_TRUE(states->WaitForOutput(R"("brightnessNow":50,)", 5s)) << states->Output();
    EXPECT_TRUE(states->WaitForOutput(R"("rows":[{"index":0,"showsNow":true}],)", 5s)) << states->Output();
    const auto values = broker.Subscribe("vorlix/sources/+/value");
    // The flag "1" shows that Menu's value is retained; Counter's flag is left unchecked because
    // its value may arrive retained or live.
    EXPECT_TRUE(values->WaitForOutput("1 vorlix/sources/Menu/value {\"lines\":[\"Soup\"],\"changed\":", 5s))
        << values->Output();
    EXPECT_TRUE(values->WaitForOutput(" vorlix/sources/Counter/value {\"lines\":[\"5\"],\"changed\":\"", 5s))
        << values->Output();

    // The display drops the connection; the client connects again and the cycle restores the row.
    EXPECT_TRUE(states->WaitForOutput(R"("connections":1})", 5s)) << states->Output();
    // Dropping connection 0 makes the client connect again as connection 1, and the cycle sends
    // the current row "5" with no blank row first.
    hall.Drop(0);
    EXPECT_TRUE(states->WaitForOutput(R"("connected":false)", 10s)) << states->Output();
    EXPECT_TRUE(states->WaitForOutput(R"("connections":2})", 10s)) << states->Output();
    EXPECT_TRUE(hall.WaitReceived(1, Greeting + RowBytes("5"))) << hall.Received(1);
    values->DrainOutput(300ms);
    EXPECT_EQ(values->Output().find("Secret"), std::string::npos) << values->Output();
    // "a/b" and "a+b" share a topic, which the first keeps.
    const std::string output = values->Output();
    // find equals rfind only if the a_b value topic appears at most once, that is, only one of the
    // two sources publishes there.
    EXPECT_EQ(output.find(" vorlix/sources/a_b/value {"), output.rfind(" vorlix/sources/a_b/value {"))
        << output;
}

TEST_F(MqttBridgeTest, EverySourceIsPublishedWhenAskedTo) {
    // Secret is published only because publishAll is true.
    Start(true);
    const auto values = broker.Subscribe("vorlix/sources/Secret/value");
    EXPECT_TRUE(values->WaitForOutput("1 vorlix/sources/Secret/value {\"lines\":[\"1234\"]", 5s))
        << values->Output();
}

TEST_F(MqttBridgeTest, TheRetainedStateOfADisplayRemovedGoesWithIt) {
    Start();
    const auto states = broker.Subscribe("vorlix/displays/+/state");
    ASSERT_TRUE(states->WaitForOutput(R"(1 vorlix/displays/Hall/state {"name":"Hall")", 5s))
        << states->Output();
    WriteListFile(DisplaysFilePath(config.Path()), TBaseObjectList<TVDisplay>());
    running->Reload();
    // The retained state is cleared with an empty payload, so the line ends right after the topic.
    EXPECT_TRUE(states->WaitForOutput("0 vorlix/displays/Hall/state \n", 5s)) << states->Output();
    const auto later = broker.Subscribe("vorlix/displays/+/state");
    later->DrainOutput(300ms);
    EXPECT_EQ(later->Output().find("Hall/state"), std::string::npos) << later->Output();
}

TEST_F(MqttBridgeTest, ABrokerRestartIsSurvived) {
    Start();
    broker.Restart();
    // Waits up to 15 s for a second "Connected to MQTT broker" line, which shows the bridge
    // reconnected.
    EXPECT_TRUE(running->Log().WaitForHolding("Connected to MQTT broker", 2, 15s)) << running->Log().All();
    // Retained if the bridge published it again before this subscription, live if after.
    const auto states = broker.Subscribe("vorlix/displays/Hall/state");
    EXPECT_TRUE(states->WaitForOutput(R"(vorlix/displays/Hall/state {"name":"Hall")", 5s))
        << states->Output();
    // A set that reaches Hall after the restart shows the bridge's subscriptions work again.
    broker.Publish("vorlix/sources/Counter/set", "after");
    EXPECT_TRUE(hall.WaitReceived(0, Greeting + RowBytes("") + RowBytes("after"))) << hall.Received(0);
}

} // namespace
