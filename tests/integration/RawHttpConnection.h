#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace apitest {

// A client connection to a loopback port that sends its bytes exactly as given, for requests that
// no HTTP library would send, and reads the answers as they come.
class TRawHttpConnection {
public:
    explicit TRawHttpConnection(std::uint16_t port) : FFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (FFd < 0 || ::connect(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
        }
    }
    ~TRawHttpConnection() { ::close(FFd); }
    TRawHttpConnection(const TRawHttpConnection&) = delete;
    TRawHttpConnection& operator=(const TRawHttpConnection&) = delete;

    // False when the connection no longer takes bytes.
    bool Send(const std::string& bytes) {
        return ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // The next whole answer, head and body (by its Content-Length); empty when the connection
    // ended or nothing whole came within `wait`.
    std::string Answer(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const std::size_t headEnd = FReceived.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t whole = headEnd + 4 + BodyLength(FReceived.substr(0, headEnd));
                if (FReceived.size() >= whole) {
                    std::string answer = FReceived.substr(0, whole);
                    FReceived.erase(0, whole);
                    return answer;
                }
            }
            if (!Receive(until)) {
                return {};
            }
        }
    }

    // Whether the server ends the connection within `wait` without sending anything more.
    bool EndedWithin(std::chrono::milliseconds wait) {
        const std::size_t before = FReceived.size();
        while (Receive(std::chrono::steady_clock::now() + wait)) {
        }
        return FEnded && FReceived.size() == before;
    }

private:
    static std::size_t BodyLength(const std::string& head) {
        const std::string name = "\r\nContent-Length: ";
        const std::size_t at = head.find(name);
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + name.size()));
    }

    // Some more bytes before `until`; false at the end of the connection or of the time.
    bool Receive(std::chrono::steady_clock::time_point until) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{FFd, POLLIN, 0};
        if (FEnded || left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t received = ::recv(FFd, buffer, sizeof buffer, 0);
        if (received <= 0) {
            FEnded = true;
            return false;
        }
        FReceived.append(buffer, static_cast<std::size_t>(received));
        return true;
    }

    const int FFd;
    std::string FReceived;
    bool FEnded = false;
};

} // namespace apitest
