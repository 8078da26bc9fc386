#pragma once

#include "integration/Outcome.h"

#include "rows/NotifyOptions.h"
#include "rows/RowRule.h"
#include "simulator/LedPicture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TConfigurationRow;
class TDisplayMirrors;
class TDisplaySession;
class TEditedRows;
class TRowEdits;
struct TLogEntry;

// A log line as the API gives it: {"time", "level": "error" or "info", "text"}.
nlohmann::ordered_json LogEntryDocument(const TLogEntry& entry);

// What outside requests may do with a running session: set a source's value, interrupt a display
// with a notification, and read the sources' and displays' state as JSON documents. Runs on the
// thread that drives the session; other threads reach it through TSessionGateway.
class TSessionOperations {
public:
    // Without `mirrors` (the MQTT bridge has none), what the displays show is not known here.
    explicit TSessionOperations(TDisplaySession& session, TDisplayMirrors* mirrors = nullptr)
        : FSession(session), FMirrors(mirrors) {}

    // Every source, in record order.
    TOutcome Sources() const;
    TOutcome Source(const std::string& name) const;
    // A REST source takes the lines as its value at once; a static source that its record lets the
    // operator change takes them as its configuration, which is saved: refused, changing nothing,
    // when the data-source file changed on disk since it was loaded or saved. Any other source
    // refuses.
    TOutcome SetSourceValue(const std::string& name, const std::vector<std::string>& lines);

    // Every display, in record order.
    TOutcome Displays() const;
    // One display's document, as Displays lists it.
    TOutcome Display(const std::string& displayName) const;

    // The display controls, each for now only (never saved) and answered with the display's
    // document. "Pausa Utskick" of one display: its cycle stops or goes on sending, until the
    // window's box (TDisplaySession::SetPaused) sets every display again.
    TOutcome SetPaused(const std::string& displayName, bool paused);
    // "Uppkopplad" of one display: its connection is kept up or closed, until the window's box
    // (TDisplaySession::SetConnected) sets every display again.
    TOutcome SetConnected(const std::string& displayName, bool connected);
    // The brightness, 0 to 100, until one of the display's brightness windows starts or ends
    // (TRowSendCycle::SetBrightness).
    TOutcome SetBrightness(const std::string& displayName, unsigned brightness);
    // Ends the display time of the row on show; refused by a paused display, which sends nothing.
    TOutcome ShowNextRow(const std::string& displayName);
    // Shows the message on a running, connected display; refused by one that is paused or not
    // connected, busy while TRowSendCycle::MaxNotifications wait.
    TOutcome Notify(const std::string& displayName, std::unique_ptr<TConfigurationRow> message,
                    TNotifyOptions options = {});
    // Notify with a copy of the message on each display named (nothing: every display), each with
    // its own outcome: {"displays": [{"display": name, "status": 202, "waiting": n} or
    // {"display": name, "status": 409, "error": why}, ...]} in the order named. Accepted when any
    // display took it; otherwise refused with the kind the displays share (Refused when they
    // differ), with the same document.
    TOutcome NotifyMany(const std::optional<std::vector<std::string>>& displayNames,
                        const TConfigurationRow& message, TNotifyOptions options = {});
    // Ends the notification on show of a running display, and with `all` those waiting too; the
    // next one or its rows show at once. Done also when there was none; refused by a paused display.
    TOutcome Dismiss(const std::string& displayName, bool all);

    // Every row of the display with its options, its rule, whether it may show now and, when
    // not, why, whether it is on the display, and its texts in the window's row table
    // (RowDocument).
    TOutcome Rows(const std::string& displayName) const;

    // What the display shows now, as its mirror has it, in `picture`.
    TOutcome Picture(const std::string& displayName, std::optional<TLedPicture>& picture);
    // In `picture`, the row that `document` gives (RowFieldsOf, over a new row) alone on the display,
    // as the window's row editor previews it; refused as the editor refuses to save it.
    TOutcome RowPreview(const std::string& displayName, const nlohmann::ordered_json& document,
                        std::optional<TLedPicture>& picture) const;

    // The window's row edits (TRowEdits, through the window's row table when it shows the display),
    // each checked as the row editor checks its fields and saved with the whole configuration;
    // each answers the rows as Rows does. Refused, changing nothing, when the check or the save
    // fails, or while the display's rows file is kept as it is because it did not load.
    // A new row from `document` over a new row, at `at` or at the end.
    TOutcome AddRow(const std::string& displayName, const nlohmann::ordered_json& document,
                    std::optional<std::size_t> at);
    // The row at `index` with the members of `document` in place of its own.
    TOutcome ChangeRow(const std::string& displayName, std::size_t index,
                       const nlohmann::ordered_json& document);
    TOutcome DeleteRow(const std::string& displayName, std::size_t index);
    // Moves the row at `index` to place `to`, the rows between moving up or down by one.
    TOutcome MoveRow(const std::string& displayName, std::size_t index, std::size_t to);
    // Gives the row at `index` the rule (nothing: none) and saves: refused, changing nothing, when
    // the save fails.
    TOutcome SetRowRule(const std::string& displayName, std::size_t index, std::optional<TRowRule> rule);

    // The latest log lines, newest first (at most MaxLogLines), each a LogEntryDocument.
    TOutcome Log() const;

    // Per display and per source counters in the Prometheus text format.
    std::string Metrics() const;

private:
    // Runs `edit` on the display's rows, when they may be edited, and answers the rows after it.
    // `edit` answers whether it saved; the kind and reason of a refusal before it tried go in
    // `refusal`.
    using TRowsEdit =
        std::function<bool(TRowEdits& edits, TEditedRows& rows, std::optional<TOutcome>& refusal)>;
    TOutcome EditRows(const std::string& displayName, const TRowsEdit& edit);

    TDisplaySession& FSession;
    TDisplayMirrors* const FMirrors;
};
