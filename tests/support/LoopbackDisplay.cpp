/*
 * Fakes a display on loopback: Serve, on its own thread, polls the listener and every connection
 * not yet closed by the client, at most 10 ms at a time, accepting new ones and appending what
 * arrives. Tests read and act on connections by index, in order of acceptance, all under FLock.
 * TClosingPeer accepts and closes at once.
 */
#include "support/LoopbackDisplay.h"

#include "support/LoopbackSocket.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TLoopbackDisplay::TLoopbackDisplay(std::string answer) : FAnswer(std::move(answer)) {
    // Backlog 8; the chosen port is written into FPort.
    FListener = ListenOnLoopback(FPort, 8);
    FThread = std::thread([this] { Serve(); });
}

TLoopbackDisplay::~TLoopbackDisplay() {
    // Serve sees the flag within one 10 ms poll, so the join returns promptly.
    FStop = true;
    FThread.join();
    for (const auto& connection : FConnections) {
        close(connection.Fd);
    }
    close(FListener);
}

std::size_t TLoopbackDisplay::Connections() const {
    std::lock_guard lock(FLock);
    return FConnections.size();
}

std::string TLoopbackDisplay::Received(std::size_t connection) const {
    std::lock_guard lock(FLock);
    // An index not yet accepted yields an empty string rather than throwing, so waits may begin
    // before the client connects.
    return connection < FConnections.size() ? FConnections[connection].Received : std::string();
}

bool TLoopbackDisplay::WaitReceived(std::size_t connection, const std::string& expected) const {
    return WaitUntil([&] { return Received(connection) == expected; });
}

bool TLoopbackDisplay::WaitClosedByClient(std::size_t connection) const {
    return WaitUntil([&] {
        std::lock_guard lock(FLock);
        return connection < FConnections.size() && FConnections[connection].ClosedByClient;
    });
}

void TLoopbackDisplay::Send(std::size_t connection, const std::string& bytes) {
    std::lock_guard lock(FLock);
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
    EXPECT_EQ(send(FConnections.at(connection).Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

void TLoopbackDisplay::Drop(std::size_t connection) {
    std::lock_guard lock(FLock);
    // shutdown leaves the descriptor in FConnections; it is closed only in the destructor.
    shutdown(FConnections.at(connection).Fd, SHUT_RDWR);
}

void TLoopbackDisplay::Serve() {
    while (!FStop) {
        // ready[0] is always the listener; open[k] names the connection polled in ready[k + 1].
        std::vector<pollfd> ready{{FListener, POLLIN, 0}};
        std::vector<std::size_t> open;
        {
            std::lock_guard lock(FLock);
            for (std::size_t i = 0; i < FConnections.size(); ++i) {
                if (!FConnections[i].ClosedByClient) {
                    ready.push_back({FConnections[i].Fd, POLLIN, 0});
                    open.push_back(i);
                }
            }
        }
        // Zero (timeout) and negative (error) both loop back to check FStop.
        if (poll(ready.data(), ready.size(), 10) <= 0) {
            continue;
        }
        if (ready[0].revents & POLLIN) {
            Accept();
        }
        for (std::size_t i = 1; i < ready.size(); ++i) {
            // Any event, hang-up and error included, goes to Receive, whose recv result decides.
            if (ready[i].revents != 0) {
                Receive(open[i - 1]);
            }
        }
    }
}

void TLoopbackDisplay::Accept() {
    const int fd = accept(FListener, nullptr, nullptr);
    if (fd < 0) {
        return;
    }
    // The answer goes out before the connection is recorded, so it precedes anything Send adds.
    if (!FAnswer.empty()) {
        EXPECT_EQ(send(fd, FAnswer.data(), FAnswer.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(FAnswer.size()));
    }
    std::lock_guard lock(FLock);
    FConnections.push_back({fd, {}});
}

void TLoopbackDisplay::Receive(std::size_t connection) {
    char buffer[4096];
    std::lock_guard lock(FLock);
    const auto received = recv(FConnections[connection].Fd, buffer, sizeof buffer, 0);
    if (received <= 0) {
        // A closed connection is left out of later polls.
        FConnections[connection].ClosedByClient = true;
    } else {
        FConnections[connection].Received.append(buffer, static_cast<std::size_t>(received));
    }
}

TClosingPeer::TClosingPeer() {
    FListener = ListenOnLoopback(FPort, 8);
    FThread = std::thread([this] {
        while (!FStop) {
            pollfd ready{FListener, POLLIN, 0};
            if (poll(&ready, 1, 10) == 1) {
                close(accept(FListener, nullptr, nullptr));
                // Counts each listener readiness handled.
                ++FAccepted;
            }
        }
    });
}

TClosingPeer::~TClosingPeer() {
    FStop = true;
    FThread.join();
    close(FListener);
}

std::string RefusingAddress() {
    // The port's listener is already closed, so connections are refused while nothing else takes
    // the port.
    return "127.0.0.1:" + std::to_string(FreeLoopbackPort());
}
