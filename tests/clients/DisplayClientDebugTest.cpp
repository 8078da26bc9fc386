/*
 * Drives TDisplayClientDebug, which writes each view to the log rather than to a device, through a
 * started client, a log recorder and a test clock. A view is logged as "To <name>: " followed by
 * each referenced value with a blank on either side, joined by "|". The tests check when a view is
 * logged again: when a listed variable's value changes, or when a multi-line value's line has had
 * more than its time. They also check that an unlisted source is ignored and that a pushed
 * configuration string only raises a warning.
 */
#include "clients/DisplayClientDebug.h"

#include "clients/DisplayBase.h"
#include "clients/StartedClient.h"
#include "support/LogRecorder.h"
#include "support/TestClock.h"
#include "support/TestSource.h"

#include <gtest/gtest.h>

namespace {

// Log lines carry their level in their formatted text, so each expected message is built the same
// way before it is compared.
std::string Info(const std::string& message) {
    return FormatLogText(LogType_Info, message);
}

TEST(DisplayClientDebug, LogsTheValuesOfItsVariablesWhenOneChanges) {
    TLogRecorder log;
    TStartedClient<TDisplayClientDebug> client(TDisplayBase("Lobby", "[Temp]|[Time]", "", DisplayType_Debug));
    client.SetOnLogMessage(log.Handler());
    // Before any value arrives, the view is logged once with each reference empty: " " + "" + " ",
    // joined by "|".
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:   |  ")));

    client.UpdateVariables(TTestSource("Temp", {"21"}));
    client.UpdateVariables(TTestSource("Time", {"12:00"}));
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  21 | 12:00 ")));

    const auto messages = log.Messages();
    // The creation message comes first and counts the references in the configuration string:
    // "[Temp]|[Time]" gives 2.
    EXPECT_EQ(messages.front(), Info("Create DEBUG display Lobby, subscribes on 2 variables"));
    EXPECT_EQ(log.Sources().front(), "TDisplayClientDebug");
}

TEST(DisplayClientDebug, IgnoresSourcesItDoesNotListAndValuesThatDidNotChange) {
    TLogRecorder log;
    TStartedClient<TDisplayClientDebug> client(TDisplayBase("Lobby", "[Temp]", "", DisplayType_Debug));
    client.SetOnLogMessage(log.Handler());
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:   ")));

    client.UpdateVariables(TTestSource("Temp", {"21"}));
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  21 ")));
    // "Other" is referenced nowhere, so its "5" must never reach the log; the repeated "21" that
    // follows must not log the view again.
    client.UpdateVariables(TTestSource("Other", {"5"}));
    client.UpdateVariables(TTestSource("Temp", {"21"}));
    client.UpdateVariables(TTestSource("Temp", {"22", "x,\"y\""}));
    client.UpdateVariables(TTestSource("Temp", {"a,b"}));
    // A value that holds a comma is shown in double quotes.
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  \"a,b\" ")));

    for (const auto& message : log.Messages()) {
        EXPECT_EQ(message.find('5'), std::string::npos) << message;
    }
    // "21" arrived twice, but the unchanged second update logged no second view.
    EXPECT_EQ(log.Count(Info("To Lobby:  21 ")), 1u);
}

TEST(DisplayClientDebug, WithoutVariablesLogsNothingButItsCreation) {
    TLogRecorder log;
    {
        // An empty configuration string subscribes no variables, so no update ever produces a
        // view.
        TStartedClient<TDisplayClientDebug> client(TDisplayBase("Empty", "", "", DisplayType_Debug));
        client.SetOnLogMessage(log.Handler());
        client.UpdateVariables(TTestSource("Temp", {"21"}));
        // Several worker cycles pass while the client is told to stop and waits for its worker.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{Info("Create DEBUG display Empty, subscribes on 0 variables")});
}

TEST(DisplayClientDebug, RotatesAMultiLineValueOneLineAtATime) {
    TestClock clock;
    TLogRecorder log;
    TStartedClient<TDisplayClientDebug> client(
        TDisplayBase("Lobby", "[Lines]|[Mark]", "", DisplayType_Debug));
    client.SetOnLogMessage(log.Handler());
    client.UpdateVariables(TTestSource("Lines", {"A", "B"}, 1000));
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  A |  ")));

    clock.Advance(1000);
    // A change elsewhere shows the view again: the line has not yet had more than its time.
    client.UpdateVariables(TTestSource("Mark", {"1"}));
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  A | 1 ")));
    // One millisecond more exceeds the 1000 ms, so the worker moves to "B" without any update.
    clock.Advance(1);
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  B | 1 ")));
    clock.Advance(1001);
    // After another 1001 ms the view wraps back to "A"; the 2 waits for this line's second
    // appearance, the first having been logged at the "Mark" update.
    ASSERT_TRUE(log.WaitFor(Info("To Lobby:  A | 1 "), 2));
}

TEST(DisplayClientDebug, PushedStringsOnlyRaiseTheWarning) {
    TLogRecorder log;
    TStartedClient<TDisplayClientDebug> client(TDisplayBase("Lobby", "", "", DisplayType_Debug));
    client.SetOnLogMessage(log.Handler());
    // Pushing is only accepted in push mode; here the push returns true and logs the warning
    // exactly once.
    client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    EXPECT_TRUE(client.SendConfigString("-sc0 -t\"x\""));
    EXPECT_EQ(log.Count(FormatLogText(LogType_Warning,
                                      "Displaytype DisplayType_Debug has not overriden sendconfigstring")),
              1u);
}

} // namespace
