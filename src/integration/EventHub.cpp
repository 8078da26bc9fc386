/*
 * Fans events out to the open Server-Sent Events streams. Publish and KeepAlive format one text,
 * and Append adds it to every stream's waiting buffer under the hub lock. A writer polls WakeUp,
 * calls TakeWakeUp, then Take to move a stream's text into its own output. When a stream's waiting
 * plus taken bytes would pass BufferBytes, it is emptied and marked dropped, and Take refuses it
 * from then on.
 */
#include "integration/EventHub.h"

#include "config/JsonText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

struct TEventHub::TStream {
    std::string Waiting;
    // Taken by the writer and perhaps not all written yet.
    std::size_t Taken = 0;
    bool Dropped = false;
};

TEventHub::TEventHub() : FWakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (FWakeUp.Fd() < 0) {
        throw EVorlixError(SprintF("Cannot start the API: %s", std::strerror(errno)));
    }
}

std::shared_ptr<TEventHub::TStream> TEventHub::Open() {
    const std::lock_guard lock(FLock);
    // Past MaxStreams (8), Open returns null and the caller has to refuse the stream.
    if (FStreams.size() >= MaxStreams) {
        return nullptr;
    }
    return FStreams.emplace_back(std::make_shared<TStream>());
}

void TEventHub::Close(const std::shared_ptr<TStream>& stream) {
    const std::lock_guard lock(FLock);
    std::erase(FStreams, stream);
}

std::size_t TEventHub::OpenStreams() const {
    const std::lock_guard lock(FLock);
    return FStreams.size();
}

void TEventHub::Publish(std::string_view type, const nlohmann::ordered_json& data) {
    Append("event: " + std::string(type) + "\ndata: " + JsonText(data) + "\n\n");
}

void TEventHub::KeepAlive() {
    Append(": keep-alive\n\n");
}

void TEventHub::Append(const std::string& text) {
    bool wake = false;
    {
        const std::lock_guard lock(FLock);
        for (const std::shared_ptr<TStream>& stream : FStreams) {
            if (stream->Dropped) {
                continue;
            }
            // With Taken 200000 and Waiting 50000, a 20000-byte event makes 270000, which is over
            // 262144, so the stream is dropped. A 10000-byte event (260000) would still fit.
            if (stream->Taken + stream->Waiting.size() + text.size() > BufferBytes) {
                stream->Dropped = true;
                stream->Waiting.clear();
                stream->Waiting.shrink_to_fit();
                wake = true;
                continue;
            }
            // Only a stream going from empty to waiting needs a wake-up. While text already waits,
            // the writer has a wake-up pending or has yet to take it.
            wake = wake || stream->Waiting.empty();
            stream->Waiting += text;
        }
    }
    if (wake) {
        const std::uint64_t one = 1;
        // Written after the lock is released. The eventfd adds the ones, so several wake-ups read
        // as a single one.
        [[maybe_unused]] const ssize_t written = ::write(FWakeUp.Fd(), &one, sizeof one);
    }
}

bool TEventHub::Dropped(const TStream& stream) const {
    const std::lock_guard lock(FLock);
    return stream.Dropped;
}

bool TEventHub::Take(TStream& stream, std::string& out) {
    const std::lock_guard lock(FLock);
    if (stream.Dropped) {
        return false;
    }
    out += stream.Waiting;
    stream.Waiting.clear();
    // Taken counts the writer's whole output, including bytes it had not yet written before, so
    // they weigh on the buffer until the next Take.
    stream.Taken = out.size();
    return true;
}

void TEventHub::TakeWakeUp() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(FWakeUp.Fd(), &count, sizeof count);
}
