/*
 * Reads and writes the JSON text of a display's rules. Reading first checks the syntax of the
 * whole text, then walks it as raw pieces. ReadObject dispatches each member by name through a
 * table of TKnownMember entries, for the document, rules and brightness windows, and keeps unknown
 * members in Unknown as their written text. Every reader rejects bad input with Refuse, which
 * throws EVorlixError naming the member's path and quoting the piece. Writing rebuilds the text
 * from the fields: known members first in a fixed order, kept ones after them, one rule or window
 * per line.
 */
#include "rows/RowRulesJson.h"

#include "config/JsonPieces.h"
#include "config/JsonText.h"
#include "datasources/DisplayDatasourceExpression.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>

namespace {

// Index i is bit i of TWeekdays, both when "days" is read and when it is written.
constexpr std::array<std::string_view, 7> WeekdayNames = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// Messages show at most this much of a value.
constexpr std::size_t ShownLength = 40;

// A piece of the document as a message shows it: as written, on one line, cut short when long.
std::string Shown(std::string_view written) {
    std::string shown(written);
    std::ranges::replace_if(
        shown, [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    if (shown.size() > ShownLength) {
        std::size_t cut = ShownLength;
        // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character;
        // the byte at `cut` then starts a character and is the first one dropped.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        shown.resize(cut);
        shown += "...";
    }
    return shown;
}

// A place in the document as messages name it: "rows[2].from".
std::string MemberPath(const std::string& path, std::string_view name) {
    // The document itself has an empty path, so its members are named bare: "rows", not ".rows".
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string ElementPath(const std::string& path, std::size_t index) {
    return SprintF("%s[%d]", path, index);
}

[[noreturn]] void Refuse(const std::string& path, std::string_view written, std::string_view what) {
    const std::string message = Shown(written) + " " + std::string(what);
    // The message reads like `rows[2].from: "25:00" is not a time HH:MM`, without the path for the
    // document itself.
    throw EVorlixError(path.empty() ? message : path + ": " + message);
}

std::string JsonString(std::string_view text) {
    // Quotes and escapes through nlohmann's JSON string form, the same way for member names and
    // for values.
    return JsonText(nlohmann::ordered_json(std::string(text)));
}

std::int64_t WholeNumberUpTo(std::string_view piece, const std::string& path, std::int64_t max,
                             std::string_view what) {
    // Only a JSON number is converted; a string such as "5" is refused just like a value below 0
    // or above `max`.
    const auto value =
        JsonKindOf(piece) == TJsonKind::Number ? WholeNumber<std::int64_t>(piece) : std::nullopt;
    if (!value || *value < 0 || *value > max) {
        Refuse(path, piece, what);
    }
    return *value;
}

std::string TextOf(std::string_view piece, const std::string& path, std::string_view what) {
    if (JsonKindOf(piece) != TJsonKind::String) {
        Refuse(path, piece, what);
    }
    return StringOfPiece(piece);
}

// "HH:MM" as minutes of the day; "24:00", the end of the day, only when `endOfDay`.
int TimeOf(std::string_view piece, const std::string& path, bool endOfDay) {
    const std::string text = TextOf(piece, path, "is not a time HH:MM");
    if (const auto time = ClockTimeOf(text, endOfDay)) {
        return *time;
    }
    // Asks again with 24:00 allowed only to give a clearer message when "24:00" was used where it
    // may not stand, as "from".
    if (ClockTimeOf(text, true) == MinutesPerDay) {
        Refuse(path, piece, "is not a time HH:MM (24:00 only ends a window, as \"to\")");
    }
    Refuse(path, piece, "is not a time HH:MM");
}

// "YYYY-MM-DD" as a serial day number.
std::int64_t DateOf(std::string_view piece, const std::string& path) {
    const auto day = IsoDateOf(TextOf(piece, path, "is not a date YYYY-MM-DD"));
    if (!day) {
        Refuse(path, piece, "is not a date YYYY-MM-DD");
    }
    return *day;
}

TWeekdays DaysOf(std::string_view piece, const std::string& path) {
    if (JsonKindOf(piece) != TJsonKind::Array) {
        Refuse(path, piece, "is not a list of weekdays");
    }
    const std::vector<std::string_view> elements = ArrayPieces(piece);
    if (elements.empty()) {
        // An empty list is refused rather than read; the message points to leaving "days" out for
        // every day.
        Refuse(path, piece, "names no weekday; leave \"days\" out for every day");
    }
    TWeekdays days = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string element = ElementPath(path, i);
        const std::string name =
            TextOf(elements[i], element, "is not a weekday mon, tue, wed, thu, fri, sat or sun");
        const auto found = std::ranges::find(WeekdayNames, name);
        if (found == WeekdayNames.end()) {
            Refuse(element, elements[i], "is not a weekday mon, tue, wed, thu, fri, sat or sun");
        }
        // Sets the weekday's bit. A name given twice sets the same bit again, so ["tue", "sat"]
        // gives bits 1 and 5, that is 34, and ["mon", "mon"] gives just Monday.
        days = static_cast<TWeekdays>(days | 1u << (found - WeekdayNames.begin()));
    }
    return days;
}

std::string WhenOf(std::string_view piece, const std::string& path) {
    std::string when = TextOf(piece, path, "is not an expression in quotes");
    // A text of only spaces and tabs counts as empty.
    if (when.find_first_not_of(" \t") == std::string::npos) {
        Refuse(path, piece, "is empty; leave \"when\" out for no condition");
    }
    // Counts characters, not bytes: every byte that is not a UTF-8 continuation byte starts one,
    // so "ä" (two bytes) counts once.
    const auto characters = std::ranges::count_if(when, [](char c) { return (c & 0xC0) != 0x80; });
    if (static_cast<std::size_t>(characters) > TDisplayDatasourceExpression::MaxExpressionLength) {
        Refuse(path, piece,
               SprintF("is longer than %d characters", TDisplayDatasourceExpression::MaxExpressionLength));
    }
    return when;
}

bool FlagOf(std::string_view piece, const std::string& path) {
    // Compares the raw piece, so only the JSON literals pass; "true" in quotes is a string and is
    // refused.
    if (piece != "true" && piece != "false") {
        Refuse(path, piece, "is not true or false");
    }
    return piece == "true";
}

// A member's name with the function that reads its value into a T; the captureless lambdas in the
// tables below convert to this pointer.
template <typename T> struct TKnownMember {
    std::string_view Name;
    void (*Read)(T& target, std::string_view piece, const std::string& path);
};

const TKnownMember<TRowRule> RuleMembers[] = {
    {"index",
     [](TRowRule& rule, std::string_view piece, const std::string& path) {
         rule.Index = static_cast<std::size_t>(
             WholeNumberUpTo(piece, path, MaxRuleNumber, "is not a whole number from 0 to 2147483647"));
     }},
    {"text", [](TRowRule& rule, std::string_view piece,
                const std::string& path) { rule.Text = TextOf(piece, path, "is not a text in quotes"); }},
    {"days", [](TRowRule& rule, std::string_view piece,
                const std::string& path) { rule.Days = DaysOf(piece, path); }},
    {"from", [](TRowRule& rule, std::string_view piece,
                const std::string& path) { rule.From = TimeOf(piece, path, false); }},
    {"to", [](TRowRule& rule, std::string_view piece,
              const std::string& path) { rule.To = TimeOf(piece, path, true); }},
    {"firstDate", [](TRowRule& rule, std::string_view piece,
                     const std::string& path) { rule.FirstDate = DateOf(piece, path); }},
    {"lastDate", [](TRowRule& rule, std::string_view piece,
                    const std::string& path) { rule.LastDate = DateOf(piece, path); }},
    {"when", [](TRowRule& rule, std::string_view piece,
                const std::string& path) { rule.When = WhenOf(piece, path); }},
    {"maxAge",
     [](TRowRule& rule, std::string_view piece, const std::string& path) {
         rule.MaxAge = WholeNumberUpTo(piece, path, MaxRuleNumber,
                                       "is not a whole number of seconds from 0 to 2147483647");
     }},
    {"fallback", [](TRowRule& rule, std::string_view piece,
                    const std::string& path) { rule.Fallback = FlagOf(piece, path); }},
};

const TKnownMember<TBrightnessWindow> WindowMembers[] = {
    {"days", [](TBrightnessWindow& window, std::string_view piece,
                const std::string& path) { window.Days = DaysOf(piece, path); }},
    {"from", [](TBrightnessWindow& window, std::string_view piece,
                const std::string& path) { window.From = TimeOf(piece, path, false); }},
    {"to", [](TBrightnessWindow& window, std::string_view piece,
              const std::string& path) { window.To = TimeOf(piece, path, true); }},
    {"value",
     [](TBrightnessWindow& window, std::string_view piece, const std::string& path) {
         window.Value =
             static_cast<int>(WholeNumberUpTo(piece, path, 100, "is not a brightness from 0 to 100"));
     }},
};

// The object `piece` read member by member: known members through `known`, the others kept as
// written. Returns the names it met.
template <typename T>
std::set<std::string> ReadObject(T& target, std::string_view piece, const std::string& path,
                                 std::span<const TKnownMember<T>> known) {
    if (JsonKindOf(piece) != TJsonKind::Object) {
        Refuse(path, piece, "is not an object");
    }
    std::set<std::string> names;
    for (const TJsonMemberPiece& member : ObjectPieces(piece)) {
        // A name met a second time is refused before its value is read, and is quoted as a JSON
        // string.
        if (!names.insert(member.Name).second) {
            Refuse(path, JsonString(member.Name), "is given twice");
        }
        // Names match exactly, so a member differing only in case is not known and is kept as
        // written.
        const auto found = std::ranges::find(known, member.Name, &TKnownMember<T>::Name);
        if (found != known.end()) {
            found->Read(target, member.Value, MemberPath(path, member.Name));
        } else {
            // An unknown member keeps its value text exactly as written, so the writer can put it
            // back after the known ones.
            target.Unknown.emplace_back(member.Name, std::string(member.Value));
        }
    }
    return names;
}

std::string TimeText(int minutes) {
    return JsonString(ClockTimeText(minutes));
}

std::string DateText(std::int64_t day) {
    return JsonString(IsoDateText(day));
}

// A window that starts and ends at the same time would never hold. (Without "to" it ends at 24:00,
// which no "from" is.)
void CheckNotEmpty(const std::optional<int>& from, const std::optional<int>& to, const std::string& path) {
    // A missing "from" counts as 00:00, so a lone "to": "00:00" is refused; "from" 22:00 with "to"
    // 06:00 passes, since only equal times are refused.
    if (to && *to == from.value_or(0)) {
        Refuse(MemberPath(path, "to"), TimeText(*to), "is the time the window starts at; it would be empty");
    }
}

TRowRule ReadRule(std::string_view piece, const std::string& path) {
    TRowRule rule;
    ReadObject<TRowRule>(rule, piece, path, RuleMembers);
    CheckNotEmpty(rule.From, rule.To, path);
    // Equal dates pass, giving a range of one day.
    if (rule.FirstDate && rule.LastDate && *rule.LastDate < *rule.FirstDate) {
        Refuse(MemberPath(path, "lastDate"), DateText(*rule.LastDate), "is before \"firstDate\"");
    }
    return rule;
}

TBrightnessWindow ReadWindow(std::string_view piece, const std::string& path) {
    TBrightnessWindow window;
    // Whether "value" was given is checked through the names ReadObject met, not through the
    // field.
    if (!ReadObject<TBrightnessWindow>(window, piece, path, WindowMembers).contains("value")) {
        Refuse(path, "\"value\"", "is missing");
    }
    CheckNotEmpty(window.From, window.To, path);
    return window;
}

template <typename T>
std::vector<T> ReadList(std::string_view piece, const std::string& path,
                        T (*readEntry)(std::string_view, const std::string&)) {
    if (JsonKindOf(piece) != TJsonKind::Array) {
        Refuse(path, piece, "is not a list");
    }
    std::vector<T> entries;
    const std::vector<std::string_view> elements = ArrayPieces(piece);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Each entry's path is the list's path with its index, e.g. "rows[2]", so a message names
        // the exact entry.
        entries.push_back(readEntry(elements[i], ElementPath(path, i)));
    }
    return entries;
}

// The document's members; any others end up in TRowRules::Unknown and are written back as they
// were.
const TKnownMember<TRowRules> DocumentMembers[] = {
    {"rows", [](TRowRules& rules, std::string_view piece,
                const std::string& path) { rules.Rows = ReadList<TRowRule>(piece, path, ReadRule); }},
    {"brightness",
     [](TRowRules& rules, std::string_view piece, const std::string& path) {
         rules.Brightness = ReadList<TBrightnessWindow>(piece, path, ReadWindow);
     }},
};

std::string_view WithoutByteOrderMark(std::string_view text) {
    // Only ParseRowRules strips this; ParseRowRule takes its text as it is.
    return text.starts_with(Utf8ByteOrderMark) ? text.substr(Utf8ByteOrderMark.size()) : text;
}

// The members of one object, each as `"name": value`.
using TMemberTexts = std::vector<std::string>;

void Add(TMemberTexts& members, std::string_view name, const std::string& value) {
    members.push_back(JsonString(name) + ": " + value);
}

std::string DaysJson(TWeekdays days) {
    std::vector<std::string> names;
    for (std::size_t day = 0; day < WeekdayNames.size(); ++day) {
        // Written in week order whatever order was read, so ["sat", "mon"] comes back as ["mon",
        // "sat"].
        if ((days >> day & 1u) != 0) {
            names.push_back(JsonString(WeekdayNames[day]));
        }
    }
    return "[" + Joined(names, ", ") + "]";
}

void AddTimes(TMemberTexts& members, const std::optional<TWeekdays>& days, const std::optional<int>& from,
              const std::optional<int>& to) {
    if (days) {
        Add(members, "days", DaysJson(*days));
    }
    if (from) {
        Add(members, "from", TimeText(*from));
    }
    if (to) {
        Add(members, "to", TimeText(*to));
    }
}

void AddKept(TMemberTexts& members, const TKeptMembers& kept) {
    for (const auto& [name, value] : kept) {
        Add(members, name, value);
    }
}

std::string OneLine(const TMemberTexts& members) {
    return "{" + Joined(members, ", ") + "}";
}

std::string WindowText(const TBrightnessWindow& window) {
    TMemberTexts members;
    AddTimes(members, window.Days, window.From, window.To);
    // Always written, since every window read had one.
    Add(members, "value", std::to_string(window.Value));
    AddKept(members, window.Unknown);
    return OneLine(members);
}

// `"name": [` with each entry on a line of its own.
template <typename T>
std::string ListText(std::string_view name, const std::vector<T>& entries,
                     std::string (*entryText)(const T&)) {
    TMemberTexts lines;
    for (const T& entry : entries) {
        lines.push_back("    " + entryText(entry));
    }
    // Entries are indented four spaces and the list's own line two, with ",\r\n" between entries;
    // RowRulesText never passes an empty list.
    return "  " + JsonString(name) + ": [\r\n" + Joined(lines, ",\r\n") + "\r\n  ]";
}

} // namespace

// The syntax of the whole text is checked before any member is read, so text that is not JSON
// fails with the parser's message rather than a member path.
TRowRules ParseRowRules(std::string_view text) {
    text = WithoutByteOrderMark(text);
    CheckJsonSyntax(text);
    TRowRules rules;
    // An empty path, so the document's members are named without a prefix.
    ReadObject<TRowRules>(rules, text, {}, DocumentMembers);
    return rules;
}

TRowRule ParseRowRule(std::string_view text) {
    CheckJsonSyntax(text);
    return ReadRule(text, {});
}

std::string RowRuleText(const TRowRule& rule) {
    TMemberTexts members;
    // Members come in a fixed order: index, text, days, from, to, firstDate, lastDate, when,
    // maxAge, fallback, then the unknown ones as read.
    if (rule.Index) {
        Add(members, "index", std::to_string(*rule.Index));
    }
    if (rule.Text) {
        Add(members, "text", JsonString(*rule.Text));
    }
    AddTimes(members, rule.Days, rule.From, rule.To);
    if (rule.FirstDate) {
        Add(members, "firstDate", DateText(*rule.FirstDate));
    }
    if (rule.LastDate) {
        Add(members, "lastDate", DateText(*rule.LastDate));
    }
    if (rule.When) {
        Add(members, "when", JsonString(*rule.When));
    }
    if (rule.MaxAge) {
        Add(members, "maxAge", std::to_string(*rule.MaxAge));
    }
    // Written whenever set, so an explicit false survives a read and write.
    if (rule.Fallback) {
        Add(members, "fallback", *rule.Fallback ? "true" : "false");
    }
    AddKept(members, rule.Unknown);
    return OneLine(members);
}

std::string RowRulesText(const TRowRules& rules) {
    TMemberTexts members;
    // An empty list is left out, so a "rows": [] that was read is not written back.
    if (!rules.Rows.empty()) {
        members.push_back(ListText<TRowRule>("rows", rules.Rows, RowRuleText));
    }
    if (!rules.Brightness.empty()) {
        members.push_back(ListText<TBrightnessWindow>("brightness", rules.Brightness, WindowText));
    }
    for (const auto& [name, value] : rules.Unknown) {
        // Kept document members go last with their value as written, which may span several lines.
        members.push_back("  " + JsonString(name) + ": " + value);
    }
    // A document with nothing to write is the single line "{}"; either way the text ends in CR LF.
    return members.empty() ? "{}\r\n" : "{\r\n" + Joined(members, ",\r\n") + "\r\n}\r\n";
}
