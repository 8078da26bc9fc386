#pragma once

#include "rows/RowRule.h"
#include "rows/WeekWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a row's rule reads of the display's data sources when it is checked.
class TSourceReadings {
public:
    virtual ~TSourceReadings() = default;
    // A number that changes whenever a source produces a value (and when sources come or go), so
    // that what a check learnt from the sources at one number holds while the number stays. Readings
    // that cannot tell return a new number each time.
    virtual std::uint64_t ValuesVersion() const = 0;
    // When the source `name` last produced a value (a successful refresh or a push, changed or not),
    // in milliseconds of the monotonic clock; nothing when it never has or does not exist.
    virtual std::optional<std::int64_t> ProducedAtMs(const std::string& name) const = 0;
    // `expression` with each source's name in square brackets replaced by the source's current
    // number, as an expression source replaces them.
    virtual std::string Substituted(const std::string& expression) const = 0;
};

// The moment rules are checked at, in the clock's two readings: the wall clock for their times, the
// monotonic clock for the ages of values.
struct TRuleMoment {
    TWallMoment Wall;
    std::int64_t MonotonicMs = 0;

    static TRuleMoment Of(TDateTime wall, std::int64_t monotonicMs) {
        return {TWallMoment::Of(wall), monotonicMs};
    }
};

// Why a row may not show now; Shows when it may.
enum class TRowShowReason : std::uint8_t {
    Shows,
    // Its days, hours or dates do not hold now.
    OutsideTimes,
    ConditionFalse,
    // Its condition gives one of the expression language's error messages.
    ConditionError,
    // A source it shows produced its value longer ago than its maximum age, or never.
    ValueTooOld,
    // A fallback row whose rule holds, waiting while another row may show.
    FallbackWaiting,
};

struct TRowVerdict {
    TRowShowReason Reason = TRowShowReason::Shows;
    // The language's message for ConditionError, the stale source's name for ValueTooOld.
    std::string Detail;

    bool Shows() const { return Reason == TRowShowReason::Shows; }
    bool operator==(const TRowVerdict&) const = default;
};

// A row's rule made ready to be checked at any moment, together with what it needs of its row: the
// sources the row shows, which its maximum age watches. A row without a rule has the default check,
// which always lets it show.
//
// What it learns from the sources it keeps while their values version stays: a condition is
// evaluated again only when a source has produced a value since, unless it calls a function
// (DaysSince follows the clock), and the sources a maximum age watches are looked up again only
// then. So a check keeps state: driver thread only.
class TRowShowCheck {
public:
    TRowShowCheck() = default;
    TRowShowCheck(const TRowRule& rule, bool textIsParameter, const std::string& rowText);

    // The verdict of the rule alone at the wall-clock `moment`: times first, then the ages, then the
    // condition, so that the cheap checks spare the others. Whether a fallback row waits for another
    // row is not the rule's to say (see RowChoice.h).
    TRowVerdict Check(const TRuleMoment& moment, const TSourceReadings& sources) const;

    bool Fallback() const { return FFallback; }
    // Whether it has a condition or a maximum age, which no clock can foresee.
    bool DependsOnValues() const { return FCondition || FMaxAgeMs; }
    const TWeekWindow& Window() const { return FWindow; }

private:
    TRowVerdict AgeVerdict(std::int64_t monotonicMs, std::uint64_t version,
                           const TSourceReadings& sources) const;
    TRowVerdict ConditionVerdict(std::uint64_t version, const TSourceReadings& sources) const;

    TWeekWindow FWindow;
    bool FAlways = true;
    bool FFallback = false;
    std::optional<std::int64_t> FMaxAgeMs;
    std::vector<std::string> FShownSources;
    std::optional<std::string> FCondition;
    bool FConditionCallsAFunction = false;

    // Of the sources the maximum age watches, the one that produced its value longest ago, and when
    // (never: nothing), as found at a values version.
    struct TOldestSource {
        std::uint64_t ValuesVersion = 0;
        std::size_t Index = 0;
        std::optional<std::int64_t> ProducedAtMs;
    };
    mutable std::optional<TOldestSource> FOldestSource;
    struct TConditionResult {
        std::uint64_t ValuesVersion = 0;
        TRowVerdict Verdict;
    };
    mutable std::optional<TConditionResult> FLastCondition;
};

// The sources a row shows: a parameter row's text is a source's name; a text row shows those its
// text refers to in square brackets, read as the display's client reads them (from a '[' to the
// first ']' after it, until a ']' comes before the next '[').
std::vector<std::string> ShownSources(bool textIsParameter, const std::string& rowText);
