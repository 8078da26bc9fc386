#pragma once

#include "session/ConfigurationDraft.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the operator typed that is wrong or doubtful, and next to which field it belongs.
enum class TEditField { Name, Kind, Interval, Configuration, Width, Settings };
struct TEditProblem {
    TEditField Field;
    std::string Message;
    // False for a doubt that does not stop saving (an expression naming an unknown source).
    bool Blocking = true;
};
using TEditProblems = std::vector<TEditProblem>;
bool AnyBlocking(const TEditProblems& problems);

// The interval text as milliseconds, when it is a whole number from 0 to 65535.
std::optional<std::uint16_t> IntervalFromText(const std::string& text);

// The problems of `edited`, meant for place `index` of the draft's sources (the count for a new
// one), with the interval as typed.
TEditProblems CheckSource(const TConfigurationDraft& draft, std::size_t index, const TVDataSource& edited,
                          const std::string& intervalText);
// The problems of `edited`, meant for place `index` of the draft's displays; the settings get the
// messages the display's client gives for them.
TEditProblems CheckDisplay(const TConfigurationDraft& draft, std::size_t index, const TVDisplay& edited);
