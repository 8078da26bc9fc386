#pragma once

#include "log/DLogType.h"
#include "platform/SprintF.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

// (source, message): source is the class name of the logging object.
using TDLogMessage = std::function<void(const std::string& source, const std::string& msg)>;
// (level, source, message) without the level prefix.
using TDRelogMessage =
    std::function<void(TDLogType logType, const std::string& source, const std::string& msg)>;

// Base of every runtime object that reports messages. Messages logged before a handler is
// attached wait in a queue and are delivered, oldest first, when it is attached.
//
// Safe across threads: messages of one object reach its handlers one at a time, in the order
// logged, and never while the object's lock is held, so a handler may log through the object
// again or wait for another thread that does. Whoever finds no delivery under way hands the
// waiting messages on; a thread that logs meanwhile leaves its message to it and goes on. A
// handler set from another thread takes over once the call under way has returned, so that the
// one it replaces is not called any more.
class TDLogObject {
public:
    // Messages kept while no handler is attached; older ones are dropped beyond this. Also the
    // most that wait for a delivery under way: a thread that logs more waits for room.
    static constexpr std::size_t MaxQueuedMessages = 1000;

    explicit TDLogObject(std::string className);
    virtual ~TDLogObject() = default;
    TDLogObject(const TDLogObject&) = delete;
    TDLogObject& operator=(const TDLogObject&) = delete;

    virtual std::string GetLogSourceName() const;

    void SetOnLogMessage(TDLogMessage handler);
    void SetOnRelogMessage(TDRelogMessage handler);

protected:
    void Log(TDLogType level, const std::string& message);
    // Hands on a text that another object logged, under that object's source name, as if this
    // object had logged it (queued while no handler is attached).
    void Relay(const std::string& source, const std::string& text);

    template <typename... Args> void LogFmt(TDLogType level, const std::string& format, Args&&... args) {
        Log(level, SprintF(format, std::forward<Args>(args)...));
    }
    void LogError(const std::string& message) { Log(LogType_Error, message); }
    template <typename... Args> void LogErrorFmt(const std::string& format, Args&&... args) {
        LogFmt(LogType_Error, format, std::forward<Args>(args)...);
    }
    void LogWarning(const std::string& message) { Log(LogType_Warning, message); }
    template <typename... Args> void LogWarningFmt(const std::string& format, Args&&... args) {
        LogFmt(LogType_Warning, format, std::forward<Args>(args)...);
    }
    template <typename... Args> void LogInfoFmt(const std::string& format, Args&&... args) {
        LogFmt(LogType_Info, format, std::forward<Args>(args)...);
    }
    template <typename... Args> void LogTraceFmt(const std::string& format, Args&&... args) {
        LogFmt(LogType_Trace, format, std::forward<Args>(args)...);
    }

private:
    // A message on its way: the text for the log handler, or the level and message for the relog
    // handler.
    struct TOutgoing {
        bool Relog;
        TDLogType Level;
        std::string Source;
        std::string Text;
    };

    // These are called with the lock held.
    // Sends the text to the log handler, or queues it while there is none.
    void Keep(std::unique_lock<std::mutex>& lock, const std::string& source, std::string text);
    // Queues the message for delivery, waiting while another thread delivers a full queue.
    void Send(std::unique_lock<std::mutex>& lock, TOutgoing message);
    void WaitForOtherDeliverer(std::unique_lock<std::mutex>& lock);
    // Hands FOutgoing to the handlers, unless a delivery is under way already (on this thread,
    // further up, or on another) or a handler is about to be set.
    void Deliver(std::unique_lock<std::mutex>& lock);
    void EndDelivery();

    const std::string FClassName;
    std::mutex FLock;
    // Notified when a delivery ends and when a full queue has room again.
    std::condition_variable FDeliveryChanged;
    // (source, text) of messages waiting for a handler.
    std::deque<std::pair<std::string, std::string>> FTempMessageQueue;
    std::deque<TOutgoing> FOutgoing;
    // The thread handing FOutgoing to the handlers, without the lock, if one does.
    std::optional<std::thread::id> FDeliverer;
    // Threads waiting to set a handler: the deliverer leaves the rest to them.
    int FHandlerChanges = 0;
    TDLogMessage FLogMessage;
    TDRelogMessage FRelogMessage;
};

// The text handed to a log handler: level right-aligned in six characters, ": ", message.
std::string FormatLogText(TDLogType level, const std::string& message);

// The level and the message of a text that FormatLogText made; nothing for any other text.
struct TLogText {
    TDLogType Level;
    std::string Message;
};
std::optional<TLogText> ParseLogText(std::string_view text);

// The level of a text handed to a log handler: the one FormatLogText gave it; the error level for
// the failure messages that carry no level ("Error while ...", "Exception during ...", and an
// "ERROR:" written out); information for everything else.
TDLogType LogTextLevel(std::string_view text);
