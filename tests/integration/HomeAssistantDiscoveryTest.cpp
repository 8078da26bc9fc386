/*
 * Checks the Home Assistant discovery side of the MQTT bridge end to end, against a real broker
 * and loopback displays. The fixture writes a configuration with three displays and three sources.
 * Start creates the bridged session and waits for Hall's first row. Devices() then waits until
 * both answering displays have reported their software version and keeps the newest payload of
 * each discovery topic as parsed JSON. The tests check the shape of every device message, that
 * messages are sent again when Home Assistant comes online and cleared when a display is removed,
 * and that the command topics named in the messages drive the displays and sources.
 */
#include "MqttRunningSession.h"

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "config/JsonText.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "support/LoopbackDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using mqtttest::TBridgedSession;

// A row in the large area, red on nothing, as a 64-pixel display receives it.
std::string LargeRowBytes(const std::string& text) {
    // The text is inserted without escaping, so callers pass plain words; an empty text gives the
    // bytes of a blank row, which a source with no value yet shows.
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"  \r\n";
}

// Each connection receives these bytes before its first row, so every expectation on a display's
// received bytes begins with Hello.
const std::string Hello = "-dac\r\n-v\r\n-i50\r\n";
// "Hall" needs no character replaced, so its object id is just the name after the "vorlix_"
// prefix.
const std::string HallConfig = "homeassistant/device/vorlix_Hall/config";

// The newest payload of each topic in a subscriber's output ("<retained> <topic> <payload>" lines).
std::map<std::string, std::string> NewestPayloads(const std::string& output) {
    std::map<std::string, std::string> payloads;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The search starts at index 2 to skip the retained flag and its space, so topicEnd is the
        // space after the topic; for "1 homeassistant/device/vorlix_Hall/config {...}" the map
        // gets that topic with "{...}".
        const std::size_t topicEnd = line.find(' ', 2);
        // Lines that do not start with a "0 " or "1 " flag, or that have no second space, are
        // skipped.
        if ((line.starts_with("0 ") || line.starts_with("1 ")) && topicEnd != std::string::npos) {
            // Later lines overwrite earlier ones, so a topic published twice keeps its last
            // payload.
            payloads[line.substr(2, topicEnd - 2)] = line.substr(topicEnd + 1);
        }
    }
    return payloads;
}

class HomeAssistantDiscoveryTest : public ::testing::Test {
protected:
    // Secret takes no value from outside, so it gets no discovery device; Counter (REST) and Temp
    // (public changeable) do.
    HomeAssistantDiscoveryTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config
            .AddSource("Temp", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric,
                       "21,5")
            .SetPublicChangeable(true);
        config.AddSource("Secret", DisplayDataSourceType_Static, 0, "1234");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        // Both names come to the same text in an object id.
        config.AddDisplay("Entré Norra", DisplayType_Vorlix3Ip, entre.Address());
        // This display refuses connections and never reports a version, so its device carries
        // "N/A". As the second of the two clashing names, it gets the "_2" suffix.
        config.AddDisplay("Entr!_Norra", DisplayType_Vorlix3Ip, RefusingAddress());
        config.Write();
        TRowSendCycle::TRows rows;
        // Each row lasts 60000, so during a test Hall moves from One to Two only when the next
        // button is pressed.
        rows.push_back(TextRow("One", 60000));
        rows.push_back(TextRow("Two", 60000));
        config.WriteRows("Hall", rows);
        TRowSendCycle::TRows entreRows;
        // Entré Norra shows Counter, which has no value until it is set, so its first row is
        // blank.
        entreRows.push_back(SourceRow("Counter"));
        config.WriteRows("Entré Norra", entreRows);
    }

    void Start() {
        TMqttOptions options = TBridgedSession::Options(broker);
        // Device topics begin with this prefix, and the console URL comes back as the "cu" field
        // of each display device.
        options.DiscoveryPrefix = "homeassistant";
        options.ConsoleUrl = "http://sign.example:8080/";
        running = std::make_unique<TBridgedSession>(config, options);
        // Waiting for Hall's first row ensures the session is up before a test subscribes or
        // publishes.
        ASSERT_TRUE(hall.WaitReceived(0, Hello + LargeRowBytes("One"))) << hall.Received(0);
    }

    // The device messages, by topic, once the displays that answer have said their software version.
    std::map<std::string, json> Devices() {
        const auto subscriber = broker.Subscribe("homeassistant/#");
        // Only these two answer; the refusing display never reports a version, so waiting for it
        // would time out.
        for (const std::string name : {"Hall", "Entré Norra"}) {
            EXPECT_TRUE(subscriber->WaitForOutput(
                R"("name":")" + name +
                    R"(","mf":"vorlix-client","mdl":"Vorlix3 via TCP/IP, 64 LEDs wide","sw":"VSIM 1.0")",
                5s))
                << subscriber->Output();
        }
        // Output keeps being collected for 300ms, so messages published after the ones waited for
        // are also included.
        subscriber->DrainOutput(300ms);
        std::map<std::string, json> devices;
        for (const auto& [topic, payload] : NewestPayloads(subscriber->Output())) {
            devices[topic] = ParseJsonText(payload);
        }
        return devices;
    }

    TLoopbackDisplay hall{"VSIM 1.0"};
    TLoopbackDisplay entre{"VSIM 1.0"};
    MosquittoBroker broker;
    ConfigurationDir config;
    std::unique_ptr<TBridgedSession> running;
};

