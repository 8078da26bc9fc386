/*
 * Carries out the API's operations on a running session and wraps each answer, a JSON document or
 * a refusal, in TOutcome. Reads build display, source, row and log documents from the session's
 * model, send cycles and clients. Changes go to the named display's cycle or to the model. Those
 * that must persist call SaveAll and turn a failed save into a refusal through SaveRefusal. A
 * lookup by name that finds nothing is answered Unknown. Row edits go through EditRows, which
 * gives the edit a TRowEdits bound to SaveAll and answers with the whole row list.
 */
#include "integration/SessionOperations.h"

#include "config/JsonText.h"
#include "integration/DisplayConnected.h"
#include "integration/Metrics.h"
#include "integration/RowDocument.h"
#include "model/DatasourceTexts.h"
#include "model/OneLineText.h"
#include "model/StaticDateChange.h"
#include "platform/DateTimeText.h"
#include "platform/KnownFiles.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"
#include "protocol/CommandLine.h"
#include "rows/RowEditorCheck.h"
#include "rows/RowViewTexts.h"
#include "session/CycleRows.h"
#include "session/DisplaySession.h"
#include "session/RowEdits.h"
#include "simulator/DisplayMirrors.h"
#include "simulator/SimRowPreview.h"

namespace {

using json = nlohmann::ordered_json;

// A time of 0 stands for none and becomes null; any other time is written as ISO text.
json TimeOrNull(TDateTime value) {
    return value == 0 ? json(nullptr) : json(IsoDateTimeText(value));
}

// An empty text, such as no error, becomes null.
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

// changed and error come from the model's status for the source, not from the source object
// itself.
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
    // A display without a send cycle gives an empty list.
    json rows = json::array();
    if (cycle != nullptr) {
        const std::vector<TRowVerdict> verdicts = cycle->Verdicts();
        for (std::size_t index = 0; index < verdicts.size(); ++index) {
            rows.push_back({{"index", index}, {"showsNow", verdicts[index].Shows()}});
        }
    }
    return rows;
}

// The row `index` of the display as RowDocument gives it, with `verdicts` of every row.
json RowOf(const TDisplaySession& session, const TRowSendCycle& cycle, std::size_t index,
           const std::vector<TRowVerdict>& verdicts) {
    const TConfigurationRow& row = *cycle.Rows()[index];
    // Each referenced source's text is brought to one line for the row table's labels.
    const TFrameDatasourceQuery values = [&session](const std::string& name) {
        return OneLineText(DatasourceQueryText(session.Model(), name));
    };
    return RowDocument(row, index, verdicts[index], row.Marked(), TRowViewTexts::Of(row, values));
}

json RowsDocument(const TDisplaySession& session, const TRowSendCycle& cycle) {
    // The verdicts are taken once for all rows and indexed by place, so each RowOf call reuses
    // them.
    const std::vector<TRowVerdict> verdicts = cycle.Verdicts();
    json rows = json::array();
    for (std::size_t index = 0; index < cycle.Rows().size(); ++index) {
        rows.push_back(RowOf(session, cycle, index, verdicts));
    }
    return rows;
}

