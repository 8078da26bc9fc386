/*
 * Writes the values a display would show into the log instead of sending them, following the
 * variables that its configuration string lists. Its connection status comes only from
 * FRunningSince, which is set at construction and by SetRunning and is guarded by the client's
 * lock.
 */
#include "clients/DisplayClientDebug.h"

#include "clients/DisplayBase.h"
#include "platform/Clock.h"
#include "platform/SprintF.h"
#include "protocol/ConfigString.h"

TDisplayClientDebug::TDisplayClientDebug(const TDisplayBase& displaybase)
    : TDisplayClientBase("TDisplayClientDebug", DisplayType_Debug, displaybase.Name, true),
      FRunningSince(Now()) {
    // Called in the constructor, this resolves to this class's ApplyConfiguration, which
    // subscribes the listed variables before their count is logged.
    ApplyConfiguration(displaybase.ConfigurationString);
    LogInfoFmt("Create DEBUG display %s, subscribes on %d variables", Name(), VariableCount());
}

void TDisplayClientDebug::ThreadSuspend() {
    SetRunning(false);
}

void TDisplayClientDebug::ThreadStart() {
    SetRunning(true);
}

TConnectionStatus TDisplayClientDebug::ConnectionStatus() const {
    std::lock_guard lock(ClientLock());
    if (!FRunningSince) {
        return {};
    }
    return {TConnectionState::Connected, {}, *FRunningSince};
}

// Started and suspended by the thread that drives the program.
void TDisplayClientDebug::SetRunning(bool running) {
    {
        std::lock_guard lock(ClientLock());
        // Asking for the state it already has changes nothing and notifies no one.
        if (running == FRunningSince.has_value()) {
            return;
        }
        FRunningSince = running ? std::optional<TDateTime>(Now()) : std::nullopt;
    }
    // The base's start and suspend take the lock themselves, so they run after it is released.
    if (running) {
        TDisplayClientBase::ThreadStart();
    } else {
        TDisplayClientBase::ThreadSuspend();
    }
    NotifyConnectionStatusChanged();
}

void TDisplayClientDebug::ApplyConfiguration(const std::string& configuration) {
    TDisplayClientBase::ApplyConfiguration(configuration);
    for (const auto& key : SplitConfigString(configuration)) {
        if (!key.empty()) {
            SubscribeVariable(key);
        }
    }
}

// With no variables there is nothing to show, and nothing is logged.
bool TDisplayClientDebug::SendVariables(const TVariables& view) {
    if (view.empty()) {
        return true;
    }
    std::string text;
    for (const auto& [key, value] : view) {
        // Values 20 and 12:00 give "| 20 | 12:00 ", and the leading bar is then dropped. Keys are
        // not shown.
        text = SprintF("%s| %s ", text, value);
    }
    text.erase(0, text.find_first_not_of('|'));
    LogInfoFmt("To %s: %s", Name(), text);
    return true;
}
