/*
 * Carries out the tick schedule and runs the work queue for a session. StartTicks sets the first
 * due time to the clock's current reading. TickIfDue moves the due time forward before it runs the
 * collection pass, the send and the hook. RunWork drains the session's queue and reports state
 * only when at least one item ran. Run alternates these steps and waits on the queue in between,
 * each wait bounded by the time left to the next tick.
 */
#include "session/SessionDriver.h"

#include "log/DLogObject.h"
#include "session/DisplaySession.h"

#include <algorithm>
#include <exception>

TSessionDriver::TSessionDriver(TDisplaySession& session, std::function<void()> afterTick, const TClock& clock)
    : FSession(session), FAfterTick(std::move(afterTick)), FClock(clock) {}

void TSessionDriver::StartTicks() {
    if (!FNextTick) {
        FNextTick = FClock.MonotonicMsecs();
    }
}

void TSessionDriver::RunDue() {
    TickIfDue();
    RunWork();
}

void TSessionDriver::RunWork() {
    if (FSession.Work().RunPending() > 0) {
        FSession.ReportState();
    }
}

void TSessionDriver::TickIfDue() {
    const std::int64_t now = FClock.MonotonicMsecs();
    if (!FNextTick || now < *FNextTick) {
        return;
    }
    // Scheduled before it runs, so that an event loop spun inside the tick cannot start another.
    *FNextTick += TickMsecs;
    // A tick more than one interval late is not repeated: due at 1000 and run at 1250, the next
    // would be 1100, already past, so it becomes 1350.
    if (*FNextTick <= now) {
        *FNextTick = now + TickMsecs;
    }
    FSession.CollectTick();
    FSession.SendTick();
    if (FAfterTick) {
        // An exception from the hook derived from std::exception is logged and the loop goes on;
        // other exception types still propagate.
        try {
            FAfterTick();
        } catch (const std::exception& error) {
            FSession.Log("Main", FormatLogText(LogType_Error, error.what()));
        }
    }
}

std::optional<std::chrono::milliseconds> TSessionDriver::TimeToNextTick() const {
    if (!FNextTick) {
        return std::nullopt;
    }
    // Clamped at zero, so an overdue tick gives a zero wait, never a negative one.
    return std::chrono::milliseconds(std::max<std::int64_t>(*FNextTick - FClock.MonotonicMsecs(), 0));
}

void TSessionDriver::Run() {
    StartTicks();
    TWorkQueue& work = FSession.Work();
    while (!work.StopRequested()) {
        TickIfDue();
        // The dereference is valid because StartTicks above set the due time; the wait ends early
        // when work is posted or a stop requested.
        work.WaitUntil(std::chrono::steady_clock::now() + *TimeToNextTick());
        RunWork();
    }
}
