#include "integration/ApiEventStreams.h"

#include "integration/ApiTls.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace {

// What the kernel holds for a stream beside the hub's buffer: a reader that stops reading meets
// the buffer's bound soon after.
constexpr int SocketBufferBytes = 64 * 1024;
// A reader's bytes are read and dropped; so many reads at a time, so that one sending without end
// cannot hold up the others.
constexpr int ReadsPerTurn = 16;

} // namespace

struct TApiEventStreams::TConnection {
    TFileDescriptor Fd;
    std::unique_ptr<TTlsSession> Tls;
    std::shared_ptr<TEventHub::TStream> Stream;
    // Taken from the hub; written from Sent on. Left as it is until all is written, as TLS wants
    // a write it could not finish offered again unchanged.
    std::string Out;
    std::size_t Sent = 0;
    // What an unfinished write waits for (POLLIN or POLLOUT), or nothing.
    short Waits = 0;

    TByteTransfer Write() {
        const char* data = Out.data() + Sent;
        const std::size_t size = Out.size() - Sent;
        return Tls ? Tls->Write(data, size)
                   : SocketTransfer(::send(Fd.Fd(), data, size, MSG_NOSIGNAL | MSG_DONTWAIT), POLLOUT);
    }
    TByteTransfer Read(char* data, std::size_t size) {
        return Tls ? Tls->Read(data, size)
                   : SocketTransfer(::recv(Fd.Fd(), data, size, MSG_DONTWAIT), POLLIN);
    }
};

TApiEventStreams::TApiEventStreams(TEventHub& hub, int stopFd, std::chrono::milliseconds keepAlive)
    : FHub(hub), FStopFd(stopFd), FKeepAlive(keepAlive), FArrived(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (FArrived.Fd() < 0) {
        throw EVorlixError(SprintF("Cannot start the API: %s", std::strerror(errno)));
    }
    FThread = std::thread([this] { Run(); });
}

TApiEventStreams::~TApiEventStreams() {
    FThread.join();
    for (auto& connection : FConnections) {
        End(*connection);
    }
    for (auto& connection : FArrivals) {
        End(*connection);
    }
}

void TApiEventStreams::Take(TFileDescriptor fd, std::unique_ptr<TTlsSession> tls,
                            std::shared_ptr<TEventHub::TStream> stream) {
    setsockopt(fd.Fd(), SOL_SOCKET, SO_SNDBUF, &SocketBufferBytes, sizeof SocketBufferBytes);
    auto connection = std::make_unique<TConnection>();
    connection->Fd = std::move(fd);
    connection->Tls = std::move(tls);
    connection->Stream = std::move(stream);
    {
        const std::lock_guard lock(FLock);
        FArrivals.push_back(std::move(connection));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(FArrived.Fd(), &one, sizeof one);
}

void TApiEventStreams::Run() {
    // OpenSSL writes to the socket without MSG_NOSIGNAL: a reader that has gone must fail the
    // write, not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    auto nextKeepAlive = std::chrono::steady_clock::now() + FKeepAlive;
    std::vector<pollfd> ready;
    for (;;) {
        ready.assign({{FStopFd, POLLIN, 0}, {FArrived.Fd(), POLLIN, 0}, {FHub.WakeUp(), POLLIN, 0}});
        for (const auto& connection : FConnections) {
            ready.push_back({connection->Fd.Fd(), static_cast<short>(POLLIN | connection->Waits), 0});
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(nextKeepAlive - std::chrono::steady_clock::now());
        const int count =
            ::poll(ready.data(), ready.size(), static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if ((count < 0 && errno != EINTR) || ready[0].revents != 0) {
            return;
        }
        if (ready[1].revents != 0) {
            TakeArrivals();
        }
        FHub.TakeWakeUp();
        if (std::chrono::steady_clock::now() >= nextKeepAlive) {
            FHub.KeepAlive();
            nextKeepAlive = std::chrono::steady_clock::now() + FKeepAlive;
        }
        // The connections polled come first; those taken in this turn have nothing to show yet.
        for (std::size_t i = 0; i < FConnections.size(); ++i) {
            const short events = i + 3 < ready.size() ? ready[i + 3].revents : short{0};
            TConnection& connection = *FConnections[i];
            const bool keep = (events & (POLLERR | POLLHUP | POLLNVAL)) == 0 &&
                              ((events & POLLIN) == 0 || Drain(connection)) && Flush(connection);
            if (!keep) {
                End(connection);
                FConnections[i] = nullptr;
            }
        }
        std::erase(FConnections, nullptr);
    }
}

void TApiEventStreams::TakeArrivals() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(FArrived.Fd(), &count, sizeof count);
    const std::lock_guard lock(FLock);
    for (auto& connection : FArrivals) {
        FConnections.push_back(std::move(connection));
    }
    FArrivals.clear();
}

bool TApiEventStreams::Flush(TConnection& connection) {
    if (FHub.Dropped(*connection.Stream)) {
        return false;
    }
    for (;;) {
        if (connection.Sent == connection.Out.size()) {
            connection.Out.clear();
            connection.Sent = 0;
            connection.Waits = 0;
            if (!FHub.Take(*connection.Stream, connection.Out)) {
                return false;
            }
            if (connection.Out.empty()) {
                return true;
            }
        }
        const TByteTransfer sent = connection.Write();
        if (sent.Bytes == 0) {
            connection.Waits = sent.Waits;
            return sent.Waits != 0;
        }
        connection.Sent += sent.Bytes;
    }
}

bool TApiEventStreams::Drain(TConnection& connection) {
    std::array<char, 4096> dropped;
    for (int read = 0; read < ReadsPerTurn; ++read) {
        const TByteTransfer received = connection.Read(dropped.data(), dropped.size());
        if (received.Bytes == 0) {
            return received.Waits != 0;
        }
    }
    return true;
}

void TApiEventStreams::End(TConnection& connection) {
    if (connection.Tls) {
        connection.Tls->Close();
    }
    FHub.Close(connection.Stream);
}
