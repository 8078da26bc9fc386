/*
 * Checks the API's command-line options and what is made of them. ParseProgramArguments fills a
 * TApiOptions through the options that ApiProgramOptions adds. ApiSettings then turns those
 * options into settings, into none, or into an EVorlixError, and ApiClearTextWarning and
 * ConsoleUrl read the resulting settings. A malformed endpoint is refused by the parse itself as a
 * Wrong request, while token and TLS problems surface only later, as exceptions from ApiSettings.
 */
#include "integration/ApiOptions.h"

#include "platform/HostName.h"
#include "platform/VorlixError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a program named "program" whose only options are the API's, so that parsing writes into
// api; each case therefore declares a fresh TApiOptions before calling this.
TProgramOptions ProgramWithApi(TApiOptions& api) {
    return {"program", "", {}, ApiProgramOptions(api)};
}

TEST(ApiOptionsTest, ReadsTheEndpointOrSaysWhatIsWrongWithIt) {
    struct TCase {
        std::string Argument;
        std::string Address;
        std::uint16_t Port;
    };
    // Each valid argument must also come back unchanged from EndpointText. An IPv6 address is
    // written in brackets that are not part of Address, and ports 0 and 65535 mark both ends of
    // the accepted range.
    const std::vector<TCase> valid = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"0.0.0.0:0", "0.0.0.0", 0},
        {"[::1]:65535", "::1", 65535},
        {"[fe80::1]:80", "fe80::1", 80},
    };
    for (const TCase& test : valid) {
        TApiOptions api;
        const TParsedArguments parsed = ParseProgramArguments(ProgramWithApi(api), {"--api", test.Argument});
        ASSERT_EQ(parsed.Request, TProgramRequest::Run) << test.Argument << ": " << parsed.Problem;
        ASSERT_TRUE(api.Endpoint);
        EXPECT_EQ(api.Endpoint->Address, test.Address);
        EXPECT_EQ(api.Endpoint->Port, test.Port);
        EXPECT_EQ(EndpointText(api.Endpoint->Address, api.Endpoint->Port), test.Argument);
    }
    // Each malformed endpoint is refused with the same message prefix, given in the --api=VALUE
    // spelling. The cases are a missing or empty port, a port over 65535, trailing text, a host
    // name, unbracketed IPv6, a bracketed IPv4 address, an unclosed bracket and an empty address.
    for (const std::string wrong : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:80x",
                                    "localhost:80", "::1:80", "[127.0.0.1]:80", "[::1:80", ":80"}) {
        TApiOptions api;
        const TParsedArguments parsed = ParseProgramArguments(ProgramWithApi(api), {"--api=" + wrong});
        EXPECT_EQ(parsed.Request, TProgramRequest::Wrong) << wrong;
        EXPECT_NE(parsed.Problem.find("--api needs ADDRESS:PORT"), std::string::npos) << parsed.Problem;
    }
}

// A token file wins over the environment: the case with "other" in the environment still yields
// s3cret. Any 127.x address or ::1 runs without a token, while the wildcard addresses require one.
TEST(ApiOptionsTest, TakesTheTokenFromItsFileOrTheEnvironmentAndWithoutOneOnlyLoopback) {
    TempDir dir;
    // Only the first line is taken and its CR LF is dropped, so the token is s3cret.
    const std::string tokenFile = dir.Write("token", "s3cret\r\nignored\r\n").string();
    // A line break alone leaves an empty token, which is refused as a token file.
    const std::string emptyFile = dir.Write("empty", "\n").string();
    // A blank inside the token is refused with the printable-ASCII message rather than as a bad
    // file.
    const std::string blankToken = dir.Write("blank", "two words\n").string();
    // A single 5000-byte line is refused as a token file.
    const std::string hugeFile = dir.Write("huge", std::string(5000, 'x')).string();
    struct TCase {
        std::string Endpoint;
        std::string TokenFile;
        const char* Environment;
        // The token, or the start of the failure's message.
        std::string TokenOrFailure;
        bool Fails;
    };
    // A null Environment stands for an unset variable; the empty string in the [::] case is
    // treated the same and fails.
    const std::vector<TCase> cases = {
        {"127.0.0.1:1", "", nullptr, "", false},
        {"127.8.9.10:1", "", nullptr, "", false},
        {"[::1]:1", "", nullptr, "", false},
        {"127.0.0.1:1", tokenFile, "other", "s3cret", false},
        {"0.0.0.0:1", "", "from-env", "from-env", false},
        {"[::]:1", tokenFile, nullptr, "s3cret", false},
        {"0.0.0.0:1", "", nullptr, "The API listens on 0.0.0.0:1 only with a token", true},
        {"[::]:1", "", "", "The API listens on [::]:1 only with a token", true},
        {"127.0.0.1:1", emptyFile, nullptr, "The token file", true},
        {"127.0.0.1:1", dir.Path().string(), nullptr, "The token file", true},
        {"127.0.0.1:1", hugeFile, nullptr, "The token file", true},
        {"127.0.0.1:1", blankToken, nullptr, "The API token must be printable ASCII", true},
        {"127.0.0.1:1", (dir / "missing").string(), nullptr, "The token file", true},
    };
    for (const TCase& test : cases) {
        TApiOptions api;
        std::vector<std::string> arguments = {"--api", test.Endpoint};
        if (!test.TokenFile.empty()) {
            arguments.insert(arguments.end(), {"--api-token-file", test.TokenFile});
        }
        // Parsing accepts every case, including the failing ones, because the token file is read
        // only inside ApiSettings.
        ASSERT_EQ(ParseProgramArguments(ProgramWithApi(api), arguments).Request, TProgramRequest::Run);
        try {
            const auto settings = ApiSettings(api, test.Environment);
            ASSERT_TRUE(settings);
            EXPECT_FALSE(test.Fails) << test.Endpoint << " " << test.TokenFile;
            EXPECT_EQ(settings->Token, test.TokenOrFailure);
        } catch (const EVorlixError& failure) {
            EXPECT_TRUE(test.Fails) << failure.what();
            // rfind with position 0 checks that the message starts with the expected text, since
            // the rest of the message names the file.
            EXPECT_EQ(std::string(failure.what()).rfind(test.TokenOrFailure, 0), 0u) << failure.what();
        }
    }
    // Without --api there are no settings even when the environment holds a token, but a token
    // file given without --api throws.
    TApiOptions none;
    EXPECT_FALSE(ApiSettings(none, "token"));
    none.TokenFile = tokenFile;
    EXPECT_THROW(ApiSettings(none, nullptr), EVorlixError) << "a token file without --api is a mistake";
}

