/*
 * Plays a serial display on the master side of a pseudo-terminal pair and lets the program under
 * test open the other side by path. Both descriptors stay open until destruction. Write sends
 * bytes through the master. Read polls the master in 10 ms steps until it has `count` bytes or 10
 * s pass. LineSettings reads back the termios of the other side.
 */
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

TPseudoTerminal::TPseudoTerminal() {
    char name[256] = {};
    if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    FPath = name;
    // Raw from the start, so that bytes the display sends early wait unechoed for the other side.
    termios settings{};
    tcgetattr(FSlave, &settings);
    cfmakeraw(&settings);
    tcsetattr(FSlave, TCSANOW, &settings);
}

TPseudoTerminal::~TPseudoTerminal() {
    close(FMaster);
    close(FSlave);
}

void TPseudoTerminal::Write(const std::string& bytes) const {
    EXPECT_EQ(::write(FMaster, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string TPseudoTerminal::Read(std::size_t count) const {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{FMaster, POLLIN, 0};
        // A poll that times out after 10 ms just loops again until the deadline, so a quiet line
        // costs at most ten seconds.
        if (poll(&ready, 1, 10) == 1) {
            char buffer[256];
            // The read asks only for what is still missing, so bytes past `count` stay queued for
            // the next Read.
            const auto received = ::read(FMaster, buffer, std::min(sizeof buffer, count - bytes.size()));
            // End of file or a read error ends the wait at once and returns what came so far.
            if (received <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(received));
        }
    }
    return bytes;
}

termios TPseudoTerminal::LineSettings() const {
    termios settings{};
    tcgetattr(FSlave, &settings);
    return settings;
}
