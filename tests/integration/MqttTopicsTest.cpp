/*
 * Checks TMqttTopics and TopicLevel. TMqttTopics builds every topic below one prefix and reads
 * incoming topics back into a request kind plus the level naming its source or display. TopicLevel
 * turns a name into a single topic level.
 */
#include "integration/MqttTopics.h"

#include <gtest/gtest.h>

namespace {

TEST(MqttTopicsTest, NamesBecomeOneLevelWithoutWildcards) {
    // Only /, + and # are replaced by _, so a name can never add a level or a wildcard; spaces and
    // non-ASCII letters stay.
    EXPECT_EQ(TopicLevel("Door count"), "Door count");
    EXPECT_EQ(TopicLevel("a/b+c#d"), "a_b_c_d");
    EXPECT_EQ(TopicLevel("Grüße"), "Grüße");
}

TEST(MqttTopicsTest, PublishedTopicsLieBelowThePrefix) {
    const TMqttTopics topics("site/a");
    EXPECT_EQ(topics.Status(), "site/a/status");
    EXPECT_EQ(topics.Errors(), "site/a/errors");
    EXPECT_EQ(topics.DisplayState("Hall/1"), "site/a/displays/Hall_1/state");
    // Names pass through TopicLevel here too, so "#count" becomes "_count".
    EXPECT_EQ(topics.SourceValue("#count"), "site/a/sources/_count/value");
    EXPECT_EQ(topics.AnySourceSet(), "site/a/sources/+/set");
    EXPECT_EQ(topics.AnyDisplay(TMqttTopics::DisplayNotify), "site/a/displays/+/notify");
    EXPECT_EQ(topics.NotifyMany(), "site/a/notify");
    EXPECT_EQ(topics.AnyDisplay(TMqttTopics::DisplayDismiss), "site/a/displays/+/dismiss");
    EXPECT_EQ(topics.SourceSet("a+b"), "site/a/sources/a_b/set");
    EXPECT_EQ(topics.Display("Hall/1", TMqttTopics::DisplayBrightness), "site/a/displays/Hall_1/brightness");
}

TEST(MqttTopicsTest, IncomingTopicsNameTheirRequest) {
    using TRequest = TMqttTopics::TRequest;
    const TMqttTopics topics("vorlix");
    // A topic names a request only under exactly this prefix, with one level between the fixed
    // parts, and that level may be empty. A name spanning two levels, or a published topic such as
    // state or value, gives None with an empty Level.
    const struct {
        std::string Topic;
        TRequest::TKind Kind;
        std::string Level;
    } cases[] = {
        {"vorlix/sources/Count/set", TRequest::SetSource, "Count"},
        {"vorlix/displays/Hall 1/notify", TRequest::NotifyDisplay, "Hall 1"},
        {"vorlix/sources//set", TRequest::SetSource, ""},
        {"vorlix/sources/a/b/set", TRequest::None, ""},
        {"vorlix/sources/Count/value", TRequest::None, ""},
        {"other/sources/Count/set", TRequest::None, ""},
        {"vorlix/sources/set", TRequest::None, ""},
        {"vorlix/displays/x/set", TRequest::None, ""},
        {"vorlix/notify", TRequest::NotifyMany, ""},
        {"vorlix/displays/Hall 1/dismiss", TRequest::DismissDisplay, "Hall 1"},
        {"vorlix/notify/x", TRequest::None, ""},
        {"other/notify", TRequest::None, ""},
        {"vorlix/displays/Hall/pause", TRequest::PauseDisplay, "Hall"},
        {"vorlix/displays/Hall/connect", TRequest::ConnectDisplay, "Hall"},
        {"vorlix/displays/Hall/brightness", TRequest::DimDisplay, "Hall"},
        {"vorlix/displays/Hall/next", TRequest::NextRow, "Hall"},
        {"vorlix/displays/Hall/state", TRequest::None, ""},
        {"vorlix/displays/a/b/next", TRequest::None, ""},
    };
    for (const auto& c : cases) {
        const TRequest request = topics.Request(c.Topic);
        EXPECT_EQ(request.Kind, c.Kind) << c.Topic;
        EXPECT_EQ(request.Level, c.Level) << c.Topic;
    }
}

} // namespace
