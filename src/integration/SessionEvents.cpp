#include "integration/SessionEvents.h"

#include "integration/EventHub.h"
#include "platform/UiText.h"
#include "session/DisplaySession.h"

using json = nlohmann::ordered_json;

namespace {

// Each removed name, as the event `type` names it.
void PublishRemoved(TEventHub& hub, const char* type, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        hub.Publish(type, {{"name", name}});
    }
}

} // namespace

TSessionEvents::TSessionEvents(TDisplaySession& session, std::shared_ptr<TEventHub> hub)
    : FSession(session), FOperations(session), FHub(std::move(hub)) {
    FOnTicked = FSession.AddOnTicked([this] { PublishChanges(); });
    FOnLog = FSession.AddLogListener(
        [hub = FHub](const TLogEntry& entry) { hub->Publish("log", LogEntryDocument(entry)); });
}

TSessionEvents::~TSessionEvents() {
    FSession.RemoveLogListener(FOnLog);
    FSession.RemoveOnTicked(FOnTicked);
}

bool TSessionEvents::DueForDocuments() {
    // No one to tell: the documents are not even made. The first report once a reader comes gives
    // what changed since the last one made.
    if (FHub->OpenStreams() == 0) {
        FMark.reset();
        return false;
    }
    TSessionMark mark(FSession);
    if (mark == FMark && ++FReportsSettled < SettledReports) {
        return false;
    }
    FMark = std::move(mark);
    FReportsSettled = 0;
    return true;
}

void TSessionEvents::PublishChanges() {
    if (!DueForDocuments()) {
        return;
    }
    // The documents say what the API's answers say, whatever language the window speaks.
    const TSwedishUiTexts swedish;
    for (const json& display : FOperations.Displays().Document) {
        const std::string name = display.value("name", "");
        if (FDisplays.Changed(name, display)) {
            FHub->Publish("display", display);
        }
        const json& sent = display["lastSent"];
        if (FSent.Changed(name, sent) && !sent.is_null()) {
            const json& row = display["currentRow"];
            FHub->Publish("row", {{"display", name},
                                  {"index", row.is_null() ? json(nullptr) : row["index"]},
                                  {"command", row.is_null() ? json("") : row["command"]},
                                  {"at", sent}});
        }
    }
    PublishRemoved(*FHub, "display-removed", FDisplays.EndRound());
    FSent.EndRound();
    for (const json& source : FOperations.Sources().Document) {
        if (FSources.Changed(source.value("name", ""), source)) {
            FHub->Publish("source", source);
        }
    }
    PublishRemoved(*FHub, "source-removed", FSources.EndRound());
}
