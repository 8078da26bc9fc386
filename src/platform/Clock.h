#pragma once

#include "platform/DateTime.h"

#include <cstdint>

// Every "now" of the core comes from here, so tests and drivers can set the time. It has two
// readings: the local wall-clock time for what the operator sees and means (now() in expressions,
// dates, when a row was sent), and a monotonic reading for every interval. The wall clock steps
// when NTP corrects it or daylight saving begins or ends; the monotonic reading never does, so a
// step neither freezes nor cuts short a display time, a refresh interval or a back-off.
class TClock {
public:
    virtual ~TClock() = default;
    virtual TDateTime Now() const = 0;
    // Milliseconds from an arbitrary start; only differences mean anything.
    virtual std::int64_t MonotonicMsecs() const = 0;
};

// The local wall clock, to the millisecond, and the system's monotonic clock.
class TSystemClock : public TClock {
public:
    TDateTime Now() const override;
    std::int64_t MonotonicMsecs() const override;
};

// The system clock, whatever is installed: for waiting in real time.
const TClock& SystemClock();
// The process-wide clock: the system clock unless a driver or test installed another.
const TClock& Clock();
TDateTime Now();
std::int64_t MonotonicMsecs();

// Installs `clock` as the process-wide clock for its lifetime, then restores the previous one.
class TScopedClock {
public:
    explicit TScopedClock(const TClock& clock);
    ~TScopedClock();
    TScopedClock(const TScopedClock&) = delete;
    TScopedClock& operator=(const TScopedClock&) = delete;

private:
    const TClock* FPrevious;
};
