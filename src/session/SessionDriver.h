#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class TDisplaySession;

// Drives a session, the same way in every program: every 100 ms a tick (a collection pass, then a
// send tick, then the after-tick hook) and, in between, the work other threads post to the
// session's queue, as soon as it arrives, after which the session reports its state
// (TDisplaySession::ReportState). The ticks keep a fixed schedule: each is due one interval
// after the one before was due, however long that one took; a tick that comes late is not caught up
// with a burst, the next one is then a whole interval away.
//
// It waits for nothing itself, so that any event loop can drive it: the caller runs RunDue when
// NextTick has come and whenever work was posted, always on the same thread; Run does that on the
// work queue, for a program without an event loop.
class TSessionDriver {
public:
    static constexpr std::int64_t TickMsecs = 100;

    // `afterTick` runs after every tick, for whoever shows or reports the displays' state. `clock`
    // is the one the caller waits on: the system's, since the work queue and a toolkit's timer wait
    // in real time, whatever clock the session itself reads.
    explicit TSessionDriver(TDisplaySession& session, std::function<void()> afterTick = {},
                            const TClock& clock = SystemClock());

    // The ticks begin, the first at once; nothing changes when they run already.
    void StartTicks();
    // Runs the tick when it is due, then the work posted.
    void RunDue();
    // When the next tick is due, on the clock's monotonic reading; none before the ticks begin.
    std::optional<std::int64_t> NextTick() const { return FNextTick; }
    // How long until then, nothing when it is due; none before the ticks begin.
    std::optional<std::chrono::milliseconds> TimeToNextTick() const;
    // Starts the ticks and drives the session until a stop is requested through its work queue,
    // waiting on the queue in between.
    void Run();

private:
    void TickIfDue();
    // The work posted, and the state it left reported.
    void RunWork();

    TDisplaySession& FSession;
    const std::function<void()> FAfterTick;
    const TClock& FClock;
    std::optional<std::int64_t> FNextTick;
};
