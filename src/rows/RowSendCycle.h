#pragma once

#include "log/DLogObject.h"
#include "platform/Clock.h"
#include "rows/ConfigurationRow.h"
#include "rows/NotifyOptions.h"
#include "rows/RowOptions.h"
#include "rows/RowRule.h"
#include "rows/RowShowCheck.h"
#include "rows/WeekStrip.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class TDisplayClientBase;
class TVDisplay;

// One display's rows and the cycle that shows them one after the other, each for its own display
// time: every tick (100 ms, driven by the owner) advances to the next row when the current one's
// time has run out, and hands the row's command string to the display's client. It also sends the
// display's brightness when it changes, clears the display once when its last row is gone, marks
// the row on the display (once its display took it), and keeps a gauge of the display time left.
// Starts paused.
//
// When the client has connected anew since the cycle last sent (the display was cleared by its
// greeting), the next tick sends the brightness and the current row again.
//
// Rows with rules (TConfigurationRow::Rule) show only while their rules let them: the cycle checks a
// row when it is about to show it and skips those that may not show now, a row on show keeps its
// display time, and when no row may show the display is cleared once. The display's brightness
// windows replace its own brightness while they hold. Rows without rules show as always.
//
// A notification interrupts the rotation: it is shown at once for its display time, those queued
// behind it follow in order, and then the interrupted row is shown again from the start. A high
// one goes before the normal ones (TNotifyOptions).
//
// Driver thread only: every call, and so every handler call, comes from the thread that drives
// the session (outside requests reach it through the session's work queue).
class TRowSendCycle {
public:
    // The display's record (width, brightness) or nullptr; the display's client or nullptr.
    using TDisplayLookup = std::function<const TVDisplay*()>;
    using TClientLookup = std::function<TDisplayClientBase*()>;

    TRowSendCycle(std::string name, TDisplayLookup display, TClientLookup client,
                  const TClock& clock = Clock());

    void TimSenddataTimer();

    bool Paused() const { return FPaused; }
    void SetPause(bool setPause) { FPaused = setPause; }

    using TRows = std::vector<std::unique_ptr<TConfigurationRow>>;

    // The rows in display order. Edit them through the operations below while the cycle runs.
    const TRows& Rows() const { return FRows; }
    TConfigurationRow& AddRow(std::unique_ptr<TConfigurationRow> row);
    // Puts `row` at `index` (at the end when past it), as for undoing a deletion.
    TConfigurationRow& InsertRow(std::size_t index, std::unique_ptr<TConfigurationRow> row);
    // Takes the row out and hands it back; nullptr when there is none at `index`.
    std::unique_ptr<TConfigurationRow> DeleteRow(std::size_t index);
    // Swaps the row at `index` with its neighbour above (-1) or below (+1); false at the ends.
    bool MoveRow(std::size_t index, int direction);
    void ReplaceRows(TRows rows);

    // The rules of the display as its rules file holds them, each row's rule with its row's place
    // and text; nothing while it has no rules file and no row has a rule.
    std::optional<TRowRules> Rules() const;
    // Gives the rows their rules of `rules` (nothing: no rules file), logging once each rule that
    // found no row. Call it after ReplaceRows with the rules file read with the rows.
    void SetRules(std::optional<TRowRules> rules);
    // The rules file apart from the rows' own rules: the brightness windows, the unknown members,
    // and as its rows those that found no row; nothing while the display has no rules file.
    const std::optional<TRowRules>& RulesBesideRows() const { return FRulesBesideRows; }
    void SetRulesBesideRows(std::optional<TRowRules> rest) { FRulesBesideRows = std::move(rest); }
    // What the rules read of the data sources; until set, no source has ever produced a value.
    void SetSourceReadings(const TSourceReadings* readings) { FSourceReadings = readings; }
    // Every row's verdict now.
    std::vector<TRowVerdict> Verdicts() const;
    // The coming week from the start of today, hour by hour: the rows whose times may let them show.
    std::vector<TWeekStripHour> ComingWeek() const;
    // The brightness the display gets now: that set with SetBrightness while it holds, else that of
    // its brightness window that holds, or its own.
    std::optional<unsigned> BrightnessNow() const;
    // Gives the display `brightness` (0 to 100) for now, sent at once while the cycle runs and the
    // display is connected, else with its next row. Never saved: it holds until one of the
    // display's brightness windows starts or ends, when the windows take over again.
    void SetBrightness(unsigned brightness);
    // Ends the display time of the row on show: the next row that may show does at once. While a
    // notification shows, the row it interrupted has had its turn: the rotation goes on after it.
    void ShowNextRow();

    // The gauge: display time left of the current row in seconds, its maximum and main divisions.
    double GaugeValue() const { return FGaugeValue; }
    int GaugeMaximum() const { return FGaugeMaximum; }
    int GaugeDivisions() const { return FGaugeDivisions; }
    // Sets the gauge's scale from the longest display time of the rows.
    void RefreshGaugeScale();

    static constexpr std::size_t MaxNotifications = 8;
    // Shows `message` at once, or after the notifications before it; false, and nothing queued,
    // when MaxNotifications are already waiting or showing.
    bool Notify(std::unique_ptr<TConfigurationRow> message, TNotifyOptions options = {});
    // Ends the notification on show, and with `all` those waiting too, at once: the next one or
    // the rotation shows. How many went.
    std::size_t Dismiss(bool all);
    // A source's value changed: when the row on the display shows it (as its source or by a
    // reference in its text) and does not scroll, it is sent again with its display time running
    // on. A scrolling row would start its scroll again, so it waits for its next turn.
    void ShowChangedValue(const std::string& sourceName);

