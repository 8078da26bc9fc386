/*
 * Maps the client's connection status, and whether sending is paused, onto the one state a
 * display's page shows; with no client the state is Offline and the error empty.
 */
#include "session/DisplayStatusWatch.h"

#include "clients/DisplayClient.h"

TDisplayState TDisplayStatusWatch::State(bool paused) const {
    if (FClient == nullptr) {
        return TDisplayState::Offline;
    }
    // Read once, so that the state and its error come from the same status.
    const TConnectionStatus status = FClient->ConnectionStatus();
    switch (status.State) {
    case TConnectionState::Off:
        return TDisplayState::Offline;
    case TConnectionState::Connecting:
        // A display that keeps failing stays marked failed while it tries again.
        return status.LastError.empty() ? TDisplayState::Connecting : TDisplayState::Failed;
    case TConnectionState::Retrying:
        return TDisplayState::Failed;
    case TConnectionState::Connected:
        break;
    }
    // Only a connected client gets here; paused then tells Paused from Sending.
    return paused ? TDisplayState::Paused : TDisplayState::Sending;
}

std::string TDisplayStatusWatch::LastError() const {
    return FClient != nullptr ? FClient->ConnectionStatus().LastError : std::string();
}
