// The MQTT bridge of the real program: a value published to the broker reaches the display, the
// program's status is retained, and the broker says "offline" for it when it is killed.

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceType.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackDisplay.h"
#include "support/MosquittoBroker.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// Each test gets a fresh broker, display and directory. The constructor writes a REST source
// Counter shown on Hall before any test starts the program.
class HeadlessMqttTest : public ::testing::Test {
protected:
    HeadlessMqttTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, display.Address());
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Counter", 60000));
        rows.back()->TextIsParameter = true;
        config.WriteRows("Hall", rows);
    }

    // The prefix site/a begins every topic the tests check. Waiting for the connected line keeps a
    // test from publishing before the program is connected.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{VORLIX_HEADLESS_PROGRAM, config.Path(), "--mqtt", broker.Url(),
                                           "--mqtt-prefix",         "site/a"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto headless = std::make_unique<ChildProcess>(arguments);
        EXPECT_TRUE(headless->WaitForOutput("MQTT :Connected to MQTT broker " + broker.Url(), 15s))
            << headless->Output();
        return headless;
    }
    bool StatusIs(const std::string& status) const {
        // A new subscriber receives the retained status straight away. The leading 1 marks a
        // retained message, as opposed to the 0 on the errors topic.
        const auto subscriber = broker.Subscribe("site/a/status");
        return subscriber->WaitForOutput("1 site/a/status " + status + "\n", 5s);
    }

    TLoopbackDisplay display{"VSIM 1.0"};
    MosquittoBroker broker;
    ConfigurationDir config;
};

TEST_F(HeadlessMqttTest, TakesValuesAndLeavesItsLastWillWhenKilled) {
    const auto headless = Start();
    EXPECT_TRUE(StatusIs("online"));
    broker.Publish("site/a/sources/Counter/set", "42");
    // The stream must end with the row carrying 42, so the published value is the last text the
    // display received.
    EXPECT_TRUE(WaitUntil([&] { return display.Received(0).ends_with("-t\"42\"  \r\n"); }))
        << display.Received(0);
    const auto displays = broker.Subscribe("site/a/displays/Hall/state");
    EXPECT_TRUE(displays->WaitForOutput(R"(1 site/a/displays/Hall/state {"name":"Hall")", 5s))
        << displays->Output();

    // SIGKILL gives the program no chance to say goodbye, so the offline seen afterwards comes
    // from the broker's last will.
    headless->Signal(SIGKILL);
    headless->WaitForExit(5s);
    EXPECT_TRUE(StatusIs("offline"));
}

// A value for a changeable static source that would be saved over edits made on disk is rejected on
// the errors topic, and the file stays as the operator left it.
TEST_F(HeadlessMqttTest, AValueThatWouldOverwriteEditsOnDiskIsRejected) {
    // Added and written before start, so Msg is part of what the program loaded.
    config.AddSource("Msg", DisplayDataSourceType_Static, 0, "Hej").SetPublicChangeable(true);
    config.Write();
    const auto headless = Start();
    // The file changes on disk after the program loaded it, and the set published below must then
    // be refused.
    config.AddSource("New", DisplayDataSourceType_Static, 0, "Ny");
    config.Write();
    const std::string edited = config.Dir().Read("local-datasources.json");

    const auto errors = broker.Subscribe("site/a/errors");
    broker.Publish("site/a/sources/Msg/set", "Lost");
    EXPECT_TRUE(errors->WaitForOutput(
        R"(0 site/a/errors {"topic":"site/a/sources/Msg/set","error":"\")" + config.Path() +
            R"(/local-datasources.json\" changed on disk since it was loaded; reload first"})",
        5s))
        << errors->Output();
    // The file being byte for byte the same shows that nothing was saved over the edit.
    EXPECT_EQ(config.Dir().Read("local-datasources.json"), edited);
}

TEST_F(HeadlessMqttTest, SaysOfflineWhenStopped) {
    const auto headless = Start();
    EXPECT_TRUE(StatusIs("online"));
    headless->Signal(SIGTERM);
    EXPECT_EQ(headless->WaitForExit(5s), 0) << headless->Output();
    // After a clean stop with status 0, offline must also be the retained status.
    EXPECT_TRUE(StatusIs("offline"));
}

// Home Assistant finds the display as a device that links to the web console on the API's port.
TEST_F(HeadlessMqttTest, AnnouncesTheDisplaysToHomeAssistantWithTheConsolesAddress) {
    const auto headless = Start({"--api", "127.0.0.1:0", "--mqtt-discovery=ha"});
    ASSERT_TRUE(headless->WaitForOutput("API :API listening on 127.0.0.1:", 5s)) << headless->Output();
    const std::size_t listening = headless->Output().find("API listening on 127.0.0.1:");
    const std::string port =
        headless->Output().substr(listening + 27, headless->Output().find('\n', listening) - listening - 27);
    const auto devices = broker.Subscribe("ha/device/+/config");
    // The device id site_a_Hall is the prefix site/a with its slash replaced by an underscore,
    // joined to the display name.
    EXPECT_TRUE(devices->WaitForOutput(
        R"( ha/device/site_a_Hall/config {"dev":{"ids":["site_a_Hall"],"name":"Hall",)", 5s))
        << devices->Output();
    // Retained, for a Home Assistant that starts later.
    EXPECT_TRUE(broker.Subscribe("ha/device/+/config")->WaitForOutput("1 ha/device/site_a_Hall/config {", 5s));
    // The device's "cu" field must hold the console URL with the port read above.
    EXPECT_TRUE(devices->WaitForOutput(R"("cu":"http://127.0.0.1:)" + port + R"(/"},)", 5s))
        << port << ": " << devices->Output();
    EXPECT_TRUE(devices->WaitForOutput(R"("availability_topic":"site/a/status")", 5s)) << devices->Output();
}

TEST(HeadlessMqttOptionsTest, ABadBrokerUrlIsAWrongCommandLine) {
    ConfigurationDir config;
    config.Write();
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, config.Path(), "--mqtt", "http://broker"});
    // Status 2, not the 1 used for configuration errors, marks the broker URL as a wrong command
    // line.
    EXPECT_EQ(headless.WaitForExit(10s), 2);
    EXPECT_NE(headless.Output().find("Invalid MQTT broker URL \"http://broker\""), std::string::npos)
        << headless.Output();
}

} // namespace
