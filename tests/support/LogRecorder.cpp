/*
 * Stores each (source, message) pair under FLock and wakes waiters through FChanged, so handler
 * calls from other threads and the test's queries can overlap. Every count and wait runs one
 * predicate over the entries, as the exact message or as text inside the joined line.
 */
#include "support/LogRecorder.h"

#include <algorithm>

TDLogMessage TLogRecorder::Handler() {
    // The handler captures this, so the recorder must outlive every call to it.
    return [this](const std::string& source, const std::string& message) {
        {
            std::lock_guard lock(FLock);
            FEntries.push_back({source, message});
        }
        // Notifying after the lock is released lets a woken waiter take it at once and count
        // again.
        FChanged.notify_all();
    };
}

std::vector<std::string> TLogRecorder::Sources() const {
    std::lock_guard lock(FLock);
    std::vector<std::string> sources;
    for (const TEntry& entry : FEntries) {
        sources.push_back(entry.Source);
    }
    return sources;
}

std::vector<std::string> TLogRecorder::Messages() const {
    std::lock_guard lock(FLock);
    std::vector<std::string> messages;
    for (const TEntry& entry : FEntries) {
        messages.push_back(entry.Message);
    }
    return messages;
}

std::vector<std::string> TLogRecorder::Lines() const {
    std::lock_guard lock(FLock);
    std::vector<std::string> lines;
    for (const TEntry& entry : FEntries) {
        lines.push_back(entry.Line());
    }
    return lines;
}

std::string TLogRecorder::All() const {
    // No lock is held here; Lines takes and releases it, so All reads a single snapshot.
    std::string all;
    for (const std::string& line : Lines()) {
        all += line + "\n";
    }
    return all;
}

std::size_t TLogRecorder::Count(const std::string& message) const {
    std::lock_guard lock(FLock);
    // CountLocked expects FLock to be held by its caller.
    return CountLocked([&](const TEntry& entry) { return entry.Message == message; });
}

std::size_t TLogRecorder::CountHolding(const std::string& text) const {
    std::lock_guard lock(FLock);
    // Matching the whole line lets the source count too: source "db" with message "up" gives "db
    // :up", which holds "db :u".
    return CountLocked([&](const TEntry& entry) { return entry.Line().find(text) != std::string::npos; });
}

bool TLogRecorder::WaitFor(const std::string& message, std::size_t times,
                           std::chrono::milliseconds wait) const {
    return WaitForCount([&](const TEntry& entry) { return entry.Message == message; }, times, wait);
}

bool TLogRecorder::WaitForHolding(const std::string& text, std::size_t times,
                                  std::chrono::milliseconds wait) const {
    return WaitForCount([&](const TEntry& entry) { return entry.Line().find(text) != std::string::npos; },
                        times, wait);
}

std::size_t TLogRecorder::CountLocked(const std::function<bool(const TEntry&)>& match) const {
    return static_cast<std::size_t>(std::ranges::count_if(FEntries, match));
}

bool TLogRecorder::WaitForCount(const std::function<bool(const TEntry&)>& match, std::size_t times,
                                std::chrono::milliseconds wait) const {
    std::unique_lock lock(FLock);
    // The predicate is checked before any waiting, so a count already reached returns true at
    // once; on timeout the last check decides.
    return FChanged.wait_for(lock, wait, [&] { return CountLocked(match) >= times; });
}
