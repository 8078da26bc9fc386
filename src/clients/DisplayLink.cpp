/*
 * Keeps one display connection as a state machine on a private asio thread. Calls from any thread
 * only set shared fields under FLock and post work; every phase change, timer and completion is
 * handled on that thread. A connection goes from Idle, through Waiting for a retry delay, Opening
 * and Greeting, to Connected, and CloseConnection returns it to Idle. Each completion carries the
 * connection id or attempt number it started with, and is dropped once these have moved on.
 * Senders append to FOutgoing under FLock; the thread swaps that into FWriting, which only it
 * touches.
 */
#include "clients/DisplayLink.h"

#include "clients/AsioConnection.h"
#include "clients/ConnectionRetry.h"
#include "platform/Clock.h"
#include "platform/SprintF.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace {

using std::chrono::milliseconds;

// The display's answer to the greeting ends with the first pause this long.
constexpr milliseconds VersionPause{100};
// A display that never pauses must not keep the link reading its answer.
constexpr std::size_t MaxVersionLength = 1024;
// A connection lost sooner counts as a failed attempt.
constexpr milliseconds StableAfter{1000};

// Lets threads that outlive the link post to it until it stops.
class TMailbox {
public:
    // Connector threads hold this through a shared_ptr, so they may post even after the link is
    // gone.
    explicit TMailbox(asio::io_context& io) : FIo(&io) {}
    void Post(std::function<void()> work) {
        std::lock_guard lock(FLock);
        // After Close a post is dropped, never queued on a stopped context.
        if (FIo != nullptr) {
            asio::post(*FIo, std::move(work));
        }
    }
    void Close() {
        std::lock_guard lock(FLock);
        FIo = nullptr;
    }

private:
    std::mutex FLock;
    asio::io_context* FIo;
};

} // namespace

class TDisplayLink::TImpl {
public:
    TImpl(THandlers handlers, milliseconds writeStall) : H(std::move(handlers)), FWriteStall(writeStall) {
        // The work guard keeps run() from returning while no handler is pending.
        FThread = std::thread([this] { FIo.run(); });
    }
    ~TImpl() { Stop(); }

    void Stop() {
        // The mailbox is closed first, so no other thread posts once the context is stopped.
        // stop() makes run() return despite the work guard. A second Stop finds the thread not
        // joinable.
        FMailbox->Close();
        FIo.stop();
        if (FThread.joinable()) {
            FThread.join();
        }
    }

    void SetWanted(bool wanted) {
        {
            std::lock_guard lock(FLock);
            // Set at once, so Status shows a suspend before the thread acts.
            FWantedByCaller = wanted;
            if (!wanted) {
                // Send is refused from this moment, not only once the connection closes.
                DropOutgoing();
            }
        }
        asio::post(FIo, [this, wanted] { Want(wanted); });
    }

    void SettingsChanged() {
        asio::post(FIo, [this] {
            // The next connection greets the display, and an earlier send failure is forgotten.
            FReopenQuietly = false;
            FSendFailed = false;
            AttemptAtOnce();
        });
    }

    bool Send(const std::string& bytes) {
        std::lock_guard lock(FLock);
        // FQueued counts bytes accepted but not yet written. With 60 KiB queued, a 5 KiB send is
        // refused (66560 > 65536), and nothing of it is queued.
        if (!FAccepting || FQueued + bytes.size() > OutgoingLimit) {
            return false;
        }
        Queue(bytes);
        return true;
    }

    // A suspend shows at once, before the link's thread has closed the connection.
    TConnectionStatus Status() {
        std::lock_guard lock(FLock);
        TConnectionStatus status = FPublished;
        if (!FWantedByCaller) {
            status.State = TConnectionState::Off;
            status.ConnectedSince.reset();
        }
        return status;
    }

private:
    enum class TPhase { Idle, Waiting, Opening, Greeting, Connected };

    static TConnectionState StateOf(TPhase phase) {
        switch (phase) {
        case TPhase::Waiting:
            return TConnectionState::Retrying;
        case TPhase::Opening:
        case TPhase::Greeting:
            return TConnectionState::Connecting;
        case TPhase::Connected:
            return TConnectionState::Connected;
        case TPhase::Idle:
            break;
        }
        // Idle once a handler is done: not wanted, or the settings name no display.
        return TConnectionState::Off;
    }

    // Everything below runs on the link's thread.

    void Want(bool wanted) {
        FWanted = wanted;
        if (wanted) {
            AttemptAtOnce();
            return;
        }
        // Closing a Connected link marks the next connection as quiet; a flag already set stays
        // set.
        FReopenQuietly = FReopenQuietly || FPhase == TPhase::Connected;
        CloseConnection();
    }

