#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

// The clock a driver or test installed; none for the system clock.
std::atomic<const TClock*> InstalledClock{nullptr};

} // namespace

TDateTime TSystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    TDateTimeParts parts;
    parts.Year = local.tm_year + 1900;
    parts.Month = local.tm_mon + 1;
    parts.Day = local.tm_mday;
    parts.Hour = local.tm_hour;
    parts.Minute = local.tm_min;
    parts.Second = local.tm_sec;
    parts.Millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDateTime(parts);
}

std::int64_t TSystemClock::MonotonicMsecs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Made on first use and never destroyed, so that a thread still running while the program exits
// can read it.
const TClock& SystemClock() {
    static const TSystemClock* const clock = new TSystemClock;
    return *clock;
}

const TClock& Clock() {
    const TClock* installed = InstalledClock.load();
    return installed != nullptr ? *installed : SystemClock();
}

TDateTime Now() {
    return Clock().Now();
}

std::int64_t MonotonicMsecs() {
    return Clock().MonotonicMsecs();
}

TScopedClock::TScopedClock(const TClock& clock) : FPrevious(InstalledClock.exchange(&clock)) {}

TScopedClock::~TScopedClock() {
    InstalledClock.store(FPrevious);
}