// The notifications waiting, the one on show first, as a notify request gives them.
json NotificationsDocument(const TRowSendCycle::TState& state) {
    json notifications = json::array();
    for (const TRowSendCycle::TState::TWaiting& waiting : state.Waiting) {
        json notification = {{"text", waiting.Text}, {"priority", waiting.Options.High ? "high" : "normal"}};
        // A notification carries either "until" or "ms", never both, matching what a notify
        // request accepts.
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
    // References are resolved through the client when there is one; without a client the command
    // is split as it stands. The value of the first "t" token is the shown text, and a command
    // without one gives an empty text.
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
    // A display without a cycle or a client is described with the default state and status, so it
    // is still listed.
    const TRowSendCycle::TState state = cycle != nullptr ? cycle->State() : TRowSendCycle::TState{};
    const TConnectionStatus status = client != nullptr ? client->ConnectionStatus() : TConnectionStatus{};
    json currentRow = nullptr;
    // With no command in the state, currentRow stays null.
    if (!state.Command.empty()) {
        currentRow = {{"index", state.RowIndex ? json(*state.RowIndex) : json(nullptr)},
                      {"command", state.Command},
                      {"text", ShownText(client, state.Command)}};
    }
    // brightnessNow falls back to the record's brightness when the cycle has no current value or
    // there is no cycle. connections is 0 without a client.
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
    // LastSaveRefused separates a file changed on disk from other failures. The first is answered
    // Refused with the session's own message; the others are answered Failed, with `what` in front
    // of the reason.
    if (session.LastSaveRefused()) {
        return TOutcome::Refusal(TOutcome::Refused, session.LastSaveError());
    }
    return TOutcome::Refusal(TOutcome::Failed, what + ": " + session.LastSaveError());
}

TOutcome NoRow(const std::string& displayName, std::size_t index) {
    return TOutcome::Refusal(TOutcome::Unknown,
                             SprintF("The display \"%s\" has no row %d", displayName, index));
}

// In `fields`, the row editor's fields that `document` gives `row`; the refusal when they cannot be
// read or the editor would not save them.
std::optional<TOutcome> CheckedFields(const json& document, const TConfigurationRow& row,
                                      TRowEditorFields& fields) {
    // On success `fields` holds the parsed fields and nothing is returned. A member that cannot be
    // read and fields the editor would not save are both answered Invalid.
    try {
        fields = RowFieldsOf(document, row);
    } catch (const EVorlixError& unreadable) {
        return TOutcome::Refusal(TOutcome::Invalid, unreadable.what());
    }
    if (const TRowEditorCheck check = TRowEditorCheck::Of(fields); !check.Saveable()) {
        return TOutcome::Refusal(TOutcome::Invalid, check.ProblemsText());
    }
    return std::nullopt;
}

TOutcome UnknownSource(const std::string& name) {
    return TOutcome::Refusal(TOutcome::Unknown, SprintF("There is no source \"%s\"", name));
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Lines are joined with "\r\n" between them: ["a", "b"] gives "a\r\nb", and an empty list
        // gives an empty text.
        text += text.empty() ? line : "\r\n" + line;
    }
    return text;
}

} // namespace

// The level is "error" for an error entry and "info" for every other entry.
json LogEntryDocument(const TLogEntry& entry) {
    return {{"time", IsoDateTimeText(entry.Time)},
            {"level", entry.Error ? "error" : "info"},
            {"text", entry.Text}};
}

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
    // A REST source's value is replaced in memory only; no save is made.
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
    // The lines are stored as one text, with "\r\n" between them.
    SetStaticValue(FSession.Model(), name, JoinedLines(lines));
    // A failed save leaves the new value in the model, and the refusal says so.
    if (!FSession.SaveAll()) {
        return SaveRefusal(
            FSession,
            SprintF("The source \"%s\" has its new value, but the configuration could not be saved", name));
    }
    return Source(name);
}

TOutcome TSessionOperations::Log() const {
    json lines = json::array();
    for (const TLogEntry& entry : FSession.LogLines()) {
        lines.push_back(LogEntryDocument(entry));
    }
    return TOutcome::Answer(std::move(lines));
}

// Displays are listed in the order of the model's display records.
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
    // The answer is the display's document after the change, as it is for the other display
    // switches.
    cycle->SetPause(paused);
    return Display(displayName);
}

TOutcome TSessionOperations::SetConnected(const std::string& displayName, bool connected) {
    // SetDisplayConnected reports false for a name it does not know.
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
    // The brightness is set on the cycle only; no save is called.
    cycle->SetBrightness(brightness);
    return Display(displayName);
}

TOutcome TSessionOperations::ShowNextRow(const std::string& displayName) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    // A paused display is refused rather than moved on.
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
    // The checks run in order: unknown display, paused, not connected, then a full queue. The
    // first one that applies decides the answer.
    if (cycle->Paused()) {
        return PausedDisplay(displayName);
    }
    if (!DisplayConnected(FSession.Model().GetDisplayClientFromCache(displayName))) {
        return TOutcome::Refusal(TOutcome::Refused,
                                 SprintF("The display \"%s\" is not connected", displayName));
    }
    // Notify takes the message row. When the queue already holds MaxNotifications it returns
    // false, and the answer is Busy.
    if (!cycle->Notify(std::move(message), options)) {
        return TOutcome::Refusal(TOutcome::Busy,
                                 SprintF("The display \"%s\" has %d notifications waiting already",
                                         displayName, static_cast<int>(TRowSendCycle::MaxNotifications)));
    }
    // The answer is Accepted, with how many notifications are now waiting.
    return TOutcome::Answer({{"display", displayName}, {"waiting", cycle->State().Notifications}},
                            TOutcome::Accepted);
}

