/*
 * Builds the texts that describe row rules. The window's schedule and reason strings go through
 * UiText, so they show in the window's language; the API gets fixed reason codes, and the log gets
 * an English line for a rule that found no row. ScheduleText joins three parts: the weekday part
 * from DaysText, a clock range, and the date part from DatesText. RowShowReasonText reuses
 * ScheduleText for a row outside its times.
 */
#include "rows/RowRuleTexts.h"

#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "platform/UiText.h"

#include <array>
#include <vector>

namespace {

// Marked with VORLIX_UI_TEXT and looked up through UiText in WeekdayLabel; index 0 is Monday and 6
// Sunday, the same order as the bits of TWeekdays used in DaysText.
constexpr std::array<const char*, 7> WeekdayLabels = {
    VORLIX_UI_TEXT("RowRuleTexts", "mån"), VORLIX_UI_TEXT("RowRuleTexts", "tis"),
    VORLIX_UI_TEXT("RowRuleTexts", "ons"), VORLIX_UI_TEXT("RowRuleTexts", "tor"),
    VORLIX_UI_TEXT("RowRuleTexts", "fre"), VORLIX_UI_TEXT("RowRuleTexts", "lör"),
    VORLIX_UI_TEXT("RowRuleTexts", "sön")};
// Three days or more in a row are written as a span.
constexpr int ShortestSpan = 3;

std::string DaysText(TWeekdays days) {
    std::vector<std::string> parts;
    // Walks runs of set bits: each pass finds the run starting at `day`, then skips the clear bit
    // that ended it. Monday to Friday (bits 0–4) gives one span from the first label to the fifth;
    // Monday, Tuesday and Thursday give three single labels, since a run of two is too short for a
    // span.
    for (int day = 0; day < 7;) {
        int end = day;
        while (end < 7 && (days >> end & 1u) != 0) {
            ++end;
        }
        if (end - day >= ShortestSpan) {
            parts.push_back(WeekdayLabel(day) + "–" + WeekdayLabel(end - 1));
        } else {
            for (int shown = day; shown < end; ++shown) {
                parts.push_back(WeekdayLabel(shown));
            }
        }
        day = end + 1;
    }
    return Joined(parts, ", ");
}

std::string DatesText(const TRowRule& rule) {
    if (rule.FirstDate && rule.LastDate) {
        return IsoDateText(*rule.FirstDate) + " – " + IsoDateText(*rule.LastDate);
    }
    if (rule.FirstDate) {
        return SprintF(UiText("RowRuleTexts", "från %s"), IsoDateText(*rule.FirstDate));
    }
    return rule.LastDate ? SprintF(UiText("RowRuleTexts", "till %s"), IsoDateText(*rule.LastDate)) : "";
}

} // namespace

std::string WeekdayLabel(int weekday) {
    return UiText("RowRuleTexts", WeekdayLabels.at(static_cast<std::size_t>(weekday)));
}

std::string_view RowShowReasonCode(TRowShowReason reason) {
    switch (reason) {
    case TRowShowReason::Shows:
        return "shows";
    case TRowShowReason::OutsideTimes:
        return "outsideTimes";
    case TRowShowReason::ConditionFalse:
        return "conditionFalse";
    case TRowShowReason::ConditionError:
        return "conditionError";
    case TRowShowReason::ValueTooOld:
        return "valueTooOld";
    case TRowShowReason::FallbackWaiting:
        return "fallbackWaiting";
    }
    // Reached only for a value outside the enumeration.
    return "shows";
}

std::string ScheduleText(const TRowRule& rule) {
    std::vector<std::string> parts;
    // A rule for every day, or with no days, adds no weekday part.
    if (rule.Days && *rule.Days != EveryWeekday) {
        parts.push_back(DaysText(*rule.Days));
    }
    // A missing bound is the day's edge, so a rule with neither bound, or with 00:00 to 24:00,
    // adds no clock range.
    const int from = rule.From.value_or(0);
    const int to = rule.To.value_or(MinutesPerDay);
    if (from != 0 || to != MinutesPerDay) {
        parts.push_back(ClockTimeText(from) + "–" + ClockTimeText(to));
    }
    std::string schedule = Joined(parts, " ");
    if (const std::string dates = DatesText(rule); !dates.empty()) {
        // The dates follow after a comma only when a weekday or clock part came before them.
        schedule += (schedule.empty() ? "" : ", ") + dates;
    }
    return schedule;
}

std::string RowShowReasonText(const TRowVerdict& verdict, const TRowRule& rule) {
    switch (verdict.Reason) {
    case TRowShowReason::Shows:
        break;
    case TRowShowReason::OutsideTimes:
        return SprintF(UiText("RowRuleTexts", "Visas %s"), ScheduleText(rule));
    case TRowShowReason::ConditionFalse:
        return UiText("RowRuleTexts", "Villkoret är falskt");
    case TRowShowReason::ConditionError:
        return SprintF(UiText("RowRuleTexts", "Villkoret ger fel: %s"), verdict.Detail);
    case TRowShowReason::ValueTooOld:
        return SprintF(UiText("RowRuleTexts", "Värdet är äldre än %d s"), rule.MaxAge.value_or(0));
    case TRowShowReason::FallbackWaiting:
        return UiText("RowRuleTexts", "Reserv: visas när ingen annan rad får visas");
    }
    // Also the result for Shows, which breaks out of the switch.
    return UiText("RowRuleTexts", "Visas nu");
}

std::string RulesNotLoadedText(const std::string& reason) {
    return UiText("RowRuleTexts",
                  "Reglerna kunde inte läsas in. Filen skrivs inte över; rätta den och starta om "
                  "programmet. ") +
           reason;
}

std::string UnappliedRowRuleMessage(const TRowRule& rule) {
    std::vector<std::string> keys;
    if (rule.Index) {
        keys.push_back(SprintF("index %d", *rule.Index));
    }
    if (rule.Text) {
        keys.push_back(SprintF("text \"%s\"", *rule.Text));
    }
    // Names whichever of index and text the rule has, e.g. `with index 3 and text "Lunch"`, or
    // says it has neither.
    const std::string which = keys.empty() ? "without index or text" : "with " + Joined(keys, " and ");
    return SprintF("The row rule %s matches no row; it is kept in the file but not applied", which);
}
