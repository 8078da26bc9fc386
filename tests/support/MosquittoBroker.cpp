/*
 * Runs a mosquitto broker as a child process from a configuration it writes into its own temporary
 * directory, with a certificate and key for TLS and a password file for a user. Start launches the
 * broker and waits for its startup line; Stop terminates it, and Restart reuses the same port and
 * configuration. Publishing and subscribing run the mosquitto command-line clients with arguments
 * built from the same settings, so they connect as the broker expects.
 */
#include "support/MosquittoBroker.h"

#include "support/LoopbackSocket.h"
#include "support/TestCertificate.h"

#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

const std::string BrokerProgram = "/usr/sbin/mosquitto";
const std::string PublishProgram = "/usr/bin/mosquitto_pub";
const std::string SubscribeProgram = "/usr/bin/mosquitto_sub";
const std::string PasswordProgram = "/usr/bin/mosquitto_passwd";
// mosquitto_sub prints its debug lines without flushing them.
const std::string LineBuffered = "/usr/bin/stdbuf";

// The broker drops root rights for this user; staying ourselves lets it read its files.
std::string CurrentUser() {
    const passwd* entry = getpwuid(getuid());
    // A uid with no account entry falls back to "root".
    return entry != nullptr ? entry->pw_name : "root";
}

} // namespace

MosquittoBroker::MosquittoBroker() : MosquittoBroker(TSettings()) {}

// The port is picked once here, so every later Start listens on the same one.
MosquittoBroker::MosquittoBroker(const TSettings& settings) : FSettings(settings), FPort(FreeLoopbackPort()) {
    std::string configuration = "listener " + std::to_string(FPort) + " 127.0.0.1\n" +
                                "persistence false\nlog_dest stderr\nuser " + CurrentUser() + "\n";
    if (FSettings.Tls) {
        WriteTestCertificate(CertificateFile(), FDir / "key.pem");
        configuration += "certfile " + CertificateFile() + "\nkeyfile " + (FDir / "key.pem").string() + "\n";
    }
    if (FSettings.User.empty()) {
        configuration += "allow_anonymous true\n";
    } else {
        const std::string passwords = (FDir / "passwords").string();
        // The password file must exist before the configuration names it and before the broker
        // starts.
        RunToEnd({PasswordProgram, "-c", "-b", passwords, FSettings.User, FSettings.Password});
        configuration += "allow_anonymous false\npassword_file " + passwords + "\n";
    }
    FDir.Write("mosquitto.conf", configuration);
    // Start reads the file just written.
    Start();
}

MosquittoBroker::~MosquittoBroker() {
    Stop();
}

void MosquittoBroker::Start() {
    FBroker = std::make_unique<ChildProcess>(
        std::vector<std::string>{BrokerProgram, "-c", (FDir / "mosquitto.conf").string()});
    // Start fails unless this text appears in the broker's output within 10 s.
    if (!FBroker->WaitForOutput(" running", 10s)) {
        throw std::runtime_error("mosquitto did not start: " + FBroker->Output());
    }
}

bool MosquittoBroker::WaitForLog(const std::string& text, std::size_t times, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    std::size_t from = 0;
    for (std::size_t found = 0; found < times; ++found) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!FBroker->WaitForOutput(text, left, from)) {
            return false;
        }
        // from lands just past the match at or after the old from: text "x" found at 40 gives 41
        // for the next round.
        from = FBroker->Output().find(text, from) + text.size();
    }
    return true;
}

void MosquittoBroker::Stop() {
    if (FBroker) {
        // SIGTERM first, then up to 5 s for the broker to exit.
        FBroker->Signal(SIGTERM);
        FBroker->WaitForExit(5s);
        // A null FBroker makes a later Stop, or the destructor, do nothing.
        FBroker.reset();
    }
}

void MosquittoBroker::Restart() {
    Stop();
    Start();
}

std::vector<std::string> MosquittoBroker::ClientArguments(const std::string& program) const {
    // "-q 1" sets QoS 1 for every client call.
    std::vector<std::string> arguments{program, "-h", "127.0.0.1", "-p", std::to_string(FPort), "-q", "1"};
    if (!FSettings.User.empty()) {
        arguments.insert(arguments.end(), {"-u", FSettings.User, "-P", FSettings.Password});
    }
    if (FSettings.Tls) {
        arguments.insert(arguments.end(), {"--cafile", CertificateFile()});
    }
    return arguments;
}

void MosquittoBroker::Publish(const std::string& topic, const std::string& payload, bool retain) const {
    std::vector<std::string> arguments = ClientArguments(PublishProgram);
    arguments.insert(arguments.end(), {"-t", topic, "-m", payload});
    if (retain) {
        arguments.push_back("-r");
    }
    RunToEnd(arguments);
}

void MosquittoBroker::PublishFile(const std::string& topic, const std::string& file) const {
    std::vector<std::string> arguments = ClientArguments(PublishProgram);
    arguments.insert(arguments.end(), {"-t", topic, "-f", file});
    RunToEnd(arguments);
}

std::unique_ptr<ChildProcess> MosquittoBroker::Subscribe(const std::string& topic) const {
    std::vector<std::string> arguments = ClientArguments(SubscribeProgram);
    // stdbuf and its -oL go in front, so the whole client runs line-buffered.
    arguments.insert(arguments.begin(), {LineBuffered, "-oL"});
    // -d adds the debug lines that carry the SUBACK awaited below; -F sets the per-message line
    // format.
    arguments.insert(arguments.end(), {"-d", "-t", topic, "-F", "%r %t %p"});
    auto subscriber = std::make_unique<ChildProcess>(arguments);
    if (!subscriber->WaitForOutput("SUBACK", 10s)) {
        throw std::runtime_error("mosquitto_sub did not subscribe: " + subscriber->Output());
    }
    return subscriber;
}