    void AttemptAtOnce() {
        // Clears the retry delay, so an attempt can start now.
        FRetry.Reset();
        if (FPhase == TPhase::Waiting) {
            // A pending retry wait would otherwise hold the phase at Waiting and block TryConnect.
            FRetryTimer.cancel();
            SetPhase(TPhase::Idle);
        }
        TryConnect();
    }

    void SetPhase(TPhase phase) {
        FPhase = phase;
        PublishLater();
    }

    void SetLastError(const std::string& error) {
        FLastError = error;
        PublishLater();
    }

    // Publishes once the handler under way is done, so that the steps it goes through (closed,
    // then waiting, say) are never seen.
    void PublishLater() {
        // Several changes within one handler lead to a single Publish.
        if (!FPublishPosted) {
            FPublishPosted = true;
            asio::post(FIo, [this] { Publish(); });
        }
    }

    void Publish() {
        FPublishPosted = false;
        TConnectionStatus status{StateOf(FPhase), FLastError, std::nullopt};
        if (FPhase == TPhase::Connected) {
            status.ConnectedSince = FConnectedAt;
        }
        {
            std::lock_guard lock(FLock);
            // StatusChanged fires only when the published status really differs.
            if (status == FPublished) {
                return;
            }
            FPublished = std::move(status);
        }
        H.StatusChanged();
    }

    void TryConnect() {
        if (!FWanted || FPhase != TPhase::Idle || !H.HasTarget()) {
            return;
        }
        // A positive wait parks the link in Waiting; the timer moves it back to Idle and tries
        // again.
        const std::int64_t wait = FRetry.MsecUntilAttempt();
        if (wait > 0) {
            SetPhase(TPhase::Waiting);
            FRetryTimer.expires_after(milliseconds(wait));
            FRetryTimer.async_wait([this](const asio::error_code& error) {
                // A cancelled timer reports an error. The phase check also covers a wait that
                // completed before it could be cancelled.
                if (!error && FPhase == TPhase::Waiting) {
                    SetPhase(TPhase::Idle);
                    TryConnect();
                }
            });
            return;
        }
        SetPhase(TPhase::Opening);
        // Numbered so that a done callback from an abandoned attempt is ignored in Opened.
        const std::uint64_t attempt = ++FAttempt;
        // The post function captures the shared mailbox rather than this, so a connector thread
        // can outlive the link.
        const auto mailbox = FMailbox;
        try {
            H.Open(
                FIo, [mailbox](std::function<void()> work) { mailbox->Post(std::move(work)); },
                [this, attempt](std::unique_ptr<TDisplayConnection> connection, const std::string& error) {
                    Opened(attempt, std::move(connection), error);
                });
        } catch (const std::exception& error) {
            // A throwing Open counts as a failed attempt, handled at once on this thread.
            Opened(attempt, nullptr, error.what());
        }
    }

    void Opened(std::uint64_t attempt, std::unique_ptr<TDisplayConnection> connection,
                const std::string& error) {
        // Stale: a later attempt started, or the connection was closed meanwhile.
        if (attempt != FAttempt || FPhase != TPhase::Opening) {
            return;
        }
        if (!connection) {
            SetPhase(TPhase::Idle);
            Failed(error);
            return;
        }
        FConnection = std::move(connection);
        ++FConnectionId;
        FVersion.clear();
        WatchConnection();
        if (FReopenQuietly) {
            // A quiet reopen skips the greeting, so the display keeps what it shows.
            Install(false);
            return;
        }
        SetPhase(TPhase::Greeting);
        const std::string greeting = H.Greeting();
        {
            std::lock_guard lock(FLock);
            // Queued directly, since FAccepting stays false until Install and Send still refuses
            // callers.
            Queue(greeting);
        }
        ArmVersionTimer();
    }

    void ArmVersionTimer() {
        // expires_after cancels the previous wait, so each read that arrives restarts the 100 ms
        // of silence.
        FVersionTimer.expires_after(VersionPause);
        FVersionTimer.async_wait([this, id = FConnectionId](const asio::error_code& error) {
            if (!error && id == FConnectionId && FPhase == TPhase::Greeting) {
                Install(true);
            }
        });
    }

