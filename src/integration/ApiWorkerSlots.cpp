/*
 * Tracks each API worker as free, idle or busy under one lock. After every change it works out
 * which worker must give up its idle connection: none while any worker is free, otherwise the idle
 * one with the smallest IdleSince. When that choice moves, the old and the new worker are both
 * signalled through their eventfds, so each asks Yields again. A worker drains its eventfd with
 * TakeWakeUp before asking Yields, and calls Yield when a new client arrives.
 */
#include "integration/ApiWorkerSlots.h"

#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

TApiWorkerSlots::TApiWorkerSlots(std::size_t count) : FSlots(count) {
    for (TSlot& slot : FSlots) {
        // Non-blocking, so TakeWakeUp on a counter already at zero returns at once instead of
        // waiting.
        slot.WakeUp = TFileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (slot.WakeUp.Fd() < 0) {
            throw EVorlixError(SprintF("Cannot start the API: %s", std::strerror(errno)));
        }
    }
}

void TApiWorkerSlots::SetFree(std::size_t worker) {
    Set(worker, Free);
}

void TApiWorkerSlots::SetIdle(std::size_t worker) {
    Set(worker, Idle);
}

void TApiWorkerSlots::SetBusy(std::size_t worker) {
    Set(worker, Busy);
}

bool TApiWorkerSlots::Yields(std::size_t worker) const {
    std::lock_guard lock(FLock);
    return FYielding == worker;
}

bool TApiWorkerSlots::Yield(std::size_t worker) {
    std::lock_guard lock(FLock);
    if (FYielding != worker) {
        return false;
    }
    // Checking and freeing under one lock means that of two callers, only one can win the same
    // yield.
    Change(worker, Free);
    return true;
}

void TApiWorkerSlots::TakeWakeUp(std::size_t worker) const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(FSlots[worker].WakeUp.Fd(), &count, sizeof count);
}

void TApiWorkerSlots::Set(std::size_t worker, TState state) {
    std::lock_guard lock(FLock);
    Change(worker, state);
}

void TApiWorkerSlots::Change(std::size_t worker, TState state) {
    FSlots[worker].State = state;
    if (state == Idle) {
        // Worker 0 going idle, then worker 1, gives them IdleSince 1 and 2. With no worker free,
        // worker 0 is the one to yield.
        FSlots[worker].IdleSince = ++FIdleCount;
    }
    const std::optional<std::size_t> yielding = Yielding();
    if (yielding != FYielding) {
        // The old and the new yielder each see their answer to Yields change. Signal does nothing
        // for nullopt.
        Signal(FYielding);
        Signal(yielding);
        FYielding = yielding;
    }
}

std::optional<std::size_t> TApiWorkerSlots::Yielding() const {
    if (std::ranges::any_of(FSlots, [](const TSlot& slot) { return slot.State == Free; })) {
        return std::nullopt;
    }
    std::optional<std::size_t> longest;
    for (std::size_t worker = 0; worker < FSlots.size(); ++worker) {
        if (FSlots[worker].State == Idle &&
            (!longest || FSlots[worker].IdleSince < FSlots[*longest].IdleSince)) {
            longest = worker;
        }
    }
    return longest;
}

void TApiWorkerSlots::Signal(std::optional<std::size_t> worker) const {
    if (worker) {
        const std::uint64_t one = 1;
        // Only a full counter fails, and then the worker is woken anyway.
        [[maybe_unused]] const ssize_t written = ::write(FSlots[*worker].WakeUp.Fd(), &one, sizeof one);
    }
}
