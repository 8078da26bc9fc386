/*
 * Picks the concrete client for a display description's type and makes it through MakeClient. The
 * debug client ignores runningFromStart and starts running.
 */
#include "clients/DisplayClient.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayClientDebug.h"
#include "clients/DisplayClientVorlix3COM.h"
#include "clients/DisplayClientVorlixTCPIP.h"
#include "clients/StartedClient.h"

std::unique_ptr<TDisplayClientBase> TDisplayClientBase::CreateClient(const TDisplayBase& displaybase,
                                                                     bool runningFromStart) {
    switch (displaybase.DisplayType) {
    case DisplayType_Debug:
        return MakeClient<TDisplayClientDebug>(displaybase);
    case DisplayType_Vorlix3Com:
        return MakeClient<TDisplayClientVorlix3COM>(displaybase, runningFromStart);
    case DisplayType_Vorlix3Ip:
        return MakeClient<TDisplayClientVorlixTCPIP>(displaybase, runningFromStart);
    default:
        // Any other type, including a number no client handles, yields no client.
        return nullptr;
    }
}
