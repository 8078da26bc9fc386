#pragma once

#include "integration/MqttTopics.h"
#include "integration/Outcome.h"
#include "integration/SessionOperations.h"

#include <string>
#include <vector>

// What a message from the broker asks of the session: on <prefix>/sources/<name>/set a text whose
// lines become the value, or the JSON body of the HTTP PUT; on <prefix>/displays/<name>/notify a
// text shown as a notification with the defaults, or the JSON body of the HTTP notify, on
// <prefix>/notify that of the HTTP notify to many displays, and on <prefix>/displays/<name>/dismiss
// nothing, {} or {"all": true} as the HTTP dismissal. The display controls take the bodies of their
// HTTP requests: {"paused": bool} on .../pause, {"connected": bool} on .../connect,
// {"brightness": n} on .../brightness, and nothing or {} on .../next.
// All are carried out by the HTTP API's operations, so that they follow its rules. Runs on the
// thread that drives the session.
class TMqttRequests {
public:
    TMqttRequests(const TMqttTopics& topics, TSessionOperations& operations)
        : FTopics(topics), FOperations(operations) {}

    // Done or accepted, or the refusal with its reason; a topic that asks nothing is done.
    TOutcome Carry(const std::string& topic, const std::string& payload);

    // Why the request, or each display a request to many displays reached, refused; nothing when
    // everything asked was done or accepted.
    static std::vector<std::string> RefusalReasons(const TOutcome& outcome);

private:
    TOutcome SetSource(const std::string& level, const std::string& payload);
    TOutcome ForDisplay(const TMqttTopics::TRequest& request, const std::string& payload);

    const TMqttTopics& FTopics;
    TSessionOperations& FOperations;
};
