/*
 * Connects one Vorlix3 display over TCP and encodes what is sent to it. SetDisplayConfig parses
 * "address:port" into FIP and FPortNumber under the client lock, and OpenConnection, HasTarget and
 * LogSendFailure read them back under the same lock. The greeting, config pieces and area lines
 * are all encoded alike: each line converted to one byte per character and ended by CR LF.
 * HasTarget is false while FIP is empty.
 */
#include "clients/DisplayClientVorlixTCPIP.h"

#include "clients/DisplayBase.h"
#include "platform/Encoding.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "protocol/ConfigString.h"

#include <optional>

namespace {

constexpr const char* LineEnd = "\r\n";

// Zero is turned into no port, so ":0" is rejected just like text that is not a port.
std::optional<std::uint16_t> PortNumber(std::string_view text) {
    const auto port = WholeNumber<std::uint16_t>(text);
    return port == 0 ? std::nullopt : port;
}

// Each line in one byte per character, ended by CR LF.
std::string EncodeLines(const std::vector<std::string>& lines) {
    // Example: {"-dac", "-v"} becomes "-dac\r\n-v\r\n".
    std::string bytes;
    for (const auto& line : lines) {
        bytes += Utf8ToLatin1(line) + LineEnd;
    }
    return bytes;
}

} // namespace

TDisplayClientVorlixTCPIP::TDisplayClientVorlixTCPIP(const TDisplayBase& displaybase, bool runningFromStart,
                                                     TTcpConnectionFactory connect,
                                                     std::chrono::milliseconds writeStall)
    : TDisplayClientVorlix3Base("TDisplayClientVorlixTCPIP", DisplayType_Vorlix3Ip, displaybase.Name,
                                runningFromStart, writeStall),
      FConnect(std::move(connect)) {
    // The settings are applied before the configuration string. Rejected settings still leave a
    // built client, logged and without an address.
    SetDisplayConfig(displaybase.DisplaySettings);
    ApplyConfiguration(displaybase.ConfigurationString);
    LogCreated();
}

bool TDisplayClientVorlixTCPIP::SendConfigString(const std::string& configstring) {
    if (ClientMode() != ClientMode_PushConfigstrings) {
        LogError("Client is not in pushmode");
        return false;
    }
    // Variables are resolved before the text is split, and all pieces go to the display in one
    // write.
    return WriteToDisplay(EncodePieces(SplitConfigString(ResolveVariables(configstring))));
}

// Rejected settings leave the client without an address: it connects nowhere rather than to
// an address the settings no longer name, or to the local machine for an empty one.
bool TDisplayClientVorlixTCPIP::SetDisplayConfig(const std::string& baseconfig) {
    // The base class gets the text whether or not it parses here.
    TDisplayClientBase::SetDisplayConfig(baseconfig);
    const std::vector<std::string_view> pieces = SplitAt(baseconfig, ':');
    // A port that is no port could otherwise only stand for the default one, which may be
    // another display's.
    const std::optional<std::uint16_t> port =
        pieces.size() == 1 ? std::optional<std::uint16_t>(DefaultPort) : PortNumber(pieces[1]);
    if (pieces.size() > 2 || pieces[0].empty() || !port) {
        LogErrorFmt("Configurationstring is not valid:%s should be: [IPAdress]:[portnumber]", baseconfig);
        // OpenConnection and LogSendFailure read FIP under this lock, so it is cleared under it
        // too.
        std::lock_guard lock(ClientLock());
        FIP.clear();
        return false;
    }
    if (pieces.size() == 1) {
        LogWarning("Configured address is not including port. using 3027 as default port");
    }
    {
        std::lock_guard lock(ClientLock());
        FIP = std::string(pieces[0]);
        FPortNumber = *port;
    }
    // Only accepted settings reach this call.
    SettingsChanged();
    return true;
}

void TDisplayClientVorlixTCPIP::OpenConnection(asio::io_context& io, const TLinkPost& post, TOpened done) {
    std::string host;
    std::uint16_t port = 0;
    {
        std::lock_guard lock(ClientLock());
        host = FIP;
        port = FPortNumber;
    }
    FConnect(io, post, host, port, std::move(done));
}

std::string TDisplayClientVorlixTCPIP::Greeting() const {
    return EncodeLines({"-dac", "-v"});
}

std::string TDisplayClientVorlixTCPIP::EncodePieces(const std::vector<std::string>& pieces) const {
    return EncodeLines(pieces);
}

std::string TDisplayClientVorlixTCPIP::EncodeAreaLines(const std::vector<std::string>& lines) const {
    return EncodeLines(lines);
}

bool TDisplayClientVorlixTCPIP::HasTarget() const {
    std::lock_guard lock(ClientLock());
    return !FIP.empty();
}

void TDisplayClientVorlixTCPIP::LogSendFailure(const std::string& error) {
    std::string host;
    {
        std::lock_guard lock(ClientLock());
        host = FIP;
    }
    LogErrorFmt("Error while writing to socket %s for display %s:%s", host, Name(), error);
}