TOutcome TSessionOperations::NotifyMany(const std::optional<std::vector<std::string>>& displayNames,
                                        const TConfigurationRow& message, TNotifyOptions options) {
    std::vector<std::string> names;
    // No list means every display in the model's records; a list is used as given.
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
        // Each display gets its own copy of the message, since Notify takes ownership of the row
        // it is given.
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
        // Any Accepted outcome makes the overall kind Accepted, and it stays Accepted. Otherwise
        // the kind is the refusals' kind when they all agree, and Refused when they differ. Busy
        // then Accepted gives Accepted; Busy then Busy gives Busy; Unknown then Busy gives
        // Refused.
        if (!kind || outcome.Kind == TOutcome::Accepted) {
            kind = outcome.Kind;
        } else if (*kind != TOutcome::Accepted && *kind != outcome.Kind) {
            kind = TOutcome::Refused;
        }
    }
    // The per-display outcomes are answered under every kind; a reason is given only when no
    // display accepted.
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
    // `all` clears the waiting notifications too. The answer counts what was dismissed and what
    // still waits.
    const std::size_t dismissed = cycle->Dismiss(all);
    return TOutcome::Answer(
        {{"display", displayName}, {"dismissed", dismissed}, {"waiting", cycle->State().Notifications}});
}

std::string TSessionOperations::Metrics() const {
    return MetricsText(FSession);
}

TOutcome TSessionOperations::Rows(const std::string& displayName) const {
    // The answer holds the full document of each row, verdicts and labels included.
    const TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    return TOutcome::Answer(RowsDocument(FSession, *cycle));
}

TOutcome TSessionOperations::SetRowRule(const std::string& displayName, std::size_t index,
                                        std::optional<TRowRule> rule) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    // The index is checked before the rules file, so a bad index is reported even when the file
    // failed to load.
    if (index >= cycle->Rows().size()) {
        return NoRow(displayName, index);
    }
    // While the rules file has a load error, no rule is written over it.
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
    // After the swap, `rule` holds the row's previous rule, so a failed save swaps it back and the
    // row is left as it was.
    std::swap(row.Rule, rule);
    if (!FSession.SaveAll()) {
        std::swap(row.Rule, rule);
        return SaveRefusal(FSession, "The rule could not be saved");
    }
    // The answer is the row's document, with verdicts taken after the change.
    return TOutcome::Answer(RowOf(FSession, *cycle, index, cycle->Verdicts()));
}

TOutcome TSessionOperations::Picture(const std::string& displayName, std::optional<TLedPicture>& picture) {
    // Without mirrors nothing is known of what the displays show, so the answer is Unavailable.
    if (FMirrors == nullptr) {
        return TOutcome::Refusal(TOutcome::Unavailable, "What the displays show is not followed here");
    }
    const TDisplayMirrors::TMirror* mirror = FMirrors->Find(displayName);
    if (mirror == nullptr) {
        return UnknownDisplay(displayName);
    }
    // The picture is returned through `picture`; the answer's document is null.
    picture = PictureOf(*mirror->Display);
    return TOutcome::Answer(nullptr);
}

TOutcome TSessionOperations::RowPreview(const std::string& displayName, const json& document,
                                        std::optional<TLedPicture>& picture) const {
    if (FSession.Cycle(displayName) == nullptr) {
        return UnknownDisplay(displayName);
    }
    // The preview row starts from the editor's default new row, not from any row of the display,
    // and it is never added to the display or saved.
    auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
    TRowEditorFields fields;
    if (std::optional<TOutcome> refusal = CheckedFields(document, *row, fields)) {
        return *refusal;
    }
    fields.ApplyTo(*row);
    const int width = TDisplayMirrors::WidthOf(FSession.Model().GetDisplay(displayName));
    TDisplayClientBase* client = FSession.Model().GetDisplayClientFromCache(displayName);
    // References are resolved through the display's client when it has one, and left as written
    // otherwise.
    const TResolveReferences resolve = [client](const std::string& configString) {
        return client != nullptr ? client->ResolvedConfigString(configString) : configString;
    };
    // The row is rendered alone at the width taken from the display's record.
    picture = RowAlonePicture(RowAloneString(*row, width, resolve), width);
    return TOutcome::Answer(nullptr);
}

