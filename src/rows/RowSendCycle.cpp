/*
 * Runs one display's rotation. On each timer tick TimSenddataTimer decides whether the showing
 * item has ended. Advance then picks the next row, asking NextRowToShow when any row has a rule.
 * SendRow turns the row into a command, sends the brightness and then the command through the
 * client, and logs the line. Notifications wait in FNotifications ahead of the rows: the front one
 * shows, and when the queue empties the interrupted row resumes or the rotation moves on.
 * FNextTimeout, in monotonic milliseconds, is shared by all of these, with 0 meaning nothing
 * shows; the row edits also drop state kept per row.
 */
#include "rows/RowSendCycle.h"

#include "clients/DisplayClient.h"
#include "clients/DisplayLink.h"
#include "config/VDisplay.h"
#include "platform/SprintF.h"
#include "rows/BrightnessSchedule.h"
#include "rows/RowChoice.h"
#include "rows/RowRuleTexts.h"
#include "rows/RowsWithRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Width used to build commands when no display is found.
constexpr std::uint16_t DefaultWidth = 64;

// Readings of a cycle that was given none: no source has produced a value.
class TNoSourceReadings : public TSourceReadings {
public:
    // Reports version 0, no production time for any source, and leaves expressions as written.
    std::uint64_t ValuesVersion() const override { return 0; }
    std::optional<std::int64_t> ProducedAtMs(const std::string&) const override { return std::nullopt; }
    std::string Substituted(const std::string& expression) const override { return expression; }
};

} // namespace

TRowSendCycle::TRowSendCycle(std::string name, TDisplayLookup display, TClientLookup client,
                             const TClock& clock)
    : FName(std::move(name)), FDisplay(std::move(display)), FClient(std::move(client)), FClock(clock) {
    RefreshGaugeScale();
}

void TRowSendCycle::TimSenddataTimer() {
    // A brightness set by hand holds only while the brightness window it was set in (or none)
    // still holds; after that, the window's or the display's brightness applies again. This check
    // runs even while paused.
    if (FBrightnessSetting && FBrightnessSetting->Window != HoldingWindow()) {
        FBrightnessSetting.reset();
    }
    if (FPaused) {
        return;
    }
    const std::int64_t now = FClock.MonotonicMsecs();
    // True when the client's connection count differs from the one recorded at the last send, so
    // the client has connected again since then.
    const bool connectedAnew = ConnectedAnew(FClient());
    if (connectedAnew) {
        // The greeting cleared the display and may have set another brightness.
        FLastDisplayedAreas.Clear();
        // 255 makes the next SendBrightness send any other value again.
        FLastSentBrightness = 255;
    }
    // With FNextTimeout at 0 (nothing showing), every tick tries Advance again, so a row that
    // becomes allowed shows within a tick.
    if (now > FNextTimeout) {
        if (FNotifications.empty()) {
            Advance(now);
        } else {
            EndNotification(now);
        }
    } else if (const TConfigurationRow* showing = ShowingRow(); connectedAnew && showing != nullptr) {
        // Not yet timed out but newly connected: the showing row or notification is sent again,
        // and its remaining time is kept.
        SendRow(*showing, now);
    }
    UpdateGauge(now);
}

bool TRowSendCycle::Notify(std::unique_ptr<TConfigurationRow> message, TNotifyOptions options) {
    if (FNotifications.size() >= MaxNotifications) {
        return false;
    }
    const std::int64_t now = FClock.MonotonicMsecs();
    // LeftMs starts as the whole time; a notification that gets interrupted keeps what was left of
    // it.
    const std::int64_t time = options.UntilDismissed ? TNotifyOptions::UntilDismissedMs : message->Timeout;
    // A high notification goes after the high ones already waiting and before the first normal
    // one; a normal one goes last.
    const auto place =
        options.High ? std::ranges::find_if(
                           FNotifications, [](const TNotification& waiting) { return !waiting.Options.High; })
                     : FNotifications.end();
    const bool showsNow = place == FNotifications.begin();
    if (showsNow && !FNotifications.empty()) {
        // The notification pushed back keeps its remaining time, at least 1 ms (e.g. 3000 ms if 3
        // s were left), and resumes with it when it is at the front again.
        FNotifications.front().LeftMs = std::max<std::int64_t>(FNextTimeout - now, 1);
    } else if (showsNow && FCurrentRowIndex < FRows.size()) {
        // The interrupted row loses its mark, since the notification replaces it on the display.
        FRows[FCurrentRowIndex]->Mark(false);
    }
    FNotifications.insert(place, TNotification{std::move(message), options, time});
    if (showsNow) {
        ShowNotification(now);
    }
    return true;
}

