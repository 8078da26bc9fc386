#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

// A clock that stands still until the test moves it; installed process-wide while it lives. Time
// passing moves both readings; a step of the wall clock (NTP, daylight saving) moves only it.
class TestClock : public TClock {
public:
    // The monotonic reading starts where a machine that has been up for a while would be.
    static constexpr std::int64_t MonotonicStart = 3'600'000;

    explicit TestClock(TDateTime start = EncodeDateTime({2026, 12, 9, 12, 0, 0, 0}))
        : FMsecs(DateTimeToMSecs(start)), FInstalled(*this) {}

    TDateTime Now() const override { return MSecsToDateTime(FMsecs.load()); }
    std::int64_t MonotonicMsecs() const override { return FMonotonicMsecs.load(); }
    // `msecs` pass.
    void Advance(std::int64_t msecs) {
        FMsecs += msecs;
        FMonotonicMsecs += msecs;
    }
    // The wall clock steps by `msecs`, back when negative; no time passes.
    void StepWallClock(std::int64_t msecs) { FMsecs += msecs; }
    // The wall clock is set to `value`; no time passes.
    void Set(TDateTime value) { FMsecs = DateTimeToMSecs(value); }

private:
    std::atomic<std::int64_t> FMsecs;
    std::atomic<std::int64_t> FMonotonicMsecs{MonotonicStart};
    TScopedClock FInstalled;
};

// 14 March 2026, 12:30:15.250.
inline TDateTime SomeMoment() {
    return EncodeDateTime({2026, 3, 14, 12, 30, 15, 250});
}
