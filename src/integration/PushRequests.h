#pragma once

#include "rows/NotifyOptions.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TConfigurationRow;

// The documents that outside requests carry, read the same way whatever carried them. Each fails
// with EVorlixError saying what is wrong.

// The largest document accepted.
constexpr std::size_t MaxRequestBytes = 64 * 1024;

// A value's text as its lines, split at line breaks; none may hold '|' or control characters.
std::vector<std::string> SourceValueLines(const std::string& text);

// {"value": "text"} (its lines, as SourceValueLines) or {"lines": ["a", "b"]}.
std::vector<std::string> ReadSourceValue(std::string_view body);

// A message for a display and how it takes its turn.
struct TNotice {
    std::unique_ptr<TConfigurationRow> Message;
    TNotifyOptions Options;
};

// {"text": "...", "area": 2, "align": 0, "color": 1, "background": 0, "scroll": 0, "ms": 5000,
// "priority": "normal"}: only the text is needed; the rest are the row editor's defaults for a new
// row, and normal. "priority": "high" goes first; "until": "dismissed" instead of "ms" shows it
// until it is dismissed.
TNotice ReadNotification(std::string_view body);

// One notification for many displays: {"displays": ["Hall", "Entre Norra"], "text": ...} or
// {"displays": "*", "text": ...}, the other members as ReadNotification takes them.
struct TBroadcast {
    // Each named once, in the order given; nothing for every display.
    std::optional<std::vector<std::string>> Displays;
    TNotice Notice;
};
TBroadcast ReadBroadcast(std::string_view body);

// What a dismissal asks: an empty message or {} the notification on show, {"all": true} also
// those waiting. True for all.
bool ReadDismissal(std::string_view body);

// A display control's setting: {"<member>": true or false}, as {"paused": true}.
bool ReadSwitch(std::string_view body, const char* member);

// {"brightness": 0..100}.
unsigned ReadBrightness(std::string_view body);

// A request that carries nothing: an empty message or {}.
void ReadNothing(std::string_view body);
