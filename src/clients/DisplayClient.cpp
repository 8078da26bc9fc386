/*
 * Keeps a display's variables and sends them in automatic mode. UpdateVariables files a source's
 * value and raises the reset flag. The worker's RunCycle checks that flag and any due multi-line
 * rotation, builds a view of every variable under the lock, and hands it to the subclass's
 * SendVariables without the lock. The worker starts only after StartWorker, and it sleeps unless
 * the client runs in automatic mode.
 */
#include "clients/DisplayClient.h"

#include "clients/DisplayBase.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/ValueList.h"
#include "platform/Clock.h"

namespace {

// After a failed automatic send, the next one waits at least this long, so a display that keeps
// refusing is not retried on every cycle.
constexpr std::int64_t FailedSendPauseMsec = 1000;

} // namespace

TDisplayClientBase::TVariableIndexView::TVariableIndexView() : LastTimeout(MonotonicMsecs()) {}

bool TDisplayClientBase::TVariableIndexView::IsTimed() const {
    // The test is strictly greater: with Timeout 1000 and LastTimeout 5000, the line is due only
    // from reading 6001 on. While the timer is off, a line is never due.
    return TimerEnabled && MonotonicMsecs() - LastTimeout > Timeout;
}

void TDisplayClientBase::TVariableIndexView::Reset() {
    LastTimeout = MonotonicMsecs();
}

const std::string&
TDisplayClientBase::TVariableIndexView::CurrentLine(const std::vector<std::string>& lines) {
    TimerEnabled = true;
    if (LastIndex >= lines.size()) {
        LastIndex = 0;
    }
    if (IsTimed()) {
        for (std::size_t step = 0; step < lines.size() && lines[LastIndex] == LastValue; ++step) {
            LastIndex = (LastIndex + 1) % lines.size();
        }
        Reset();
    }
    LastValue = lines[LastIndex];
    return LastValue;
}

// A client that runs from the start wants its display connected, as after ThreadStart.
TDisplayClientBase::TDisplayClientBase(const std::string& className, TDisplayType displayType,
                                       std::string name, bool runningFromStart)
    : TDLogObject(className), FRunning(runningFromStart), FDisplayType(displayType), FName(std::move(name)),
      FTXThread([this] { return RunCycle(); }) {
    UpdateWorker();
}

void TDisplayClientBase::StartWorker() {
    {
        std::lock_guard lock(FLock);
        FWorkerMayRun = true;
    }
    UpdateWorker();
}

void TDisplayClientBase::StopWorker() {
    {
        std::lock_guard lock(FLock);
        // The flag is cleared before terminating, so a ThreadStart or SetClientMode that arrives
        // meanwhile cannot start the thread again through UpdateWorker.
        FWorkerMayRun = false;
    }
    FTXThread.Terminate();
    FTXThread.WaitFor();
}

void TDisplayClientBase::Reinitialize(const std::string& configurationstring) {
    // Only a client that was running is started again; a suspended one stays suspended with its
    // new configuration. ThreadSuspend and ThreadStart are virtual, so a subclass can close and
    // reopen its connection around the change.
    const bool wasRunning = IsRunning();
    ThreadSuspend();
    ApplyConfiguration(configurationstring);
    if (wasRunning) {
        ThreadStart();
    }
}

void TDisplayClientBase::Reinitialize(const TDisplayBase& displaybase) {
    Reinitialize(displaybase.ConfigurationString);
}

bool TDisplayClientBase::SendConfigString(const std::string&) {
    // Sends nothing yet answers true, so the caller sees success; the warning is logged on every
    // call.
    LogWarningFmt("Displaytype %s has not overriden sendconfigstring", DisplayTypeName(FDisplayType));
    return true;
}

std::optional<std::size_t> TDisplayClientBase::OversizedBytes(const std::string&) {
    return std::nullopt;
}

bool TDisplayClientBase::SetDisplayConfig(const std::string& baseconfig) {
    std::lock_guard lock(FLock);
    FBaseConfiguration = baseconfig;
    return true;
}

void TDisplayClientBase::ThreadSuspend() {
    FRunning.store(false);
    UpdateWorker();
}

void TDisplayClientBase::ThreadStart() {
    FRunning.store(true);
    UpdateWorker();
}

bool TDisplayClientBase::IsRunning() const {
    return FRunning.load();
}

void TDisplayClientBase::SetClientMode(TClientMode mode) {
    FClientMode.store(mode);
    UpdateWorker();
}

void TDisplayClientBase::SetOnConnected(std::function<void()> handler) {
    std::lock_guard lock(FLock);
    FOnConnected = std::move(handler);
}

void TDisplayClientBase::SetOnConnectionStatusChanged(std::function<void()> handler) {
    std::lock_guard lock(FLock);
    FOnConnectionStatusChanged = std::move(handler);
}

void TDisplayClientBase::NotifyConnected() {
    Call(FOnConnected);
}

void TDisplayClientBase::NotifyConnectionStatusChanged() {
    Call(FOnConnectionStatusChanged);
}

// A copy is called, without the lock: the handler may take locks of its own.
void TDisplayClientBase::Call(const std::function<void()>& handlerMember) const {
    std::function<void()> handler;
    {
        std::lock_guard lock(FLock);
        handler = handlerMember;
    }
    if (handler) {
        handler();
    }
}

