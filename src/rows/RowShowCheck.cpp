/*
 * Decides whether a row may show now from its rule: the week window first, then the age of the
 * values of the sources the row shows, then its condition, each step run only when the one before
 * lets the row show. The oldest-source lookup and the condition's verdict are kept per values
 * version of the readings, so checks between source updates reuse them, except for conditions that
 * seem to call a function, which are evaluated every time.
 */
#include "rows/RowShowCheck.h"

#include "datasources/GlobalEvaluator.h"
#include "platform/VorlixError.h"

namespace {

// Bytes from 0x80 up count as name characters, so names with non-ASCII UTF-8 letters are still
// seen before a parenthesis.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Whether a name comes before an opening parenthesis somewhere in `expression`: a call, or
// something that looks like one (an operator word such as "not"), which is taken for one.
bool CallsAFunction(const std::string& expression) {
    for (std::size_t open = expression.find('('); open != std::string::npos;
         open = expression.find('(', open + 1)) {
        // Skips whitespace back from the parenthesis; the open == 0 guard keeps open - 1 from
        // wrapping. E.g. "not (x)" finds 't' and counts as a call, while "[a] * (2)" finds '*' and
        // does not.
        const std::size_t before =
            open == 0 ? std::string::npos : expression.find_last_not_of(" \t\n\v\f\r", open - 1);
        if (before != std::string::npos && IsNameCharacter(expression[before])) {
            return true;
        }
    }
    return false;
}

} // namespace

TRowShowCheck::TRowShowCheck(const TRowRule& rule, bool textIsParameter, const std::string& rowText)
    : FWindow(TWeekWindow::Of(rule)), FAlways(FWindow.Always()), FFallback(rule.Fallback.value_or(false)),
      FCondition(rule.When), FConditionCallsAFunction(rule.When && CallsAFunction(*rule.When)) {
    if (rule.MaxAge) {
        // Seconds to milliseconds: 90 gives 90000.
        FMaxAgeMs = *rule.MaxAge * 1000;
        FShownSources = ShownSources(textIsParameter, rowText);
    }
}

TRowVerdict TRowShowCheck::Check(const TRuleMoment& moment, const TSourceReadings& sources) const {
    if (!FAlways && !FWindow.Contains(moment.Wall)) {
        return {TRowShowReason::OutsideTimes, {}};
    }
    if (!DependsOnValues()) {
        return {};
    }
    const std::uint64_t version = sources.ValuesVersion();
    TRowVerdict verdict = AgeVerdict(moment.MonotonicMs, version, sources);
    return verdict.Shows() ? ConditionVerdict(version, sources) : verdict;
}

TRowVerdict TRowShowCheck::AgeVerdict(std::int64_t monotonicMs, std::uint64_t version,
                                      const TSourceReadings& sources) const {
    if (!FMaxAgeMs || FShownSources.empty()) {
        return {};
    }
    if (!FOldestSource || FOldestSource->ValuesVersion != version) {
        FOldestSource = TOldestSource{version, 0, sources.ProducedAtMs(FShownSources[0])};
        // The loop stops once a source has never produced a value, since no time can be older than
        // that.
        for (std::size_t i = 1; i < FShownSources.size() && FOldestSource->ProducedAtMs; ++i) {
            const std::optional<std::int64_t> producedAt = sources.ProducedAtMs(FShownSources[i]);
            if (!producedAt || *producedAt < *FOldestSource->ProducedAtMs) {
                FOldestSource = TOldestSource{version, i, producedAt};
            }
        }
    }
    // E.g. maximum 60000 ms, produced at 10000, now 75000: 65000 > 60000, so the value is too old.
    if (!FOldestSource->ProducedAtMs || monotonicMs - *FOldestSource->ProducedAtMs > *FMaxAgeMs) {
        return {TRowShowReason::ValueTooOld, FShownSources[FOldestSource->Index]};
    }
    return {};
}

TRowVerdict TRowShowCheck::ConditionVerdict(std::uint64_t version, const TSourceReadings& sources) const {
    if (!FCondition) {
        return {};
    }
    if (FLastCondition && FLastCondition->ValuesVersion == version && !FConditionCallsAFunction) {
        return FLastCondition->Verdict;
    }
    TRowVerdict verdict;
    try {
        // Any result other than zero lets the row show.
        if (GlobalEvaluator().Evaluate(sources.Substituted(*FCondition)) == 0) {
            verdict.Reason = TRowShowReason::ConditionFalse;
        }
    } catch (const EVorlixError& error) {
        verdict = {TRowShowReason::ConditionError, error.what()};
    }
    // Errors are kept too, so a failing condition is not evaluated again until the version
    // changes.
    FLastCondition = {version, verdict};
    return verdict;
}

std::vector<std::string> ShownSources(bool textIsParameter, const std::string& rowText) {
    if (textIsParameter) {
        return {rowText};
    }
    std::vector<std::string> names;
    for (std::size_t pos = 0;;) {
        const std::size_t open = rowText.find('[', pos);
        const std::size_t close = rowText.find(']', pos);
        // A ']' before the next '[' ends the scan: "a] [b]" gives no names.
        if (open == std::string::npos || close == std::string::npos || close < open) {
            return names;
        }
        names.push_back(rowText.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
}
