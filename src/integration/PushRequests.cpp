/*
 * Reads the JSON bodies of outside requests into the values the session operations take, and
 * refuses a malformed body with an EVorlixError whose text says what is wrong. Each Read function
 * that parses a body goes through ReadObject, which bounds the size and requires a JSON object. It
 * then checks the members against RejectOtherMembers, so a misspelt member is refused rather than
 * ignored. Notifications and broadcasts share NoticeOf, which builds a message row from the row
 * editor's defaults and replaces only the members given. Texts bound for a display pass
 * DisplayableText, which keeps '|' and control characters out of the command line.
 */
#include "integration/PushRequests.h"

#include "config/JsonText.h"
#include "datasources/ValueList.h"
#include "platform/Encoding.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"
#include "rows/ConfigurationRow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

using json = nlohmann::ordered_json;

// The size is checked before parsing, so an oversized body is never parsed. A parse failure and a
// document that is not an object, such as an array or a number, get the same message.
json ReadObject(std::string_view body) {
    if (body.size() > MaxRequestBytes) {
        throw EVorlixError(SprintF("The request is larger than %d bytes", static_cast<int>(MaxRequestBytes)));
    }
    json document;
    try {
        document = ParseJsonText(body);
    } catch (const EVorlixError&) {
        throw EVorlixError("The request is not a JSON object");
    }
    if (!document.is_object()) {
        throw EVorlixError("The request is not a JSON object");
    }
    return document;
}

// Whether `text` holds '|' or a control character (C0, DEL or C1).
bool HoldsBarOrControl(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Steps by the length TextCharacterAt reports for each character, so each character is
        // tested whole rather than byte by byte.
        const auto [character, length] = TextCharacterAt(text, pos);
        if (character == '|' || IsControlCharacter(character)) {
            return true;
        }
        pos += length;
    }
    return false;
}

// A text shown on a display travels inside one command line, where '|' would start the next
// command and a control character would break the line.
std::string DisplayableText(const json& value, const char* member) {
    // Only a JSON string passes; a number or null is refused rather than turned into text.
    if (!value.is_string()) {
        throw EVorlixError(SprintF("\"%s\" must be a text", member));
    }
    std::string text = value.get<std::string>();
    if (HoldsBarOrControl(text)) {
        throw EVorlixError(SprintF("\"%s\" must not hold '|' or control characters", member));
    }
    return text;
}

// Every member of the document must be named in `known`. An empty list, as ReadNothing passes,
// refuses every member, so only {} gets through.
void RejectOtherMembers(const json& document, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : document.items()) {
        if (std::ranges::find(known, key) == known.end()) {
            throw EVorlixError(SprintF("Unknown member \"%s\"", key));
        }
    }
}

std::uint32_t WholeNumberIn(const json& document, const char* member, std::uint32_t low, std::uint32_t high,
                            std::uint32_t otherwise) {
    const auto found = document.find(member);
    if (found == document.end()) {
        return otherwise;
    }
    if (!found->is_number_integer() || found->get<std::int64_t>() < low ||
        found->get<std::int64_t>() > high) {
        throw EVorlixError(SprintF("\"%s\" must be a whole number from %d to %d", member,
                                   static_cast<int>(low), static_cast<int>(high)));
    }
    return found->get<std::uint32_t>();
}

// Starts from the row editor's default new row and passes each current setting as the fallback, so
// a member left out keeps the default. Each range check comes before the narrowing cast, so the
// value stored is the one checked. "ms" starts at 1, so a display time of zero is refused.
std::unique_ptr<TConfigurationRow> MessageOf(const json& document) {
    if (!document.contains("text")) {
        throw EVorlixError("The request needs \"text\"");
    }
    auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
    row->Text = DisplayableText(document["text"], "text");
    row->SetSize(static_cast<std::uint8_t>(
        WholeNumberIn(document, "area", 0, TCBFontSize_Small_Lower_Right, row->Size())));
    row->SetAlign(
        static_cast<std::uint8_t>(WholeNumberIn(document, "align", 0, TCBFontAlign_Center, row->Align())));
    row->SetForegroundColor(static_cast<std::uint8_t>(
        WholeNumberIn(document, "color", 0, TCBColor_Yellow, row->ForegroundColor())));
    row->SetBackgroundColor(static_cast<std::uint8_t>(
        WholeNumberIn(document, "background", 0, TCBColor_Yellow, row->BackgroundColor())));
    row->SetScrollspeed(static_cast<std::uint8_t>(
        WholeNumberIn(document, "scroll", 0, TConfigurationRow::MaxScrollspeed, row->Scrollspeed())));
    row->Timeout = WholeNumberIn(document, "ms", 1, TConfigurationRow::MaxTimeout, row->Timeout);
    return row;
}

TNotifyOptions NotifyOptionsOf(const json& document) {
    TNotifyOptions options;
    // A value that is not a string never equals "normal" or "high", so it is refused with the same
    // message.
    if (const auto priority = document.find("priority"); priority != document.end()) {
        if (*priority != "normal" && *priority != "high") {
            throw EVorlixError("\"priority\" must be \"normal\" or \"high\"");
        }
        options.High = *priority == "high";
    }
    if (const auto until = document.find("until"); until != document.end()) {
        if (*until != "dismissed") {
            throw EVorlixError("\"until\" must be \"dismissed\"");
        }
        // "ms" is refused only beside "until"; on its own it sets the row's timeout in MessageOf.
        if (document.contains("ms")) {
            throw EVorlixError("A notification takes \"ms\" or \"until\", not both");
        }
        options.UntilDismissed = true;
    }
    return options;
}

