/*
 * Shared core of the Vorlix3 clients. It parses the configuration into display parts, subscribes
 * the variables of the parts in use, and owns a TDisplayLink whose handlers call back into this
 * object to open, greet and report. Suspend and start set whether the link is wanted. Automatic
 * sending turns the parts' raw forms into area lines, a subclass encodes them, and the link queues
 * the bytes. StopWorker stops the link first, since its handlers hold this pointer.
 */
#include "clients/DisplayClientVorlix3Base.h"

#include "platform/Encoding.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "protocol/ConfigString.h"

#include <limits>

TDisplayClientVorlix3Base::TDisplayClientVorlix3Base(const std::string& className, TDisplayType displayType,
                                                     std::string name, bool runningFromStart,
                                                     std::chrono::milliseconds writeStall)
    : TDisplayClientBase(className, displayType, std::move(name), runningFromStart),
      FLink(LinkHandlers(), writeStall) {}

void TDisplayClientVorlix3Base::StartWorker() {
    TDisplayClientBase::StartWorker();
    // The link follows the running state, so a client made suspended stays unconnected until
    // ThreadStart.
    FLink.SetWanted(IsRunning());
}

void TDisplayClientVorlix3Base::StopWorker() {
    FLink.Stop();
    TDisplayClientBase::StopWorker();
}

void TDisplayClientVorlix3Base::ThreadSuspend() {
    TDisplayClientBase::ThreadSuspend();
    FLink.SetWanted(false);
}

void TDisplayClientVorlix3Base::ThreadStart() {
    TDisplayClientBase::ThreadStart();
    FLink.SetWanted(true);
}

void TDisplayClientVorlix3Base::ApplyConfiguration(const std::string& configuration) {
    std::vector<std::string> followed;
    {
        // The configuration is parsed under the lock because AreaLines reads the parts on the
        // worker thread. The names are subscribed after the lock is released, since
        // SubscribeVariable takes the lock itself.
        std::lock_guard lock(ClientLock());
        FVorlix3.Reinitialize(configuration);
        for (const auto& part : FVorlix3.DisplayParts()) {
            if (part.State() != 0) {
                const auto& names = part.DisplayVariables();
                followed.insert(followed.end(), names.begin(), names.end());
            }
        }
    }
    for (const auto& name : followed) {
        SubscribeVariable(name);
    }
    // This comes last, so the reset it raises finds the new variables already subscribed.
    TDisplayClientBase::ApplyConfiguration(configuration);
}

// Every area in use goes out as one line that carries the area's selector twice: once in front
// and once at the start of its raw form.
bool TDisplayClientVorlix3Base::SendVariables(const TVariables&) {
    // Outside automatic mode nothing is written, and false is answered.
    if (ClientMode() != ClientMode_Automatic) {
        return false;
    }
    // The view's values are not read here; the lines come from the parsed parts.
    const std::vector<std::string> lines = AreaLines();
    const bool written = WriteToDisplay(EncodeAreaLines(lines));
    if (written) {
        TraceSent(lines);
    }
    return written;
}

TConnectionStatus TDisplayClientVorlix3Base::ConnectionStatus() const {
    return FLink.Status();
}

// Resolved without the usual end at 64 KiB, so that the size is the row's own.
std::optional<std::size_t> TDisplayClientVorlix3Base::OversizedBytes(const std::string& configstring) {
    const std::string resolved = ResolveVariables(configstring, std::numeric_limits<std::size_t>::max());
    const std::size_t size = EncodePieces(SplitConfigString(resolved)).size();
    // The size is compared with the most the link takes at once, and only a larger size is
    // reported.
    return size > TDisplayLink::OutgoingLimit ? std::optional<std::size_t>(size) : std::nullopt;
}

bool TDisplayClientVorlix3Base::WriteToDisplay(const std::string& bytes) {
    return FLink.Send(bytes);
}

void TDisplayClientVorlix3Base::TraceSent(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (!line.empty()) {
            LogTraceFmt("Sent to display %s:%s", Name(), line);
        }
    }
}

void TDisplayClientVorlix3Base::SettingsChanged() {
    FLink.SettingsChanged();
}

void TDisplayClientVorlix3Base::LogCreated() {
    LogInfoFmt("Create Vorlix3 %s on port %s, subscribes on %d variables", Name(), BaseConfiguration(),
               VariableCount());
}

TDisplayLink::THandlers TDisplayClientVorlix3Base::LinkHandlers() {
    return {
        .Open = [this](asio::io_context& io, const TLinkPost& post,
                       TOpened done) { OpenConnection(io, post, std::move(done)); },
        .HasTarget = [this] { return HasTarget(); },
        .Greeting = [this] { return Greeting(); },
        .Connected = [this](bool greeted, const std::string& version) { Connected(greeted, version); },
        .Recovered = [this] { LogInfoFmt("Connected to display %s", Name()); },
        .ConnectFailed =
            [this](const std::string&) {
                // The transport's error is not used here; the message names the settings instead.
                LogErrorFmt("Could not connect to display %s with settings: %s", Name(), BaseConfiguration());
            },
        .SendFailed = [this](const std::string& error) { LogSendFailure(error); },
        .Lost =
            [this](const std::string& reason) {
                LogErrorFmt("Connection to display %s lost: %s", Name(), reason);
            },
        .StatusChanged = [this] { NotifyConnectionStatusChanged(); },
    };
}

// A reopened connection leaves the version and the connection count as they were: the display
// was not greeted and shows what it showed.
void TDisplayClientVorlix3Base::Connected(bool greeted, const std::string& version) {
    if (greeted) {
        SetSoftwareVersion(DecodeText(version));
        NoteConnectionEstablished();
    }
    // Runs for a reopened connection too, so whoever keeps the display showing something hears of
    // both kinds.
    NotifyConnected();
}

std::vector<std::string> TDisplayClientVorlix3Base::AreaLines() const {
    std::lock_guard lock(ClientLock());
    std::vector<std::string> lines;
    for (const auto& part : FVorlix3.DisplayParts()) {
        // Parts with State 0 are skipped, as in ApplyConfiguration.
        if (part.State() == 0) {
            continue;
        }
        const std::string raw(Trim(part.GetConfiguration(TVorlix3Configuration::vcRaw), SpaceAndControls));
        // An area whose raw form is blank after trimming sends nothing. Display index 2 with raw
        // text X gives the line "-sc2 X".
        if (!raw.empty()) {
            lines.push_back(SprintF("-sc%d %s", part.DisplayIndex(), raw));
        }
    }
    return lines;
}
