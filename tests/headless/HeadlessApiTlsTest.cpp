// vorlix-headless serving its API over HTTPS: the certificate and key read at start, their
// failures, their reload on SIGHUP, and the warning of a token in clear text.

#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/HttpClient.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// The port that `headless` says its API listens on, once it says so; 0 otherwise.
int ListeningPort(ChildProcess& headless) {
    // The "API :" prefix is part of the marker, and the search below starts at the marker's first
    // occurrence, so only the first listening line is used.
    const std::string listening = "API :API listening on ";
    // A timeout in either wait gives 0, which every caller asserts against before it uses the
    // port.
    if (!headless.WaitForOutput(listening, 15s) || !headless.WaitForOutput("\n", 1s)) {
        return 0;
    }
    const std::size_t start = headless.Output().find(listening);
    const std::string line = headless.Output().substr(start, headless.Output().find('\n', start) - start);
    // ADDRESS:PORT, perhaps followed by " over HTTPS".
    return std::stoi(line.substr(line.rfind(':') + 1));
}

// A certificate authority, the certificate it gave 127.0.0.1 and its key, in a temporary directory.
class TTlsFiles {
public:
    // The authority's own certificate is written first, then a server pair it signs with serial 1
    // and organisation "first". The reload test looks for exactly these two values.
    TTlsFiles() {
        authority.WriteCertificate(Authority());
        authority.WriteServerCertificate(Certificate(), Key(), 1, "first");
    }
    std::string Authority() const { return (dir / "authority.pem").string(); }
    std::string Certificate() const { return (dir / "cert.pem").string(); }
    std::string Key() const { return (dir / "key.pem").string(); }

    // The three paths above are names inside this directory, so they are only meaningful while
    // this object lives.
    TempDir dir;
    TTestAuthority authority;
};

// The certificate's fields that an HTTPS request to `port` meets, on a connection of its own.
std::string ServedCertificate(const TTlsFiles& tls, int port) {
    // Only the test authority is configured, and each call builds a new client, so the certificate
    // reported is the one presented at this moment.
    THttpClient client;
    client.SetAuthority(tls.Authority());
    // /healthz is asked for with no token here. reply.Certificate is returned even when the status
    // check fails.
    const auto reply = client.Send("GET", "https://127.0.0.1:" + std::to_string(port) + "/healthz");
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return reply.Certificate;
}

