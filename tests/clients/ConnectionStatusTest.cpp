/*
 * Tests the connection status that display clients announce. TCP clients face a loopback display,
 * a refusing address and a peer that closes at once; a serial client faces a missing device; a
 * debug client runs alone. TStatusRecorder subscribes before ThreadStart and keeps each announced
 * status with its time under a mutex, since announcements come from the client's thread. The tests
 * compare what was announced with what the client reports.
 */
#include "clients/DisplayClientDebug.h"
#include "clients/DisplayClientVorlix3COM.h"
#include "clients/DisplayClientVorlixTCPIP.h"

#include "clients/DisplayBase.h"
#include "clients/StartedClient.h"
#include "platform/Clock.h"
#include "support/LoopbackDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Every status a client announces, taken when it announces it.
class TStatusRecorder {
public:
    struct TSeen {
        TConnectionStatus Status;
        TDateTime At;
    };

    // The client is captured by reference, so it must outlive its announcements. The status is
    // read inside the callback, so it matches the moment of announcing.
    void Follow(TDisplayClientBase& client) {
        client.SetOnConnectionStatusChanged([this, &client] {
            const TSeen seen{client.ConnectionStatus(), Now()};
            std::lock_guard lock(FLock);
            FSeen.push_back(seen);
        });
    }
    // Returns a copy, so callers iterate without holding the lock.
    std::vector<TSeen> Seen() const {
        std::lock_guard lock(FLock);
        return FSeen;
    }
    std::vector<TConnectionState> States() const {
        std::vector<TConnectionState> states;
        for (const auto& seen : Seen()) {
            states.push_back(seen.Status.State);
        }
        return states;
    }

private:
    mutable std::mutex FLock;
    std::vector<TSeen> FSeen;
};

using TClientMaker = std::function<std::unique_ptr<TDisplayClientBase>()>;

TClientMaker TcpClient(const std::string& settings) {
    return [settings] {
        return MakeClient<TDisplayClientVorlixTCPIP>(
            TDisplayBase("Hall", "", settings, DisplayType_Vorlix3Ip), false);
    };
}

TClientMaker SerialClient(const std::string& device) {
    return [device] {
        return MakeClient<TDisplayClientVorlix3COM>(TDisplayBase("Hall", "", device, DisplayType_Vorlix3Com),
                                                    false);
    };
}

// The recorder follows the client from before its start.
std::unique_ptr<TDisplayClientBase> Started(const TClientMaker& make, TStatusRecorder& recorder) {
    auto client = make();
    recorder.Follow(*client);
    client->SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    client->ThreadStart();
    return client;
}

TEST(ConnectionStatus, FollowsWhatThePeerDoesAndASuspendShowsAtOnce) {
    TLoopbackDisplay accepting;
    TClosingPeer closing;
    // Each case gives the state the client should reach and how its last error should begin; an
    // empty start means no error at all.
    const struct {
        const char* name;
        TClientMaker make;
        TConnectionState state;
        std::string errorStart;
    } cases[] = {
        {"accepts", TcpClient(accepting.Address()), TConnectionState::Connected, ""},
        {"refuses", TcpClient(RefusingAddress()), TConnectionState::Retrying,
         "Could not connect to 127.0.0.1:"},
        {"closes at once", TcpClient(closing.Address()), TConnectionState::Retrying, "Connection lost: "},
        {"no serial port", SerialClient("/dev/vorlix-test-missing"), TConnectionState::Retrying,
         "Could not open serial port /dev/vorlix-test-missing: "},
    };
    for (const auto& c : cases) {
        TStatusRecorder recorder;
        const TDateTime before = Now();
        const auto client = Started(c.make, recorder);
        // On a timeout, the message prints the state and error that were reached instead.
        ASSERT_TRUE(WaitUntil([&] {
            const TConnectionStatus status = client->ConnectionStatus();
            return status.State == c.state && status.LastError.starts_with(c.errorStart);
        })) << c.name
            << ": " << ConnectionStateName(client->ConnectionStatus().State) << ", "
            << client->ConnectionStatus().LastError;
        const TConnectionStatus status = client->ConnectionStatus();
        EXPECT_EQ(status.LastError.empty(), c.errorStart.empty()) << c.name;
        // Only a connected client has a ConnectedSince, and it lies between the test's start and
        // now.
        ASSERT_EQ(status.ConnectedSince.has_value(), c.state == TConnectionState::Connected) << c.name;
        if (status.ConnectedSince) {
            EXPECT_GE(*status.ConnectedSince, before) << c.name;
            EXPECT_LE(*status.ConnectedSince, Now()) << c.name;
        }
        // Announced as it was reached, and never the closed moment between a failure and the
        // wait for the next attempt.
        const auto states = recorder.States();
        EXPECT_NE(std::find(states.begin(), states.end(), c.state), states.end()) << c.name;
        EXPECT_EQ(std::find(states.begin(), states.end(), TConnectionState::Off), states.end()) << c.name;

        // Read straight after ThreadSuspend returns: Off, with no connection time, but the last
        // error kept. The announcement of Off may come later, so it is waited for.
        client->ThreadSuspend();
        const TConnectionStatus suspended = client->ConnectionStatus();
        EXPECT_EQ(suspended.State, TConnectionState::Off) << c.name;
        EXPECT_FALSE(suspended.ConnectedSince) << c.name;
        EXPECT_TRUE(suspended.LastError.starts_with(c.errorStart)) << c.name;
        EXPECT_TRUE(WaitUntil([&] { return recorder.States().back() == TConnectionState::Off; })) << c.name;
    }
}

