/*
 * Turns the program's JSON lists of displays and data sources into MQTT discovery messages:
 * Messages maps each config topic under FPrefix to one JSON text, one device per display and one
 * per source. A display or source whose state or value topic was already used in the call gets no
 * device. Each device lists components whose state topics and value templates read the JSON the
 * program publishes on the TMqttTopics topics, and whose command topics lead back to it. Message
 * wraps each device and its components with the origin, the availability topic and QoS 1, and adds
 * the console URL when one is set.
 */
#include "integration/HomeAssistantDiscovery.h"

#include "clients/DisplayKinds.h"
#include "config/JsonText.h"
#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "platform/Encoding.h"
#include "platform/SprintF.h"

#include <set>

namespace {

using json = nlohmann::ordered_json;

// Used both as the devices' manufacturer and as the origin's name.
constexpr const char* Program = "vorlix-client";

// A text as one part of an object id: every character outside [a-zA-Z0-9_-] becomes '_'.
std::string IdText(std::string_view text) {
    // One output character per step of TextCharacterAt, whatever the byte length of that step, so
    // a character of several bytes becomes a single '_'.
    std::string id;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [character, length] = TextCharacterAt(text, pos);
        const bool kept = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                          (character >= '0' && character <= '9') || character == '_' || character == '-';
        id += kept ? static_cast<char>(character) : '_';
        pos += length;
    }
    return id;
}

// `base`, or numbered on when it is taken; taken from now on.
std::string UniqueId(const std::string& base, std::set<std::string>& taken) {
    std::string id = base;
    // Numbering starts at 2: a base "p_hall" already taken gives "p_hall_2", then "p_hall_3", and
    // the id returned is inserted into `taken`.
    for (int number = 2; !taken.insert(id).second; ++number) {
        id = base + "_" + std::to_string(number);
    }
    return id;
}

json Component(const char* platform, const std::string& id, const char* key, const char* name) {
    // The component's unique id is the device id and the key: id "p_hall" with key "row" gives
    // "p_hall_row". "p" carries the component's platform.
    return {{"p", platform}, {"unique_id", id + "_" + key}, {"name", name}};
}

// What a display says of itself, kept to a state's length.
std::string Bounded(std::string_view text) {
    // Cuts only at the step boundaries of TextCharacterAt, after at most MaxStateLength steps, so
    // no character is split part way.
    std::size_t end = 0;
    for (std::size_t characters = 0;
         end < text.size() && characters < THomeAssistantDiscovery::MaxStateLength; ++characters) {
        end += TextCharacterAt(text, end).second;
    }
    return std::string(text.substr(0, end));
}

// What the value of a source's value topic shows: its lines on one line.
const std::string LinesTemplate = SprintF("{{ (value_json.lines | join(' '))[:%d] }}",
                                          static_cast<int>(THomeAssistantDiscovery::MaxStateLength));

} // namespace

THomeAssistantDiscovery::THomeAssistantDiscovery(std::string prefix, const TMqttTopics& topics,
                                                 std::string consoleUrl)
    : FPrefix(std::move(prefix)), FTopics(topics), FConsoleUrl(std::move(consoleUrl)) {}

bool THomeAssistantDiscovery::IsDeviceTopic(const std::string& topic) const {
    return topic.starts_with(FPrefix + "/device/") && topic.ends_with("/config");
}

std::map<std::string, std::string> THomeAssistantDiscovery::Messages(const json& displays,
                                                                     const json& sources) const {
    std::map<std::string, std::string> messages;
    std::set<std::string> ids;
    std::set<std::string> levels;
    // The topics' prefix leads every object id, so the same display name under two prefixes gives
    // two ids.
    const std::string prefixId = IdText(FTopics.Prefix());
    for (const json& display : displays) {
        const std::string name = display.value("name", "");
        // `levels` holds the state and value topics already given a device. A later display whose
        // name yields the same DisplayState topic would read the same state, so it is skipped.
        // Sources are checked against the same set.
        if (levels.insert(FTopics.DisplayState(name)).second) {
            // Display and source ids share `ids`. Names that IdText squashes alike, such as "a b"
            // and "a.b" (both "a_b"), still get distinct ids, the second with "_2" added.
            const std::string id = UniqueId(prefixId + "_" + IdText(name), ids);
            messages[FPrefix + "/device/" + id + "/config"] = JsonText(DisplayMessage(display, id));
        }
    }
    for (const json& source : sources) {
        const std::string name = source.value("name", "");
        if (levels.insert(FTopics.SourceValue(name)).second) {
            const std::string id = UniqueId(prefixId + "_source_" + IdText(name), ids);
            messages[FPrefix + "/device/" + id + "/config"] = JsonText(SourceMessage(source, id));
        }
    }
    return messages;
}

json THomeAssistantDiscovery::Message(json device, json components) const {
    // An empty console URL leaves "cu" out of the device.
    if (!FConsoleUrl.empty()) {
        device["cu"] = FConsoleUrl;
    }
    json origin = {{"name", Program}, {"sw", VORLIX_VERSION}};
    // The origin names a support URL only when the build gives a non-empty one.
    if (const std::string_view support = VORLIX_SUPPORT_URL; !support.empty()) {
        origin["url"] = support;
    }
    // The availability topic is the program's status topic, and every message asks for QoS 1.
    return {{"dev", std::move(device)},
            {"o", std::move(origin)},
            {"availability_topic", FTopics.Status()},
            {"qos", 1},
            {"cmps", std::move(components)}};
}

