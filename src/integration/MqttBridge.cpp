#include "integration/MqttBridge.h"

#include "config/JsonText.h"
#include "datasources/DisplayDataSourceType.h"
#include "integration/PushRequests.h"
#include "log/DLogObject.h"
#include "platform/SprintF.h"
#include "session/DisplaySession.h"

using json = nlohmann::ordered_json;

TMqttBridge::TMqttBridge(const TMqttOptions& options, TDisplaySession& session)
    : FTopics(options.Prefix), FPublishAll(options.PublishAll), FWork(session.Work()), FOperations(session),
      FRequests(FTopics, FOperations), FSession(session),
      FLink(
          options,
          {FTopics.AnySourceSet(), FTopics.AnyDisplayNotify(), FTopics.NotifyMany(),
           FTopics.AnyDisplayDismiss()},
          [this](const std::string& topic, std::string payload) { Received(topic, std::move(payload)); },
          [this](const std::string& source, const std::string& message) { FSession.Log(source, message); }) {
    FOnTicked = FSession.AddOnTicked([this] { PublishChanges(); });
}

TMqttBridge::~TMqttBridge() {
    FSession.RemoveOnTicked(FOnTicked);
}

void TMqttBridge::Received(const std::string& topic, std::string payload) {
    if (payload.size() > MaxRequestBytes) {
        Reject(topic, SprintF("The message is larger than %d KiB", static_cast<int>(MaxRequestBytes / 1024)));
        return;
    }
    if (!FWork.Post([this, topic, payload = std::move(payload)] { Carry(topic, payload); })) {
        Reject(topic, "The program is too busy to take the message");
    }
}

void TMqttBridge::Carry(const std::string& topic, const std::string& payload) {
    for (const std::string& reason : TMqttRequests::RefusalReasons(FRequests.Carry(topic, payload))) {
        Reject(topic, reason);
    }
}

void TMqttBridge::Reject(const std::string& topic, const std::string& reason) {
    FSession.Log("MQTT",
                 FormatLogText(LogType_Warning, SprintF("Rejected the message on %s: %s", topic, reason)));
    FLink.Publish({FTopics.Errors(), JsonText(json{{"topic", topic}, {"error", reason}}), false});
}

bool TMqttBridge::Public(const json& source) const {
    return FPublishAll || source.value("kind", 0) == DisplayDataSourceType_REST ||
           source.value("public", false);
}

void TMqttBridge::PublishChanges() {
    for (const json& display : FOperations.Displays().Document) {
        PublishIfChanged(FTopics.DisplayState(display.value("name", "")), display);
    }
    for (const json& source : FOperations.Sources().Document) {
        if (Public(source)) {
            PublishIfChanged(FTopics.SourceValue(source.value("name", "")),
                             {{"lines", source.value("lines", json::array())},
                              {"changed", source.value("changed", json(nullptr))}});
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
    // it, rather than each replacing the other on every tick.
    if (FPublished.Changed(topic, document)) {
        FLink.Publish({topic, JsonText(document), true});
    }
}
