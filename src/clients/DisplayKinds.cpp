/*
 * Holds the fixed table of display kinds and looks kinds up by code. The three kinds with clients
 * come first, in the order the window offers them. The two Vorlix2 kinds carry only a code and a
 * name, so Offered is false and Create is null for them. Callers get the table as a span, or one
 * entry through DisplayKindOf.
 */
#include "clients/DisplayKinds.h"

#include "clients/DisplayClientDebug.h"
#include "clients/DisplayClientVorlix3COM.h"
#include "clients/DisplayClientVorlixTCPIP.h"
#include "clients/StartedClient.h"
#include "platform/UiText.h"

#include <algorithm>
#include <array>

namespace {

// Each client kind fits the same function pointer type in TDisplayKind::Create.
template <typename TClient>
std::unique_ptr<TDisplayClientBase> Built(const TDisplayBase& displaybase, bool runningFromStart) {
    return MakeClient<TClient>(displaybase, runningFromStart);
}

// The log-only client runs from the start whatever it is asked.
std::unique_ptr<TDisplayClientBase> BuiltDebug(const TDisplayBase& displaybase, bool) {
    return MakeClient<TDisplayClientDebug>(displaybase);
}

constexpr std::array<TDisplayKind, 5> Kinds = {{
    {.Code = DisplayType_Vorlix3Ip,
     .Name = "DisplayType_Vorlix3Ip",
     .Label = VORLIX_UI_TEXT("DisplayKinds", "Vorlix3 via TCP/IP"),
     .Editor = TDisplaySettingsEditor::NetworkAddress,
     .Create = Built<TDisplayClientVorlixTCPIP>},
    {.Code = DisplayType_Vorlix3Com,
     .Name = "DisplayType_Vorlix3Com",
     .Label = VORLIX_UI_TEXT("DisplayKinds", "Vorlix3 via serieport"),
     .Editor = TDisplaySettingsEditor::SerialPort,
     .Create = Built<TDisplayClientVorlix3COM>},
    {.Code = DisplayType_Debug,
     .Name = "DisplayType_Debug",
     .Label = VORLIX_UI_TEXT("DisplayKinds", "Test (bara loggen)"),
     .Editor = TDisplaySettingsEditor::LogOnly,
     .Create = BuiltDebug},
    // Named in records, without a client.
    {.Code = DisplayType_Vorlix2Com, .Name = "DisplayType_Vorlix2Com"},
    {.Code = DisplayType_Vorlix2Ip, .Name = "DisplayType_Vorlix2Ip"},
}};

} // namespace

std::span<const TDisplayKind> DisplayKinds() {
    return Kinds;
}

const TDisplayKind* DisplayKindOf(int code) {
    // Linear search on the Code member over the five entries; if codes repeated, the first match
    // would win.
    const auto found = std::ranges::find(Kinds, code, &TDisplayKind::Code);
    return found == Kinds.end() ? nullptr : &*found;
}
