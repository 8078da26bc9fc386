#pragma once

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "simulator/SimDisplay.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TConfigurationRow;
class TDisplayClientBase;
class TDisplaySession;
class TVDisplay;

// The live mirror of every display a session runs: a virtual display fed with the very
// configuration strings the display's client took, as wide as the display's record says, cleared
// when the client connects anew (the display's greeting cleared the display). The window and the
// API both show these, so that each display is drawn once. Driver thread only, as the session.
class TDisplayMirrors {
public:
    struct TMirror {
        std::shared_ptr<TSimDisplay> Display;
        // The last row the display took, as the row table shows its text without values, and
        // when; empty and 0 before the first.
        std::string LastRowText;
        TDateTime LastRowAt = 0;
        // The client and its connection the mirror follows.
        const TDisplayClientBase* Client = nullptr;
        std::uint64_t Connection = 0;
    };

    // Takes the session's sent strings (TDisplaySession::SetOnSent) until it goes.
    explicit TDisplayMirrors(TDisplaySession& session, const TClock& clock = Clock());
    ~TDisplayMirrors();
    TDisplayMirrors(const TDisplayMirrors&) = delete;
    TDisplayMirrors& operator=(const TDisplayMirrors&) = delete;

    // The width a display is drawn at: its record's, or 64 when it names none, as the window has
    // always assumed.
    static int WidthOf(const TVDisplay* record);

    // The display's mirror, brought up to its width and connection; nullptr when the session runs
    // no display of that name.
    const TMirror* Find(const std::string& displayName);

private:
    TMirror* Follow(const std::string& displayName);
    void Take(const std::string& displayName, const std::string& configString, const TConfigurationRow* row);

    TDisplaySession& FSession;
    const TClock& FClock;
    std::map<std::string, TMirror> FMirrors;
};
