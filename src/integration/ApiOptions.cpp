/*
 * Turns the API's command-line options into the settings the HTTP API listens with, and formats
 * those settings for logs and links. ApiProgramOptions hands out the option table: --api is parsed
 * and checked as soon as it is read, while the other three options only store their text.
 * ApiSettings then checks all four together. The TLS files must come as a pair and only with
 * --api, the token comes from the file or else the environment value, and an empty token is
 * accepted only on a loopback address. ApiClearTextWarning, EndpointText and ConsoleUrl only read
 * the settings that result.
 */
#include "integration/ApiOptions.h"

#include "log/DLogObject.h"
#include "platform/HostName.h"
#include "platform/SprintF.h"
#include "platform/TextFile.h"
#include "platform/VorlixError.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

// The token file is bounded before it is read whole, so a path to a large file fails without being
// read.
constexpr std::uintmax_t MaxTokenFileBytes = 4096;

bool IsLoopback(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The address as --api takes it: an IPv6 one in brackets.
std::string AddressText(const std::string& address) {
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

TApiSettings ReadEndpoint(const std::string& text) {
    const auto invalid = [&text] {
        return EVorlixError(
            SprintF("--api needs ADDRESS:PORT, such as 127.0.0.1:8080 or [::1]:8080, not \"%s\"", text));
    };
    // The last colon splits the address from the port, so "[::1]:8080" gives "[::1]" and "8080"
    // even though the address has colons of its own.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        throw invalid();
    }
    TApiSettings settings;
    settings.Address = text.substr(0, colon);
    const bool bracketed = settings.Address.starts_with('[') && settings.Address.ends_with(']');
    if (bracketed) {
        settings.Address = settings.Address.substr(1, settings.Address.size() - 2);
    }
    in_addr v4{};
    in6_addr v6{};
    const bool valid = bracketed ? inet_pton(AF_INET6, settings.Address.c_str(), &v6) == 1
                                 : inet_pton(AF_INET, settings.Address.c_str(), &v4) == 1;
    const std::string port = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), settings.Port);
    // The port must be all digits within 16 bits. "70000" is out of range and "80x" stops before
    // its end, so both are refused. "0" passes.
    if (!valid || port.empty() || error != std::errc{} || end != port.data() + port.size()) {
        throw invalid();
    }
    return settings;
}

std::string ReadToken(const std::string& path) {
    std::error_code error;
    // A missing path or a path that is not a regular file fails the first test. If file_size
    // fails, it returns the largest uintmax_t, which is also above the bound.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > MaxTokenFileBytes) {
        throw EVorlixError(SprintF("The token file \"%s\" is not a file of at most %d bytes", path,
                                   static_cast<int>(MaxTokenFileBytes)));
    }
    std::string token = ReadFileBytes(path);
    // The first line is the token; an editor's line break after it is not part of it.
    token = token.substr(0, token.find_first_of("\r\n"));
    return token;
}

void CheckToken(const std::string& token) {
    // Only bytes from '!' to '~' pass, whether char is signed or not, so blanks, control bytes and
    // non-ASCII bytes are refused. An empty token passes, because all_of holds for nothing.
    if (!std::ranges::all_of(token, [](char c) { return c > ' ' && c < 0x7f; })) {
        throw EVorlixError("The API token must be printable ASCII without blanks");
    }
}

} // namespace

// The three file options store their text without checks, because their rules depend on one
// another and on --api; ApiSettings checks them once every option has been read.
std::vector<TProgramOption> ApiProgramOptions(TApiOptions& options) {
    return {{"--api", "ADDRESS:PORT",
             "Offers the HTTP API there (127.0.0.1:8080, [::1]:8080; port 0 takes a\n"
             "free one); without a token only on a loopback address.",
             [&options](const std::string& value) { options.Endpoint = ReadEndpoint(value); }},
            {"--api-token-file", "FILE",
             "The API's bearer token is the first line of FILE (otherwise\n"
             "VORLIX_API_TOKEN when set).",
             SetText(options.TokenFile)},
            {"--api-tls-cert", "FILE",
             "Serves the API over HTTPS (TLS) with the PEM certificate in FILE, its\n"
             "chain after it; needs --api-tls-key.",
             SetText(options.CertificateFile)},
            {"--api-tls-key", "FILE", "The PEM private key of --api-tls-cert's certificate.",
             SetText(options.KeyFile)}};
}

std::optional<TApiSettings> ApiSettings(const TApiOptions& options, const char* environmentToken) {
    // Without --api, any of the other three is an error rather than being ignored; the first one
    // set, in this order, is named.
    if (!options.Endpoint) {
        for (const auto& [name, value] : {std::pair{"--api-token-file", &options.TokenFile},
                                          {"--api-tls-cert", &options.CertificateFile},
                                          {"--api-tls-key", &options.KeyFile}}) {
            if (!value->empty()) {
                throw EVorlixError(SprintF("%s needs --api", name));
            }
        }
        return std::nullopt;
    }
    if (options.CertificateFile.empty() != options.KeyFile.empty()) {
        throw EVorlixError(options.KeyFile.empty() ? "--api-tls-cert needs --api-tls-key"
                                                   : "--api-tls-key needs --api-tls-cert");
    }
    TApiSettings settings = *options.Endpoint;
    // Read again on a reload, after the program may have changed its working directory.
    if (!options.CertificateFile.empty()) {
        settings.CertificateFile = std::filesystem::absolute(options.CertificateFile).string();
        settings.KeyFile = std::filesystem::absolute(options.KeyFile).string();
    }
    // The file takes precedence over the environment. An empty file is refused, but an empty
    // environment value leaves the token empty, which then needs a loopback address.
    const bool fromFile = !options.TokenFile.empty();
    settings.Token = fromFile                      ? ReadToken(options.TokenFile)
                     : environmentToken != nullptr ? environmentToken
                                                   : "";
    if (fromFile && settings.Token.empty()) {
        throw EVorlixError(SprintF("The token file \"%s\" holds no token", options.TokenFile));
    }
    CheckToken(settings.Token);
    if (settings.Token.empty() && !IsLoopback(settings.Address)) {
        throw EVorlixError(
            SprintF("The API listens on %s only with a token (--api-token-file or VORLIX_API_TOKEN): "
                    "without one it takes only a loopback address such as 127.0.0.1",
                    EndpointText(settings.Address, settings.Port)));
    }
    return settings;
}

std::string ApiClearTextWarning(const TApiSettings& settings) {
    // No warning is given when there is no token to expose, when the address stays on the machine,
    // or when TLS is on.
    if (settings.Token.empty() || IsLoopback(settings.Address) || !settings.CertificateFile.empty()) {
        return {};
    }
    return FormatLogText(LogType_Warning, SprintF("API token sent in clear text on %s; use --api-tls-cert",
                                                  AddressText(settings.Address)));
}

std::string EndpointText(const std::string& address, std::uint16_t port) {
    return AddressText(address) + ":" + std::to_string(port);
}

std::string ConsoleUrl(const TApiSettings& settings, std::uint16_t port) {
    in_addr v4{};
    in6_addr v6{};
    const bool anyAddress =
        (inet_pton(AF_INET, settings.Address.c_str(), &v4) == 1 && v4.s_addr == htonl(INADDR_ANY)) ||
        (inet_pton(AF_INET6, settings.Address.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6));
    const std::string scheme = settings.CertificateFile.empty() ? "http" : "https";
    const std::string host = anyAddress ? MachineHostName() : AddressText(settings.Address);
    return scheme + "://" + host + ":" + std::to_string(port) + "/";
}
