/*
 * Tests how TSessionGateway hands an operation to a session's work queue and waits for it. Work
 * that the driver has not started within the gateway's limit is withdrawn and answered
 * Unavailable. Work already started is waited for to its end. An exception thrown in the work
 * comes back as Failed. Answer texts stay Swedish whatever translator the window installs. The
 * fixture's gateway has a 20 ms limit, and StartDriver runs the queue on a thread of its own.
 */
#include "integration/SessionGateway.h"

#include "platform/UiText.h"
#include "rows/RowRuleTexts.h"
#include "session/DisplaySession.h"
#include "simulator/DisplayMirrors.h"
#include "support/ConfigurationDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// With no driver running, nothing can start within this limit, so the fixture gateway always gives
// up.
constexpr auto AnswerWithin = 20ms;

class SessionGatewayTest : public ::testing::Test {
protected:
    SessionGatewayTest() { config.Write(); }

    // An operation that counts its runs and answers with the count.
    TSessionGateway::TOperation Counted() {
        // runs is atomic because the driver thread increments it while the test thread reads it.
        return [this](TSessionOperations&) { return TOutcome::Answer(++runs); };
    }
    // Runs what is posted on a thread of its own until the test ends.
    void StartDriver() {
        driver = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                // The 10 ms bound on the wait makes the loop check the stop token at least that
                // often.
                session.Work().WaitUntil(std::chrono::steady_clock::now() + 10ms);
                session.Work().RunPending();
            }
        });
    }

    ConfigurationDir config;
    TDisplaySession session{config.Path(), [](const std::string&, const std::string&) {}};
    TDisplayMirrors mirrors{session};
    const TSessionGateway gateway{session, mirrors, AnswerWithin};
    std::atomic<int> runs{0};
    // Declared last, so it is destroyed first: the driver is stopped and joined before the session
    // it drives goes away.
    std::jthread driver;
};

TEST_F(SessionGatewayTest, WorkNotStartedInTimeIsWithdrawnAndNeverRuns) {
    const TOutcome late = gateway.Call(Counted());
    EXPECT_EQ(late.Kind, TOutcome::Unavailable);
    EXPECT_EQ(late.Reason, "The program did not answer in time");

    // The driver gets round to it after all: it finds the work withdrawn.
    EXPECT_EQ(session.Work().RunPending(), 1u);
    // RunPending reported the withdrawn item but did not run its operation.
    EXPECT_EQ(runs, 0);

    StartDriver();
    // The same queue still serves later work. The answer is 1 because the withdrawn operation
    // never counted.
    const TSessionGateway patient{session, mirrors, 10s};
    const TOutcome answered = patient.Call(Counted());
    EXPECT_EQ(answered.Kind, TOutcome::Done);
    EXPECT_EQ(answered.Document, 1);
}

TEST_F(SessionGatewayTest, WorkStartedInTimeIsWaitedForToItsEnd) {
    // Long enough for the driver to start the work on a busy machine; the work then outlasts it.
    constexpr auto startWithin = 250ms;
    // The operation blocks on `release` well past startWithin, so the caller still waiting after
    // twice that limit shows it does not give up on started work.
    const TSessionGateway waiting{session, mirrors, startWithin};
    std::promise<void> started;
    std::promise<void> release;
    StartDriver();
    auto caller = std::async(std::launch::async, [&] {
        return waiting.Call([&](TSessionOperations&) {
            started.set_value();
            release.get_future().wait();
            return TOutcome::Answer(++runs);
        });
    });
    started.get_future().wait();
    EXPECT_EQ(caller.wait_for(2 * startWithin), std::future_status::timeout)
        << "the caller gave up on work that was under way";
    release.set_value();
    const TOutcome outcome = caller.get();
    EXPECT_EQ(outcome.Kind, TOutcome::Done);
    EXPECT_EQ(outcome.Document, 1);
}

TEST_F(SessionGatewayTest, AFailureInsideTheWorkComesBackAsFailed) {
    const TSessionGateway patient{session, mirrors, 10s};
    StartDriver();
    const TOutcome outcome =
        patient.Call([](TSessionOperations&) -> TOutcome { throw std::runtime_error("broken"); });
    EXPECT_EQ(outcome.Kind, TOutcome::Failed);
    EXPECT_EQ(outcome.Reason, "broken");
}

TEST_F(SessionGatewayTest, AnswersSayTheirTextsInSwedishWhateverTheWindowSpeaks) {
    // The window's English, as it would install it.
    SetUiTranslator([](const char*, const char* swedish) {
        // Only "Visas nu" gets an English text. The ASSERT shows the translation is in effect
        // before the work runs on the driver's thread.
        return std::string(swedish) == "Visas nu" ? "Shows now" : "";
    });
    ASSERT_EQ(RowShowReasonText({}, {}), "Shows now");
    StartDriver();
    const TSessionGateway patient{session, mirrors, 10s};
    const TOutcome outcome =
        patient.Call([](TSessionOperations&) { return TOutcome::Answer(RowShowReasonText({}, {})); });
    // Cleared before the check, so a failed expectation does not leave the translator installed
    // for other tests.
    SetUiTranslator({});
    EXPECT_EQ(outcome.Document, "Visas nu");
}

} // namespace
