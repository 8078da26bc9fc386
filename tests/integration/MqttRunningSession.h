#pragma once

#include "integration/MqttBridge.h"
#include "session/DisplaySession.h"
#include "session/SessionDriver.h"
#include "support/ConfigurationDir.h"
#include "support/LogRecorder.h"
#include "support/MosquittoBroker.h"
#include "support/RunningSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace mqtttest {

// A session on a configuration directory, driven on its own thread as vorlix-headless drives it,
// with every display connected and running, and bridged to `broker` once it has connected.
class TBridgedSession {
public:
    TBridgedSession(const ConfigurationDir& config, const MosquittoBroker& broker, bool publishAll = false)
        : TBridgedSession(config, Options(broker, publishAll)) {}
    TBridgedSession(const ConfigurationDir& config, const TMqttOptions& options)
        : FSession(config.Path(), FLog.Handler()) {
        FSession.Start();
        FSession.SetConnected(true);
        FSession.SetPaused(false);
        FBridge = std::make_unique<TMqttBridge>(options, FSession);
        FDriver = std::thread([this] { TSessionDriver(FSession).Run(); });
        EXPECT_TRUE(FLog.WaitForHolding("Connected to MQTT broker")) << FLog.All();
    }
    // The bridge goes after the driver, which calls into it.
    ~TBridgedSession() {
        FSession.Work().RequestStop();
        FDriver.join();
        FBridge.reset();
    }

    // The bridge's options for `broker`.
    static TMqttOptions Options(const MosquittoBroker& broker, bool publishAll = false) {
        TMqttOptions options;
        options.Url = broker.Url();
        options.Broker = ParseMqttUrl(options.Url);
        options.ClientId = "bridged-session";
        options.PublishAll = publishAll;
        return options;
    }

    const TLogRecorder& Log() const { return FLog; }
    // Runs `work` on the driver's thread and waits for it.
    template <typename TWork> void OnDriver(TWork work) { RunOnDriver(FSession, work); }
    // Reloads the configuration directory on the driver's thread.
    void Reload() {
        FSession.Work().Post([this] { FSession.Reload(); });
    }

private:
    TLogRecorder FLog;
    TDisplaySession FSession;
    std::unique_ptr<TMqttBridge> FBridge;
    std::thread FDriver;
};

} // namespace mqtttest
