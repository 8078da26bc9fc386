#pragma once

#include "integration/Outcome.h"

#include "rows/NotifyOptions.h"
#include "rows/RowRule.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TConfigurationRow;
class TDisplaySession;
struct TLogEntry;

// A log line as the API gives it: {"time", "level": "error" or "info", "text"}.
nlohmann::ordered_json LogEntryDocument(const TLogEntry& entry);

// What outside requests may do with a running session: set a source's value, interrupt a display
// with a notification, and read the sources' and displays' state as JSON documents. Runs on the
// thread that drives the session; other threads reach it through TSessionGateway.
class TSessionOperations {
public:
    explicit TSessionOperations(TDisplaySession& session) : FSession(session) {}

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

    // Every row of the display with its options, its rule, and whether it may show now and, when
    // not, why.
    TOutcome Rows(const std::string& displayName) const;
    // Gives the row at `index` the rule (nothing: none) and saves: refused, changing nothing, when
    // the save fails.
    TOutcome SetRowRule(const std::string& displayName, std::size_t index, std::optional<TRowRule> rule);

    // The latest log lines, newest first (at most MaxLogLines), each a LogEntryDocument.
    TOutcome Log() const;

    // Per display and per source counters in the Prometheus text format.
    std::string Metrics() const;

private:
    TDisplaySession& FSession;
};
