/*
 * Implements TDLogObject's queuing and delivery. Log and Relay hand texts to Keep, which holds
 * them in FTempMessageQueue until a log handler exists and otherwise queues them in FOutgoing
 * through Send. Deliver is run by whichever thread finds no deliverer; it drains FOutgoing and
 * releases the lock around each handler call. Setting a handler first waits for another thread's
 * delivery to end. The free functions write a level-prefixed text and read the level back.
 */
#include "log/DLogObject.h"

#include <algorithm>

TDLogObject::TDLogObject(std::string className) : FClassName(std::move(className)) {}

std::string TDLogObject::GetLogSourceName() const {
    return FClassName;
}

void TDLogObject::SetOnLogMessage(TDLogMessage handler) {
    if (!handler) {
        return;
    }
    std::unique_lock lock(FLock);
    WaitForOtherDeliverer(lock);
    FLogMessage = std::move(handler);
    // Texts kept before any handler existed are delivered, oldest first, as info-level log
    // messages; their real level is already part of the text.
    for (auto& [source, text] : FTempMessageQueue) {
        FOutgoing.push_back({false, LogType_Info, std::move(source), std::move(text)});
    }
    FTempMessageQueue.clear();
    Deliver(lock);
}

void TDLogObject::SetOnRelogMessage(TDRelogMessage handler) {
    std::unique_lock lock(FLock);
    WaitForOtherDeliverer(lock);
    FRelogMessage = std::move(handler);
    Deliver(lock);
}

void TDLogObject::Log(TDLogType level, const std::string& message) {
    const std::string source = GetLogSourceName();
    std::string text = FormatLogText(level, message);
    std::unique_lock lock(FLock);
    // Without a log handler every level is kept so it can be delivered later; once one is set,
    // only levels IsLogTypeEnabled accepts reach it.
    if (!FLogMessage || IsLogTypeEnabled(level)) {
        Keep(lock, source, std::move(text));
    }
    // The relog handler gets the bare message and its level, whether or not the level is enabled.
    if (FRelogMessage) {
        Send(lock, {true, level, source, message});
    }
    Deliver(lock);
}

void TDLogObject::Relay(const std::string& source, const std::string& text) {
    std::unique_lock lock(FLock);
    Keep(lock, source, text);
    Deliver(lock);
}

void TDLogObject::Keep(std::unique_lock<std::mutex>& lock, const std::string& source, std::string text) {
    if (FLogMessage) {
        Send(lock, {false, LogType_Info, source, std::move(text)});
        return;
    }
    // Bounded at MaxQueuedMessages: with 1000 texts kept, the 1001st drops the oldest.
    if (FTempMessageQueue.size() == MaxQueuedMessages) {
        FTempMessageQueue.pop_front();
    }
    FTempMessageQueue.emplace_back(source, std::move(text));
}

void TDLogObject::Send(std::unique_lock<std::mutex>& lock, TOutgoing message) {
    // Only a full queue with another thread delivering makes this wait. The deliverer itself,
    // logging from inside a handler, goes on because it would otherwise wait for itself.
    FDeliveryChanged.wait(lock, [this] {
        return FOutgoing.size() < MaxQueuedMessages || !FDeliverer ||
               *FDeliverer == std::this_thread::get_id();
    });
    FOutgoing.push_back(std::move(message));
}

// A handler that calls back on its own thread must not wait for itself.
void TDLogObject::WaitForOtherDeliverer(std::unique_lock<std::mutex>& lock) {
    if (!FDeliverer || *FDeliverer == std::this_thread::get_id()) {
        return;
    }
    // A nonzero count makes the deliverer stop after its current message, so this wait ends soon.
    ++FHandlerChanges;
    FDeliveryChanged.wait(lock, [this] { return !FDeliverer; });
    --FHandlerChanges;
}

// Each handler is called through a copy: it may set another one while it runs.
void TDLogObject::Deliver(std::unique_lock<std::mutex>& lock) {
    // The message stays in FOutgoing for the delivery already under way, on this thread further up
    // or on another.
    if (FDeliverer) {
        return;
    }
    FDeliverer = std::this_thread::get_id();
    try {
        while (!FOutgoing.empty() && FHandlerChanges == 0) {
            const TOutgoing message = std::move(FOutgoing.front());
            FOutgoing.pop_front();
            // The queue just went from full (1000) to 999, so senders waiting for room are woken.
            if (FOutgoing.size() == MaxQueuedMessages - 1) {
                FDeliveryChanged.notify_all();
            }
            if (message.Relog) {
                const TDRelogMessage handler = FRelogMessage;
                lock.unlock();
                if (handler) {
                    handler(message.Level, message.Source, message.Text);
                }
            } else {
                const TDLogMessage handler = FLogMessage;
                lock.unlock();
                handler(message.Source, message.Text);
            }
            lock.lock();
        }
    } catch (...) {
        // A handler threw: the lock is taken back and the delivery is ended so other threads can
        // deliver, then the exception is rethrown with the rest of FOutgoing still queued.
        if (!lock.owns_lock()) {
            lock.lock();
        }
        EndDelivery();
        throw;
    }
    EndDelivery();
}

void TDLogObject::EndDelivery() {
    FDeliverer.reset();
    FDeliveryChanged.notify_all();
}

std::string FormatLogText(TDLogType level, const std::string& message) {
    // Names shorter than six characters get leading spaces; a four-letter name gets two.
    return SprintF("%6s: %s", LogTypeName(level), message);
}

std::optional<TLogText> ParseLogText(std::string_view text) {
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view field = text.substr(0, colon);
    // An all-space field gives an empty name, since min clamps npos to the field's length.
    const std::string_view name = field.substr(std::min(field.find_first_not_of(' '), field.size()));
    for (const TDLogType level :
         {LogType_Error, LogType_Warning, LogType_Info, LogType_Trace, LogType_Debug}) {
        // Only the padding FormatLogText writes is accepted: six characters for short names,
        // otherwise the name alone.
        if (name == LogTypeName(level) && field.size() == std::max<std::size_t>(6, name.size())) {
            return TLogText{level, std::string(text.substr(colon + 2))};
        }
    }
    return std::nullopt;
}

TDLogType LogTextLevel(std::string_view text) {
    if (const auto parsed = ParseLogText(text)) {
        return parsed->Level;
    }
    // With no parsable prefix, leading spaces are trimmed and only the listed failure prefixes
    // count as errors.
    const std::string_view trimmed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    for (const std::string_view failure : {"ERROR:", "Error ", "Exception "}) {
        if (trimmed.starts_with(failure)) {
            return LogType_Error;
        }
    }
    return LogType_Info;
}