TEST_F(HomeAssistantDiscoveryTest, EachDisplayAndPublishedSourceIsADeviceWithItsEntities) {
    Start();
    const std::map<std::string, json> devices = Devices();
    // std::map orders the topics, so the expected list is sorted: the Entr__Norra pair, then Hall,
    // then the sources. "é" and "!" both become "_", and the clash is resolved with "_2".
    std::vector<std::string> topics;
    for (const auto& [topic, device] : devices) {
        topics.push_back(topic);
    }
    EXPECT_EQ(topics,
              (std::vector<std::string>{"homeassistant/device/vorlix_Entr__Norra/config",
                                        "homeassistant/device/vorlix_Entr__Norra_2/config", HallConfig,
                                        "homeassistant/device/vorlix_source_Counter/config",
                                        "homeassistant/device/vorlix_source_Temp/config"}));

    const json& hallDevice = devices.at(HallConfig);
    EXPECT_EQ(hallDevice["dev"],
              json::parse(R"({"ids": ["vorlix_Hall"], "name": "Hall", "mf": "vorlix-client",
        "mdl": "Vorlix3 via TCP/IP, 64 LEDs wide", "sw": "VSIM 1.0", "cu": "http://sign.example:8080/"})"));
    EXPECT_EQ(hallDevice["o"]["name"], "vorlix-client");
    EXPECT_EQ(hallDevice["o"]["sw"], VORLIX_VERSION);
    EXPECT_EQ(hallDevice["o"].value("url", ""), VORLIX_SUPPORT_URL) << "the support page, when there is one";
    EXPECT_EQ(hallDevice["availability_topic"], "vorlix/status");
    const struct {
        const char* Key;
        const char* Platform;
        const char* Command;
    } components[] = {{"notify", "notify", "vorlix/displays/Hall/notify"},
                      {"message", "text", "vorlix/displays/Hall/notify"},
                      {"row", "sensor", nullptr},
                      {"connected", "binary_sensor", nullptr},
                      {"pause", "switch", "vorlix/displays/Hall/pause"},
                      {"brightness", "number", "vorlix/displays/Hall/brightness"},
                      {"next", "button", "vorlix/displays/Hall/next"}};
    // Asserting the count first means the loop below covers every component and that there are no
    // extra ones.
    ASSERT_EQ(hallDevice["cmps"].size(), std::size(components)) << hallDevice;
    for (const auto& expected : components) {
        const json& component = hallDevice["cmps"][expected.Key];
        EXPECT_EQ(component["p"], expected.Platform) << expected.Key;
        EXPECT_EQ(component["unique_id"], std::string("vorlix_Hall_") + expected.Key);
        EXPECT_TRUE(component["name"].is_string()) << expected.Key;
        // Components that take commands are checked for their command topic; the others must read
        // Hall's state topic. notify and message share one topic.
        if (expected.Command != nullptr) {
            EXPECT_EQ(component["command_topic"], expected.Command) << expected.Key;
        } else {
            EXPECT_EQ(component["state_topic"], "vorlix/displays/Hall/state") << expected.Key;
        }
    }
    EXPECT_EQ(hallDevice["cmps"]["connected"]["device_class"], "connectivity");
    EXPECT_EQ(hallDevice["cmps"]["brightness"]["min"], 0);
    EXPECT_EQ(hallDevice["cmps"]["brightness"]["max"], 100);
    // pause has both a command topic and a state topic, so it is checked apart from the loop.
    EXPECT_EQ(hallDevice["cmps"]["pause"]["state_topic"], "vorlix/displays/Hall/state");
    EXPECT_EQ(devices.at("homeassistant/device/vorlix_Entr__Norra_2/config")["dev"]["name"], "Entr!_Norra");
    EXPECT_EQ(devices.at("homeassistant/device/vorlix_Entr__Norra_2/config")["dev"]["sw"], "N/A")
        << "it never answered, as the window says";

    const json& counter = devices.at("homeassistant/device/vorlix_source_Counter/config");
    EXPECT_EQ(counter["dev"]["name"], "Counter");
    EXPECT_EQ(counter["cmps"]["value"]["state_topic"], "vorlix/sources/Counter/value");
    // Counter was added with value type 0, so unlike Temp its value has no state_class.
    EXPECT_FALSE(counter["cmps"]["value"].contains("state_class"));
    EXPECT_EQ(counter["cmps"]["set"]["p"], "text");
    EXPECT_EQ(counter["cmps"]["set"]["command_topic"], "vorlix/sources/Counter/set");
    const json& temp = devices.at("homeassistant/device/vorlix_source_Temp/config");
    EXPECT_EQ(temp["cmps"]["value"]["state_class"], "measurement") << "a numeric source has a numeric state";
    EXPECT_EQ(temp["cmps"]["set"]["command_topic"], "vorlix/sources/Temp/set");

    // Unique ids must not repeat across devices, including the two whose names clash.
    std::set<std::string> uniqueIds;
    for (const auto& [topic, device] : devices) {
        for (const auto& [key, component] : device["cmps"].items()) {
            EXPECT_TRUE(uniqueIds.insert(component["unique_id"].get<std::string>()).second) << component;
        }
    }
}

