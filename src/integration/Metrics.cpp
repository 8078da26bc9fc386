/*
 * Turns the session's figures into text in the exposition format of "# HELP" and "# TYPE" lines
 * followed by samples. MetricsText feeds one TMetricWriter family after family. Each family's
 * header comes first, then its samples. Four families carry one sample per display, drawn from the
 * display's cached client and its row send cycle. Two families carry one sample per source, from
 * the model's source status. A last unlabelled gauge gives the latest collection pass's duration.
 */
#include "integration/Metrics.h"

#include "integration/DisplayConnected.h"
#include "platform/Clock.h"
#include "session/DisplaySession.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>

namespace {

// A label value with backslash, double quote and line feed escaped.
std::string LabelValue(const std::string& text) {
    // Escapes character by character, so the text `say "hi"` comes out as `say \"hi\"` and a line
    // break as the two characters backslash and n.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '"':
            escaped += "\\\"";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Family records the name that every following Sample repeats, so each family's samples must come
// after its Family call; before any Family the name is empty.
class TMetricWriter {
public:
    void Family(const char* name, const char* type, const char* help) {
        fmt::format_to(std::back_inserter(FText), "# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
        FName = name;
    }
    // After Family("x", ...), Sample("display", "Hall", 1) appends the line `x{display="Hall"} 1`.
    void Sample(const char* label, const std::string& value, double number) {
        fmt::format_to(std::back_inserter(FText), "{}{{{}=\"{}\"}} {}\n", FName, label, LabelValue(value),
                       number);
    }
    void Sample(double number) { fmt::format_to(std::back_inserter(FText), "{} {}\n", FName, number); }
    // Callable only on an rvalue, as std::move(out).Text(), so the accumulated text is moved out
    // rather than copied.
    std::string Text() && { return std::move(FText); }

private:
    std::string FText;
    const char* FName = "";
};

} // namespace

std::string MetricsText(const TDisplaySession& session) {
    const TLocalViewModel& model = session.Model();
    TMetricWriter out;
    // Walks the model's display records in their order; a display with no send cycle is given a
    // default-made TState, and the client passed on may be null.
    const auto perDisplay =
        [&](const char* name, const char* type, const char* help,
            const std::function<double(const TDisplayClientBase*, const TRowSendCycle::TState&)>& value) {
            out.Family(name, type, help);
            for (const TVDisplay& record : model.DisplayRecords()) {
                const TRowSendCycle* cycle = session.Cycle(record.Name());
                const TRowSendCycle::TState state =
                    cycle != nullptr ? cycle->State() : TRowSendCycle::TState{};
                out.Sample("display", record.Name(),
                           value(model.GetDisplayClientFromCache(record.Name()), state));
            }
        };
    perDisplay(
        "vorlix_display_connected", "gauge", "Whether the display is connected (1) or not (0).",
        [](const TDisplayClientBase* client, const auto&) { return DisplayConnected(client) ? 1.0 : 0.0; });
    perDisplay(
        "vorlix_display_rows_sent_total", "counter", "Rows the display accepted.",
        [](const auto*, const TRowSendCycle::TState& state) { return static_cast<double>(state.RowsSent); });
    perDisplay("vorlix_display_send_failures_total", "counter", "Rows that could not be sent to the display.",
               [](const auto*, const TRowSendCycle::TState& state) {
                   return static_cast<double>(state.SendFailures);
               });
    perDisplay("vorlix_display_connections_total", "counter", "Connections made to the display.",
               [](const TDisplayClientBase* client, const auto&) {
                   // A display without a cached client reports zero connections instead of
                   // dereferencing null.
                   return client != nullptr ? static_cast<double>(client->ConnectionCount()) : 0.0;
               });

    // Fetched once so that both source families list the same sources.
    const auto sources = model.GetDatasources();
    out.Family("vorlix_source_refresh_errors_total", "counter", "Refreshes of the source that failed.");
    for (const TDisplayDataSourceBase* source : sources) {
        out.Sample("source", source->Name(),
                   static_cast<double>(model.SourceStatus(source->Name()).ErrorCount));
    }
    out.Family("vorlix_source_seconds_since_change", "gauge",
               "Seconds since the source's value last changed; absent while it never had one.");
    const std::int64_t now = MonotonicMsecs();
    for (const TDisplayDataSourceBase* source : sources) {
        // A Changed of zero marks a source that never had a value; it gets no sample, as the help
        // text says.
        if (const TSourceStatus status = model.SourceStatus(source->Name()); status.Changed != 0) {
            // Monotonic milliseconds to seconds: now 12500 and changed at 10000 give 2.5.
            out.Sample("source", source->Name(), static_cast<double>(now - status.ChangedMonotonic) / 1000.0);
        }
    }
    out.Family("vorlix_collection_pass_seconds", "gauge", "Duration of the latest collection pass.");
    // duration<double> with the default ratio converts whatever unit the pass duration has into
    // seconds.
    out.Sample(std::chrono::duration<double>(session.LastPassDuration()).count());
    return std::move(out).Text();
}
