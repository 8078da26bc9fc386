#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// What each of the API's workers is doing, so that clients holding idle kept-alive connections
// cannot keep a new client waiting: while no worker is free, the worker whose connection has waited
// longest for its next request watches for new clients too, and gives its connection up when one
// arrives. Each worker asks only about itself; any thread may call.
class TApiWorkerSlots {
public:
    // `count` workers, all free. Fails with EVorlixError when the system has no wake-ups to give.
    explicit TApiWorkerSlots(std::size_t count);

    // The worker waits for a new client.
    void SetFree(std::size_t worker);
    // The worker's connection waits for its next request.
    void SetIdle(std::size_t worker);
    // The worker serves a request.
    void SetBusy(std::size_t worker);

    // Whether the worker is the one to give its connection up when a new client arrives.
    bool Yields(std::size_t worker) const;
    // Gives the worker's connection up for a new client: true, and the worker free, when it still is
    // the one to do so.
    bool Yield(std::size_t worker);

    // Becomes readable when the answer of Yields may have changed for the worker. TakeWakeUp reads
    // it empty; take it before asking, so that no change goes unnoticed.
    int WakeUp(std::size_t worker) const { return FSlots[worker].WakeUp.Fd(); }
    void TakeWakeUp(std::size_t worker) const;

private:
    enum TState { Free, Idle, Busy };
    struct TSlot {
        TState State = Free;
        // Grows with each SetIdle: the smallest is the longest idle.
        std::uint64_t IdleSince = 0;
        TFileDescriptor WakeUp;
    };

    void Set(std::size_t worker, TState state);
    // Set, with the lock held.
    void Change(std::size_t worker, TState state);
    std::optional<std::size_t> Yielding() const;
    void Signal(std::optional<std::size_t> worker) const;

    mutable std::mutex FLock;
    std::vector<TSlot> FSlots;
    std::uint64_t FIdleCount = 0;
    std::optional<std::size_t> FYielding;
};
