#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls `condition` every few milliseconds until it holds or `wait` has passed; answers whether it
// held. For waiting on a positive event from another thread or process, never for a fixed pause.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
