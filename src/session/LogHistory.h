#pragma once

#include "session/LogLine.h"

#include <deque>
#include <mutex>
#include <vector>

// The latest MaxLogLines lines of a log, as the window's log list keeps them. Any thread may call.
class TLogHistory {
public:
    void Add(const TLogEntry& entry);
    // Newest first.
    std::vector<TLogEntry> Lines() const;

private:
    mutable std::mutex FLock;
    // Oldest first.
    std::deque<TLogEntry> FLines;
};