std::size_t TRowSendCycle::Dismiss(bool all) {
    if (FNotifications.empty()) {
        return 0;
    }
    const std::size_t count = all ? FNotifications.size() : 1;
    // With `all`, every notification but the front is dropped without showing; the front then ends
    // through EndNotification, which shows whatever comes next.
    while (FNotifications.size() > 1 && all) {
        FOversizedRows.erase(FNotifications.back().Message.get());
        FNotifications.pop_back();
    }
    EndNotification(FClock.MonotonicMsecs());
    return count;
}

void TRowSendCycle::ShowNotification(std::int64_t now) {
    const TNotification& notification = FNotifications.front();
    // LeftMs is the full time on the first showing and the remainder after an interruption.
    FNextTimeout = now + notification.LeftMs;
    SendRow(*notification.Message, now);
    UpdateGauge(now);
}

void TRowSendCycle::EndNotification(std::int64_t now) {
    FOversizedRows.erase(FNotifications.front().Message.get());
    FNotifications.pop_front();
    if (!FNotifications.empty()) {
        ShowNotification(now);
    } else if (FCurrentRowIndex < FRows.size() && !FInterruptedRowEnded) {
        ShowCurrentRow(now);
    } else {
        FInterruptedRowEnded = false;
        Advance(now);
    }
}

void TRowSendCycle::ShowNextRow() {
    if (!FNotifications.empty()) {
        // Taken up by EndNotification once the queue has emptied.
        FInterruptedRowEnded = true;
        return;
    }
    const std::int64_t now = FClock.MonotonicMsecs();
    Advance(now);
    UpdateGauge(now);
}

void TRowSendCycle::ShowChangedValue(const std::string& sourceName) {
    const TConfigurationRow* showing = ShowingRow();
    if (FPaused || showing == nullptr || showing->Scrollspeed() != 0) {
        return;
    }
    // A parameter row's text is the source name itself; other rows name the source as "[name]"
    // within their text. Rows that scroll (Scrollspeed not 0) are not sent again.
    const bool shows = showing->TextIsParameter
                           ? showing->Text == sourceName
                           : showing->Text.find('[' + sourceName + ']') != std::string::npos;
    if (shows) {
        SendRow(*showing, FClock.MonotonicMsecs());
    }
}

const TConfigurationRow* TRowSendCycle::ShowingRow() const {
    if (!FNotifications.empty()) {
        return FNotifications.front().Message.get();
    }
    // FNextTimeout at 0 means Advance found no row to show.
    return FNextTimeout > 0 && FCurrentRowIndex < FRows.size() ? FRows[FCurrentRowIndex].get() : nullptr;
}

TRowSendCycle::TState TRowSendCycle::State() const {
    TState state;
    state.Paused = FPaused;
    if (FNotifications.empty() && ShowingRow() != nullptr) {
        // RowIndex stays empty while a notification shows.
        state.RowIndex = FCurrentRowIndex;
    }
    state.Command = FShownCommand;
    state.LastSent = FLastSent;
    state.RowsSent = FRowsSent;
    state.SendFailures = FSendFailures;
    state.Notifications = FNotifications.size();
    for (const TNotification& notification : FNotifications) {
        state.Waiting.push_back(
            {notification.Message->Text, notification.Options, notification.Message->Timeout});
    }
    return state;
}

void TRowSendCycle::Advance(std::int64_t now) {
    if (FCurrentRowIndex < FRows.size()) {
        FRows[FCurrentRowIndex]->Mark(false);
    }
    const std::optional<std::size_t> next = NextRow(now);
    if (!next) {
        // With rows but none allowed, the index is kept so the rotation later continues after it;
        // with no rows it goes back to 0.
        if (FRows.empty()) {
            FCurrentRowIndex = 0;
        }
        TDisplayClientBase* client = FClient();
        if (FNextTimeout > 0 && client != nullptr) {
            // Clears the display once, when something was showing; later ticks find FNextTimeout
            // at 0 and send nothing.
            Send(*client, "-dac", nullptr);
        }
        FNextTimeout = 0;
        FShownCommand.clear();
        return;
    }
    FCurrentRowIndex = *next;
    ShowCurrentRow(now);
}

