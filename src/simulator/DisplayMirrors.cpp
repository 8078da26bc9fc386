/*
 * Keeps one virtual display per display name, fed by the session's sent-string callback that the
 * constructor installs and the destructor removes. Follow is the one path both Find and Take use.
 * It drops the mirror of a display that has no record or send cycle, and it rebuilds a mirror when
 * its width or client changed. It clears a mirror when the same client has reconnected.
 */
#include "simulator/DisplayMirrors.h"

#include "clients/DisplayClient.h"
#include "config/VDisplay.h"
#include "rows/RowViewTexts.h"
#include "session/DisplaySession.h"

TDisplayMirrors::TDisplayMirrors(TDisplaySession& session, const TClock& clock)
    : FSession(session), FClock(clock) {
    FSession.SetOnSent([this](const std::string& displayName, const std::string& configString,
                              const TConfigurationRow* row) { Take(displayName, configString, row); });
}

TDisplayMirrors::~TDisplayMirrors() {
    // Removed so the session never calls back into a destroyed object.
    FSession.SetOnSent({});
}

int TDisplayMirrors::WidthOf(const TVDisplay* record) {
    constexpr int unset = 64;
    return record != nullptr && record->Width() > 0 ? record->Width() : unset;
}

const TDisplayMirrors::TMirror* TDisplayMirrors::Find(const std::string& displayName) {
    return Follow(displayName);
}

TDisplayMirrors::TMirror* TDisplayMirrors::Follow(const std::string& displayName) {
    const TVDisplay* record = FSession.Model().GetDisplay(displayName);
    // Erasing here means a display that later returns under the same name starts from an empty
    // mirror.
    if (record == nullptr || FSession.Cycle(displayName) == nullptr) {
        FMirrors.erase(displayName);
        return nullptr;
    }
    const TDisplayClientBase* client = FSession.Model().GetDisplayClientFromCache(displayName);
    // Zero when no client is cached; a change of this count marks a new connection of the same
    // client.
    const std::uint64_t connection = client != nullptr ? client->ConnectionCount() : 0;
    const int width = WidthOf(record);
    TMirror& mirror = FMirrors[displayName];
    // Another width, or a display set up anew: the mirror starts empty, as the display does.
    if (!mirror.Display || mirror.Display->Width() != width || mirror.Client != client) {
        // A rebuild also resets the last row, for example width 64 to 96 gives an empty 96-wide
        // display, empty text and time 0.
        mirror = {std::make_shared<TSimDisplay>(width, FClock), {}, 0, client, connection};
    } else if (connection != mirror.Connection) {
        mirror.Connection = connection;
        // Only the areas are cleared, as the display's greeting does; the last row text and time
        // are kept.
        mirror.Display->Execute("-dac");
    }
    return &mirror;
}

void TDisplayMirrors::Take(const std::string& displayName, const std::string& configString,
                           const TConfigurationRow* row) {
    TMirror* mirror = Follow(displayName);
    if (mirror == nullptr) {
        return;
    }
    mirror->Display->ExecuteConfigString(configString);
    if (row != nullptr) {
        // Only sends that carry a row update the last row; other strings change just the display.
        mirror->LastRowText = TRowViewTexts::Of(*row, {}).Text;
        mirror->LastRowAt = FClock.Now();
    }
}
