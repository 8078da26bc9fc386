/*
 * Serial variant of the Vorlix3 client. It turns the settings text into a device path, opens the
 * port through the factory it was given, and encodes text through Utf8ToWindows1252 as lines ended
 * by carriage returns. In push mode it sends resolved configuration strings itself, and new
 * settings suspend the client.
 */
#include "clients/DisplayClientVorlix3COM.h"

#include "clients/DisplayBase.h"
#include "platform/Encoding.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "protocol/ConfigString.h"

#include <cstdint>
#include <optional>

namespace {

constexpr char CarriageReturn = '\r';

// "3" names the third communications port: COM3 on Windows, /dev/ttyS2 elsewhere. A text that
// begins with "/" is the device itself (/dev/ttyUSB0, /dev/serial/by-id/...).
std::optional<std::string> SerialDevice(const std::string& settings) {
    if (settings.starts_with('/')) {
        return settings;
    }
    const auto number = WholeNumber<std::uint16_t>(settings);
    // Zero is refused, since ports are numbered from 1; an unreadable number gives no device.
    if (!number || *number == 0) {
        return std::nullopt;
    }
#ifdef _WIN32
    return SprintF("\\\\.\\COM%d", *number);
#else
    return SprintF("/dev/ttyS%d", *number - 1);
#endif
}

} // namespace

TDisplayClientVorlix3COM::TDisplayClientVorlix3COM(const TDisplayBase& displaybase, bool runningFromStart,
                                                   TSerialPortFactory openPort)
    : TDisplayClientVorlix3Base("TDisplayClientVorlix3COM", DisplayType_Vorlix3Com, displaybase.Name,
                                runningFromStart),
      FOpenPort(std::move(openPort)) {
    // The base's setter is named directly, so building the client neither suspends it nor marks
    // the settings as changed.
    TDisplayClientBase::SetDisplayConfig(displaybase.DisplaySettings);
    // A bad settings text is logged and leaves FDevice empty, so HasTarget answers false and no
    // attempt is made.
    ApplySettings(displaybase.DisplaySettings);
    ApplyConfiguration(displaybase.ConfigurationString);
    LogCreated();
}

bool TDisplayClientVorlix3COM::SendConfigString(const std::string& configstring) {
    if (ClientMode() != ClientMode_PushConfigstrings) {
        return false;
    }
    const std::vector<std::string> pieces = SplitConfigString(ResolveVariables(configstring));
    const bool written = WriteToDisplay(EncodePieces(pieces));
    if (written) {
        TraceSent(pieces);
    }
    return written;
}

bool TDisplayClientVorlix3COM::SetDisplayConfig(const std::string& baseconfig) {
    TDisplayClientBase::SetDisplayConfig(baseconfig);
    // The text is already stored even when it is refused; the device in use stays the previous
    // one.
    if (!ApplySettings(baseconfig)) {
        return false;
    }
    // After new settings the client stays suspended until ThreadStart, and the next attempt then
    // greets the display.
    ThreadSuspend();
    SettingsChanged();
    return true;
}

void TDisplayClientVorlix3COM::OpenConnection(asio::io_context& io, const TLinkPost&, TOpened done) {
    std::string device;
    {
        std::lock_guard lock(ClientLock());
        // The device is copied under the lock, and the port is opened without holding it.
        device = FDevice;
    }
    done(FOpenPort(io, device), {});
}

std::string TDisplayClientVorlix3COM::Greeting() const {
    return std::string("-dac -i100 -v") + CarriageReturn;
}

std::string TDisplayClientVorlix3COM::EncodePieces(const std::vector<std::string>& pieces) const {
    std::string bytes;
    bool dataWritten = false;
    for (const auto& piece : pieces) {
        const std::string line = Utf8ToWindows1252(piece);
        if (!line.empty()) {
            bytes += line + CarriageReturn;
            dataWritten = true;
        }
        if (dataWritten) {
            // Once any piece has data, each later piece, empty or not, adds one more carriage
            // return. Pieces A, empty, B give A, three returns, B, two returns; empty pieces
            // before the first data add nothing.
            bytes += CarriageReturn;
        }
    }
    return bytes;
}

std::string TDisplayClientVorlix3COM::EncodeAreaLines(const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += Utf8ToWindows1252(line) + CarriageReturn;
    }
    // Lines x and y give x, CR, y, CR, CR; no lines give no bytes at all.
    if (!bytes.empty()) {
        bytes += CarriageReturn;
    }
    return bytes;
}

void TDisplayClientVorlix3COM::LogSendFailure(const std::string& error) {
    std::string device;
    {
        std::lock_guard lock(ClientLock());
        device = FDevice;
    }
    LogErrorFmt("Error while writing to port %s for display %s:%s", device, Name(), error);
}

bool TDisplayClientVorlix3COM::HasTarget() const {
    std::lock_guard lock(ClientLock());
    return !FDevice.empty();
}

bool TDisplayClientVorlix3COM::ApplySettings(const std::string& baseconfig) {
    const auto device = SerialDevice(baseconfig);
    if (!device) {
        LogErrorFmt("Could not parse %s to a valid comportnumber", baseconfig);
        return false;
    }
    std::lock_guard lock(ClientLock());
    FDevice = *device;
    return true;
}
