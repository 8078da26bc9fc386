#pragma once

#include "support/ScopedTimeZone.h"
#include "platform/DateTime.h"
#include "rows/RowRuleTexts.h"
#include "rows/RowRulesJson.h"
#include "rows/RowShowCheck.h"
#include "rows/WeekStrip.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Wall-clock moments, rules written as a user writes them, and sources as a test sets them, for the
// tables of the rule tests.

inline TDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0) {
    return EncodeDateTime({year, month, day, hour, minute, second, msec});
}

// The last millisecond before the minute `hour`:`minute`.
inline TDateTime JustBefore(int year, int month, int day, int hour, int minute) {
    return MSecsToDateTime(DateTimeToMSecs(At(year, month, day, hour, minute)) - 1);
}

// A wall-clock moment to check rules at, the monotonic clock reading `monotonicMs`.
inline TRuleMoment RuleMomentAt(TDateTime wall, std::int64_t monotonicMs = 0) {
    return TRuleMoment::Of(wall, monotonicMs);
}

inline TRowRule RuleOf(const std::string& json) {
    return ParseRowRule(json);
}

// The rows of a display: each check built from its rule as written, rows without rules as "".
inline std::vector<TRowShowCheck> Rows(const std::vector<std::string>& rules) {
    std::vector<TRowShowCheck> rows;
    for (const std::string& rule : rules) {
        rows.push_back(rule.empty() ? TRowShowCheck() : TRowShowCheck(RuleOf(rule), false, "[X]"));
    }
    return rows;
}

// The wall-clock time of `instant` in the C library's time zone, as the system clock reads it.
inline TDateTime WallTimeOf(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
              local.tm_sec);
}

// The instant at which the wall clock of the C library's time zone reads the given time.
inline std::time_t InstantOf(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Sources by name: when each one last produced a value on the monotonic clock (none that never
// did) and the number an expression puts in its place. Its values version is a digest of both, so it
// changes with them; it counts the expressions it substitutes.
class TTestReadings : public TSourceReadings {
public:
    std::map<std::string, std::int64_t> ProducedAt;
    std::map<std::string, std::string> Numbers;
    mutable int Substitutions = 0;

    std::uint64_t ValuesVersion() const override {
        std::string all;
        for (const auto& [name, number] : Numbers) {
            all += name + '=' + number + '\0';
        }
        for (const auto& [name, at] : ProducedAt) {
            all += name + '@' + std::to_string(at) + '\0';
        }
        return std::hash<std::string>{}(all);
    }

    std::optional<std::int64_t> ProducedAtMs(const std::string& name) const override {
        const auto at = ProducedAt.find(name);
        return at == ProducedAt.end() ? std::nullopt : std::optional(at->second);
    }

    std::string Substituted(const std::string& expression) const override {
        ++Substitutions;
        std::string substituted;
        std::size_t copied = 0;
        for (std::size_t open = expression.find('['); open != std::string::npos;
             open = expression.find('[', copied)) {
            const std::size_t close = expression.find(']', open);
            if (close == std::string::npos) {
                break;
            }
            const auto number = Numbers.find(expression.substr(open + 1, close - open - 1));
            substituted +=
                expression.substr(copied, open - copied) + (number == Numbers.end() ? "0" : number->second);
            copied = close + 1;
        }
        return substituted + expression.substr(copied);
    }
};

inline std::ostream& operator<<(std::ostream& out, const TRowVerdict& verdict) {
    return out << RowShowReasonCode(verdict.Reason) << (verdict.Detail.empty() ? "" : ": ") << verdict.Detail;
}

inline std::ostream& operator<<(std::ostream& out, const TWeekStripRow& row) {
    return out << row.Index << (row.DependsOnValues ? " (depends on values)" : "");
}
