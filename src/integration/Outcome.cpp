/*
 * Maps each outcome kind to its HTTP status. Unavailable, and any value outside the enumerators,
 * gives 503.
 */
#include "integration/Outcome.h"

int StatusCode(TOutcome::TKind kind) {
    switch (kind) {
    case TOutcome::Done:
        return 200;
    case TOutcome::Accepted:
        return 202;
    case TOutcome::Invalid:
        return 400;
    case TOutcome::Unknown:
        return 404;
    case TOutcome::Refused:
        return 409;
    case TOutcome::Busy:
        return 429;
    case TOutcome::Failed:
        return 500;
    case TOutcome::Unavailable:
        break;
    }
    return 503;
}