std::optional<std::size_t> TRowSendCycle::NextRow(std::int64_t now) {
    if (FRows.empty()) {
        return std::nullopt;
    }
    if (!AnyRowHasRule(FRows)) {
        // Without rules this is plain round robin: with 3 rows, row 0 follows row 2, and an index
        // beyond the rows also wraps to 0.
        return FCurrentRowIndex + 1 < FRows.size() ? FCurrentRowIndex + 1 : 0;
    }
    const std::optional<std::size_t> current =
        FCurrentRowIndex < FRows.size() ? std::optional(FCurrentRowIndex) : std::nullopt;
    const TRuleMoment moment = TRuleMoment::Of(FClock.Now(), now);
    const std::span<const TRowShowCheck> checks = Checks();
    const std::optional<std::size_t> next = NextRowToShow(checks, current, moment, Readings());
    ReportConditionErrors(checks, current, next, moment);
    return next;
}

// A condition that gives an error hides its row; the log says so once per change of the message.
// Only the rows passed over and the one chosen are looked at: their checks were just made, so this
// costs nothing more.
void TRowSendCycle::ReportConditionErrors(std::span<const TRowShowCheck> checks,
                                          std::optional<std::size_t> current, std::optional<std::size_t> next,
                                          const TRuleMoment& moment) {
    const std::size_t first = current ? *current + 1 : 0;
    // Counts the rows from the one after the current through the chosen one, wrapping around. With
    // 5 rows, current 3 and next 1, that is 3 rows (4, 0, 1); with no row chosen, it is all of
    // them.
    const std::size_t looked = next ? (*next + FRows.size() - first) % FRows.size() + 1 : FRows.size();
    for (std::size_t step = 0; step < looked; ++step) {
        const std::size_t index = (first + step) % FRows.size();
        const TConfigurationRow& row = *FRows[index];
        if (!row.Rule || !row.Rule->When) {
            continue;
        }
        const TRowVerdict verdict = checks[index].Check(moment, Readings());
        std::string error = verdict.Reason == TRowShowReason::ConditionError ? verdict.Detail : std::string();
        // operator[] yields an empty string for a row not seen yet, so a first error is logged,
        // the same error again is not, and the entry clears once the condition stops failing.
        if (error != FConditionErrors[&row]) {
            if (!error.empty()) {
                Log(FormatLogText(LogType_Warning, SprintF("Row %d \"%s\" hidden: its condition %s gives: %s",
                                                           index, row.Text, *row.Rule->When, error)));
            }
            FConditionErrors[&row] = std::move(error);
        }
    }
}

std::span<const TRowShowCheck> TRowSendCycle::Checks() const {
    FChecks.resize(FRows.size());
    FCheckedRows.resize(FRows.size());
    for (std::size_t index = 0; index < FRows.size(); ++index) {
        const TConfigurationRow& row = *FRows[index];
        TCheckedRow& checked = FCheckedRows[index];
        // A check is rebuilt only when the row's text, parameter flag or rule differ from the copy
        // taken when it was built; FChecks and FCheckedRows are caches that follow FRows by index.
        if (checked.Text != row.Text || checked.TextIsParameter != row.TextIsParameter ||
            checked.Rule != row.Rule) {
            FChecks[index] =
                row.Rule ? TRowShowCheck(*row.Rule, row.TextIsParameter, row.Text) : TRowShowCheck();
            checked = {row.Text, row.TextIsParameter, row.Rule};
        }
    }
    // The span points into FChecks and may be invalidated by a later call that resizes it.
    return FChecks;
}

const TSourceReadings& TRowSendCycle::Readings() const {
    static const TNoSourceReadings none;
    return FSourceReadings != nullptr ? *FSourceReadings : none;
}

std::vector<TRowVerdict> TRowSendCycle::Verdicts() const {
    return RowVerdicts(Checks(), TRuleMoment::Of(FClock.Now(), FClock.MonotonicMsecs()), Readings());
}

std::vector<TWeekStripHour> TRowSendCycle::ComingWeek() const {
    return WeekStrip(Checks(), FClock.Now());
}

std::optional<std::size_t> TRowSendCycle::HoldingWindow() const {
    // Nothing when no rules lie beside the rows.
    return FRulesBesideRows ? BrightnessWindowAt(FRulesBesideRows->Brightness, FClock.Now()) : std::nullopt;
}

