/*
 * Keeps a bounded history under one lock: Add drops the oldest line past MaxLogLines, and Lines
 * copies them newest first.
 */
#include "session/LogHistory.h"

void TLogHistory::Add(const TLogEntry& entry) {
    const std::lock_guard lock(FLock);
    FLines.push_back(entry);
    if (FLines.size() > MaxLogLines) {
        FLines.pop_front();
    }
}

std::vector<TLogEntry> TLogHistory::Lines() const {
    const std::lock_guard lock(FLock);
    return {FLines.rbegin(), FLines.rend()};
}
