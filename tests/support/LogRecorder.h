#pragma once

#include "log/DLogObject.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Collects what a handler of (source, message) pairs is given, from any thread, and waits for it:
// log messages, or incoming messages by topic.
class TLogRecorder {
public:
    TDLogMessage Handler();

    std::vector<std::string> Sources() const;
    std::vector<std::string> Messages() const;
    // Each as the log list shows it: "<source> :<message>".
    std::vector<std::string> Lines() const;
    // Every line, each ended by a line feed, for a failure's report.
    std::string All() const;

    // How many messages are exactly `message`.
    std::size_t Count(const std::string& message) const;
    // How many lines hold `text`.
    std::size_t CountHolding(const std::string& text) const;
    // Waits until Count(message) reaches `times`; false when `wait` passes first.
    bool WaitFor(const std::string& message, std::size_t times = 1,
                 std::chrono::milliseconds wait = std::chrono::seconds(10)) const;
    // Waits until CountHolding(text) reaches `times`; false when `wait` passes first.
    bool WaitForHolding(const std::string& text, std::size_t times = 1,
                        std::chrono::milliseconds wait = std::chrono::seconds(10)) const;

private:
    struct TEntry {
        std::string Source;
        std::string Message;
        std::string Line() const { return Source + " :" + Message; }
    };

    std::size_t CountLocked(const std::function<bool(const TEntry&)>& match) const;
    bool WaitForCount(const std::function<bool(const TEntry&)>& match, std::size_t times,
                      std::chrono::milliseconds wait) const;

    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    std::vector<TEntry> FEntries;
};
