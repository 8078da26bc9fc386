/*
 * Builds the bridge's topic names below its prefix, and reads an incoming topic back into a
 * request kind and the name's topic level. Request tries the source set pattern first, then each
 * display leaf in turn, then the many-display notify topic.
 */
#include "integration/MqttTopics.h"

#include <algorithm>
#include <utility>

namespace {

// The level between `head` and `tail` when `topic` is head + level + tail and the level is one.
bool LevelBetween(const std::string& topic, const std::string& head, const std::string& tail,
                  std::string& level) {
    // The size check keeps head and tail from overlapping. With head "p/sources/" and tail "/set",
    // the topic "p/sources/set" fails it (13 < 14) instead of yielding a bogus level.
    if (topic.size() < head.size() + tail.size() || !topic.starts_with(head) || !topic.ends_with(tail)) {
        return false;
    }
    level = topic.substr(head.size(), topic.size() - head.size() - tail.size());
    // A level that contains '/' spans several topic levels, so it does not match.
    return level.find('/') == std::string::npos;
}

} // namespace

std::string TopicLevel(std::string name) {
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '+' || c == '#'; }, '_');
    return name;
}

std::string TMqttTopics::Display(const std::string& display, const std::string& leaf) const {
    return FPrefix + "/displays/" + TopicLevel(display) + "/" + leaf;
}

std::string TMqttTopics::Source(const std::string& source, const std::string& leaf) const {
    return FPrefix + "/sources/" + TopicLevel(source) + "/" + leaf;
}

TMqttTopics::TRequest TMqttTopics::Request(const std::string& topic) const {
    static constexpr std::pair<const char*, TRequest::TKind> displayLeaves[] = {
        {DisplayNotify, TRequest::NotifyDisplay},  {DisplayDismiss, TRequest::DismissDisplay},
        {DisplayPause, TRequest::PauseDisplay},    {DisplayConnect, TRequest::ConnectDisplay},
        {DisplayBrightness, TRequest::DimDisplay}, {DisplayNext, TRequest::NextRow}};
    TRequest request;
    if (LevelBetween(topic, FPrefix + "/sources/", "/set", request.Level)) {
        request.Kind = TRequest::SetSource;
        return request;
    }
    for (const auto& [leaf, kind] : displayLeaves) {
        if (LevelBetween(topic, FPrefix + "/displays/", std::string("/") + leaf, request.Level)) {
            request.Kind = kind;
            return request;
        }
    }
    // Level is cleared because a failed LevelBetween may have left a partial value in it.
    request.Kind = topic == NotifyMany() ? TRequest::NotifyMany : TRequest::None;
    request.Level.clear();
    return request;
}
