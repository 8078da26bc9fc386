#pragma once

#include "clients/DisplayClientVorlix3Base.h"
#include "clients/TcpConnection.h"

#include <chrono>
#include <cstdint>

struct TDisplayBase;

// Drives one Vorlix3 display over TCP. The settings text is "[IPAdress]:[portnumber]"; without a
// port number the display's default port 3027 is taken. Made through MakeClient.
class TDisplayClientVorlixTCPIP : public TDisplayClientVorlix3Base {
public:
    static constexpr std::uint16_t DefaultPort = 3027;

    // Every piece, empty ones too, goes out as one line ended by CR LF.
    bool SendConfigString(const std::string& configstring) override;
    // A new address is used from the next connection on; a connection that is up stays. Rejected
    // settings (empty, without an address, with more than one colon, or with a port that is not a
    // number from 1 to 65535) leave no address.
    bool SetDisplayConfig(const std::string& baseconfig) override;

protected:
    TDisplayClientVorlixTCPIP(const TDisplayBase& displaybase, bool runningFromStart,
                              TTcpConnectionFactory connect = TcpConnector(),
                              std::chrono::milliseconds writeStall = TDisplayLink::WriteStall);

    void OpenConnection(asio::io_context& io, const TLinkPost& post, TOpened done) override;
    std::string Greeting() const override;
    std::string EncodePieces(const std::vector<std::string>& pieces) const override;
    std::string EncodeAreaLines(const std::vector<std::string>& lines) const override;
    bool HasTarget() const override;
    void LogSendFailure(const std::string& error) override;

private:
    const TTcpConnectionFactory FConnect;
    std::string FIP;
    std::uint16_t FPortNumber = DefaultPort;
};