    struct TState {
        bool Paused = true;
        // The index of the row on the display; none while nothing or a notification shows.
        std::optional<std::size_t> RowIndex;
        // The command of what the display shows; empty while it shows nothing of ours.
        std::string Command;
        // When the display last accepted a row, on the wall clock; 0 for never.
        TDateTime LastSent = 0;
        std::uint64_t RowsSent = 0;
        std::uint64_t SendFailures = 0;
        std::size_t Notifications = 0;
        // Every notification waiting, the one on show first.
        struct TWaiting {
            std::string Text;
            TNotifyOptions Options;
            // Its whole display time.
            std::uint32_t Ms = 0;

            bool operator==(const TWaiting&) const = default;
        };
        std::vector<TWaiting> Waiting;

        bool operator==(const TState&) const = default;
    };
    TState State() const;

    // (source, message): source is the display's name. Every row is logged as it turns: as it
    // went out, or with " (not connected)" when its display is not connected (it is then not
    // offered to the client) and " (not sent)" when the connection refused it.
    void SetOnLogMessage(TDLogMessage handler) { FOnLogMessage = std::move(handler); }
    // (configString, row): every configuration string the client took, with its references
    // replaced as they went out; `row` is the row it shows, nullptr for brightness and clearing.
    using TSent = std::function<void(const std::string& configString, const TConfigurationRow* row)>;
    void SetOnSent(TSent handler) { FOnSent = std::move(handler); }
    const std::string& Name() const { return FName; }

private:
    static constexpr std::size_t NoRow = std::numeric_limits<std::size_t>::max();

    void Advance(std::int64_t now);
    // The row to show after the current one; nothing when no row may show.
    std::optional<std::size_t> NextRow(std::int64_t now);
    // The rows' checks, made again for a row whose text or rule changed since.
    std::span<const TRowShowCheck> Checks() const;
    const TSourceReadings& Readings() const;
    // Logs the errors of the conditions of the rows from after `current` up to `next`.
    void ReportConditionErrors(std::span<const TRowShowCheck> checks, std::optional<std::size_t> current,
                               std::optional<std::size_t> next, const TRuleMoment& moment);
    void ShowCurrentRow(std::int64_t now);
    void ShowNotification(std::int64_t now);
    // The front notification has had its time: the next one, or the rotation again.
    void EndNotification(std::int64_t now);
    // What the display shows of ours, or nullptr.
    const TConfigurationRow* ShowingRow() const;
    void SendRow(const TConfigurationRow& row, std::int64_t now);
    // Sends BrightnessNow when the display does not have it yet.
    void SendBrightness(TDisplayClientBase& client);
    // The place of the display's brightness window that holds now; nothing outside every window.
    std::optional<std::size_t> HoldingWindow() const;
    bool Send(TDisplayClientBase& client, const std::string& configString, const TConfigurationRow* row);
    void ReportIfOversized(TDisplayClientBase& client, const std::string& command,
                           const TConfigurationRow& row);
    bool ConnectedAnew(const TDisplayClientBase* client) const;
    void UpdateGauge(std::int64_t now);
    void Log(const std::string& message) const;

    const std::string FName;
    const TDisplayLookup FDisplay;
    const TClientLookup FClient;
    const TClock& FClock;

    TRows FRows;
    // NoRow before the first step, so that it lands on row 0.
    std::size_t FCurrentRowIndex = NoRow;
    // When the current row's display time ends, on the monotonic reading; 0 while nothing shows.
    std::int64_t FNextTimeout = 0;
    TCBFontSizes FLastDisplayedAreas;
    // The brightness the display has; none yet when above 100.
    unsigned FLastSentBrightness = 255;
    // Set from outside for now, and the brightness window that held then.
    struct TBrightnessSetting {
        unsigned Value = 0;
        std::optional<std::size_t> Window;
    };
    std::optional<TBrightnessSetting> FBrightnessSetting;
    // The client's connection count when the cycle last sent to it.
    std::uint64_t FSentOnConnection = 0;
    bool FPaused = true;
    struct TNotification {
        std::unique_ptr<TConfigurationRow> Message;
        TNotifyOptions Options;
        // The display time it is still owed: all of it until a high one interrupts it.
        std::int64_t LeftMs = 0;
    };
    // The front one is on the display.
    std::deque<TNotification> FNotifications;
    // The row that the notifications interrupted was ended meanwhile (ShowNextRow).
    bool FInterruptedRowEnded = false;
    std::string FShownCommand;
    TDateTime FLastSent = 0;
    std::uint64_t FRowsSent = 0;
    std::uint64_t FSendFailures = 0;
    // The rows and notifications reported as too large for the display, until one of them is sent.
    std::set<const TConfigurationRow*> FOversizedRows;

    std::optional<TRowRules> FRulesBesideRows;
    const TSourceReadings* FSourceReadings = nullptr;
    // The rows' checks, in row order, and what each was made from.
    struct TCheckedRow {
        std::string Text;
        bool TextIsParameter = false;
        std::optional<TRowRule> Rule;
    };
    mutable std::vector<TRowShowCheck> FChecks;
    mutable std::vector<TCheckedRow> FCheckedRows;
    // The message each row's condition last gave, empty for none: logged when it changes.
    std::map<const TConfigurationRow*, std::string> FConditionErrors;

    double FGaugeValue = 0;
    int FGaugeMaximum = 0;
    int FGaugeDivisions = 5;
    TDLogMessage FOnLogMessage;
    TSent FOnSent;
};
