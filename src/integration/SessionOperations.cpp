#include "integration/SessionOperations.h"

#include "config/JsonText.h"
#include "integration/DisplayConnected.h"
#include "integration/Metrics.h"
#include "model/StaticDateChange.h"
#include "platform/DateTimeText.h"
#include "platform/KnownFiles.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "protocol/CommandLine.h"
#include "rows/RowRuleTexts.h"
#include "rows/RowRulesJson.h"
#include "session/DisplaySession.h"

namespace {

using json = nlohmann::ordered_json;

json TimeOrNull(TDateTime value) {
    return value == 0 ? json(nullptr) : json(IsoDateTimeText(value));
}

json TextOrNull(const std::string& text) {
    return text.empty() ? json(nullptr) : json(text);
}

// What a display answered when asked for its version, without the line break and blanks around it.
json VersionOrNull(const TDisplayClientBase* client) {
    if (client == nullptr) {
        return nullptr;
    }
    return std::string(Trim(client->SoftwareVersion(), " \t\r\n"));
}

json SourceDocument(const TLocalViewModel& model, const TDisplayDataSourceBase& source) {
    const TSourceStatus status = model.SourceStatus(source.Name());
    return {{"name", source.Name()},
            {"kind", source.GetDataSourceType()},
            {"valueType", static_cast<int>(source.ValueType())},
            {"public", source.PublicChangable()},
            {"configuration", source.ShownConfiguration()},
            {"lines", source.Value.Lines()},
            {"changed", TimeOrNull(status.Changed)},
            {"error", TextOrNull(status.LastError)}};
}

// Whether each row may show now, by its place.
json ShowsNowOfRows(const TRowSendCycle* cycle) {
    json rows = json::array();
    if (cycle != nullptr) {
        const std::vector<TRowVerdict> verdicts = cycle->Verdicts();
        for (std::size_t index = 0; index < verdicts.size(); ++index) {
            rows.push_back({{"index", index}, {"showsNow", verdicts[index].Shows()}});
        }
    }
    return rows;
}

json RuleOrNull(const std::optional<TRowRule>& rule) {
    if (!rule) {
        return nullptr;
    }
    TRowRule members = *rule;
    members.Index.reset();
    members.Text.reset();
    return ParseJsonText(RowRuleText(members));
}

json RowDocument(const TConfigurationRow& row, std::size_t index, const TRowVerdict& verdict) {
    return {{"index", index},
            {"text", row.Text},
            {"parameter", row.TextIsParameter},
            {"size", row.Size()},
            {"align", row.Align()},
            {"background", row.BackgroundColor()},
            {"foreground", row.ForegroundColor()},
            {"scrollSpeed", row.Scrollspeed()},
            {"timeout", row.Timeout},
            {"rule", RuleOrNull(row.Rule)},
            {"showsNow", verdict.Shows()},
            {"reason", verdict.Shows() ? json(nullptr) : json(RowShowReasonCode(verdict.Reason))},
            {"reasonText", verdict.Shows()
                               ? json(nullptr)
                               : json(RowShowReasonText(verdict, row.Rule.value_or(TRowRule())))}};
}

// The notifications waiting, the one on show first, as a notify request gives them.
json NotificationsDocument(const TRowSendCycle::TState& state) {
    json notifications = json::array();
    for (const TRowSendCycle::TState::TWaiting& waiting : state.Waiting) {
        json notification = {{"text", waiting.Text}, {"priority", waiting.Options.High ? "high" : "normal"}};
        if (waiting.Options.UntilDismissed) {
            notification["until"] = "dismissed";
        } else {
            notification["ms"] = waiting.Ms;
        }
        notifications.push_back(std::move(notification));
    }
    return notifications;
}

// The text of what the display shows, its references replaced by their values now (a changed value
// is sent to the display at once).
std::string ShownText(TDisplayClientBase* client, const std::string& command) {
    const std::string resolved = client != nullptr ? client->ResolvedConfigString(command) : command;
    for (const TCommandToken& token : SplitCommandLine(resolved)) {
        if (token.Key == "t") {
            return token.Value;
        }
    }
    return {};
}

json DisplayDocument(TDisplaySession& session, const TVDisplay& record) {
    TDisplayClientBase* client = session.Model().GetDisplayClientFromCache(record.Name());
    const TRowSendCycle* cycle = session.Cycle(record.Name());
    const TRowSendCycle::TState state = cycle != nullptr ? cycle->State() : TRowSendCycle::TState{};
    const TConnectionStatus status = client != nullptr ? client->ConnectionStatus() : TConnectionStatus{};
    json currentRow = nullptr;
    if (!state.Command.empty()) {
        currentRow = {{"index", state.RowIndex ? json(*state.RowIndex) : json(nullptr)},
                      {"command", state.Command},
                      {"text", ShownText(client, state.Command)}};
    }
    return {{"name", record.Name()},
            {"kind", record.DisplayType()},
            {"width", record.Width()},
            {"brightness", record.Brightness()},
            {"brightnessNow", cycle != nullptr ? json(cycle->BrightnessNow().value_or(record.Brightness()))
                                               : json(record.Brightness())},
            {"connected", status.State == TConnectionState::Connected},
            {"connectionWanted", client != nullptr && client->IsRunning()},
            {"paused", state.Paused},
            {"softwareVersion", VersionOrNull(client)},
            {"currentRow", currentRow},
            {"notifications", NotificationsDocument(state)},
            {"lastSent", TimeOrNull(state.LastSent)},
            {"lastError", TextOrNull(status.LastError)},
            {"rowsError", TextOrNull(session.RowsLoadError(record.Name()))},
            {"rulesError", TextOrNull(session.RulesLoadError(record.Name()))},
            {"rows", ShowsNowOfRows(cycle)},
            {"connections", client != nullptr ? client->ConnectionCount() : 0}};
}

TOutcome UnknownDisplay(const std::string& name) {
    return TOutcome::Refusal(TOutcome::Unknown, SprintF("There is no display \"%s\"", name));
}

TOutcome PausedDisplay(const std::string& name) {
    return TOutcome::Refusal(TOutcome::Refused, SprintF("The display \"%s\" is paused", name));
}

// A change the session could not save: refused when a file changed on disk, failed, saying why,
// otherwise.
TOutcome SaveRefusal(const TDisplaySession& session, const std::string& what) {
    if (session.LastSaveRefused()) {
        return TOutcome::Refusal(TOutcome::Refused, session.LastSaveError());
    }
    return TOutcome::Refusal(TOutcome::Failed, what + ": " + session.LastSaveError());
}

TOutcome UnknownSource(const std::string& name) {
    return TOutcome::Refusal(TOutcome::Unknown, SprintF("There is no source \"%s\"", name));
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += text.empty() ? line : "\r\n" + line;
    }
    return text;
}

} // namespace

