#pragma once

#include <filesystem>
#include <memory>
#include <string>

// Writes a fresh self-signed certificate for 127.0.0.1 and its private key, both PEM.
void WriteTestCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);

// A certificate authority of a test's own, which signs certificates for 127.0.0.1.
class TTestAuthority {
public:
    TTestAuthority();
    ~TTestAuthority();
    TTestAuthority(const TTestAuthority&) = delete;
    TTestAuthority& operator=(const TTestAuthority&) = delete;

    // The authority's own certificate, PEM, for a client to trust.
    void WriteCertificate(const std::filesystem::path& file) const;
    // A certificate for 127.0.0.1 that this authority signed, with `serial` and the organisation
    // `organisation` in its subject, and its fresh private key, both PEM.
    void WriteServerCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile, long serial,
                                const std::string& organisation) const;

private:
    struct TParts;
    std::unique_ptr<TParts> FParts;
};