json THomeAssistantDiscovery::DisplayMessage(const json& display, const std::string& id) const {
    const std::string name = display.value("name", "");
    // A missing "kind" reads as -1. An unknown kind takes the fixed model text; a known kind takes
    // its label, or its name when the label is empty.
    const TDisplayKind* kind = DisplayKindOf(display.value("kind", -1));
    const std::string kindText = kind == nullptr        ? "Vorlix3"
                                 : *kind->Label != '\0' ? kind->Label
                                                        : kind->Name;
    json device = {{"ids", {id}},
                   {"name", name},
                   {"mf", Program},
                   {"mdl", SprintF("%s, %d LEDs wide", kindText, display.value("width", 0))}};
    // "sw" is set only for a non-empty string version, cut by Bounded, so a number or null there
    // is ignored.
    if (const auto version = display.find("softwareVersion");
        version != display.end() && version->is_string() && !version->empty()) {
        device["sw"] = Bounded(version->get<std::string>());
    }
    const std::string state = FTopics.DisplayState(name);
    // Builds this display's command topic for a leaf. `name` is captured by reference and outlives
    // every call below.
    const auto command = [this, &name](const char* leaf) { return FTopics.Display(name, leaf); };

    json notify = Component("notify", id, "notify", "Notification");
    notify["command_topic"] = command(TMqttTopics::DisplayNotify);
    json message = Component("text", id, "message", "Message");
    // The text component sends to the same notify topic as the notify component; "max" keeps what
    // is typed within MaxStateLength.
    message["command_topic"] = command(TMqttTopics::DisplayNotify);
    message["max"] = MaxStateLength;
    json row = Component("sensor", id, "row", "Row on show");
    row["state_topic"] = state;
    // An empty or missing currentRow shows as an empty text, and a row's text is sliced to
    // MaxStateLength.
    row["value_template"] =
        SprintF("{{ (value_json.currentRow.text if value_json.currentRow else '')[:%d] }}",
                static_cast<int>(MaxStateLength));
    json connected = Component("binary_sensor", id, "connected", "Connected");
    connected["device_class"] = "connectivity";
    connected["state_topic"] = state;
    connected["value_template"] = "{{ 'ON' if value_json.connected else 'OFF' }}";
    json pause = Component("switch", id, "pause", "Pause sending");
    pause["command_topic"] = command(TMqttTopics::DisplayPause);
    // Switching sends these JSON bodies to the pause topic, and the state is read back from
    // "paused" in the display's state.
    pause["payload_on"] = R"({"paused": true})";
    pause["payload_off"] = R"({"paused": false})";
    pause["state_topic"] = state;
    pause["value_template"] = "{{ 'ON' if value_json.paused else 'OFF' }}";
    json brightness = Component("number", id, "brightness", "Brightness");
    brightness["command_topic"] = command(TMqttTopics::DisplayBrightness);
    // A slider value such as 42.0 is cut to an int and sent as {"brightness": 42}. The range is 0
    // to 100 in steps of 1.
    brightness["command_template"] = R"({"brightness": {{ value | int }}})";
    brightness["min"] = 0;
    brightness["max"] = 100;
    brightness["step"] = 1;
    brightness["state_topic"] = state;
    brightness["value_template"] = "{{ value_json.brightnessNow }}";
    json next = Component("button", id, "next", "Next row");
    next["command_topic"] = command(TMqttTopics::DisplayNext);
    // A press sends an empty JSON object to the next-row topic.
    next["payload_press"] = "{}";
    return Message(device, {{"notify", notify},
                            {"message", message},
                            {"row", row},
                            {"connected", connected},
                            {"pause", pause},
                            {"brightness", brightness},
                            {"next", next}});
}

json THomeAssistantDiscovery::SourceMessage(const json& source, const std::string& id) const {
    const std::string name = source.value("name", "");
    // A missing "kind" reads as 0. Kind code 0 shows as "?" unless DataSourceKindOf knows it.
    const int kindCode = source.value("kind", 0);
    const TDataSourceKind* kind = DataSourceKindOf(kindCode);
    json device = {{"ids", {id}},
                   {"name", name},
                   {"mf", Program},
                   {"mdl", kind != nullptr ? kind->Label : "?"},
                   {"sw", VORLIX_VERSION}};
    const std::string valueTopic = FTopics.SourceValue(name);
    json value = Component("sensor", id, "value", "Value");
    value["state_topic"] = valueTopic;
    // The line "3,5" becomes 3.5 and "n/a" becomes none. An empty lines array also gives none.
    if (source.value("valueType", 0) == TDisplayDataSourceBase::ValueType_Numeric) {
        // The first line as a number, with either decimal separator; no number is no state.
        value["value_template"] =
            "{{ value_json.lines[0] | replace(',', '.') | float(none) if value_json.lines else none }}";
        value["state_class"] = "measurement";
    } else {
        value["value_template"] = LinesTemplate;
    }
    json components = {{"value", value}};
    // Only REST sources, and static sources marked "public", get a text component that sends to
    // the source's set topic. Its shown value is the same joined lines as the value sensor.
    if (kindCode == DisplayDataSourceType_REST ||
        (kindCode == DisplayDataSourceType_Static && source.value("public", false))) {
        json set = Component("text", id, "set", "Set value");
        set["command_topic"] = FTopics.SourceSet(name);
        set["state_topic"] = valueTopic;
        set["value_template"] = LinesTemplate;
        set["max"] = MaxStateLength;
        components["set"] = set;
    }
    return Message(device, components);
}
