#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A display on a loopback port: accepts every connection, answers it at once with `answer`, and
// keeps what each connection sends.
class TLoopbackDisplay {
public:
    explicit TLoopbackDisplay(std::string answer = "");
    ~TLoopbackDisplay();
    TLoopbackDisplay(const TLoopbackDisplay&) = delete;
    TLoopbackDisplay& operator=(const TLoopbackDisplay&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(FPort); }
    std::uint16_t Port() const { return FPort; }

    std::size_t Connections() const;
    std::string Received(std::size_t connection) const;
    bool WaitReceived(std::size_t connection, const std::string& expected) const;
    bool WaitClosedByClient(std::size_t connection) const;
    // The display sends something of its own accord.
    void Send(std::size_t connection, const std::string& bytes);
    // The display drops the connection.
    void Drop(std::size_t connection);

private:
    struct TConnection {
        int Fd;
        std::string Received;
        bool ClosedByClient = false;
    };

    void Serve();
    void Accept();
    void Receive(std::size_t connection);

    const std::string FAnswer;
    int FListener = -1;
    std::uint16_t FPort = 0;
    mutable std::mutex FLock;
    std::vector<TConnection> FConnections;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// A peer that accepts every connection and closes it at once.
class TClosingPeer {
public:
    TClosingPeer();
    ~TClosingPeer();
    TClosingPeer(const TClosingPeer&) = delete;
    TClosingPeer& operator=(const TClosingPeer&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(FPort); }
    int Accepted() const { return FAccepted; }

private:
    int FListener = -1;
    std::uint16_t FPort = 0;
    std::atomic<int> FAccepted{0};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// An address on which nothing listens: connections to it are refused.
std::string RefusingAddress();
