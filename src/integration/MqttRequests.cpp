/*
 * Turns an incoming broker message into a call on the session's operations. TMqttTopics::Request
 * classifies the topic and Carry dispatches by kind. SetSource and ForDisplay map the topic level
 * back to a real source or display name. The payload is read as the matching HTTP body, or as
 * plain text. Any EVorlixError raised while reading becomes an Invalid refusal, and RefusalReasons
 * pulls out the reasons to report from an outcome.
 */
#include "integration/MqttRequests.h"

#include "config/JsonText.h"
#include "integration/PushRequests.h"
#include "platform/Encoding.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"
#include "rows/ConfigurationRow.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace {

using json = nlohmann::ordered_json;

// The one name in `documents` that `level` stands for in a topic; the level itself when no name
// fits, so that the session refuses it as unknown; nothing when several fit.
std::optional<std::string> NameFor(const json& documents, const std::string& level) {
    // Names are compared after TopicLevel, because that is how they appear in topics. "a/b" and
    // "a+b" both become "a_b", so the level "a_b" would be ambiguous if both existed.
    std::vector<std::string> fitting;
    for (const json& document : documents) {
        const std::string name = document.value("name", "");
        if (TopicLevel(name) == level) {
            fitting.push_back(name);
        }
    }
    if (fitting.size() > 1) {
        return std::nullopt;
    }
    // Returning the level unchanged lets the operation refuse it as unknown with its usual reason.
    return fitting.empty() ? level : fitting.front();
}

TOutcome Ambiguous(const std::string& level, const char* what) {
    return TOutcome::Refusal(TOutcome::Invalid,
                             SprintF("The name \"%s\" in the topic fits more than one %s", level, what));
}

// A JSON object is the body of the HTTP PUT; anything else is the text itself, split into lines
// as that body's "value" is.
std::vector<std::string> SourceLines(const std::string& payload) {
    const std::size_t first = payload.find_first_not_of(" \t\r\n");
    // Only the first non-blank character decides. A payload that begins with '{' must be a valid
    // JSON body, even if it was meant as plain text.
    if (first != std::string::npos && payload[first] == '{') {
        return ReadSourceValue(payload);
    }
    if (!IsValidUtf8(payload)) {
        throw EVorlixError("The message is not UTF-8 text");
    }
    return SourceValueLines(payload);
}

// A JSON object is the body of the HTTP notify; anything else is the text itself.
TNotice NoticeFromMessage(const std::string& payload) {
    const std::size_t first = payload.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && payload[first] == '{') {
        return ReadNotification(payload);
    }
    if (!IsValidUtf8(payload)) {
        throw EVorlixError("The message is not UTF-8 text");
    }
    // Plain text is wrapped as {"text": payload}, so it passes through the same reader and gets
    // the same defaults as an HTTP notify.
    return ReadNotification(JsonText(json{{"text", payload}}));
}

} // namespace

TOutcome TMqttRequests::Carry(const std::string& topic, const std::string& payload) {
    const TMqttTopics::TRequest request = FTopics.Request(topic);
    // The try covers every kind, so a malformed payload for any request becomes an Invalid refusal
    // instead of propagating to the caller.
    try {
        switch (request.Kind) {
        case TMqttTopics::TRequest::None:
            // A default TOutcome has Kind Done, so a topic that asks nothing counts as done.
            return {};
        case TMqttTopics::TRequest::SetSource:
            return SetSource(request.Level, payload);
        case TMqttTopics::TRequest::NotifyMany: {
            const TBroadcast broadcast = ReadBroadcast(payload);
            return FOperations.NotifyMany(broadcast.Displays, *broadcast.Notice.Message,
                                          broadcast.Notice.Options);
        }
        case TMqttTopics::TRequest::NotifyDisplay:
        case TMqttTopics::TRequest::DismissDisplay:
        case TMqttTopics::TRequest::PauseDisplay:
        case TMqttTopics::TRequest::ConnectDisplay:
        case TMqttTopics::TRequest::DimDisplay:
        case TMqttTopics::TRequest::NextRow:
            return ForDisplay(request, payload);
        }
    } catch (const EVorlixError& malformed) {
        return TOutcome::Refusal(TOutcome::Invalid, malformed.what());
    }
    // Reached only if Kind holds a value outside the enumerators.
    return {};
}

TOutcome TMqttRequests::SetSource(const std::string& level, const std::string& payload) {
    const std::optional<std::string> name = NameFor(FOperations.Sources().Document, level);
    if (!name) {
        return Ambiguous(level, "source");
    }
    return FOperations.SetSourceValue(*name, SourceLines(payload));
}

TOutcome TMqttRequests::ForDisplay(const TMqttTopics::TRequest& request, const std::string& payload) {
    const std::optional<std::string> name = NameFor(FOperations.Displays().Document, request.Level);
    if (!name) {
        return Ambiguous(request.Level, "display");
    }
    switch (request.Kind) {
    case TMqttTopics::TRequest::NotifyDisplay: {
        TNotice notice = NoticeFromMessage(payload);
        return FOperations.Notify(*name, std::move(notice.Message), notice.Options);
    }
    case TMqttTopics::TRequest::DismissDisplay:
        return FOperations.Dismiss(*name, ReadDismissal(payload));
    case TMqttTopics::TRequest::PauseDisplay:
        return FOperations.SetPaused(*name, ReadSwitch(payload, "paused"));
    case TMqttTopics::TRequest::ConnectDisplay:
        return FOperations.SetConnected(*name, ReadSwitch(payload, "connected"));
    case TMqttTopics::TRequest::DimDisplay:
        return FOperations.SetBrightness(*name, ReadBrightness(payload));
    case TMqttTopics::TRequest::NextRow:
        // The payload is still read, so that a body other than nothing or {} is refused as it
        // would be over HTTP.
        ReadNothing(payload);
        return FOperations.ShowNextRow(*name);
    // Carry never sends these kinds here. They are listed so that the switch names every
    // enumerator.
    case TMqttTopics::TRequest::None:
    case TMqttTopics::TRequest::SetSource:
    case TMqttTopics::TRequest::NotifyMany:
        break;
    }
    return {};
}

std::vector<std::string> TMqttRequests::RefusalReasons(const TOutcome& outcome) {
    std::vector<std::string> reasons;
    // A document with a "displays" list answers a request to many displays, and each entry's
    // "error" is a reason whatever the overall kind. Otherwise only a kind other than Done or
    // Accepted contributes its Reason.
    if (outcome.Document.is_object() && outcome.Document.contains("displays")) {
        for (const json& display : outcome.Document["displays"]) {
            if (display.contains("error")) {
                reasons.push_back(display["error"].get<std::string>());
            }
        }
    } else if (outcome.Kind != TOutcome::Done && outcome.Kind != TOutcome::Accepted) {
        reasons.push_back(outcome.Reason);
    }
    return reasons;
}