// The thread is made the first time it has work: a client in push mode never needs it.
void TDisplayClientBase::UpdateWorker() {
    std::lock_guard lock(FLock);
    const bool works = FRunning.load() && ClientMode() == ClientMode_Automatic;
    FTXThread.SetSuspendedLight(!works);
    if (works && FWorkerMayRun) {
        FTXThread.Start();
    }
}

void TDisplayClientBase::UpdateVariables(const TDisplayDataSourceBase& datasource) {
    const std::string key = "[" + datasource.Name() + "]";
    const std::string value = datasource.Value.Text();
    std::lock_guard lock(FLock);
    // In push mode every source's value is kept, subscribed or not, so any reference in a pushed
    // string can resolve. No reset is raised, because the worker does not send in this mode.
    if (ClientMode() == ClientMode_PushConfigstrings) {
        FVariables[key] = value;
        return;
    }
    const auto variable = FVariables.find(key);
    // In automatic mode only subscribed keys are updated, and an unchanged value causes no resend.
    if (variable == FVariables.end() || variable->second == value) {
        return;
    }
    variable->second = value;
    // The rotation state is made at the first change and takes the source's timeout then; a later
    // change of that timeout is not picked up.
    if (!FVariableTrack.contains(key)) {
        FVariableTrack[key].Timeout = datasource.TimeoutMsec();
    }
    FResetString = true;
}

std::string TDisplayClientBase::SoftwareVersion() const {
    std::lock_guard lock(FLock);
    return FSoftwareVersion;
}

void TDisplayClientBase::SetSoftwareVersion(const std::string& version) {
    std::lock_guard lock(FLock);
    FSoftwareVersion = version;
}

std::string TDisplayClientBase::BaseConfiguration() const {
    std::lock_guard lock(FLock);
    return FBaseConfiguration;
}

void TDisplayClientBase::ApplyConfiguration(const std::string&) {
    std::lock_guard lock(FLock);
    FResetString = true;
}

bool TDisplayClientBase::SendVariables(const TVariables&) {
    LogWarningFmt("Displaytype %s has not overriden sendconfigstring", DisplayTypeName(FDisplayType));
    return true;
}

std::string TDisplayClientBase::ResolveVariables(const std::string& text, std::size_t maxSize) {
    std::vector<std::string> cycles;
    std::string resolved;
    {
        std::lock_guard lock(FLock);
        // The resolver reads the variables under the lock. Cycles it reports are only gathered
        // here and are logged after the lock is released.
        resolved = FResolver.Resolve(
            text, FVariables, [&cycles](const std::string& reference) { cycles.push_back(reference); },
            maxSize);
    }
    for (const auto& reference : cycles) {
        LogErrorFmt("Reference cycle in %s", reference);
    }
    return resolved;
}

void TDisplayClientBase::SubscribeVariable(const std::string& key) {
    std::lock_guard lock(FLock);
    // A key that is already known has its value emptied as well, so a reapplied configuration
    // shows nothing for it until UpdateVariables brings a non-empty value.
    FVariables[key].clear();
}

std::size_t TDisplayClientBase::VariableCount() const {
    std::lock_guard lock(FLock);
    return FVariables.size();
}

bool TDisplayClientBase::RunCycle() {
    if (ResetDue()) {
        SendAutomatically();
    }
    return true;
}

bool TDisplayClientBase::ResetDue() {
    std::lock_guard lock(FLock);
    for (const auto& [key, view] : FVariableTrack) {
        if (view.IsTimed()) {
            FResetString = true;
            break;
        }
    }
    return FResetString;
}

// The flag is cleared with the view built, so that a value arriving while the view is sent raises
// it again; a failed send raises it too, to be repeated after the pause. The view is sent without
// the lock: sending logs.
void TDisplayClientBase::SendAutomatically() {
    TVariables view;
    {
        std::lock_guard lock(FLock);
        // Within the pause after a failure the flag stays raised, so a later cycle tries again
        // once the time has come.
        if (MonotonicMsecs() < FNextAutomaticSend) {
            return;
        }
        view = BuildView();
        FResetString = false;
    }
    if (SendVariables(view)) {
        return;
    }
    // A failure at reading 10000 holds the next send back until 11000.
    std::lock_guard lock(FLock);
    FResetString = true;
    FNextAutomaticSend = MonotonicMsecs() + FailedSendPauseMsec;
}

TDisplayClientBase::TVariables TDisplayClientBase::BuildView() {
    TVariables view;
    for (const auto& [key, value] : FVariables) {
        view[key] = ViewOf(key, value);
    }
    return view;
}

// A multi-line value shows one line at a time; any other value shows its lines joined with commas.
std::string TDisplayClientBase::ViewOf(const std::string& key, const std::string& value) {
    TValueList lines;
    lines.SetStrictDelimiter(true);
    lines.SetText(value);
    const auto track = FVariableTrack.find(key);
    // A variable that has never changed in automatic mode has no rotation and shows all its lines
    // joined.
    if (track == FVariableTrack.end()) {
        return lines.DelimitedText();
    }
    if (lines.Count() > 1) {
        return track->second.CurrentLine(lines.Lines());
    }
    // Stopping the timer keeps a one-line value from making the worker resend each time its
    // Timeout elapses.
    track->second.TimerEnabled = false;
    return lines.DelimitedText();
}
