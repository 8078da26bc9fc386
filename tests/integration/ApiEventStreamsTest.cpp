/*
 * Checks that TApiEventStreams, given the server end of a connected socket pair, the `stop`
 * eventfd and a keep-alive interval, writes each published hub event as `event:`/`data:` text,
 * writes a keep-alive comment when nothing happens, lets the hub forget a stream whose reader
 * left, and ends a stream the hub dropped. Each test creates its streams after the fixture's
 * members exist, hands over `server` with a stream from `hub.Open()`, then calls Stop before
 * `streams` goes out of scope.
 */
#include "integration/ApiEventStreams.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace std::chrono_literals;

// The stream side on one end of a connected pair of sockets; the test reads the other.
class ApiEventStreamsTest : public ::testing::Test {
protected:
    ApiEventStreamsTest() {
        std::array<int, 2> ends{};
        // EXPECT rather than ASSERT: gtest's fatal assertions cannot be used in a constructor.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
        server = TFileDescriptor(ends[0]);
        reader = TFileDescriptor(ends[1]);
    }
    ~ApiEventStreamsTest() override { Stop(); }

    void Stop() {
        const std::uint64_t one = 1;
        // Adding 1 to the eventfd counter makes `stop` readable. The destructor writes again,
        // which only raises the counter; the result is ignored.
        [[maybe_unused]] const ssize_t written = ::write(stop.Fd(), &one, sizeof one);
    }
    // What arrives within `wait`, until the text `until` has.
    std::string Read(const std::string& until, std::chrono::milliseconds wait = 5s) {
        std::string received;
        const auto end = std::chrono::steady_clock::now() + wait;
        // The deadline is checked at least every 50 ms poll. The returned text may run past
        // `until` when later bytes arrived in the same recv.
        while (received.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd ready{reader.Fd(), POLLIN, 0};
            if (::poll(&ready, 1, 50) == 1) {
                std::array<char, 4096> buffer{};
                const ssize_t count = ::recv(reader.Fd(), buffer.data(), buffer.size(), 0);
                // Zero means the peer closed, negative an error; either way the text gathered so
                // far is returned.
                if (count <= 0) {
                    break;
                }
                received.append(buffer.data(), static_cast<std::size_t>(count));
            }
        }
        return received;
    }

    TEventHub hub;
    // The counter starts at 0, so `stop` is not readable until Stop writes to it.
    TFileDescriptor stop{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    TFileDescriptor server;
    TFileDescriptor reader;
};

TEST_F(ApiEventStreamsTest, WritesTheEventsThenAKeepAliveWhenNothingHappens) {
    // The 100 ms interval lets Read wait for the keep-alive text; both events, published first,
    // must precede it.
    TApiEventStreams streams(hub, stop.Fd(), 100ms);
    streams.Take(std::move(server), nullptr, hub.Open());
    hub.Publish("log", {{"text", "one"}});
    hub.Publish("log", {{"text", "two"}});
    EXPECT_EQ(
        Read(": keep-alive\n\n"),
        "event: log\ndata: {\"text\":\"one\"}\n\nevent: log\ndata: {\"text\":\"two\"}\n\n: keep-alive\n\n");
    Stop();
}

TEST_F(ApiEventStreamsTest, AReaderThatLeavesFreesItsPlace) {
    // An hour-long interval keeps keep-alives out of this test.
    TApiEventStreams streams(hub, stop.Fd(), 1h);
    streams.Take(std::move(server), nullptr, hub.Open());
    ASSERT_EQ(hub.OpenStreams(), 1u);
    // Replacing `reader` gives up the test's end, so the stream sees its peer leave.
    reader = TFileDescriptor();
    EXPECT_TRUE(WaitUntil([&] { return hub.OpenStreams() == 0; }));
    Stop();
}

TEST_F(ApiEventStreamsTest, AStreamTheHubDroppedIsEnded) {
    TApiEventStreams streams(hub, stop.Fd(), 1h);
    streams.Take(std::move(server), nullptr, hub.Open());
    // Nothing is read: the socket's buffers fill, then the hub's.
    const std::string big(TEventHub::BufferBytes / 8, 'x');
    EXPECT_TRUE(WaitUntil([&] {
        hub.Publish("log", big);
        return hub.OpenStreams() == 0;
    }));
    std::string received;
    std::array<char, 65536> buffer{};
    ssize_t count = 0;
    // Blocking reads drain whatever was sent before the close; recv returns 0 at the end.
    while ((count = ::recv(reader.Fd(), buffer.data(), buffer.size(), 0)) > 0) {
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
    EXPECT_EQ(count, 0) << "the connection ended";
    EXPECT_TRUE(received.starts_with("event: log\ndata: \"xxx")) << received.substr(0, 40);
    Stop();
}

} // namespace
