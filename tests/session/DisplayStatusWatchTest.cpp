/*
 * Checks how TDisplayStatusWatch turns a client's connection status and a paused flag into a
 * display state and last error. The test uses a client whose status it sets directly. The cases
 * show that Off stays Offline even with an error. An error while Connecting or Retrying gives
 * Failed, even when paused. Paused changes the result only for a connection that is Connected and
 * has no error. A watch with no client reports Offline and an empty error.
 */
#include "session/DisplayStatusWatch.h"

#include "clients/DisplayClient.h"

#include <gtest/gtest.h>

namespace {

// A client whose connection status the test sets.
class ScriptedClient : public TDisplayClientBase {
public:
    ScriptedClient() : TDisplayClientBase("ScriptedClient", DisplayType_Vorlix3Ip, "Hall", false) {}

    // Returns whatever the test last stored, so each case fully controls what the watch reads.
    TConnectionStatus ConnectionStatus() const override { return Status; }

    TConnectionStatus Status;
};

TEST(DisplayStatusWatchTest, TellsTheStateFromTheConnectionStatus) {
    struct TCase {
        TConnectionState Connection;
        std::string LastError;
        bool Paused;
        TDisplayState Expected;
    };
    const std::vector<TCase> cases = {
        {TConnectionState::Off, "", false, TDisplayState::Offline},
        {TConnectionState::Off, "Connection refused", false, TDisplayState::Offline},
        {TConnectionState::Connecting, "", false, TDisplayState::Connecting},
        {TConnectionState::Connecting, "Connection refused", false, TDisplayState::Failed},
        {TConnectionState::Retrying, "Connection refused", true, TDisplayState::Failed},
        {TConnectionState::Connected, "", true, TDisplayState::Paused},
        {TConnectionState::Connected, "", false, TDisplayState::Sending},
    };
    ScriptedClient client;
    // The watch is built once but must give each case's result, so it reads the client's status on
    // every call rather than at construction.
    const TDisplayStatusWatch watch(&client);
    for (const TCase& test : cases) {
        // Only the state and error vary per case; the third member stays value-initialised.
        client.Status = {test.Connection, test.LastError, {}};
        EXPECT_EQ(watch.State(test.Paused), test.Expected)
            << ConnectionStateName(test.Connection) << " " << test.LastError << " " << test.Paused;
        EXPECT_EQ(watch.LastError(), test.LastError);
    }
    // With a null client the watch still answers, as an offline display with no error.
    EXPECT_EQ(TDisplayStatusWatch(nullptr).State(false), TDisplayState::Offline);
    EXPECT_EQ(TDisplayStatusWatch(nullptr).LastError(), "");
}

} // namespace
