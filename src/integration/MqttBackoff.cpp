/*
 * Computes the wait after each broker failure and clears it once connected.
 */
#include "integration/MqttBackoff.h"

#include <algorithm>

bool TMqttBackoff::Failed(const std::string& reason, TTime now) {
    // With a 1000 ms first wait: 1, 2, 4, 8, 16, 32 s, then capped at 60 s.
    FWait = FWait.count() == 0 ? FFirstWait : std::min(2 * FWait, LongestWait);
    FNextAttempt = now + FWait;
    const bool worthLogging = reason != FLoggedReason;
    FLoggedReason = reason;
    return worthLogging;
}

void TMqttBackoff::Connected() {
    FWait = std::chrono::milliseconds(0);
    FNextAttempt = {};
    FLoggedReason.clear();
}