    void Install(bool greeted) {
        FConnectedAt = Now();
        SetPhase(TPhase::Connected);
        FReopenQuietly = false;
        // FStable and the lost log reset only once the new connection has lasted StableAfter.
        FStable = false;
        FVersionTimer.cancel();
        {
            std::lock_guard lock(FLock);
            // From here Send accepts bytes.
            FAccepting = true;
        }
        FStableTimer.expires_after(StableAfter);
        FStableTimer.async_wait([this, id = FConnectionId](const asio::error_code& error) {
            if (!error && id == FConnectionId) {
                FStable = true;
                FLossLogged = false;
                // A display that stopped reading still takes a connection and its first bytes:
                // after a failed send only its answer to the greeting shows that it reads again.
                if (!FSendFailed || !FVersion.empty()) {
                    FSendFailed = false;
                    SetLastError({});
                }
                // Recovered is called only when FRetry.Succeeded reports true.
                if (FRetry.Succeeded()) {
                    H.Recovered();
                }
            }
        });
        H.Connected(greeted, FVersion);
    }

    // A pending read notices a peer that closes; what the display sends beyond its answer to the
    // greeting is of no use.
    void WatchConnection() {
        // One read is always pending while a connection is up; each completion starts the next.
        FConnection->ReadSome(FReadBuffer, sizeof FReadBuffer,
                              [this, id = FConnectionId](const std::string& error, std::size_t count) {
                                  if (id != FConnectionId) {
                                      return;
                                  }
                                  if (!error.empty()) {
                                      Lost(error);
                                      return;
                                  }
                                  if (FPhase == TPhase::Greeting) {
                                      FVersion.append(FReadBuffer, count);
                                      // For example, answers totalling 1100 bytes are cut to 1024
                                      // and install at once, without waiting for the pause.
                                      if (FVersion.size() >= MaxVersionLength) {
                                          FVersion.resize(MaxVersionLength);
                                          Install(true);
                                      } else {
                                          ArmVersionTimer();
                                      }
                                  }
                                  WatchConnection();
                              });
    }

    // Called with FLock held. FWriteScheduled: a WriteNext is posted or a write is under way, and
    // either takes up what is queued.
    void Queue(const std::string& bytes) {
        FOutgoing += bytes;
        FQueued += bytes.size();
        if (!FWriteScheduled) {
            FWriteScheduled = true;
            asio::post(FIo, [this] { WriteNext(); });
        }
    }

    // Called with FLock held.
    void DropOutgoing() {
        FAccepting = false;
        FOutgoing.clear();
        FQueued = 0;
    }

    // Several calls may be under way at once (one posted for a connection that has since been
    // replaced, say); only one write is ever in flight.
    void WriteNext() {
        // Only one write is ever in flight; it calls WriteNext again when it completes.
        if (FWriteInFlight) {
            return;
        }
        // Without a connection the flag is cleared, so the next Queue posts again.
        if (!FConnection) {
            std::lock_guard lock(FLock);
            FWriteScheduled = false;
            return;
        }
        // Once the current chunk is fully written, whatever senders queued since is swapped in
        // under the lock.
        if (FWritten == FWriting.size()) {
            std::lock_guard lock(FLock);
            FWriting.clear();
            FWritten = 0;
            if (FOutgoing.empty()) {
                FWriteScheduled = false;
                FWriteTimer.cancel();
                return;
            }
            FWriting.swap(FOutgoing);
        }
        ArmWriteTimer();
        FWriteInFlight = true;
        // A write may take only part of the chunk; FWritten tracks how far it got, and the rest
        // goes in the next call.
        FConnection->WriteSome(FWriting.data() + FWritten, FWriting.size() - FWritten,
                               [this, id = FConnectionId](const std::string& error, std::size_t count) {
                                   if (id != FConnectionId) {
                                       return;
                                   }
                                   FWriteInFlight = false;
                                   if (!error.empty()) {
                                       WriteFailed(error);
                                       return;
                                   }
                                   FWritten += count;
                                   {
                                       std::lock_guard lock(FLock);
                                       // A suspend may have dropped the count meanwhile.
                                       FQueued -= std::min(FQueued, count);
                                   }
                                   WriteNext();
                               });
    }

    void ArmWriteTimer() {
        FWriteTimer.expires_after(FWriteStall);
        FWriteTimer.async_wait([this, id = FConnectionId](const asio::error_code& error) {
            if (!error && id == FConnectionId) {
                // With the default 2000 ms this reads "No progress for 2 s".
                WriteFailed(SprintF("No progress for %g s", static_cast<double>(FWriteStall.count()) / 1000));
            }
        });
    }

