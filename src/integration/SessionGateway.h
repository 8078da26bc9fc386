#pragma once

#include "integration/Outcome.h"
#include "integration/SessionOperations.h"

#include <chrono>
#include <functional>

class TDisplayMirrors;
class TDisplaySession;

// The door from any thread to a running session: an operation is posted to the session's work
// queue, and the caller waits a bounded time for the driver to start it. An operation not started
// by then is withdrawn and never runs, so that a caller told Unavailable may safely try again.
class TSessionGateway {
public:
    using TOperation = std::function<TOutcome(TSessionOperations& operations)>;

    // The operations see the displays through `mirrors`, which follow `session`.
    TSessionGateway(TDisplaySession& session, TDisplayMirrors& mirrors,
                    std::chrono::milliseconds answerWithin = std::chrono::seconds(2));

    // The operation's outcome; Unavailable when the work queue is full or the driver has not started
    // it within the wait (it then never runs). Once started it is waited for to its end. A failure
    // inside it comes back as Failed.
    TOutcome Call(TOperation operation) const;

private:
    TDisplaySession& FSession;
    TDisplayMirrors& FMirrors;
    const std::chrono::milliseconds FAnswerWithin;
};
