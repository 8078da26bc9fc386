// The one file that uses OpenSSL: the API's certificate and key, and TLS on its connections.
#include "integration/ApiTls.h"

#include "platform/SprintF.h"
#include "platform/TextFile.h"
#include "platform/VorlixError.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace {

// A certificate with its chain, or a key, takes a few kilobytes.
constexpr std::size_t MaxPemBytes = 1024 * 1024;

// A unique_ptr deleter that hands the pointer to the OpenSSL free function given as the template
// argument, so each owned object is released by its own routine.
template <auto Free> struct TFreeWith {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};
using TBio = std::unique_ptr<BIO, TFreeWith<BIO_free>>;
using TCertificate = std::unique_ptr<X509, TFreeWith<X509_free>>;
using TKey = std::unique_ptr<EVP_PKEY, TFreeWith<EVP_PKEY_free>>;

// A key under a pass phrase does not load: the program never asks for one.
int NoPassPhrase(char*, int, int, void*) {
    // Returning -1 makes reading an encrypted key fail, which ReadKey reports as a file without a
    // usable key.
    return -1;
}

// OpenSSL's reason for its last failure, as " (reason)", and an empty queue of errors.
std::string Reason() {
    // Takes the newest error in the queue, then empties the whole queue, so a later SSL_get_error
    // on this thread does not see a stale entry.
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    ERR_clear_error();
    return reason != nullptr ? SprintF(" (%s)", reason) : std::string();
}

// Reads at most MaxPemBytes. A failure is rethrown with "certificate" or "key" in front, naming
// which of the two files failed.
std::string PemText(const std::string& path, const char* what) {
    try {
        return ReadFileBytes(path, MaxPemBytes);
    } catch (const EVorlixError& failure) {
        throw EVorlixError(SprintF("API TLS %s: %s", what, failure.what()));
    }
}

TBio MemoryOf(const std::string& text) {
    // The memory BIO reads `text` in place, so `text` must outlive it; both callers keep it alive
    // for that. The cast to int cannot overflow, since MaxPemBytes (1048576) is below INT_MAX.
    TBio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    if (!bio) {
        throw EVorlixError("API TLS: out of memory" + Reason());
    }
    return bio;
}

// The certificate first, then its chain.
std::vector<TCertificate> ReadCertificates(const std::string& path) {
    const std::string text = PemText(path, "certificate");
    const TBio bio = MemoryOf(text);
    std::vector<TCertificate> certificates;
    // Reads certificates in file order until a read fails at the end of the data. The first one
    // read becomes the server certificate in Use.
    while (TCertificate next{PEM_read_bio_X509(bio.get(), nullptr, NoPassPhrase, nullptr)}) {
        certificates.push_back(std::move(next));
    }
    if (certificates.empty()) {
        throw EVorlixError(SprintF("API TLS certificate: \"%s\" holds no PEM certificate%s", path, Reason()));
    }
    // The read that found no further certificate left its error.
    ERR_clear_error();
    return certificates;
}

TKey ReadKey(const std::string& path) {
    const std::string text = PemText(path, "key");
    // The temporary BIO lives until the end of this full expression, long enough for the read.
    TKey key(PEM_read_bio_PrivateKey(MemoryOf(text).get(), nullptr, NoPassPhrase, nullptr));
    if (!key) {
        throw EVorlixError(
            SprintF("API TLS key: \"%s\" holds no PEM private key without a pass phrase%s", path, Reason()));
    }
    return key;
}

void Use(SSL_CTX* context, const std::vector<TCertificate>& certificates, EVP_PKEY* key,
         const std::string& certificateFile) {
    // The leaf certificate goes in first, then the key, then every further certificate as the
    // chain. The first refusal stops the loop and throws with OpenSSL's reason.
    bool used = SSL_CTX_use_certificate(context, certificates.front().get()) == 1 &&
                SSL_CTX_use_PrivateKey(context, key) == 1;
    for (std::size_t i = 1; used && i < certificates.size(); ++i) {
        used = SSL_CTX_add1_chain_cert(context, certificates[i].get()) == 1;
    }
    if (!used) {
        throw EVorlixError(
            SprintF("API TLS certificate: \"%s\" cannot be used%s", certificateFile, Reason()));
    }
}