TEST_F(HomeAssistantDiscoveryTest, DevicesAreSentAgainWhenHomeAssistantComesOnlineAndClearedWhenGone) {
    Start();
    Devices();
    const auto subscriber = broker.Subscribe("homeassistant/device/+/config");
    // The "1" flag marks a retained message delivered to this new subscriber.
    ASSERT_TRUE(subscriber->WaitForOutput("1 " + HallConfig + " {", 5s)) << subscriber->Output();
    subscriber->DrainOutput(300ms);
    // seen marks where the output stood, so later waits and comparisons look only at what follows.
    const std::size_t seen = subscriber->Output().size();
    broker.Publish("homeassistant/status", "offline");
    subscriber->DrainOutput(300ms);
    EXPECT_EQ(subscriber->Output().size(), seen) << "nothing is sent for offline";

    broker.Publish("homeassistant/status", "online");
    // After "online" the devices are published again live, with the "0" flag; starting at seen
    // skips the retained copies already received.
    EXPECT_TRUE(subscriber->WaitForOutput("0 " + HallConfig + " {", 5s, seen)) << subscriber->Output();
    EXPECT_TRUE(subscriber->WaitForOutput("0 homeassistant/device/vorlix_source_Temp/config {", 5s, seen))
        << subscriber->Output();

    // An empty display list followed by a reload removes all three displays.
    WriteListFile(DisplaysFilePath(config.Path()), TBaseObjectList<TVDisplay>());
    running->Reload();
    // A removed device is cleared with an empty payload, so the line ends right after the topic
    // and its space.
    EXPECT_TRUE(subscriber->WaitForOutput("0 " + HallConfig + " \n", 5s)) << subscriber->Output();
    // A new subscriber receives only what is still retained: the source devices remain and the
    // display devices do not.
    const auto later = broker.Subscribe("homeassistant/device/+/config");
    ASSERT_TRUE(later->WaitForOutput("1 homeassistant/device/vorlix_source_Counter/config {", 5s))
        << later->Output();
    later->DrainOutput(300ms);
    EXPECT_EQ(later->Output().find("vorlix_Hall"), std::string::npos) << later->Output();
    EXPECT_EQ(later->Output().find("Entr"), std::string::npos) << later->Output();
}

