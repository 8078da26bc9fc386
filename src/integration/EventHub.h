#pragma once

#include "platform/FileDescriptor.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The events of the session for the streams that read them (Server-Sent Events): at most
// MaxStreams at once, each with a buffer of BufferBytes for the events not yet written to its
// reader. A reader that falls that far behind is dropped rather than let the buffer grow: its
// stream is marked so, and whoever writes it ends it. Publishing only appends to the buffers, under
// a short lock, so that the session's ticks never wait for a reader. Any thread may call.
class TEventHub {
public:
    static constexpr std::size_t MaxStreams = 8;
    static constexpr std::size_t BufferBytes = 256 * 1024;

    // One reader's events; only the hub looks inside.
    struct TStream;

    // Fails with EVorlixError when the system has no wake-ups to give.
    TEventHub();

    // A new stream, which gets the events published from now on; nothing while MaxStreams are open.
    std::shared_ptr<TStream> Open();
    // Its place is free again.
    void Close(const std::shared_ptr<TStream>& stream);
    std::size_t OpenStreams() const;

    // "event: TYPE\ndata: DATA\n\n" to every stream, DATA as one line of JSON.
    void Publish(std::string_view type, const nlohmann::ordered_json& data);
    // A comment line to every stream, so that readers and whatever lies between them and the
    // program see the stream alive.
    void KeepAlive();

    // Whether the stream was dropped.
    bool Dropped(const TStream& stream) const;
    // Moves the events waiting for the stream to the end of `out`, which its writer then holds until
    // every byte is written: they count against the stream's buffer till the next Take. False when
    // the stream was dropped.
    bool Take(TStream& stream, std::string& out);

    // Becomes readable when a stream's events waited for nothing before, or it was dropped.
    // TakeWakeUp reads it empty; take it before the events, so that none goes unnoticed.
    int WakeUp() const { return FWakeUp.Fd(); }
    void TakeWakeUp() const;

private:
    void Append(const std::string& text);

    mutable std::mutex FLock;
    std::vector<std::shared_ptr<TStream>> FStreams;
    TFileDescriptor FWakeUp;
};
