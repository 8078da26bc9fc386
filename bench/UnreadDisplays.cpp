#include "UnreadDisplays.h"

#include "support/LoopbackSocket.h"

#include <unistd.h>

namespace {

// Room for the reconnections of a long run: none of them is ever accepted.
constexpr int Backlog = 64;

} // namespace

TUnreadTcpDisplay::TUnreadTcpDisplay() {
    FListener = ListenOnLoopback(FPort, Backlog, true);
}

TUnreadTcpDisplay::~TUnreadTcpDisplay() {
    close(FListener);
}

std::string TUnreadTcpDisplay::Address() const {
    return "127.0.0.1:" + std::to_string(FPort);
}
