#pragma once

#include "clients/ConnectionStatus.h"
#include "platform/DateTime.h"
#include "rows/RowSendCycle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDisplaySession;

// What the session's documents (TSessionOperations) show, taken without writing a document: when
// two reports find the same mark, their documents are the same too, and need not be made again.
// Holds what changes while a configuration runs (a display's state, connection, brightness and rows
// that may show; a source's value and failure) and counts the rest: each configuration run and each
// item of work from outside.
class TSessionMark {
public:
    explicit TSessionMark(TDisplaySession& session);

    bool operator==(const TSessionMark&) const = default;

private:
    struct TDisplay {
        TRowSendCycle::TState State;
        std::optional<unsigned> BrightnessNow;
        std::vector<bool> ShowsNow;
        TConnectionStatus Status;
        std::string SoftwareVersion;
        std::uint64_t Connections = 0;

        bool operator==(const TDisplay&) const = default;
    };

    struct TSource {
        std::vector<std::string> Lines;
        TDateTime Changed = 0;
        std::string Error;

        bool operator==(const TSource&) const = default;
    };

    std::uint64_t FConfigurationRuns = 0;
    std::uint64_t FWorkRun = 0;
    std::vector<TDisplay> FDisplays;
    std::vector<TSource> FSources;
};
