#pragma once

#include "platform/ProgramOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the HTTP API listens, the bearer token it asks for (empty: none) and the PEM files of its
// TLS certificate and private key (both empty: plain HTTP).
struct TApiSettings {
    // An IPv4 or IPv6 address in its numeric form, without brackets.
    std::string Address;
    std::uint16_t Port = 0;
    std::string Token;
    std::string CertificateFile;
    std::string KeyFile;
};

// What a program's command line says of the API.
struct TApiOptions {
    // From --api; nothing when the API is not wanted.
    std::optional<TApiSettings> Endpoint;
    std::string TokenFile;
    std::string CertificateFile;
    std::string KeyFile;
};

// "--api ADDRESS:PORT" (IPv4, or IPv6 in brackets; a malformed one is a wrong command line),
// "--api-token-file FILE", "--api-tls-cert FILE" and "--api-tls-key FILE", for a program's option
// table.
std::vector<TProgramOption> ApiProgramOptions(TApiOptions& options);

// The settings to listen with: the endpoint and the token, read from the token file or else
// `environmentToken` (VORLIX_API_TOKEN) when set. Nothing without --api. Fails with EVorlixError for
// an unreadable or unusable token, for an address other than a loopback one without a token, and
// for a TLS certificate without its key or the other way round. The certificate's and key's paths
// become absolute.
std::optional<TApiSettings> ApiSettings(const TApiOptions& options, const char* environmentToken);

// The warning, once at start, that the token crosses the network unencrypted: a token on an
// address other than a loopback one without TLS. Empty when there is nothing to warn of.
std::string ApiClearTextWarning(const TApiSettings& settings);

// "ADDRESS:PORT" with an IPv6 address in brackets.
std::string EndpointText(const std::string& address, std::uint16_t port);

// The web console's address, for links to it: the API's scheme, address and port, and "/"; the
// machine's host name stands for an address that means every address (0.0.0.0, ::).
std::string ConsoleUrl(const TApiSettings& settings, std::uint16_t port);
