#pragma once

#include "integration/ApiTls.h"
#include "integration/EventHub.h"
#include "platform/FileDescriptor.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The API's event streams once their answer's head is written: one thread writes every stream's
// events as the hub has them, without waiting for any reader, reads and drops what the readers
// send, ends a stream whose reader left or was dropped by the hub, and has the hub send a keep-alive
// comment every `keepAlive`. So a stream holds no request worker. Everything ends when `stopFd`
// becomes readable.
class TApiEventStreams {
public:
    static constexpr int KeepAliveSeconds = 15;

    // Fails with EVorlixError when the system has no wake-ups to give.
    TApiEventStreams(TEventHub& hub, int stopFd,
                     std::chrono::milliseconds keepAlive = std::chrono::seconds(KeepAliveSeconds));
    // Once the stop is given.
    ~TApiEventStreams();
    TApiEventStreams(const TApiEventStreams&) = delete;
    TApiEventStreams& operator=(const TApiEventStreams&) = delete;

    // Carries on the connection `fd`, through `tls` when it has one, with `stream`, opened on the hub.
    void Take(TFileDescriptor fd, std::unique_ptr<TTlsSession> tls,
              std::shared_ptr<TEventHub::TStream> stream);

private:
    struct TConnection;

    void Run();
    void TakeArrivals();
    // Writes what it can; false when the connection is to end.
    bool Flush(TConnection& connection);
    // Reads and drops what the reader sent; false when it has gone.
    bool Drain(TConnection& connection);
    void End(TConnection& connection);

    TEventHub& FHub;
    const int FStopFd;
    const std::chrono::milliseconds FKeepAlive;
    TFileDescriptor FArrived;
    std::mutex FLock;
    std::vector<std::unique_ptr<TConnection>> FArrivals;
    // The thread's own.
    std::vector<std::unique_ptr<TConnection>> FConnections;
    std::thread FThread;
};