std::optional<unsigned> TRowSendCycle::BrightnessNow() const {
    // Order of choice: the hand setting made in the window still holding, then the holding
    // window's value, then the display's own brightness; nothing without a display.
    if (FBrightnessSetting && FBrightnessSetting->Window == HoldingWindow()) {
        return FBrightnessSetting->Value;
    }
    if (FRulesBesideRows) {
        if (const auto windowed = BrightnessAt(FRulesBesideRows->Brightness, FClock.Now())) {
            return static_cast<unsigned>(*windowed);
        }
    }
    const TVDisplay* display = FDisplay();
    return display != nullptr ? std::optional<unsigned>(display->Brightness()) : std::nullopt;
}

std::optional<TRowRules> TRowSendCycle::Rules() const {
    return RulesFileOf(FRows, FRulesBesideRows);
}

void TRowSendCycle::SetRules(std::optional<TRowRules> rules) {
    if (!rules) {
        for (const auto& row : FRows) {
            // Without a rules file every row loses its rule, and the rows rotate plainly.
            row->Rule.reset();
        }
        FRulesBesideRows.reset();
        return;
    }
    FRulesBesideRows = AttachToRows(std::move(*rules), FRows);
    // What AttachToRows leaves in Rows found no row; each one is logged as a warning and stays in
    // FRulesBesideRows.
    for (const TRowRule& unapplied : FRulesBesideRows->Rows) {
        Log(FormatLogText(LogType_Warning, UnappliedRowRuleMessage(unapplied)));
    }
}

void TRowSendCycle::ShowCurrentRow(std::int64_t now) {
    // Callers make sure FCurrentRowIndex is within FRows.
    const TConfigurationRow& row = *FRows[FCurrentRowIndex];
    FNextTimeout = now + row.Timeout;
    SendRow(row, now);
}

void TRowSendCycle::SendRow(const TConfigurationRow& row, std::int64_t now) {
    const TVDisplay* display = FDisplay();
    // FLastDisplayedAreas is handed to ToVorlixString and cleared on reconnect, since the greeting
    // clears the display.
    const std::string command =
        row.ToVorlixString(display != nullptr ? display->Width() : DefaultWidth, FLastDisplayedAreas);
    const std::string line =
        SprintF("(%d)%s", static_cast<long long>(std::max<std::int64_t>(FNextTimeout - now, 0)), command);
    TDisplayClientBase* client = FClient();
    // The log says what went out: a row for a display that is not connected is not offered to it.
    if (client == nullptr || client->ConnectionStatus().State != TConnectionState::Connected) {
        Log(line + " (not connected)");
        return;
    }
    // Read before sending: a connection made while we send is restored at the next tick.
    FSentOnConnection = client->ConnectionCount();
    // The brightness goes out before the row.
    SendBrightness(*client);
    // Recorded even when the send fails, and reported by State().
    FShownCommand = command;
    if (Send(*client, command, &row)) {
        Log(line);
        // The mark shows the row on the display: one its display did not take is not there.
        if (FNotifications.empty() && FCurrentRowIndex < FRows.size() &&
            FRows[FCurrentRowIndex].get() == &row) {
            row.Mark(true);
        }
        ++FRowsSent;
        FLastSent = FClock.Now();
        // A row that got through again is reported anew if it later fails as oversized.
        FOversizedRows.erase(&row);
    } else {
        Log(line + " (not sent)");
        ++FSendFailures;
        ReportIfOversized(*client, command, row);
    }
}

void TRowSendCycle::SendBrightness(TDisplayClientBase& client) {
    // Sent only when it differs from the last value sent. FLastSentBrightness changes only after a
    // successful send, so a failed one is tried again with the next row.
    if (const auto brightness = FDisplay() != nullptr ? BrightnessNow() : std::nullopt;
        brightness && *brightness != FLastSentBrightness &&
        Send(client, SprintF("-i%d", static_cast<int>(*brightness)), nullptr)) {
        FLastSentBrightness = *brightness;
    }
}

void TRowSendCycle::SetBrightness(unsigned brightness) {
    // The setting is tied to the window holding now, and TimSenddataTimer drops it once that
    // changes. While paused or not connected, it goes out with the next row sent.
    FBrightnessSetting = TBrightnessSetting{brightness, HoldingWindow()};
    TDisplayClientBase* client = FClient();
    if (!FPaused && client != nullptr && client->ConnectionStatus().State == TConnectionState::Connected) {
        SendBrightness(*client);
    }
}

