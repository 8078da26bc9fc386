#pragma once

#include "integration/ApiServer.h"
#include "integration/SessionEvents.h"
#include "integration/SessionGateway.h"
#include "session/DisplaySession.h"
#include "session/SessionDriver.h"
#include "simulator/DisplayMirrors.h"
#include "support/ConfigurationDir.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

// Runs `work` on the thread that drives `session` and waits for it.
template <typename TWork> void RunOnDriver(TDisplaySession& session, TWork work) {
    std::promise<void> done;
    if (session.Work().Post([&session, &work, &done] {
            work(session);
            done.set_value();
        })) {
        done.get_future().wait();
    }
}

// A session on a configuration directory, driven on its own thread as vorlix-headless drives it,
// with every display connected and running, and the HTTP API on a free port of 127.0.0.1.
class TRunningSession {
public:
    // Starts on what `config` holds; with `token` the API asks for it. A client has `requestTime` to
    // send a whole request.
    explicit TRunningSession(
        ConfigurationDir& config, const std::string& token = "",
        std::chrono::milliseconds requestTime = std::chrono::seconds(TApiServer::RequestTimeSeconds))
        : TRunningSession(config, TApiSettings{"127.0.0.1", 0, token, "", ""}, requestTime) {}
    // With the API as `api` says, served over HTTPS when it names a certificate.
    TRunningSession(ConfigurationDir& config, const TApiSettings& api, std::chrono::milliseconds requestTime)
        : FSession(config.Path(), [](const std::string&, const std::string&) {}),
          FScheme(api.CertificateFile.empty() ? "http" : "https") {
        FSession.Start();
        FSession.SetConnected(true);
        FSession.SetPaused(false);
        FServer = std::make_unique<TApiServer>(api, FGateway, requestTime);
        FEvents = std::make_unique<TSessionEvents>(FSession, FServer->Events());
        FDriver = std::thread([this] { TSessionDriver(FSession).Run(); });
    }
    // The API goes first, so that no request waits for a driver that has stopped; the events once
    // the driver, which publishes them, has.
    ~TRunningSession() {
        FServer.reset();
        FSession.Work().RequestStop();
        FDriver.join();
        FEvents.reset();
    }

    std::string Url(const std::string& path) const {
        return FScheme + "://127.0.0.1:" + std::to_string(FServer->Port()) + path;
    }
    std::uint16_t Port() const { return FServer->Port(); }
    // Runs `work` on the driver's thread and waits for it.
    template <typename TWork> void OnDriver(TWork work) { RunOnDriver(FSession, work); }
    // A line for the session's log, as its parts log them.
    void Log(const std::string& source, const std::string& message) { FSession.Log(source, message); }
    // Stops the API at once, as the program does when it ends.
    void StopApi() { FServer.reset(); }

private:
    TDisplaySession FSession;
    const std::string FScheme;
    TDisplayMirrors FMirrors{FSession};
    const TSessionGateway FGateway{FSession, FMirrors};
    std::unique_ptr<TApiServer> FServer;
    std::unique_ptr<TSessionEvents> FEvents;
    std::thread FDriver;
};
