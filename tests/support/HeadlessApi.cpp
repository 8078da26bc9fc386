/*
 * Reads the headless program's output for its API listening line and builds the loopback URL from
 * the port it names.
 */
#include "support/HeadlessApi.h"

#include <chrono>

std::string HeadlessApiUrl(ChildProcess& headless) {
    using namespace std::chrono_literals;
    const std::string listening = "API :API listening on 127.0.0.1:";
    if (!headless.WaitForOutput(listening, 15s) ||
        !headless.WaitForOutput("\n", 1s, headless.Output().find(listening))) {
        return {};
    }
    const std::size_t at = headless.Output().find(listening) + listening.size();
    // stoi stops at the first character that is not a digit, so the newline ends the port.
    return "http://127.0.0.1:" + std::to_string(std::stoi(headless.Output().substr(at)));
}