// A row that no connection can take fails at every showing; one line says so, until it fits again.
void TRowSendCycle::ReportIfOversized(TDisplayClientBase& client, const std::string& command,
                                      const TConfigurationRow& row) {
    if (FOversizedRows.contains(&row)) {
        return;
    }
    // OversizedBytes gives the command's size only when it is too large; a send that fails for
    // another reason logs nothing here.
    if (const auto size = client.OversizedBytes(command)) {
        FOversizedRows.insert(&row);
        Log(FormatLogText(
            LogType_Error,
            SprintF("Row of %d bytes not sent to display %s: a display takes at most %d bytes at once", *size,
                    FName, TDisplayLink::OutgoingLimit)));
    }
}

bool TRowSendCycle::Send(TDisplayClientBase& client, const std::string& configString,
                         const TConfigurationRow* row) {
    const bool written = client.SendConfigString(configString);
    if (written && FOnSent) {
        // FOnSent gets the command as the client resolved it, along with the row, or null for
        // brightness and clear commands.
        FOnSent(client.ResolvedConfigString(configString), row);
    }
    return written;
}

bool TRowSendCycle::ConnectedAnew(const TDisplayClientBase* client) const {
    return client != nullptr && client->ConnectionCount() != FSentOnConnection;
}

void TRowSendCycle::UpdateGauge(std::int64_t now) {
    // Seconds left of the showing item; 0 when its time is up or nothing shows.
    FGaugeValue = now >= FNextTimeout ? 0.0 : static_cast<double>(FNextTimeout - now) / 1000.0;
}

void TRowSendCycle::RefreshGaugeScale() {
    std::uint32_t longest = 0;
    for (const auto& row : FRows) {
        longest = std::max(longest, row->Timeout);
    }
    // The longest timeout is rounded to whole seconds and made even, then split into 5, 4, 3 or 2
    // divisions. 7400 ms gives 8 s in 4 divisions, 10000 ms gives 10 s in 5, and no rows give 0 s
    // in 5.
    auto seconds = static_cast<int>(std::nearbyint(longest / 1000.0));
    if (seconds % 2 != 0) {
        ++seconds;
    }
    FGaugeMaximum = seconds;
    FGaugeDivisions = seconds % 5 == 0 ? 5 : seconds % 4 == 0 ? 4 : seconds % 3 == 0 ? 3 : 2;
}

TConfigurationRow& TRowSendCycle::AddRow(std::unique_ptr<TConfigurationRow> row) {
    return *FRows.emplace_back(std::move(row));
}

TConfigurationRow& TRowSendCycle::InsertRow(std::size_t index, std::unique_ptr<TConfigurationRow> row) {
    // An index past the end appends.
    const auto position = FRows.begin() + static_cast<std::ptrdiff_t>(std::min(index, FRows.size()));
    return **FRows.insert(position, std::move(row));
}

std::unique_ptr<TConfigurationRow> TRowSendCycle::DeleteRow(std::size_t index) {
    if (index >= FRows.size()) {
        return nullptr;
    }
    std::unique_ptr<TConfigurationRow> row = std::move(FRows[index]);
    FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(index));
    // Per-row entries are keyed by the row's address, so they leave with the row.
    FOversizedRows.erase(row.get());
    FConditionErrors.erase(row.get());
    return row;
}

bool TRowSendCycle::MoveRow(std::size_t index, int direction) {
    const auto target = static_cast<std::ptrdiff_t>(index) + direction;
    // Moves by `direction` places (1 or -1 swaps with a neighbour); a target outside the rows
    // changes nothing, e.g. row 0 moved by -1.
    if (index >= FRows.size() || target < 0 || static_cast<std::size_t>(target) >= FRows.size()) {
        return false;
    }
    std::swap(FRows[index], FRows[static_cast<std::size_t>(target)]);
    return true;
}

void TRowSendCycle::ReplaceRows(TRows rows) {
    for (const auto& replaced : FRows) {
        // Entries keyed by the old rows are dropped before those rows go.
        FOversizedRows.erase(replaced.get());
        FConditionErrors.erase(replaced.get());
    }
    FRows = std::move(rows);
}

void TRowSendCycle::Log(const std::string& message) const {
    // Without a callback the message is dropped.
    if (FOnLogMessage) {
        FOnLogMessage(FName, message);
    }
}
