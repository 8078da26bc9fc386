/*
 * Keeps TConnectionRetry's growing wait and its log throttling against the monotonic clock.
 */
#include "clients/ConnectionRetry.h"

#include "platform/Clock.h"

#include <algorithm>

std::int64_t TConnectionRetry::MsecUntilAttempt() const {
    return std::max<std::int64_t>(FNextAttemptMsec - MonotonicMsecs(), 0);
}

bool TConnectionRetry::Failed(const std::string& message) {
    // Waits run 50, 100, 200, 400, 800, 1600 ms, then 2000 ms from the seventh failure on.
    FWaitMsec = FWaitMsec == 0 ? FirstWaitMsec : std::min(2 * FWaitMsec, LongestWaitMsec);
    FNextAttemptMsec = MonotonicMsecs() + FWaitMsec;
    FFailedSinceSuccess = true;
    // The same text again stays quiet until another message or Reset clears it.
    const bool worthLogging = message != FLoggedFailure;
    FLoggedFailure = message;
    return worthLogging;
}

bool TConnectionRetry::Succeeded() {
    // Read before Reset, which leaves this flag alone.
    const bool recovered = FFailedSinceSuccess;
    Reset();
    FFailedSinceSuccess = false;
    return recovered;
}

void TConnectionRetry::Reset() {
    FWaitMsec = 0;
    FNextAttemptMsec = 0;
    FLoggedFailure.clear();
}