// The certificate and its key come together, and only with --api; the files themselves are read
// when the server starts.
TEST(ApiOptionsTest, TakesTheTlsCertificateAndKeyOnlyTogether) {
    struct TCase {
        std::vector<std::string> Arguments;
        // The failure's message; none when the settings are taken.
        std::string Failure;
    };
    const std::vector<TCase> cases = {
        {{"--api", "127.0.0.1:1", "--api-tls-cert", "c.pem", "--api-tls-key", "k.pem"}, ""},
        {{"--api", "127.0.0.1:1", "--api-tls-cert", "c.pem"}, "--api-tls-cert needs --api-tls-key"},
        {{"--api", "127.0.0.1:1", "--api-tls-key", "k.pem"}, "--api-tls-key needs --api-tls-cert"},
        {{"--api-tls-cert", "c.pem", "--api-tls-key", "k.pem"}, "--api-tls-cert needs --api"},
        {{"--api-tls-key", "k.pem"}, "--api-tls-key needs --api"},
    };
    for (const TCase& test : cases) {
        TApiOptions api;
        // Parsing accepts each combination. The pairing of certificate and key, and their need for
        // --api, are checked by ApiSettings, which throws the exact message. With both given but
        // no --api, the certificate is named.
        ASSERT_EQ(ParseProgramArguments(ProgramWithApi(api), test.Arguments).Request, TProgramRequest::Run);
        try {
            const auto settings = ApiSettings(api, nullptr);
            ASSERT_TRUE(settings);
            EXPECT_EQ(test.Failure, "");
            // Relative paths come back joined to the current directory; the files need not exist
            // for this.
            EXPECT_EQ(settings->CertificateFile, std::filesystem::current_path() / "c.pem");
            EXPECT_EQ(settings->KeyFile, std::filesystem::current_path() / "k.pem");
        } catch (const EVorlixError& failure) {
            EXPECT_EQ(failure.what(), test.Failure);
        }
    }
}

// A warning appears only when a token is set, no certificate is given, and the address is not
// loopback. An IPv6 address such as :: is shown in brackets.
TEST(ApiOptionsTest, WarnsOfATokenInClearTextBeyondLoopback) {
    struct TCase {
        TApiSettings Settings;
        std::string Warning;
    };
    const std::vector<TCase> cases = {
        {{"0.0.0.0", 8080, "s3cret", "", ""},
         "WARNING: API token sent in clear text on 0.0.0.0; use --api-tls-cert"},
        {{"::", 0, "s3cret", "", ""}, "WARNING: API token sent in clear text on [::]; use --api-tls-cert"},
        {{"192.0.2.7", 80, "s3cret", "", ""},
         "WARNING: API token sent in clear text on 192.0.2.7; use --api-tls-cert"},
        {{"0.0.0.0", 8080, "s3cret", "c.pem", "k.pem"}, ""},
        {{"127.0.0.1", 8080, "s3cret", "", ""}, ""},
        {{"::1", 8080, "s3cret", "", ""}, ""},
        {{"127.0.0.1", 8080, "", "", ""}, ""},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(ApiClearTextWarning(test.Settings), test.Warning) << test.Settings.Address;
    }
}

TEST(ApiOptionsTest, TheConsoleIsReachedByTheApisSchemeAddressAndPort) {
    const std::string host = MachineHostName();
    struct TCase {
        TApiSettings Settings;
        std::uint16_t Port;
        std::string Url;
    };
    // The scheme is https when a certificate is set and http otherwise. The port comes from the
    // argument rather than from the settings, so the first case, which binds 0, is reached at
    // 41234. A wildcard address is replaced by the machine's host name.
    const std::vector<TCase> cases = {
        {{"127.0.0.1", 0, "", "", ""}, 41234, "http://127.0.0.1:41234/"},
        {{"::1", 8080, "", "", ""}, 8080, "http://[::1]:8080/"},
        {{"192.0.2.7", 8443, "t", "c.pem", "k.pem"}, 8443, "https://192.0.2.7:8443/"},
        {{"0.0.0.0", 8080, "t", "", ""}, 8080, "http://" + host + ":8080/"},
        {{"::", 8443, "t", "c.pem", "k.pem"}, 8443, "https://" + host + ":8443/"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(ConsoleUrl(test.Settings, test.Port), test.Url) << test.Settings.Address;
    }
}

} // namespace