    void WriteFailed(const std::string& error) {
        // Failing before Connected counts as a failed open, not a failed send.
        const bool greeting = FPhase != TPhase::Connected;
        const std::string failure = "Sending failed: " + error;
        CloseConnection();
        if (greeting) {
            Failed(failure);
            return;
        }
        // FSendFailed keeps the error shown until a stable, greeted connection clears it.
        FSendFailed = true;
        SetLastError(failure);
        H.SendFailed(error);
        FRetry.Failed(failure);
        // The next connection greets the display again.
        FReopenQuietly = false;
        TryConnect();
    }

    void Lost(const std::string& reason) {
        // Read before CloseConnection cancels the stable timer.
        const bool stable = FStable;
        CloseConnection();
        FReopenQuietly = false;
        SetLastError("Connection lost: " + reason);
        if (!FLossLogged) {
            FLossLogged = true;
            H.Lost(reason);
        }
        // A loss within StableAfter counts against the retry pace; a loss after it does not.
        if (!stable) {
            FRetry.Failed(reason);
        }
        TryConnect();
    }

    void Failed(const std::string& error) {
        FReopenQuietly = false;
        SetLastError(error);
        // FRetry decides whether this failure is worth the ConnectFailed handler.
        if (FRetry.Failed(error)) {
            H.ConnectFailed(error);
        }
        TryConnect();
    }

    // Whatever was under way ends; the completions still to come find another connection id.
    void CloseConnection() {
        if (FConnection) {
            FConnection->Close();
            FConnection.reset();
        }
        // Both counters move on, so every pending read, write, timer or open completion for the
        // old connection is ignored.
        ++FConnectionId;
        ++FAttempt;
        SetPhase(TPhase::Idle);
        FRetryTimer.cancel();
        FVersionTimer.cancel();
        FWriteTimer.cancel();
        FStableTimer.cancel();
        FWriting.clear();
        FWritten = 0;
        FWriteInFlight = false;
        // The lock is held to the end of the function, so Send cannot queue onto the dropped
        // buffer.
        std::lock_guard lock(FLock);
        DropOutgoing();
        FWriteScheduled = false;
    }

    const THandlers H;
    const milliseconds FWriteStall;
    asio::io_context FIo;
    // Keeps FIo.run() from returning while no handler is pending.
    asio::executor_work_guard<asio::io_context::executor_type> FWork = asio::make_work_guard(FIo);
    // Shared with connector threads, which can post through it until Stop closes it.
    const std::shared_ptr<TMailbox> FMailbox = std::make_shared<TMailbox>(FIo);
    asio::steady_timer FRetryTimer{FIo};
    asio::steady_timer FVersionTimer{FIo};
    asio::steady_timer FWriteTimer{FIo};
    asio::steady_timer FStableTimer{FIo};

    // The link's thread only.
    TPhase FPhase = TPhase::Idle;
    bool FWanted = false;
    bool FReopenQuietly = false;
    bool FStable = false;
    bool FLossLogged = false;
    // A send failed, and no connection since has lasted a second with an answer to its greeting.
    bool FSendFailed = false;
    bool FPublishPosted = false;
    std::string FLastError;
    TDateTime FConnectedAt = 0;
    TConnectionRetry FRetry;
    std::unique_ptr<TDisplayConnection> FConnection;
    std::uint64_t FConnectionId = 0;
    std::uint64_t FAttempt = 0;
    std::string FVersion;
    // Reads land here and, while greeting, are appended to FVersion.
    char FReadBuffer[256] = {};
    std::string FWriting;
    // How much of FWriting has gone out.
    std::size_t FWritten = 0;
    bool FWriteInFlight = false;

    // Shared with the senders.
    std::mutex FLock;
    bool FAccepting = false;
    std::string FOutgoing;
    // Bytes accepted but not yet written; compared against OutgoingLimit.
    std::size_t FQueued = 0;
    bool FWriteScheduled = false;
    bool FWantedByCaller = false;
    TConnectionStatus FPublished;

    std::thread FThread;
};

TDisplayLink::TDisplayLink(THandlers handlers, std::chrono::milliseconds writeStall)
    : FImpl(std::make_unique<TImpl>(std::move(handlers), writeStall)) {}

TDisplayLink::~TDisplayLink() = default;

void TDisplayLink::Stop() {
    FImpl->Stop();
}

void TDisplayLink::SetWanted(bool wanted) {
    FImpl->SetWanted(wanted);
}

void TDisplayLink::SettingsChanged() {
    FImpl->SettingsChanged();
}

bool TDisplayLink::Send(const std::string& bytes) {
    return FImpl->Send(bytes);
}

TConnectionStatus TDisplayLink::Status() const {
    return FImpl->Status();
}