TEST(HeadlessApiTlsTest, AMissingUnreadableOrMismatchedPairIsAStartUpError) {
    ConfigurationDir config;
    config.Write();
    const TTlsFiles tls;
    // A second pair from the same authority, with serial 2, gives a well-formed key that belongs
    // to another certificate. The mismatch case uses it.
    tls.authority.WriteServerCertificate(tls.dir / "other-cert.pem", tls.dir / "other-key.pem", 2, "other");
    const std::string missing = (tls.dir / "missing.pem").string();
    // The file holds plain text and no PEM block, so it serves as the bad input for both the
    // certificate and the key.
    const std::string notPem = tls.dir.Write("not-pem.txt", "certificate\n").string();
    struct TCase {
        std::vector<std::string> Options;
        std::string Message;
    };
    // Each case breaks one half while the other stays valid, so the message must name the half at
    // fault. Messages are matched as substrings, so any reason after the quoted directory path is
    // allowed.
    const std::vector<TCase> cases = {
        {{"--api-tls-cert", missing, "--api-tls-key", tls.Key()},
         "API TLS certificate: Cannot open file \"" + missing + "\". No such file or directory"},
        {{"--api-tls-cert", tls.Certificate(), "--api-tls-key", missing},
         "API TLS key: Cannot open file \"" + missing + "\". No such file or directory"},
        {{"--api-tls-cert", tls.dir.Path().string(), "--api-tls-key", tls.Key()},
         "API TLS certificate: Cannot open file \"" + tls.dir.Path().string() + "\""},
        {{"--api-tls-cert", notPem, "--api-tls-key", tls.Key()},
         "API TLS certificate: \"" + notPem + "\" holds no PEM certificate"},
        {{"--api-tls-cert", tls.Certificate(), "--api-tls-key", notPem},
         "API TLS key: \"" + notPem + "\" holds no PEM private key"},
        {{"--api-tls-cert", tls.Certificate(), "--api-tls-key", (tls.dir / "other-key.pem").string()},
         "API TLS key: \"" + (tls.dir / "other-key.pem").string() +
             "\" is not the key of the certificate in \"" + tls.Certificate() + "\""},
        {{"--api-tls-cert", tls.Certificate()}, "--api-tls-cert needs --api-tls-key"},
    };
    for (const TCase& test : cases) {
        // Port 0 lets the system choose, so a run that wrongly got past the checks could not fail
        // on a port already in use.
        std::vector<std::string> arguments = {VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", config.Path()};
        arguments.insert(arguments.end(), test.Options.begin(), test.Options.end());
        ChildProcess headless(arguments);
        // Exit status 1 together with no listening line shows that the pair is checked before the
        // listener opens.
        EXPECT_EQ(headless.WaitForExit(15s), 1) << headless.Output();
        EXPECT_NE(headless.Output().find(test.Message), std::string::npos) << test.Message << "\n"
                                                                           << headless.Output();
        EXPECT_EQ(headless.Output().find("API listening"), std::string::npos) << headless.Output();
    }
}

// A new pair serves the connections after a reload; a pair that does not load leaves the one before.
TEST(HeadlessApiTlsTest, SighupLoadsTheCertificateAgain) {
    ConfigurationDir config;
    config.Write();
    const TTlsFiles tls;
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", "--api-tls-cert",
                           tls.Certificate(), "--api-tls-key", tls.Key(), config.Path()});
    const int port = ListeningPort(headless);
    ASSERT_NE(port, 0) << headless.Output();
    EXPECT_NE(headless.Output().find(" over HTTPS\n"), std::string::npos) << headless.Output();
    // Serial 01 and organisation "first" are the values TTlsFiles gave the first pair.
    const std::string first = ServedCertificate(tls, port);
    EXPECT_NE(first.find("Subject:O = first, CN = 127.0.0.1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("Serial Number:01\n"), std::string::npos) << first;

    // Both files are overwritten in place with serial 2, and then only the signal tells the
    // process.
    tls.authority.WriteServerCertificate(tls.Certificate(), tls.Key(), 2, "second");
    headless.Signal(SIGHUP);
    // Waiting for this log line before connecting keeps the next handshake from racing the reload.
    ASSERT_TRUE(headless.WaitForOutput(
        "API :API TLS certificate loaded again from \"" + tls.Certificate() + "\"\n", 10s))
        << headless.Output();
    // The port from start still answers after the reload; only the pair it presents has changed.
    const std::string second = ServedCertificate(tls, port);
    EXPECT_NE(second.find("Subject:O = second, CN = 127.0.0.1\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Serial Number:02\n"), std::string::npos) << second;

    // A key that is not the certificate's, as when only one of the two files has been replaced.
    tls.authority.WriteServerCertificate(tls.dir / "third.pem", tls.Key(), 3, "third");
    // Only the key file now differs: cert.pem still holds serial 2, so the pair on disk no longer
    // matches.
    headless.Signal(SIGHUP);
    ASSERT_TRUE(headless.WaitForOutput("API : ERROR: API TLS key: \"" + tls.Key() +
                                           "\" is not the key of the certificate in \"" + tls.Certificate() +
                                           "\"; the API keeps the certificate it had\n",
                                       10s))
        << headless.Output();
    // Serial 02 still being served shows the failed reload kept the previous pair in use.
    EXPECT_NE(ServedCertificate(tls, port).find("Serial Number:02\n"), std::string::npos);
    headless.Signal(SIGTERM);
    // Status 0 after the rejected reload shows that a reload error does not end the process.
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
}

// The warning comes once, at start, and only where a token crosses the network unencrypted; the API
// works as before all the same.
TEST(HeadlessApiTlsTest, WarnsOnceOfATokenInClearTextBeyondLoopback) {
    ConfigurationDir config;
    config.Write();
    const TTlsFiles tls;
    // The file ends in a newline, yet "Bearer s3cret" is accepted below, so the newline is not
    // part of the token.
    const std::string tokenFile = tls.dir.Write("token", "s3cret\n").string();
    const std::string warning = "API :WARNING: API token sent in clear text on 0.0.0.0; use --api-tls-cert\n";
    struct TCase {
        std::string Endpoint;
        bool Tls;
        bool Warns;
    };
    const std::vector<TCase> cases = {
        {"0.0.0.0:0", false, true},
        {"127.0.0.1:0", false, false},
        {"0.0.0.0:0", true, false},
    };
    for (const TCase& test : cases) {
        std::vector<std::string> arguments = {VORLIX_HEADLESS_PROGRAM, "--api",   test.Endpoint,
                                              "--api-token-file",      tokenFile, config.Path()};
        if (test.Tls) {
            arguments.insert(arguments.end(),
                             {"--api-tls-cert", tls.Certificate(), "--api-tls-key", tls.Key()});
        }
        ChildProcess headless(arguments);
        const int port = ListeningPort(headless);
        ASSERT_NE(port, 0) << headless.Output();
        THttpClient client;
        client.SetAuthority(tls.Authority());
        const std::string url =
            (test.Tls ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port) + "/healthz";
        // In every case /healthz answers 401 without the token and 200 with it, so TLS and the
        // warning change nothing about authentication.
        EXPECT_EQ(client.Send("GET", url).Status, 401);
        EXPECT_EQ(client.Send("GET", url, "", {"Authorization: Bearer s3cret"}).Status, 200);
        // A reload does not warn again.
        headless.Signal(SIGHUP);
        // Waiting for the reload line puts the reload before the stop, so a warning it printed
        // would be in the output checked below.
        ASSERT_TRUE(headless.WaitForOutput("Reloaded configuration from", 10s)) << headless.Output();
        headless.Signal(SIGTERM);
        EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
        const std::string& output = headless.Output();
        const std::size_t at = output.find(warning);
        EXPECT_EQ(at != std::string::npos, test.Warns) << test.Endpoint << "\n" << output;
        // Searching again from one past the first match would find a second copy of the warning;
        // there must be none.
        EXPECT_TRUE(at == std::string::npos || output.find(warning, at + 1) == std::string::npos) << output;
    }
}

} // namespace
