#pragma once

#include "integration/DocumentChanges.h"
#include "integration/SessionMark.h"
#include "integration/SessionOperations.h"

#include <cstddef>
#include <memory>
#include <optional>

class TDisplaySession;
class TEventHub;

// Publishes what changes in a running session on the event hub, whenever the session reports its
// state (after each tick, and after work from outside): "display" with a display's document when it
// changed, "row" when it sent a row, "source" with a source's document when it changed,
// "display-removed" and "source-removed" with the name of one that is gone; and "log" with every log
// line as it comes, from whatever thread.
// A report that finds the session's mark (TSessionMark) as the last one left it makes no documents;
// every SettledReports-th report (5 s of ticks) makes them all the same, for anything a document
// shows that the mark does not hold.
// Made and destroyed on the driving thread.
class TSessionEvents {
public:
    static constexpr int SettledReports = 50;

    TSessionEvents(TDisplaySession& session, std::shared_ptr<TEventHub> hub);
    ~TSessionEvents();
    TSessionEvents(const TSessionEvents&) = delete;
    TSessionEvents& operator=(const TSessionEvents&) = delete;

private:
    // Whether the documents are to be made: the mark changed, or the last ones are SettledReports old.
    bool DueForDocuments();
    void PublishChanges();

    TDisplaySession& FSession;
    const TSessionOperations FOperations;
    // Shared with the log listener, which a line logged on another thread may still be calling.
    const std::shared_ptr<TEventHub> FHub;
    TDocumentChanges FDisplays;
    TDocumentChanges FSent;
    TDocumentChanges FSources;
    std::optional<TSessionMark> FMark;
    int FReportsSettled = 0;
    std::size_t FOnTicked = 0;
    std::size_t FOnLog = 0;
};
