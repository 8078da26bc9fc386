#pragma once

#include "clients/DisplayType.h"

#include <memory>
#include <span>

class TDisplayClientBase;
struct TDisplayBase;

// What the window edits a display's settings text with; it keeps one form for each.
enum class TDisplaySettingsEditor {
    // The window does not offer the kind.
    None,
    // Address and port, written "address:port".
    NetworkAddress,
    // A port number or a device path.
    SerialPort,
    // Nothing: what would be sent goes to the log.
    LogOnly,
};

// Everything that differs by kind of display. A new kind is one more entry in the table, its client,
// and a form for its settings editor in the window.
struct TDisplayKind {
    TDisplayType Code;
    // The enumerator's name, as the log names the kind.
    const char* Name;
    // As the window names the kind; empty for a kind it does not offer.
    const char* Label = "";
    TDisplaySettingsEditor Editor = TDisplaySettingsEditor::None;
    // The client; nullptr for a kind without one. It is also the check of the settings text: built
    // idle, it logs what is wrong with them.
    std::unique_ptr<TDisplayClientBase> (*Create)(const TDisplayBase& displaybase,
                                                  bool runningFromStart) = nullptr;

    bool Offered() const { return Editor != TDisplaySettingsEditor::None; }
};

// Every kind a record may name, those the window offers first and in its order.
std::span<const TDisplayKind> DisplayKinds();
// The kind of `code`; nullptr for a code outside the table.
const TDisplayKind* DisplayKindOf(int code);
