/*
 * Moves a row's rule to and from the editor's text fields and lists what is wrong with the fields.
 * Of renders the present members as text and the absent ones as empty fields. RuleFrom lays the
 * fields over the previous rule, keeping unknown members and explicit forms that mean the same. An
 * unreadable field keeps the previous member, so RowRuleProblems is what tells the editor a field
 * is wrong. Problems come in the order time, date, condition, maximum age, and HasProblem lets the
 * editor mark each field.
 */
#include "rows/RowRuleFields.h"

#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDatasourceExpression.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"

#include <algorithm>

namespace {

bool Blank(const std::string& text) {
    // Only spaces and tabs count as blank; an empty text is blank too.
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool EveryDay(TWeekdays days) {
    // No weekday ticked (0) and all ticked (0x7F) both mean every day.
    return days == 0 || days == EveryWeekday;
}

std::optional<std::int64_t> SecondsOf(const std::string& text) {
    const bool digits = !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    const auto seconds = digits ? WholeNumber<std::int64_t>(text) : std::nullopt;
    // Digits alone are accepted, so a sign or a space is refused; a value above MaxRuleNumber,
    // such as 2147483648, gives nothing.
    return seconds && *seconds <= MaxRuleNumber ? seconds : std::nullopt;
}

// A member from its field: absent when the field is empty, as before when it cannot be read.
template <typename T>
std::optional<T> MemberOf(const std::string& text, const std::optional<T>& read, const std::optional<T>& before) {
    if (text.empty()) {
        return std::nullopt;
    }
    // For example, an empty From clears the member, "9:5" keeps the previous value, and "09:05"
    // gives 545.
    return read ? read : before;
}

std::string TimeField(const std::optional<int>& minutes) {
    return minutes ? ClockTimeText(*minutes) : std::string();
}

std::string DateField(const std::optional<std::int64_t>& day) {
    return day ? IsoDateText(*day) : std::string();
}

std::size_t Characters(const std::string& text) {
    // This counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Röd" counts 3
    // characters though its ö takes two bytes.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

void AddTimeProblems(const TRowRuleFields& fields, std::vector<TRowRuleProblem>& problems) {
    // From refuses "24:00" but To accepts it as the end of the day.
    const auto from = ClockTimeOf(fields.From, false);
    const auto to = ClockTimeOf(fields.To, true);
    if (!fields.From.empty() && !from) {
        problems.push_back(
            {TRowRuleField::From, UiText("RowRuleFields", "Från: ange en tid TT:MM, 00:00 till 23:59")});
    }
    if (!fields.To.empty() && !to) {
        problems.push_back(
            {TRowRuleField::To, UiText("RowRuleFields", "Till: ange en tid TT:MM, 00:00 till 24:00")});
    } else if (to && (fields.From.empty() || from) && *to == from.value_or(0)) {
        problems.push_back(
            {TRowRuleField::To, UiText("RowRuleFields", "Till: samma tid som Från, då visas raden aldrig")});
    }
}

void AddDateProblems(const TRowRuleFields& fields, std::vector<TRowRuleProblem>& problems) {
    const auto first = IsoDateOf(fields.FirstDate);
    const auto last = IsoDateOf(fields.LastDate);
    if (!fields.FirstDate.empty() && !first) {
        problems.push_back(
            {TRowRuleField::FirstDate, UiText("RowRuleFields", "Från datum: ange ett datum ÅÅÅÅ-MM-DD")});
    }
    if (!fields.LastDate.empty() && !last) {
        problems.push_back(
            {TRowRuleField::LastDate, UiText("RowRuleFields", "Till datum: ange ett datum ÅÅÅÅ-MM-DD")});
    } else if (first && last && *last < *first) {
        problems.push_back(
            {TRowRuleField::LastDate, UiText("RowRuleFields", "Till datum: ligger före Från datum")});
    }
}

// The condition is checked as an expression source's expression is.
void AddConditionProblems(const TRowRuleFields& fields, std::vector<TRowRuleProblem>& problems) {
    if (Blank(fields.When)) {
        return;
    }
    // The length check returns early, so an overlong condition is never handed to the expression
    // check. The limit is counted in characters, not bytes.
    if (Characters(fields.When) > TDisplayDatasourceExpression::MaxExpressionLength) {
        problems.push_back({TRowRuleField::When, SprintF("Villkor: högst %d tecken",
                                                         TDisplayDatasourceExpression::MaxExpressionLength)});
        return;
    }
    // The condition gets the expression source kind's own check, each message prefixed with the
    // field's name.
    const TDataSourceKind* expression = DataSourceKindOf(DisplayDataSourceType_Expression);
    for (const std::string& problem : expression->ConfigurationProblems(fields.When)) {
        problems.push_back({TRowRuleField::When, "Villkor: " + problem});
    }
}

} // namespace

TRowRuleFields TRowRuleFields::Of(const std::optional<TRowRule>& rule) {
    TRowRuleFields fields;
    if (!rule) {
        return fields;
    }
    // An absent Days shows as every weekday ticked, and absent times, dates and numbers show as
    // empty fields.
    fields.Days = rule->Days.value_or(EveryWeekday);
    fields.From = TimeField(rule->From);
    fields.To = TimeField(rule->To);
    fields.FirstDate = DateField(rule->FirstDate);
    fields.LastDate = DateField(rule->LastDate);
    fields.When = rule->When.value_or("");
    fields.MaxAge = rule->MaxAge ? std::to_string(*rule->MaxAge) : std::string();
    fields.Fallback = rule->Fallback.value_or(false);
    return fields;
}

std::optional<TRowRule> TRowRuleFields::RuleFrom(const std::optional<TRowRule>& before) const {
    // When the fields restrict nothing, the rule goes away unless it holds unknown members. In
    // that case only Index, Text and Unknown survive, so known members such as an old From are
    // cleared.
    if (NoRestriction()) {
        if (!before || before->Unknown.empty()) {
            return std::nullopt;
        }
        TRowRule kept;
        kept.Index = before->Index;
        kept.Text = before->Text;
        kept.Unknown = before->Unknown;
        return kept;
    }
    TRowRule rule = before.value_or(TRowRule());
    // When the fields mean every day, an explicit 0x7F in the rule is kept, while any other Days,
    // including 0, is removed.
    if (!EveryDay(Days)) {
        rule.Days = Days;
    } else if (rule.Days != EveryWeekday) {
        rule.Days.reset();
    }
    rule.From = MemberOf(From, ClockTimeOf(From, false), rule.From);
    rule.To = MemberOf(To, ClockTimeOf(To, true), rule.To);
    rule.FirstDate = MemberOf(FirstDate, IsoDateOf(FirstDate), rule.FirstDate);
    rule.LastDate = MemberOf(LastDate, IsoDateOf(LastDate), rule.LastDate);
    // A non-blank condition is stored exactly as typed, surrounding spaces included.
    rule.When = Blank(When) ? std::nullopt : std::optional(When);
    rule.MaxAge = MemberOf(MaxAge, SecondsOf(MaxAge), rule.MaxAge);
    if (Fallback) {
        rule.Fallback = true;
    } else if (rule.Fallback != false) {
        rule.Fallback.reset();
    }
    return rule;
}

bool TRowRuleFields::NoRestriction() const {
    // No weekday ticked counts as no restriction, the same as all ticked.
    return EveryDay(Days) && From.empty() && To.empty() && FirstDate.empty() && LastDate.empty() && Blank(When) &&
           MaxAge.empty() && !Fallback;
}

std::vector<TRowRuleProblem> RowRuleProblems(const TRowRuleFields& fields) {
    std::vector<TRowRuleProblem> problems;
    AddTimeProblems(fields, problems);
    AddDateProblems(fields, problems);
    AddConditionProblems(fields, problems);
    // 0 is a valid maximum age; only an unreadable text or a value above MaxRuleNumber is flagged.
    if (!fields.MaxAge.empty() && !SecondsOf(fields.MaxAge)) {
        problems.push_back(
            {TRowRuleField::MaxAge,
             SprintF(UiText("RowRuleFields", "Max ålder (s): ange ett helt antal sekunder, 0 till %d"),
                     MaxRuleNumber)});
    }
    return problems;
}

bool HasProblem(const std::vector<TRowRuleProblem>& problems, TRowRuleField field) {
    return std::ranges::any_of(problems, [field](const TRowRuleProblem& problem) { return problem.Field == field; });
}
