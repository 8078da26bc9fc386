#include "integration/SessionGateway.h"

#include "platform/UiText.h"
#include "session/DisplaySession.h"

#include <atomic>
#include <exception>
#include <future>
#include <memory>

namespace {

// One call as its caller and the driver share it. Whoever claims it first decides: the driver
// runs it, or the caller, tired of waiting, withdraws it so that it never runs.
struct TPendingCall {
    enum TState { Waiting, Running, Withdrawn };

    bool Claim(TState state) {
        TState expected = Waiting;
        return FState.compare_exchange_strong(expected, state);
    }

    std::promise<TOutcome> Outcome;

private:
    std::atomic<TState> FState{Waiting};
};

} // namespace

TSessionGateway::TSessionGateway(TDisplaySession& session, TDisplayMirrors& mirrors,
                                 std::chrono::milliseconds answerWithin)
    : FSession(session), FMirrors(mirrors), FAnswerWithin(answerWithin) {}

TOutcome TSessionGateway::Call(TOperation operation) const {
    // Shared, so that the driver still finds it after a caller that gave up has gone.
    auto call = std::make_shared<TPendingCall>();
    std::future<TOutcome> outcome = call->Outcome.get_future();
    const bool posted = FSession.Work().Post(
        [call, operation = std::move(operation), &session = FSession, &mirrors = FMirrors] {
            if (!call->Claim(TPendingCall::Running)) {
                return;
            }
            // Answers say what they say whatever language the window speaks.
            const TSwedishUiTexts swedish;
            TSessionOperations operations(session, &mirrors);
            try {
                call->Outcome.set_value(operation(operations));
            } catch (const std::exception& failure) {
                call->Outcome.set_value(TOutcome::Refusal(TOutcome::Failed, failure.what()));
            }
        });
    if (!posted) {
        return TOutcome::Refusal(TOutcome::Unavailable, "The program has too much work waiting");
    }
    if (outcome.wait_for(FAnswerWithin) != std::future_status::ready &&
        call->Claim(TPendingCall::Withdrawn)) {
        return TOutcome::Refusal(TOutcome::Unavailable, "The program did not answer in time");
    }
    // Done, or under way on the driver: its outcome is what happened.
    return outcome.get();
}