TNotice NoticeOf(const json& document) {
    // Unknown members are refused before any value is read, so a misspelt member is reported even
    // when other members would also fail.
    RejectOtherMembers(document,
                       {"text", "area", "align", "color", "background", "scroll", "ms", "priority", "until"});
    TNotifyOptions options = NotifyOptionsOf(document);
    return {MessageOf(document), options};
}

// The displays a broadcast names: "*" for all, or a list of names without repeats.
std::optional<std::vector<std::string>> BroadcastDisplays(const json& document) {
    const auto found = document.find("displays");
    if (found == document.end()) {
        throw EVorlixError("The request needs \"displays\"");
    }
    // "*" means every display and is returned as nothing; an empty list is refused rather than
    // taken to mean no displays.
    if (*found == "*") {
        return std::nullopt;
    }
    if (!found->is_array() || found->empty()) {
        throw EVorlixError("\"displays\" must be \"*\" or a list of display names");
    }
    std::vector<std::string> names;
    for (const json& name : *found) {
        if (!name.is_string()) {
            throw EVorlixError("\"displays\" must be \"*\" or a list of display names");
        }
        // A repeated name is kept once, at its first place: ["Hall", "Hall", "B"] gives ["Hall",
        // "B"].
        if (std::ranges::find(names, name.get<std::string>()) == names.end()) {
            names.push_back(name.get<std::string>());
        }
    }
    return names;
}

bool IsBlank(std::string_view body) {
    // An empty body counts as blank too, since find_first_not_of finds nothing in it.
    return body.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// TValueList splits the lines, and each line is checked under the member name "value", so a bad
// line is reported as "value".
std::vector<std::string> SourceValueLines(const std::string& text) {
    TValueList value;
    value.SetText(text);
    std::vector<std::string> lines;
    for (const std::string& line : value.Lines()) {
        lines.push_back(DisplayableText(line, "value"));
    }
    return lines;
}

std::vector<std::string> ReadSourceValue(std::string_view body) {
    const json document = ReadObject(body);
    RejectOtherMembers(document, {"value", "lines"});
    const bool hasValue = document.contains("value");
    // This is true both when both members are given and when neither is, so exactly one is
    // required.
    if (hasValue == document.contains("lines")) {
        throw EVorlixError("The request needs either \"value\" or \"lines\"");
    }
    std::vector<std::string> lines;
    if (hasValue) {
        if (!document["value"].is_string()) {
            throw EVorlixError("\"value\" must be a text");
        }
        return SourceValueLines(document["value"].get<std::string>());
    }
    // Each element must be a displayable string; one bad element refuses the whole request.
    if (!document["lines"].is_array()) {
        throw EVorlixError("\"lines\" must be a list of texts");
    }
    for (const json& line : document["lines"]) {
        lines.push_back(DisplayableText(line, "lines"));
    }
    return lines;
}

TNotice ReadNotification(std::string_view body) {
    return NoticeOf(ReadObject(body));
}

TBroadcast ReadBroadcast(std::string_view body) {
    json document = ReadObject(body);
    TBroadcast broadcast;
    // The displays are read first, so a missing "displays" is reported before anything else.
    // Erasing the member afterwards keeps NoticeOf's member check from refusing it.
    broadcast.Displays = BroadcastDisplays(document);
    document.erase("displays");
    broadcast.Notice = NoticeOf(document);
    return broadcast;
}

bool ReadDismissal(std::string_view body) {
    // A blank body returns false without parsing; {} and {"all": false} also give false.
    if (IsBlank(body)) {
        return false;
    }
    const json document = ReadObject(body);
    RejectOtherMembers(document, {"all"});
    const auto all = document.find("all");
    if (all != document.end() && !all->is_boolean()) {
        throw EVorlixError("\"all\" must be true or false");
    }
    return all != document.end() && all->get<bool>();
}

bool ReadSwitch(std::string_view body, const char* member) {
    const json document = ReadObject(body);
    // `member` is both the only member allowed and the one required, so {} is refused too.
    RejectOtherMembers(document, {member});
    const auto found = document.find(member);
    if (found == document.end() || !found->is_boolean()) {
        throw EVorlixError(SprintF("The request needs \"%s\": true or false", member));
    }
    return found->get<bool>();
}

unsigned ReadBrightness(std::string_view body) {
    const json document = ReadObject(body);
    RejectOtherMembers(document, {"brightness"});
    // This check is needed because WholeNumberIn would return its fallback 0 for a missing member,
    // turning an empty request into brightness 0.
    if (!document.contains("brightness")) {
        throw EVorlixError("The request needs \"brightness\"");
    }
    return WholeNumberIn(document, "brightness", 0, 100, 0);
}

void ReadNothing(std::string_view body) {
    // A blank body passes without parsing; anything else must be an object with no members.
    if (!IsBlank(body)) {
        RejectOtherMembers(ReadObject(body), {});
    }
}
