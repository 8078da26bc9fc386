/*
 * Turns the bridge's command-line options into a TMqttOptions. ParseMqttUrl splits a broker URL
 * into host, port and TLS. The handlers in the option table store each option as it is read and
 * refuse a bad URL or prefix at once. CompleteMqttOptions runs after the whole command line has
 * been read, checks how the options combine, and fills in the client id and the credentials. Each
 * failure is thrown as an EVorlixError whose message names the input at fault.
 */
#include "integration/MqttOptions.h"

#include "platform/HostName.h"
#include "platform/SprintF.h"
#include "platform/TextFile.h"
#include "platform/VorlixError.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <limits>

namespace {

// A credentials file holds two short lines; anything much longer is not one.
constexpr std::uintmax_t MaxCredentialsBytes = 4096;

// Marked noreturn so that callers can use it as the end of a failing branch without a return value
// after it.
[[noreturn]] void BadUrl(const std::string& url, const std::string& reason) {
    throw EVorlixError(SprintF("Invalid MQTT broker URL \"%s\": %s", url, reason));
}

std::uint16_t PortNumber(const std::string& url, const std::string& text) {
    unsigned value = 0;
    // from_chars accepts neither a sign nor empty text, and the end check refuses trailing
    // characters such as "80x". A value of 0 or above 65535 is also refused, so "65536" fails
    // while "65535" passes.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > std::numeric_limits<std::uint16_t>::max()) {
        BadUrl(url, "the port must be a number from 1 to 65535");
    }
    return static_cast<std::uint16_t>(value);
}

// "host", "host:port", "[v6]" or "[v6]:port" into the broker's host and port.
void ReadAuthority(const std::string& url, const std::string& authority, TMqttBroker& broker) {
    std::string port;
    // For "[::1]:1884" the host becomes "::1" without its brackets, and the port becomes "1884".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            BadUrl(url, "an IPv6 address needs its closing bracket");
        }
        broker.Host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        // Whatever follows ']' must be empty or begin with ':'. So "[::1]x" is refused, and
        // "[::1]:" fails below because the port is missing.
        if (!rest.empty() && !rest.starts_with(':')) {
            BadUrl(url, "only a port may follow the address");
        }
        port = rest.empty() ? "" : rest.substr(1);
        if (!rest.empty() && port.empty()) {
            BadUrl(url, "the port is missing after the colon");
        }
    } else {
        // Without brackets the first colon splits host from port. An unbracketed IPv6 address such
        // as "::1" therefore gives an empty host, which is refused below before its port is read.
        const std::size_t colon = authority.find(':');
        broker.Host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) {
                BadUrl(url, "the port is missing after the colon");
            }
        }
    }
    if (broker.Host.empty()) {
        BadUrl(url, "the host is missing");
    }
    // With no port given, the scheme's default set by ParseMqttUrl stays.
    if (!port.empty()) {
        broker.Port = PortNumber(url, port);
    }
}

std::string CheckedPrefix(const std::string& prefix) {
    // '+' and '#' are MQTT wildcards. A leading or trailing '/' would add an empty level to every
    // topic built from the prefix.
    if (prefix.empty() || prefix.find_first_of("+#") != std::string::npos || prefix.starts_with('/') ||
        prefix.ends_with('/')) {
        throw EVorlixError(SprintF("Invalid MQTT topic prefix \"%s\": it must not be empty, hold + or #, "
                                   "or begin or end with /",
                                   prefix));
    }
    return prefix;
}

void ReadCredentialsFile(TMqttOptions& options) {
    const std::filesystem::path path(options.CredentialsFile);
    std::error_code error;
    // The !error test is needed because file_size returns the largest uintmax_t on failure, which
    // would otherwise count as too large. A missing file is left for ReadFileBytes to report.
    if (std::filesystem::file_size(path, error) > MaxCredentialsBytes && !error) {
        throw EVorlixError(SprintF("The MQTT credentials file \"%s\" is too large", options.CredentialsFile));
    }
    const std::string text = ReadFileBytes(path);
    // Only the first newline is required. "user\npass" gives both, "user\n" gives an empty
    // password, and lines after the second are ignored. A trailing '\r' is stripped from each, so
    // CRLF files read the same.
    const std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string::npos) {
        throw EVorlixError(SprintF("The MQTT credentials file \"%s\" must hold two lines: user and password",
                                   options.CredentialsFile));
    }
    auto line = [](std::string value) {
        if (value.ends_with('\r')) {
            value.pop_back();
        }
        return value;
    };
    options.User = line(text.substr(0, firstEnd));
    std::string rest = text.substr(firstEnd + 1);
    options.Password = line(rest.substr(0, rest.find('\n')));
}

} // namespace

