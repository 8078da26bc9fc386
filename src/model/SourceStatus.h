#pragma once

#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

// What the collection passes have seen of one data source, for reports to the outside.
struct TSourceStatus {
    // When the value the displays get last changed; 0 while it never had one.
    TDateTime Changed = 0;
    // The same moment on the monotonic reading, for the value's age.
    std::int64_t ChangedMonotonic = 0;
    // When the source last produced a value (a successful refresh, a push among them, changed or
    // not), on the monotonic reading; nothing while it never has.
    std::optional<std::int64_t> ProducedMonotonic;
    // The failure of the latest refresh that failed, until a refresh produces data again; for a
    // source that shows its failure as its value (LastFailure), the failure of that value.
    std::string LastError;
    std::uint64_t ErrorCount = 0;
    // The value text last handed to the clients, to tell a change from a republication.
    std::string PublishedText;
};