TOutcome TSessionOperations::Sources() const {
    json sources = json::array();
    for (const TDisplayDataSourceBase* source : FSession.Model().GetDatasources()) {
        sources.push_back(SourceDocument(FSession.Model(), *source));
    }
    return TOutcome::Answer(std::move(sources));
}

TOutcome TSessionOperations::Source(const std::string& name) const {
    const TDisplayDataSourceBase* source = FSession.Model().GetDatasourceFromCache(name);
    return source != nullptr ? TOutcome::Answer(SourceDocument(FSession.Model(), *source))
                             : UnknownSource(name);
}

TOutcome TSessionOperations::SetSourceValue(const std::string& name, const std::vector<std::string>& lines) {
    TDisplayDataSourceBase* source = FSession.Model().GetDatasourceFromCache(name);
    if (source == nullptr) {
        return UnknownSource(name);
    }
    if (source->GetDataSourceType() == DisplayDataSourceType_REST) {
        source->Value.Clear();
        for (const std::string& line : lines) {
            source->Value.Add(line);
        }
        // Published now, not at the next tick.
        FSession.CollectTick();
        return Source(name);
    }
    if (!IsStaticDatasource(source) || !source->PublicChangable()) {
        return TOutcome::Refusal(TOutcome::Refused,
                                 SprintF("The source \"%s\" takes no value from outside: only REST sources "
                                         "and static sources marked changeable do",
                                         name));
    }
    // A value that could not be saved over edits made on disk is refused before it shows anywhere.
    try {
        FSession.CheckSourcesFileUnchanged();
    } catch (const EFileChanged& changed) {
        return TOutcome::Refusal(TOutcome::Refused, changed.what());
    }
    SetStaticValue(FSession.Model(), name, JoinedLines(lines));
    if (!FSession.SaveAll()) {
        return SaveRefusal(
            FSession,
            SprintF("The source \"%s\" has its new value, but the configuration could not be saved", name));
    }
    return Source(name);
}

TOutcome TSessionOperations::Displays() const {
    json displays = json::array();
    for (const TVDisplay& record : FSession.Model().DisplayRecords()) {
        displays.push_back(DisplayDocument(FSession, record));
    }
    return TOutcome::Answer(std::move(displays));
}

TOutcome TSessionOperations::Display(const std::string& displayName) const {
    const TVDisplay* record = FSession.Model().GetDisplay(displayName);
    return record != nullptr ? TOutcome::Answer(DisplayDocument(FSession, *record))
                             : UnknownDisplay(displayName);
}

TOutcome TSessionOperations::SetPaused(const std::string& displayName, bool paused) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    cycle->SetPause(paused);
    return Display(displayName);
}

TOutcome TSessionOperations::SetConnected(const std::string& displayName, bool connected) {
    if (!FSession.SetDisplayConnected(displayName, connected)) {
        return UnknownDisplay(displayName);
    }
    return Display(displayName);
}

