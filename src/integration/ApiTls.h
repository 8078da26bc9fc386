#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// OpenSSL's types, known here only by name.
struct ssl_st;
struct ssl_ctx_st;

// One step of moving a connection's bytes without waiting: the bytes moved, or else the readiness
// of the socket (POLLIN or POLLOUT) to wait for before trying again; neither when the connection
// has ended or failed.
struct TByteTransfer {
    std::size_t Bytes = 0;
    short Waits = 0;
};

// A plain socket's answer `result` to a transfer without waiting (send or recv with MSG_DONTWAIT),
// as TLS's: an empty socket buffer (or a full one) waits for `waits`.
TByteTransfer SocketTransfer(long result, short waits);

// The server's side of TLS on one accepted, non-blocking socket. The handshake happens within the
// first reads and writes. One thread at a time.
class TTlsSession {
public:
    // Takes `ssl`, set up for the socket.
    explicit TTlsSession(ssl_st* ssl) : FSsl(ssl) {}
    ~TTlsSession();
    TTlsSession(const TTlsSession&) = delete;
    TTlsSession& operator=(const TTlsSession&) = delete;

    TByteTransfer Read(char* data, std::size_t size);
    // After a Waits, the same bytes again.
    TByteTransfer Write(const char* data, std::size_t size);
    // Whether bytes already received wait to be read, which the socket's readiness does not show.
    bool Pending() const;
    // Tells the client the connection ends, as far as the socket takes it at once.
    void Close();

private:
    // Moved bytes, or the wait that OpenSSL's answer `result` to a transfer asks for.
    TByteTransfer Outcome(int result) const;

    ssl_st* const FSsl;
};

// The API's TLS certificate, its chain and its private key, read from PEM files at start and again
// on each Reload; a new connection takes the pair loaded last. Any thread may call.
class TApiTls {
public:
    // Fails with EVorlixError naming the file that is missing, unreadable or holds nothing usable,
    // or saying that the key is not the certificate's.
    TApiTls(std::string certificateFile, std::string keyFile);
    ~TApiTls();
    TApiTls(const TApiTls&) = delete;
    TApiTls& operator=(const TApiTls&) = delete;

    // Reads both files again. When they do not load, the pair loaded before stays and this fails
    // with EVorlixError as the constructor does.
    void Reload();
    // The server's side of TLS on the accepted socket `fd`, which stays the caller's; nothing
    // when OpenSSL cannot set one up.
    std::unique_ptr<TTlsSession> Accept(int fd) const;

    const std::string& CertificateFile() const { return FCertificateFile; }

private:
    const std::string FCertificateFile;
    const std::string FKeyFile;
    mutable std::mutex FLock;
    std::shared_ptr<ssl_ctx_st> FContext;
};
