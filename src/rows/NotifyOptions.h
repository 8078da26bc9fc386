#pragma once

#include <cstdint>

// How a notification takes its turn on a display.
struct TNotifyOptions {
    // Goes before every normal one waiting, and interrupts a normal one on show, which then
    // resumes with the display time it had left.
    bool High = false;
    // Shows until it is dismissed instead of for its display time, yet never longer than
    // UntilDismissedMs.
    bool UntilDismissed = false;

    static constexpr std::int64_t UntilDismissedMs = 24 * 60 * 60 * 1000;

    bool operator==(const TNotifyOptions&) const = default;
};