TEST(ConnectionStatus, SettingsThatNameNoDisplayLeaveItOff) {
    TStatusRecorder recorder;
    // Empty settings name no display.
    const auto client = Started(TcpClient(""), recorder);
    // Long enough for an attempt the client should not make.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(client->ConnectionStatus(), TConnectionStatus{});
    EXPECT_TRUE(recorder.Seen().empty());
}

// An operator who finds a display connected wants to know why it dropped: the reason stays until
// the new connection has lasted a second.
TEST(ConnectionStatus, ALossStaysTheLastErrorUntilTheNextConnectionHasLastedASecond) {
    TLoopbackDisplay display;
    TStatusRecorder recorder;
    const auto client = Started(TcpClient(display.Address()), recorder);
    ASSERT_TRUE(WaitUntil([&] { return client->ConnectionStatus().State == TConnectionState::Connected; }));
    // After the display drops the connection, the wait lasts until there is a second connection
    // that is connected and has no last error.
    display.Drop(0);
    ASSERT_TRUE(WaitUntil([&] {
        const TConnectionStatus status = client->ConnectionStatus();
        return display.Connections() == 2 && status.State == TConnectionState::Connected &&
               status.LastError.empty();
    }));
    const auto seen = recorder.Seen();
    // Searching from the end finds the announcement that cleared the error, and its connection
    // time identifies the second connection.
    const auto cleared = std::find_if(seen.rbegin(), seen.rend(), [](const auto& s) {
        return s.Status.State == TConnectionState::Connected && s.Status.LastError.empty();
    });
    ASSERT_NE(cleared, seen.rend());
    const TDateTime since = *cleared->Status.ConnectedSince;
    // The earliest announcement with that connection time is the reconnection itself, which must
    // still carry the loss as its error.
    const auto reconnected = std::find_if(seen.begin(), seen.end(), [&](const auto& s) {
        return s.Status.State == TConnectionState::Connected && s.Status.ConnectedSince == since;
    });
    ASSERT_NE(reconnected, seen.end());
    EXPECT_TRUE(reconnected->Status.LastError.starts_with("Connection lost: "))
        << reconnected->Status.LastError;
    // The error was cleared no sooner than 990 ms after the reconnection.
    EXPECT_GE(MillisecondsBetween(cleared->At, since), 990);
}

TEST(ConnectionStatus, ADebugClientIsConnectedWhileItRuns) {
    const TDateTime before = Now();
    // TStartedClient has already started the client, so the recorder misses that first Connected.
    TStartedClient<TDisplayClientDebug> client(TDisplayBase("Desk", "", "", DisplayType_Debug));
    TStatusRecorder recorder;
    recorder.Follow(client);
    const TConnectionStatus running = client.ConnectionStatus();
    EXPECT_EQ(running.State, TConnectionState::Connected);
    EXPECT_EQ(running.LastError, "");
    ASSERT_TRUE(running.ConnectedSince);
    EXPECT_GE(*running.ConnectedSince, before);

    client.ThreadSuspend();
    EXPECT_EQ(client.ConnectionStatus(), TConnectionStatus{});
    // Starting twice must act as once: the recorder sees exactly one Off from the suspend and one
    // Connected from the restart.
    client.ThreadStart();
    client.ThreadStart();
    const TConnectionStatus restarted = client.ConnectionStatus();
    EXPECT_EQ(restarted.State, TConnectionState::Connected);
    ASSERT_TRUE(restarted.ConnectedSince);
    EXPECT_GE(*restarted.ConnectedSince, *running.ConnectedSince);
    EXPECT_EQ(recorder.States(), (std::vector{TConnectionState::Off, TConnectionState::Connected}));
}

} // namespace