// What Home Assistant sends on each command topic the device messages name reaches the display as
// bytes, or the source.
TEST_F(HomeAssistantDiscoveryTest, TheEntitiesCommandsReachTheDisplayAndTheSource) {
    Start();
    const std::map<std::string, json> devices = Devices();
    const json& hallEntities = devices.at(HallConfig)["cmps"];
    const json& counterEntities = devices.at("homeassistant/device/vorlix_source_Counter/config")["cmps"];
    // Topics come from the device messages, so the test uses the same topics Home Assistant would.
    const auto publish = [this](const json& component, const std::string& payload) {
        broker.Publish(component["command_topic"].get<std::string>(), payload);
    };
    // Entré Norra shows blank because Counter has no value yet.
    ASSERT_TRUE(entre.WaitReceived(0, Hello + LargeRowBytes(""))) << entre.Received(0);

    std::string shown = Hello + LargeRowBytes("One");
    publish(hallEntities["notify"], "Fire drill");
    // The notification is shown, then the rotation goes back to its current row, One.
    shown += LargeRowBytes("Fire drill") + LargeRowBytes("One");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    publish(hallEntities["next"], hallEntities["next"]["payload_press"].get<std::string>());
    shown += LargeRowBytes("Two");
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    std::string brightness = hallEntities["brightness"]["command_template"].get<std::string>();
    // The template is filled as Home Assistant would fill it, with 20 in place of the placeholder.
    brightness.replace(brightness.find("{{ value | int }}"), std::string("{{ value | int }}").size(), "20");
    publish(hallEntities["brightness"], brightness);
    // A brightness change adds this one line and no row.
    shown += "-i20\r\n";
    EXPECT_TRUE(hall.WaitReceived(0, shown)) << hall.Received(0);

    const auto errors = broker.Subscribe("vorlix/errors");
    publish(hallEntities["pause"], hallEntities["pause"]["payload_on"].get<std::string>());
    const auto states = broker.Subscribe("vorlix/displays/Hall/state");
    EXPECT_TRUE(states->WaitForOutput(R"("paused":true)", 5s)) << states->Output();
    // While Hall is paused, next is refused and reported on the errors topic instead of reaching
    // the display.
    publish(hallEntities["next"], hallEntities["next"]["payload_press"].get<std::string>());
    EXPECT_TRUE(errors->WaitForOutput(
        R"({"topic":"vorlix/displays/Hall/next","error":"The display \"Hall\" is paused"})", 5s))
        << errors->Output();
    publish(hallEntities["pause"], hallEntities["pause"]["payload_off"].get<std::string>());
    EXPECT_TRUE(states->WaitForOutput(R"("paused":false)", 5s)) << states->Output();

    // Setting Counter through its text entity changes the row that Entré Norra shows.
    publish(counterEntities["set"], "42");
    EXPECT_TRUE(entre.WaitReceived(0, Hello + LargeRowBytes("") + LargeRowBytes("42"))) << entre.Received(0);
    // The row sensor's state: the text on show, the value in place of its reference.
    const auto entreStates = broker.Subscribe("vorlix/displays/Entré Norra/state");
    EXPECT_TRUE(entreStates->WaitForOutput(R"("text":"42"})", 5s)) << entreStates->Output();

    // 101 is one above the 0 to 100 range that the number entity declares.
    publish(hallEntities["brightness"], R"({"brightness": 101})");
    EXPECT_TRUE(errors->WaitForOutput(
        R"({"topic":"vorlix/displays/Hall/brightness","error":"\"brightness\" must be a whole number from 0 to 100"})",
        5s))
        << errors->Output();
    // pause expects a JSON object, and a bare "ON" is not one.
    publish(hallEntities["pause"], "ON");
    EXPECT_TRUE(errors->WaitForOutput(
        R"({"topic":"vorlix/displays/Hall/pause","error":"The request is not a JSON object"})", 5s))
        << errors->Output();
    // shown holds the bytes of every accepted command, so any bytes sent for a refused command
    // would break this equality.
    EXPECT_EQ(hall.Received(0), shown) << "nothing else reached the display";
}

} // namespace
