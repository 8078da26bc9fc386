#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Turns a free function passed as a template argument into a stateless deleter, so each alias
// below is a unique_ptr the size of a pointer.
template <auto Free> struct TFree {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};
using TKey = std::unique_ptr<EVP_PKEY, TFree<EVP_PKEY_free>>;
using TCertificate = std::unique_ptr<X509, TFree<X509_free>>;
using TExtension = std::unique_ptr<X509_EXTENSION, TFree<X509_EXTENSION_free>>;
using TFile = std::unique_ptr<FILE, TFree<std::fclose>>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

TKey NewKey() {
    // EVP_EC_gen returns null on failure, and Check turns that into std::runtime_error.
    TKey key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    return key;
}

void AddExtension(X509* certificate, X509* issuer, int id, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer is passed so that extensions that refer to the issuing certificate can find it;
    // for a self-signed certificate it is the certificate itself.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    const TExtension extension(X509V3_EXT_conf_nid(nullptr, &context, id, value));
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

void AddName(X509_NAME* name, const char* field, const std::string& value) {
    Check(X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0) == 1,
          "name");
}

// A certificate for `key` and 127.0.0.1, named `commonName` (and `organisation`, when given), signed
// by the issuer (itself, without one).
TCertificate MakeCertificate(EVP_PKEY* key, const std::string& commonName, const std::string& organisation,
                             long serial, bool authority, X509* issuer, EVP_PKEY* issuerKey) {
    TCertificate certificate(X509_new());
    Check(certificate != nullptr, "certificate");
    X509* c = certificate.get();
    // The version field counts from zero, so 2 means an X.509 v3 certificate, which is needed for
    // the extensions added below.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from one hour before now until 24 hours after, relative to the system clock at the
    // moment of creation.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    // An empty organisation adds no O entry, so the subject is then just the CN.
    if (!organisation.empty()) {
        AddName(name, "O", organisation);
    }
    AddName(name, "CN", commonName);
    // With no issuer the issuer name is the certificate's own subject, which together with signing
    // by its own key makes it self-signed.
    X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : c;
    // The IP subject alternative name is what lets a client that checks hostnames accept the
    // certificate for 127.0.0.1.
    AddExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(c, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    // Signs with the issuer's key when one is given, otherwise with the certificate's own key;
    // X509_sign returns the signature size, so anything above zero is success.
    Check(X509_sign(c, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

TFile OpenForWriting(const std::filesystem::path& path) {
    TFile file(std::fopen(path.c_str(), "wb"));
    Check(file != nullptr, "cannot write a file");
    return file;
}

void WriteCertificate(const std::filesystem::path& file, X509* certificate) {
    // The FILE returned by OpenForWriting is a temporary that lives until the end of this full
    // expression, so the file is closed, and its buffer flushed, as soon as the PEM write returns.
    Check(PEM_write_X509(OpenForWriting(file).get(), certificate) == 1, "writing the certificate");
}

void WriteKey(const std::filesystem::path& file, EVP_PKEY* key) {
    // The key is written unencrypted (no cipher, no passphrase), so a server can load it without a
    // prompt.
    Check(PEM_write_PrivateKey(OpenForWriting(file).get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing the key");
}

} // namespace

void WriteTestCertificate(const std::filesystem::path& certificateFile,
                          const std::filesystem::path& keyFile) {
    const TKey key = NewKey();
    // The self-signed certificate is also marked CA:TRUE, so a client can trust it directly as its
    // own root.
    const TCertificate certificate = MakeCertificate(key.get(), "127.0.0.1", "", 1, true, nullptr, nullptr);
    WriteCertificate(certificateFile, certificate.get());
    WriteKey(keyFile, key.get());
}

// The member initialisers make a fresh key and a self-signed CA certificate over it, in that
// order, each time a TTestAuthority is built.
struct TTestAuthority::TParts {
    TKey Key = NewKey();
    TCertificate Certificate =
        MakeCertificate(Key.get(), "vorlix test authority", "", 1, true, nullptr, nullptr);
};

TTestAuthority::TTestAuthority() : FParts(std::make_unique<TParts>()) {}

// Defined here, where TParts is complete, because the unique_ptr to it needs the full type to
// delete it.
TTestAuthority::~TTestAuthority() = default;

void TTestAuthority::WriteCertificate(const std::filesystem::path& file) const {
    ::WriteCertificate(file, FParts->Certificate.get());
}

void TTestAuthority::WriteServerCertificate(const std::filesystem::path& certificateFile,
                                            const std::filesystem::path& keyFile, long serial,
                                            const std::string& organisation) const {
    const TKey key = NewKey();
    // CA:FALSE, the caller's serial and organisation, and signed by the authority's certificate
    // and key, so it chains to what WriteCertificate writes.
    const TCertificate certificate = MakeCertificate(key.get(), "127.0.0.1", organisation, serial, false,
                                                     FParts->Certificate.get(), FParts->Key.get());
    ::WriteCertificate(certificateFile, certificate.get());
    WriteKey(keyFile, key.get());
}