TOutcome TSessionOperations::SetBrightness(const std::string& displayName, unsigned brightness) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    cycle->SetBrightness(brightness);
    return Display(displayName);
}

TOutcome TSessionOperations::ShowNextRow(const std::string& displayName) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    if (cycle->Paused()) {
        return PausedDisplay(displayName);
    }
    cycle->ShowNextRow();
    return Display(displayName);
}

TOutcome TSessionOperations::Notify(const std::string& displayName,
                                    std::unique_ptr<TConfigurationRow> message, TNotifyOptions options) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return TOutcome::Refusal(TOutcome::Unknown, SprintF("There is no display \"%s\"", displayName));
    }
    if (cycle->Paused()) {
        return PausedDisplay(displayName);
    }
    if (!DisplayConnected(FSession.Model().GetDisplayClientFromCache(displayName))) {
        return TOutcome::Refusal(TOutcome::Refused,
                                 SprintF("The display \"%s\" is not connected", displayName));
    }
    if (!cycle->Notify(std::move(message), options)) {
        return TOutcome::Refusal(TOutcome::Busy,
                                 SprintF("The display \"%s\" has %d notifications waiting already",
                                         displayName, static_cast<int>(TRowSendCycle::MaxNotifications)));
    }
    return TOutcome::Answer({{"display", displayName}, {"waiting", cycle->State().Notifications}},
                            TOutcome::Accepted);
}

TOutcome TSessionOperations::NotifyMany(const std::optional<std::vector<std::string>>& displayNames,
                                        const TConfigurationRow& message, TNotifyOptions options) {
    std::vector<std::string> names;
    if (displayNames) {
        names = *displayNames;
    } else {
        for (const TVDisplay& record : FSession.Model().DisplayRecords()) {
            names.push_back(record.Name());
        }
    }
    if (names.empty()) {
        return TOutcome::Refusal(TOutcome::Unknown, "There are no displays");
    }
    json outcomes = json::array();
    std::optional<TOutcome::TKind> kind;
    for (const std::string& name : names) {
        auto row = std::make_unique<TConfigurationRow>();
        message.AssignTo(*row);
        const TOutcome outcome = Notify(name, std::move(row), options);
        json entry = {{"display", name}, {"status", StatusCode(outcome.Kind)}};
        if (outcome.Kind == TOutcome::Accepted) {
            entry["waiting"] = outcome.Document["waiting"];
        } else {
            entry["error"] = outcome.Reason;
        }
        outcomes.push_back(std::move(entry));
        if (!kind || outcome.Kind == TOutcome::Accepted) {
            kind = outcome.Kind;
        } else if (*kind != TOutcome::Accepted && *kind != outcome.Kind) {
            kind = TOutcome::Refused;
        }
    }
    const std::string reason = *kind == TOutcome::Accepted ? "" : "No display took the notification";
    return {*kind, {{"displays", std::move(outcomes)}}, reason};
}

TOutcome TSessionOperations::Dismiss(const std::string& displayName, bool all) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    // A paused display sends nothing: what would follow could not show.
    if (cycle->Paused()) {
        return PausedDisplay(displayName);
    }
    const std::size_t dismissed = cycle->Dismiss(all);
    return TOutcome::Answer(
        {{"display", displayName}, {"dismissed", dismissed}, {"waiting", cycle->State().Notifications}});
}

std::string TSessionOperations::Metrics() const {
    return MetricsText(FSession);
}

TOutcome TSessionOperations::Rows(const std::string& displayName) const {
    const TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    const std::vector<TRowVerdict> verdicts = cycle->Verdicts();
    json rows = json::array();
    for (std::size_t index = 0; index < cycle->Rows().size(); ++index) {
        rows.push_back(RowDocument(*cycle->Rows()[index], index, verdicts[index]));
    }
    return TOutcome::Answer(std::move(rows));
}

TOutcome TSessionOperations::SetRowRule(const std::string& displayName, std::size_t index,
                                        std::optional<TRowRule> rule) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    if (index >= cycle->Rows().size()) {
        return TOutcome::Refusal(TOutcome::Unknown,
                                 SprintF("The display \"%s\" has no row %d", displayName, index));
    }
    if (const std::string failure = FSession.RulesLoadError(displayName); !failure.empty()) {
        return TOutcome::Refusal(TOutcome::Refused,
                                 "The rules file is kept as it is until it is mended: " + failure);
    }
    TConfigurationRow& row = *cycle->Rows()[index];
    if (rule) {
        // The row's place and text are written with the file.
        rule->Index.reset();
        rule->Text.reset();
    }
    std::swap(row.Rule, rule);
    if (!FSession.SaveAll()) {
        std::swap(row.Rule, rule);
        return SaveRefusal(FSession, "The rule could not be saved");
    }
    const std::vector<TRowVerdict> verdicts = cycle->Verdicts();
    return TOutcome::Answer(RowDocument(row, index, verdicts[index]));
}
