#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A reader of the API's event stream on a loopback port, as a browser's fetch() reads it: sends
// GET /api/v1/events with the headers given and reads the answer as it comes, over TLS when given
// the authority (a PEM file) that the server's certificate must come from.
class TEventStreamClient {
public:
    struct TEvent {
        std::string Type;
        nlohmann::ordered_json Data;
    };

    // `receiveBuffer` (bytes) sets the socket's receive buffer, for a reader that is to fall behind
    // soon. Fails with std::runtime_error when it cannot connect.
    explicit TEventStreamClient(std::uint16_t port, const std::vector<std::string>& headers = {},
                                const std::string& authority = {}, int receiveBuffer = 0);
    ~TEventStreamClient();
    TEventStreamClient(const TEventStreamClient&) = delete;
    TEventStreamClient& operator=(const TEventStreamClient&) = delete;

    // The answer's status line and headers; empty when none came within `wait`.
    std::string Head(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The body of an answer that is no stream (by its Content-Length), after Head.
    std::string Body(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The next event, comments passed over; nothing when none came within `wait` or the stream
    // ended.
    std::optional<TEvent> Next(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The next event of `type` whose data has `member` equal to `value`, the others passed over.
    std::optional<TEvent> NextOf(const std::string& type, const std::string& member,
                                 const nlohmann::ordered_json& value,
                                 std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The next comment line, without its colon, events passed over.
    std::optional<std::string> NextComment(std::chrono::milliseconds wait);
    // Reads whatever comes until the server ends the connection: true when it did within `wait`.
    bool EndedWithin(std::chrono::milliseconds wait);
    // Every byte received so far.
    std::size_t ReceivedBytes() const { return FReceivedBytes; }

private:
    // The next block up to a blank line; nothing at the end of the time or of the stream.
    std::optional<std::string> NextBlock(std::chrono::steady_clock::time_point until);
    bool Receive(std::chrono::steady_clock::time_point until);

    struct TTls;
    int FFd;
    std::unique_ptr<TTls> FTls;
    std::string FReceived;
    std::size_t FReceivedBytes = 0;
    bool FEnded = false;
};
