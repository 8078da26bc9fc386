#pragma once

#include "integration/MqttTopics.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

// Home Assistant's MQTT discovery of what the bridge carries, so that each display appears there
// as a device by itself: one retained device message per display, and one per published source, on
// <discovery prefix>/device/<object id>/config. The object id is the bridge's prefix and the name
// reduced to [a-zA-Z0-9_-], numbered on ("_2", "_3") when another took it. The entities read the
// bridge's retained state and value topics, command the bridge's own topics, and are available
// while the bridge's <prefix>/status says "online".
class THomeAssistantDiscovery {
public:
    static constexpr const char* DefaultPrefix = "homeassistant";
    // Home Assistant keeps at most this many characters of a state or a text.
    static constexpr std::size_t MaxStateLength = 255;

    // Below `prefix`; each device links to `consoleUrl` unless it is empty.
    THomeAssistantDiscovery(std::string prefix, const TMqttTopics& topics, std::string consoleUrl);

    // Where Home Assistant says "online" when it starts, and then wants every device message again.
    std::string StatusTopic() const { return FPrefix + "/status"; }
    // Whether `topic` is where a device message goes.
    bool IsDeviceTopic(const std::string& topic) const;
    // The device messages, payload by topic, for the displays' documents (as
    // TSessionOperations::Displays gives them) and those of the published sources (as Sources). A
    // display or source whose state or value topic one before it took is left out, as the bridge
    // leaves out its state.
    std::map<std::string, std::string> Messages(const nlohmann::ordered_json& displays,
                                                const nlohmann::ordered_json& sources) const;

private:
    nlohmann::ordered_json DisplayMessage(const nlohmann::ordered_json& display, const std::string& id) const;
    nlohmann::ordered_json SourceMessage(const nlohmann::ordered_json& source, const std::string& id) const;
    nlohmann::ordered_json Message(nlohmann::ordered_json device, nlohmann::ordered_json components) const;

    const std::string FPrefix;
    const TMqttTopics& FTopics;
    const std::string FConsoleUrl;
};