std::shared_ptr<SSL_CTX> LoadContext(const std::string& certificateFile, const std::string& keyFile) {
    const std::vector<TCertificate> certificates = ReadCertificates(certificateFile);
    const TKey key = ReadKey(keyFile);
    // A key that is not the certificate's is refused here, with both file names in the message.
    // The queue is cleared since its reason is not reported.
    if (X509_check_private_key(certificates.front().get(), key.get()) != 1) {
        ERR_clear_error();
        throw EVorlixError(SprintF("API TLS key: \"%s\" is not the key of the certificate in \"%s\"", keyFile,
                                   certificateFile));
    }
    // Shared ownership keeps a context alive while TApiTls holds it or Accept has copied it, even
    // after Reload replaces it.
    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!context) {
        throw EVorlixError("API TLS: out of memory" + Reason());
    }
    // Clients offering only versions below TLS 1.2 fail the handshake.
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    // Renegotiation asked for by a client costs the server work for nothing.
    SSL_CTX_set_options(context.get(), SSL_OP_NO_RENEGOTIATION);
    Use(context.get(), certificates, key.get(), certificateFile);
    return context;
}

} // namespace

// A positive result is the byte count. A negative result with EAGAIN, EWOULDBLOCK or EINTR asks to
// wait for `waits`. Zero, meaning the peer closed, or any other error gives neither, which ends
// the connection. For example, recv returning -1 with EAGAIN and waits POLLIN gives {0, POLLIN}.
TByteTransfer SocketTransfer(long result, short waits) {
    if (result > 0) {
        return {static_cast<std::size_t>(result), 0};
    }
    return {0, result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? waits : short{0}};
}

TTlsSession::~TTlsSession() {
    SSL_free(FSsl);
}

TByteTransfer TTlsSession::Read(char* data, std::size_t size) {
    // SSL_get_error in Outcome consults this thread's error queue, so it is emptied first to keep
    // an older failure from being read as this call's.
    ERR_clear_error();
    // SSL_read takes an int length, so a buffer larger than INT_MAX is only partly filled.
    return Outcome(SSL_read(FSsl, data, static_cast<int>(std::min<std::size_t>(size, INT_MAX))));
}

TByteTransfer TTlsSession::Write(const char* data, std::size_t size) {
    ERR_clear_error();
    return Outcome(SSL_write(FSsl, data, static_cast<int>(std::min<std::size_t>(size, INT_MAX))));
}

// These bytes are already decrypted inside OpenSSL, so polling the socket would not wake for them.
bool TTlsSession::Pending() const {
    return SSL_pending(FSsl) > 0;
}

void TTlsSession::Close() {
    // Only a session whose handshake finished sends a shutdown. Its result is not waited for.
    if (SSL_is_init_finished(FSsl) == 1) {
        SSL_shutdown(FSsl);
    }
    ERR_clear_error();
}

// WANT_READ and WANT_WRITE can come from either Read or Write, for example during the handshake,
// so the wait follows OpenSSL's answer, not the call made. Any other answer clears the queue and
// returns an empty transfer, which the caller treats as an ended connection.
TByteTransfer TTlsSession::Outcome(int result) const {
    if (result > 0) {
        return {static_cast<std::size_t>(result), 0};
    }
    switch (SSL_get_error(FSsl, result)) {
    case SSL_ERROR_WANT_READ:
        return {0, POLLIN};
    case SSL_ERROR_WANT_WRITE:
        return {0, POLLOUT};
    default:
        ERR_clear_error();
        return {};
    }
}

// FCertificateFile and FKeyFile are declared before FContext, so they are set when LoadContext
// reads them. A failed load throws from the constructor, leaving no TApiTls without a context.
TApiTls::TApiTls(std::string certificateFile, std::string keyFile)
    : FCertificateFile(std::move(certificateFile)), FKeyFile(std::move(keyFile)),
      FContext(LoadContext(FCertificateFile, FKeyFile)) {}

TApiTls::~TApiTls() = default;

void TApiTls::Reload() {
    // Loading happens outside the lock, so a slow read never holds up Accept. A throw here leaves
    // FContext as it was.
    std::shared_ptr<SSL_CTX> context = LoadContext(FCertificateFile, FKeyFile);
    const std::lock_guard lock(FLock);
    FContext = std::move(context);
}

std::unique_ptr<TTlsSession> TApiTls::Accept(int fd) const {
    std::shared_ptr<SSL_CTX> context;
    {
        const std::lock_guard lock(FLock);
        // Copies the pointer under the lock and uses the copy afterwards, so a concurrent Reload
        // cannot free the context being used.
        context = FContext;
    }
    // The session holds a reference of its own to the context, which a reload may replace meanwhile.
    SSL* ssl = SSL_new(context.get());
    // SSL_free accepts a null pointer, so both failure paths share this cleanup.
    if (ssl == nullptr || SSL_set_fd(ssl, fd) != 1) {
        SSL_free(ssl);
        ERR_clear_error();
        return nullptr;
    }
    // Makes this the server side, so the first SSL_read or SSL_write runs the handshake.
    SSL_set_accept_state(ssl);
    return std::make_unique<TTlsSession>(ssl);
}
