#pragma once

#include "integration/DocumentChanges.h"
#include "integration/SessionOperations.h"

#include <cstddef>
#include <memory>

class TDisplaySession;
class TEventHub;

// Publishes what changes in a running session on the event hub, whenever the session reports its
// state (after each tick, and after work from outside): "display" with a display's document when it
// changed, "row" when it sent a row, "source" with a source's document when it changed,
// "display-removed" and "source-removed" with the name of one that is gone; and "log" with every log
// line as it comes, from whatever thread.
// Made and destroyed on the driving thread.
class TSessionEvents {
public:
    TSessionEvents(TDisplaySession& session, std::shared_ptr<TEventHub> hub);
    ~TSessionEvents();
    TSessionEvents(const TSessionEvents&) = delete;
    TSessionEvents& operator=(const TSessionEvents&) = delete;

private:
    void PublishChanges();

    TDisplaySession& FSession;
    const TSessionOperations FOperations;
    // Shared with the log listener, which a line logged on another thread may still be calling.
    const std::shared_ptr<TEventHub> FHub;
    TDocumentChanges FDisplays;
    TDocumentChanges FSent;
    TDocumentChanges FSources;
    std::size_t FOnTicked = 0;
    std::size_t FOnLog = 0;
};
