#pragma once

#include "integration/ApiOptions.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TEventHub;
class TSessionGateway;

// A request target's path segments after the leading slash, each percent-decoded, without the
// query; none for a target that does not begin with "/".
std::vector<std::string> ApiPathSegments(const std::string& target);

// The HTTP API on its own threads: at most MaxConnections clients at a time, each with the request
// time (RequestTimeSeconds unless told otherwise) to send a whole request and at most
// RequestsPerConnection requests on one connection, which waits at most IdleSeconds for the next
// (and for the first). While every connection is taken, the one that has waited longest for its
// next request is closed for a new client. Requests reach the session only through the gateway.
// Listening starts with the object and ends when it goes. With a TLS certificate and key in the
// settings it serves HTTPS only.
//
// GET /api/v1/events answers with a stream of the events of Events() (Server-Sent Events): such a
// connection leaves its worker and goes on beside the MaxConnections, TEventHub::MaxStreams at
// most, until the client goes, falls behind by a whole buffer, or the server stops. Every answer
// carries headers that keep a browser from running, framing or sniffing anything but the
// program's own files.
class TApiServer {
public:
    static constexpr std::size_t MaxConnections = 16;
    static constexpr int RequestTimeSeconds = 5;
    static constexpr int IdleSeconds = 2;
    static constexpr int RequestsPerConnection = 100;

    // Fails with EVorlixError when it cannot listen on the address or load the TLS certificate and key.
    TApiServer(const TApiSettings& settings, const TSessionGateway& gateway,
               std::chrono::milliseconds requestTime = std::chrono::seconds(RequestTimeSeconds));
    ~TApiServer();
    TApiServer(const TApiServer&) = delete;
    TApiServer& operator=(const TApiServer&) = delete;

    // What the streams of GET /api/v1/events carry: whoever publishes on it may outlive the server.
    std::shared_ptr<TEventHub> Events() const;
    // The port listened on: the one asked for, or the free one taken for port 0.
    std::uint16_t Port() const;
    // "API listening on ADDRESS:PORT", and " over HTTPS" with TLS.
    std::string ListeningMessage() const;
    // Reads the TLS certificate and key again, for the connections to come; when they do not load,
    // keeps the pair it has. The line to log of how it went; nothing without TLS.
    std::string ReloadCertificate();

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
