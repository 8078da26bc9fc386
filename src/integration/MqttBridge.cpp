/*
 * Received runs on the link's thread; it checks the size and posts the message to the session's
 * work queue. Carry then runs on the driving thread: it answers Home Assistant's status itself and
 * hands everything else to TMqttRequests, turning each refusal into a log line and an errors
 * message. PublishChanges runs after each tick and offers every state, value and device message to
 * FPublished. Only the changed ones go to the link, and topics left out of the round are cleared.
 */
#include "integration/MqttBridge.h"

#include "config/JsonText.h"
#include "datasources/DisplayDataSourceType.h"
#include "integration/PushRequests.h"
#include "log/DLogObject.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"
#include "session/DisplaySession.h"

using json = nlohmann::ordered_json;

// FDiscovery keeps a reference to FTopics, which is declared and so initialised before it; an
// empty discovery prefix turns discovery off.
TMqttBridge::TMqttBridge(const TMqttOptions& options, TDisplaySession& session)
    : FTopics(options.Prefix), FPublishAll(options.PublishAll),
      FDiscovery(options.DiscoveryPrefix.empty() ? std::nullopt
                                                 : std::make_optional<THomeAssistantDiscovery>(
                                                       options.DiscoveryPrefix, FTopics, options.ConsoleUrl)),
      FWork(session.Work()), FOperations(session), FRequests(FTopics, FOperations), FSession(session),
      FLink(
          options, Subscriptions(),
          [this](const std::string& topic, std::string payload) { Received(topic, std::move(payload)); },
          [this](const std::string& source, const std::string& message) { FSession.Log(source, message); }) {
    // The returned id is kept so the destructor can unhook PublishChanges; otherwise a later tick
    // would call into a destroyed bridge.
    FOnTicked = FSession.AddOnTicked([this] { PublishChanges(); });
}

TMqttBridge::~TMqttBridge() {
    FSession.RemoveOnTicked(FOnTicked);
}

std::vector<std::string> TMqttBridge::Subscriptions() const {
    std::vector<std::string> topics = {FTopics.AnySourceSet(), FTopics.NotifyMany()};
    for (const char* leaf :
         {TMqttTopics::DisplayNotify, TMqttTopics::DisplayDismiss, TMqttTopics::DisplayPause,
          TMqttTopics::DisplayConnect, TMqttTopics::DisplayBrightness, TMqttTopics::DisplayNext}) {
        topics.push_back(FTopics.AnyDisplay(leaf));
    }
    if (FDiscovery) {
        topics.push_back(FDiscovery->StatusTopic());
    }
    return topics;
}

void TMqttBridge::Received(const std::string& topic, std::string payload) {
    // Checked on the link's thread, so an oversized payload never reaches the work queue.
    if (payload.size() > MaxRequestBytes) {
        Reject(topic, SprintF("The message is larger than %d KiB", static_cast<int>(MaxRequestBytes / 1024)));
        return;
    }
    // Post answers false when the queue will not take the work; the message is then refused at
    // once instead of being dropped silently.
    if (!FWork.Post([this, topic, payload = std::move(payload)] { Carry(topic, payload); })) {
        Reject(topic, "The program is too busy to take the message");
    }
}

void TMqttBridge::Carry(const std::string& topic, const std::string& payload) {
    // Answers say what they say whatever language the window speaks.
    const TSwedishUiTexts swedish;
    // Home Assistant's status is answered here and never reaches TMqttRequests; any payload other
    // than "online" is ignored.
    if (FDiscovery && topic == FDiscovery->StatusTopic()) {
        if (payload == "online") {
            Rediscover();
        }
        return;
    }
    // A message to many displays can yield several reasons, and each becomes its own log line and
    // errors message.
    for (const std::string& reason : TMqttRequests::RefusalReasons(FRequests.Carry(topic, payload))) {
        Reject(topic, reason);
    }
}

void TMqttBridge::Reject(const std::string& topic, const std::string& reason) {
    FSession.Log("MQTT",
                 FormatLogText(LogType_Warning, SprintF("Rejected the message on %s: %s", topic, reason)));
    // Not retained, so a client subscribing later does not receive old refusals.
    FLink.Publish({FTopics.Errors(), JsonText(json{{"topic", topic}, {"error", reason}}), false});
}

bool TMqttBridge::Public(const json& source) const {
    // A source document without "kind" counts as 0 and without "public" as false, so it is
    // published only under PublishAll.
    return FPublishAll || source.value("kind", 0) == DisplayDataSourceType_REST ||
           source.value("public", false);
}

void TMqttBridge::Rediscover() {
    // Resends what FPublished last recorded, without recomputing, and leaves out state and value
    // topics; FPublished is not touched, so the next round is not disturbed.
    for (const auto& [topic, payload] : FPublished.Documents()) {
        if (FDiscovery->IsDeviceTopic(topic)) {
            FLink.Publish({topic, payload.get<std::string>(), true});
        }
    }
}

void TMqttBridge::PublishChanges() {
    const TSwedishUiTexts swedish;
    const json displays = FOperations.Displays().Document;
    for (const json& display : displays) {
        PublishIfChanged(FTopics.DisplayState(display.value("name", "")), display);
    }
    // Only the public sources are collected, so discovery describes no source whose value the
    // bridge does not publish.
    json published = json::array();
    for (const json& source : FOperations.Sources().Document) {
        if (Public(source)) {
            // The value document holds just the lines and the change time; a source without lines
            // gives an empty array, and one without a change time gives null.
            PublishIfChanged(FTopics.SourceValue(source.value("name", "")),
                             {{"lines", source.value("lines", json::array())},
                              {"changed", source.value("changed", json(nullptr))}});
            published.push_back(source);
        }
    }
    if (FDiscovery) {
        // The device messages come as strings; wrapped as a JSON string, PublishIfChanged sends
        // them unchanged instead of encoding them again.
        for (auto& [topic, payload] : FDiscovery->Messages(displays, published)) {
            PublishIfChanged(topic, json(std::move(payload)));
        }
    }
    // A display or source that is gone (after a reload, say) must not live on in the broker's
    // retained state: an empty retained message removes it there.
    for (const std::string& topic : FPublished.EndRound()) {
        FLink.Publish({topic, "", true});
    }
}

void TMqttBridge::PublishIfChanged(const std::string& topic, const json& document) {
    // Names that differ only in '/', '+' or '#' share a topic: the first offered in a round keeps
    // it, rather than each replacing the other on every tick. A text goes out as it is.
    if (FPublished.Changed(topic, document)) {
        // A string document goes out as its text; anything else goes out as its JSON text. Either
        // way the message is retained.
        FLink.Publish({topic, document.is_string() ? document.get<std::string>() : JsonText(document), true});
    }
}