TMqttBroker ParseMqttUrl(const std::string& url) {
    TMqttBroker broker;
    std::string rest;
    if (url.starts_with("mqtt://")) {
        rest = url.substr(7);
        broker.Port = 1883;
    } else if (url.starts_with("mqtts://")) {
        rest = url.substr(8);
        broker.Port = 8883;
        broker.Tls = true;
    } else {
        BadUrl(url, "it must begin with mqtt:// or mqtts://");
    }
    if (rest.ends_with('/')) {
        rest.pop_back();
    }
    if (rest.find_first_of("/?#@") != std::string::npos) {
        BadUrl(url, "only a host and a port may follow the scheme");
    }
    ReadAuthority(url, rest, broker);
    return broker;
}

void AddMqttProgramOptions(std::vector<TProgramOption>& table, TMqttOptions& options) {
    table.insert(
        table.end(),
        {
            {"--mqtt", "URL",
             "Connects to the MQTT broker at mqtt://host[:port] (1883) or\nmqtts://host[:port] (8883, TLS).",
             [&options](const std::string& url) {
                 // The URL is parsed before anything is stored, so a throw leaves both Url and
                 // Broker as they were.
                 options.Broker = ParseMqttUrl(url);
                 options.Url = url;
             }},
            {"--mqtt-prefix", "TEXT", "The first levels of every MQTT topic (vorlix).",
             [&options](const std::string& prefix) { options.Prefix = CheckedPrefix(prefix); }},
            {"--mqtt-client-id", "TEXT", "The MQTT client id (vorlix-HOST-PID).", SetText(options.ClientId)},
            {"--mqtt-credentials-file", "FILE",
             "The MQTT user and password are the two lines of FILE (otherwise\nVORLIX_MQTT_USER and "
             "VORLIX_MQTT_PASSWORD when set).",
             SetText(options.CredentialsFile)},
            {"--mqtt-publish-all", "",
             "Publishes the value of every source over MQTT, not only the public ones.",
             SetFlag(options.PublishAll)},
            {"--mqtt-discovery", "PREFIX",
             "Announces the displays and published sources to Home Assistant\nthrough MQTT discovery "
             "below PREFIX (homeassistant).",
             [&options](const std::string& prefix) {
                 // An empty value falls back to homeassistant, so giving the option without a
                 // prefix still turns discovery on.
                 options.DiscoveryPrefix = prefix.empty() ? "homeassistant" : CheckedPrefix(prefix);
             },
             true},
        });
}

void CompleteMqttOptions(TMqttOptions& options, const TEnvironment& environment) {
    if (!options.Enabled()) {
        if (!options.DiscoveryPrefix.empty()) {
            throw EVorlixError("--mqtt-discovery needs --mqtt");
        }
        return;
    }
    // This check runs only when the bridge is enabled. The case without a bridge has already
    // returned above.
    if (options.DiscoveryPrefix == options.Prefix) {
        // Home Assistant's status would be taken for the bridge's own, and the other way round.
        throw EVorlixError("--mqtt-discovery needs a prefix other than --mqtt-prefix");
    }
    // The process id is added so that two instances on one host get different ids.
    if (options.ClientId.empty()) {
        options.ClientId = SprintF("vorlix-%s-%d", MachineHostName(), static_cast<int>(getpid()));
    }
    // A credentials file takes precedence: when one is given, the environment variables are not
    // read at all.
    if (!options.CredentialsFile.empty()) {
        ReadCredentialsFile(options);
        return;
    }
    // Each variable is taken on its own, so a user may be set without a password. An unset
    // variable leaves its field as it was.
    if (const char* user = environment("VORLIX_MQTT_USER")) {
        options.User = user;
    }
    if (const char* password = environment("VORLIX_MQTT_PASSWORD")) {
        options.Password = password;
    }
}
