#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The rules of a display's rows file: when each row may show, and the display's brightness by time
// of day. Every member is optional; an absent one sets no restriction. What a rules file holds
// beyond these members is kept, so that saving it loses nothing.

// A set of weekdays: bit 0 Monday to bit 6 Sunday.
using TWeekdays = std::uint8_t;
inline constexpr TWeekdays EveryWeekday = 0x7F;

inline constexpr int MinutesPerDay = 24 * 60;
// The largest row index and age in seconds a rule takes: far above any real one, and so within
// every sum they take part in.
inline constexpr std::int64_t MaxRuleNumber = 2147483647;

// The members of a JSON object that the program does not know, each with the exact text its value
// was written with, in the order written.
using TKeptMembers = std::vector<std::pair<std::string, std::string>>;

struct TRowRule {
    // The row the rule belongs to: its place, and its text.
    std::optional<std::size_t> Index;
    std::optional<std::string> Text;
    std::optional<TWeekdays> Days;
    // Minutes of the day; To may be MinutesPerDay, the end of the day. A window whose To is not
    // after its From runs past midnight.
    std::optional<int> From;
    std::optional<int> To;
    // Serial day numbers (see DateTime.h), both days included.
    std::optional<std::int64_t> FirstDate;
    std::optional<std::int64_t> LastDate;
    // An expression: the row shows while it gives a number other than 0.
    std::optional<std::string> When;
    // Seconds: the row hides while a source it shows produced its value longer ago.
    std::optional<std::int64_t> MaxAge;
    // Shows only while no other row may.
    std::optional<bool> Fallback;
    TKeptMembers Unknown;

    bool operator==(const TRowRule&) const = default;
};

// A time of the week during which the display's brightness is `Value` (0 to 100).
struct TBrightnessWindow {
    std::optional<TWeekdays> Days;
    std::optional<int> From;
    std::optional<int> To;
    int Value = 0;
    TKeptMembers Unknown;

    bool operator==(const TBrightnessWindow&) const = default;
};

// A minute of the day as "HH:MM"; MinutesPerDay is "24:00".
std::string ClockTimeText(int minutes);
// A serial day number as "YYYY-MM-DD".
std::string IsoDateText(std::int64_t day);
// "HH:MM" as a minute of the day; "24:00" only when `endOfDay`. Nothing for any other text.
std::optional<int> ClockTimeOf(std::string_view text, bool endOfDay);
// "YYYY-MM-DD", a date that exists, as a serial day number; nothing for any other text.
std::optional<std::int64_t> IsoDateOf(std::string_view text);

struct TRowRules {
    std::vector<TRowRule> Rows;
    // The first window that holds wins.
    std::vector<TBrightnessWindow> Brightness;
    TKeptMembers Unknown;

    bool operator==(const TRowRules&) const = default;
};
