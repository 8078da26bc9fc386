/*
 * Reads the API's event stream over a plain or TLS socket into FReceived, and takes parts from its
 * front as they are asked for. Receive is the only reader: it waits with poll, appends each chunk
 * and marks the end of the stream. Head takes the header block first; after that, Next, NextOf and
 * NextComment cut blank-line separated blocks with NextBlock, and Body or EndedWithin read until
 * the connection closes.
 */
#include "support/EventStreamClient.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

struct TEventStreamClient::TTls {
    // The context is made with the object; the SSL is freed before the context it was made from.
    SSL_CTX* Context = SSL_CTX_new(TLS_client_method());
    SSL* Ssl = nullptr;
    ~TTls() {
        SSL_free(Ssl);
        SSL_CTX_free(Context);
    }
};

TEventStreamClient::TEventStreamClient(std::uint16_t port, const std::vector<std::string>& headers,
                                       const std::string& authority, int receiveBuffer)
    : FFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (receiveBuffer > 0) {
        // Set before connect, since for TCP the receive buffer must be set before the connection
        // is made to take effect.
        setsockopt(FFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (FFd < 0 || ::connect(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(FFd);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    // TLS only when an authority file is given; the server's certificate must then verify against
    // it or the handshake fails.
    if (!authority.empty()) {
        FTls = std::make_unique<TTls>();
        SSL_CTX_load_verify_locations(FTls->Context, authority.c_str(), nullptr);
        SSL_CTX_set_verify(FTls->Context, SSL_VERIFY_PEER, nullptr);
        FTls->Ssl = SSL_new(FTls->Context);
        SSL_set_fd(FTls->Ssl, FFd);
        if (SSL_connect(FTls->Ssl) != 1) {
            ERR_clear_error();
            ::close(FFd);
            throw std::runtime_error("no TLS with the server on port " + std::to_string(port));
        }
    }
    // Each given header is added as its own line, and an empty line ends the request.
    std::string request = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n";
    for (const std::string& header : headers) {
        request += header + "\r\n";
    }
    request += "\r\n";
    const bool sent = FTls ? SSL_write(FTls->Ssl, request.data(), static_cast<int>(request.size())) > 0
                           : ::send(FFd, request.data(), request.size(), MSG_NOSIGNAL) > 0;
    if (!sent) {
        ::close(FFd);
        throw std::runtime_error("cannot send the request");
    }
}

TEventStreamClient::~TEventStreamClient() {
    // Frees the TLS state while the socket is still open, before closing it.
    FTls.reset();
    ::close(FFd);
}

std::string TEventStreamClient::Head(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // The head ends at the first blank line. It keeps its last CRLF, and the four separator
        // bytes are dropped so that the body starts FReceived.
        const std::size_t end = FReceived.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string head = FReceived.substr(0, end + 2);
            FReceived.erase(0, end + 4);
            return head;
        }
        if (!Receive(until)) {
            return {};
        }
    }
}

std::string TEventStreamClient::Body(std::chrono::milliseconds wait) {
    // Without a content length to go by, the body is everything that arrives until the connection
    // ends or `wait` passes.
    EndedWithin(wait);
    return std::exchange(FReceived, {});
}

std::optional<std::string> TEventStreamClient::NextBlock(std::chrono::steady_clock::time_point until) {
    for (;;) {
        const std::size_t end = FReceived.find("\n\n");
        if (end != std::string::npos) {
            // The block keeps one newline and loses the blank line, so "event: a\ndata: 1\n\n"
            // yields "event: a\ndata: 1\n".
            std::string block = FReceived.substr(0, end + 1);
            FReceived.erase(0, end + 2);
            return block;
        }
        if (!Receive(until)) {
            return std::nullopt;
        }
    }
}

std::optional<TEventStreamClient::TEvent> TEventStreamClient::Next(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (const std::optional<std::string> block = NextBlock(until)) {
        // A block starting with a colon is a comment, such as a keep-alive, and is skipped.
        if (block->starts_with(":")) {
            continue;
        }
        const std::size_t data = block->find("\ndata: ");
        if (!block->starts_with("event: ") || data == std::string::npos) {
            throw std::runtime_error("not an event: " + *block);
        }
        const std::size_t end = block->find('\n', data + 1);
        // For "event: value\ndata: {}\n", data is 12, so the type is the 5 characters from 7 and
        // the JSON runs from 19 to the next newline; only the first data line is read.
        return TEvent{block->substr(7, data - 7),
                      nlohmann::ordered_json::parse(block->substr(data + 7, end - data - 7))};
    }
    return std::nullopt;
}

std::optional<TEventStreamClient::TEvent> TEventStreamClient::NextOf(const std::string& type,
                                                                     const std::string& member,
                                                                     const nlohmann::ordered_json& value,
                                                                     std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Held at zero so that, with the time up, events already buffered are still returned.
        std::optional<TEvent> event = Next(std::max(left, std::chrono::milliseconds(0)));
        // Events that do not match are dropped, so they cannot be read later.
        if (!event || (event->Type == type && event->Data.value(member, nlohmann::ordered_json()) == value)) {
            return event;
        }
    }
}

std::optional<std::string> TEventStreamClient::NextComment(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (const std::optional<std::string> block = NextBlock(until)) {
        if (block->starts_with(":")) {
            // Drops the leading colon and the trailing newline.
            return block->substr(1, block->size() - 2);
        }
    }
    return std::nullopt;
}

bool TEventStreamClient::EndedWithin(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    // Receive returns false on the deadline or at the end, and only the end sets FEnded.
    while (Receive(until)) {
    }
    return FEnded;
}

bool TEventStreamClient::Receive(std::chrono::steady_clock::time_point until) {
    if (FEnded) {
        return false;
    }
    // Bytes OpenSSL has already decrypted do not show on the socket, so poll is skipped while any
    // are pending.
    if (!FTls || SSL_pending(FTls->Ssl) == 0) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{FFd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
    }
    char buffer[16384];
    const long received =
        FTls ? SSL_read(FTls->Ssl, buffer, sizeof buffer) : ::recv(FFd, buffer, sizeof buffer, 0);
    // Zero or an error both mark the end, and OpenSSL's error queue is cleared so it has no effect
    // on later calls.
    if (received <= 0) {
        ERR_clear_error();
        FEnded = true;
        return false;
    }
    FReceived.append(buffer, static_cast<std::size_t>(received));
    // Counts every byte, including those already taken out of FReceived.
    FReceivedBytes += static_cast<std::size_t>(received);
    return true;
}