TOutcome TSessionOperations::EditRows(const std::string& displayName, const TRowsEdit& edit) {
    TRowSendCycle* cycle = FSession.Cycle(displayName);
    if (cycle == nullptr) {
        return UnknownDisplay(displayName);
    }
    // While the rows file has a load error, no edit is written over it.
    if (const std::string failure = FSession.RowsLoadError(displayName); !failure.empty()) {
        return TOutcome::Refusal(TOutcome::Refused,
                                 "The rows file is kept as it is until it is mended: " + failure);
    }
    TCycleRows plain(*cycle);
    TEditedRows& rows = FSession.RowsView(displayName, plain);
    TRowEdits edits(rows, [this] { return FSession.SaveAll(); });
    std::optional<TOutcome> refusal;
    // The edit returns false either with `refusal` set, or with it left empty because the save
    // through SaveAll failed.
    if (!edit(edits, rows, refusal)) {
        return refusal ? *refusal : SaveRefusal(FSession, "The rows could not be saved");
    }
    // A successful edit is answered with the whole row list.
    return Rows(displayName);
}

TOutcome TSessionOperations::AddRow(const std::string& displayName, const json& document,
                                    std::optional<std::size_t> at) {
    return EditRows(displayName, [&](TRowEdits& edits, TEditedRows& rows, std::optional<TOutcome>& refusal) {
        auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
        TRowEditorFields fields;
        refusal = CheckedFields(document, *row, fields);
        // `at` may equal the row count, which appends; a larger value is refused. With three rows,
        // at 3 appends and at 4 answers NoRow.
        if (!refusal && at && *at > static_cast<std::size_t>(rows.Count())) {
            refusal = NoRow(displayName, *at);
        }
        // Without `at`, the row goes after the last one.
        return !refusal && edits.Insert(at ? static_cast<int>(*at) : rows.Count(), row, fields);
    });
}

TOutcome TSessionOperations::ChangeRow(const std::string& displayName, std::size_t index,
                                       const json& document) {
    return EditRows(displayName, [&](TRowEdits& edits, TEditedRows& rows, std::optional<TOutcome>& refusal) {
        // `index` must name an existing row: with three rows, 0 to 2.
        if (index >= static_cast<std::size_t>(rows.Count())) {
            refusal = NoRow(displayName, index);
            return false;
        }
        TConfigurationRow& row = rows.Row(static_cast<int>(index));
        TRowEditorFields fields;
        // The document's members replace the row's current fields, so a member left out keeps the
        // row's value.
        refusal = CheckedFields(document, row, fields);
        return !refusal && edits.Change(row, fields);
    });
}

TOutcome TSessionOperations::DeleteRow(const std::string& displayName, std::size_t index) {
    return EditRows(displayName, [&](TRowEdits& edits, TEditedRows& rows, std::optional<TOutcome>& refusal) {
        if (index >= static_cast<std::size_t>(rows.Count())) {
            refusal = NoRow(displayName, index);
            return false;
        }
        return edits.Delete(static_cast<int>(index));
    });
}

TOutcome TSessionOperations::MoveRow(const std::string& displayName, std::size_t index, std::size_t to) {
    return EditRows(displayName, [&](TRowEdits& edits, TEditedRows& rows, std::optional<TOutcome>& refusal) {
        const auto count = static_cast<std::size_t>(rows.Count());
        if (index >= count || to >= count) {
            // The refusal names whichever position is out of range, checking the starting index
            // first.
            refusal = NoRow(displayName, index >= count ? index : to);
            return false;
        }
        // Moving a row onto its own place succeeds without an edit or a save. Otherwise Move takes
        // the offset, so moving index 3 to 1 is Move(3, -2).
        return index == to ||
               edits.Move(static_cast<int>(index), static_cast<int>(to) - static_cast<int>(index));
    });
}
