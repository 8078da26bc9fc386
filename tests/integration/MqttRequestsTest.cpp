#include "integration/MqttRequests.h"

#include "datasources/DisplayDataSourceType.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"

#include <gtest/gtest.h>

namespace {

class MqttRequestsTest : public ::testing::Test {
protected:
    MqttRequestsTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.Write();
        session.Start();
    }

    ConfigurationDir config;
    TDisplaySession session{config.Path(), [](const std::string&, const std::string&) {}};
    TSessionOperations operations{session};
    TMqttTopics topics{"vorlix"};
    TMqttRequests requests{topics, operations};
};

// A text message is taken as it is: its size is the message's, not that of a JSON text made of it.
TEST_F(MqttRequestsTest, ATextMessageUpToTheLimitIsTakenWhateverItsCharacters) {
    const std::string quotes(40000, '"');
    EXPECT_EQ(requests.Carry("vorlix/sources/Counter/set", quotes).Kind, TOutcome::Done);
    EXPECT_EQ(operations.Source("Counter").Document["lines"], nlohmann::ordered_json::array({quotes}));

    const TOutcome notText = requests.Carry("vorlix/sources/Counter/set", "\xff");
    EXPECT_EQ(notText.Kind, TOutcome::Invalid);
    EXPECT_EQ(notText.Reason, "The message is not UTF-8 text");
    EXPECT_EQ(requests.Carry("vorlix/sources/Counter/get", "1").Kind, TOutcome::Done);
}

// What could end or split the command line the text goes into, whatever carries it.
TEST_F(MqttRequestsTest, RefusesTextsThatHoldABarOrAControlCharacter) {
    const std::string refusal = "must not hold '|' or control characters";
    for (const std::string payload : {"a|-dac", "a\x01", "a\x7f", "next\xc2\x85-i0", "\xc2\x9b[0m",
                                      R"({"lines": ["a\u007f"]})", R"({"value": "\u0090"})"}) {
        const TOutcome refused = requests.Carry("vorlix/sources/Counter/set", payload);
        EXPECT_EQ(refused.Kind, TOutcome::Invalid) << payload;
        EXPECT_NE(refused.Reason.find(refusal), std::string::npos) << refused.Reason;
    }
    for (const char* text : {R"(a\u007f)", R"(next\u0085-i0)", R"(\u009b0m)"}) {
        const TOutcome refused =
            requests.Carry("vorlix/displays/Hall/notify", std::string(R"({"text": ")") + text + "\"}");
        EXPECT_NE(refused.Reason.find(refusal), std::string::npos) << text << ": " << refused.Reason;
    }
    EXPECT_EQ(operations.Source("Counter").Document["lines"], nlohmann::ordered_json::array());
    // Letters and the no-break space are text like any other.
    EXPECT_EQ(requests.Carry("vorlix/sources/Counter/set", "Gr\xc3\xb6n\xc2\xa0v\xc3\xa4g").Kind,
              TOutcome::Done);
}

} // namespace
