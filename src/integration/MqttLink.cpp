/*
 * TMqttLink owns a thread running Run, which loops as follows. It stops once FStopping is set.
 * With no client it attempts a connection when the backoff allows. It abandons an attempt left
 * unanswered for FAnswerWait. While connected it publishes the outbox's due messages. Then it
 * waits in poll on the eventfd and the client's socket. Other threads only touch FOutbox and
 * FStopping, under FLock, and wake the thread through the eventfd. Everything else belongs to the
 * link's thread. When Run ends, SayGoodbye announces "offline" and waits, within GoodbyeWait, for
 * the broker to take it.
 */
#include "integration/MqttLink.h"

#include "log/DLogObject.h"
#include "platform/SprintF.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {

using namespace std::chrono_literals;

// Even with nothing to do the client is served this often, for its keep-alive.
constexpr auto LongestWait = 1000ms;

} // namespace

TMqttLink::TMqttLink(TMqttOptions options, std::vector<std::string> subscriptions, TMessageHandler onMessage,
                     TDLogMessage log, TMqttWaits waits)
    : FOptions(std::move(options)), FTopics(FOptions.Prefix), FSubscriptions(std::move(subscriptions)),
      FOnMessage(std::move(onMessage)), FLog(std::move(log)), FAnswerWait(waits.Answer),
      FWakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), FBackoff(waits.FirstRetry) {
    // Started last, once every member the thread reads has been initialised.
    FThread = std::thread([this] { Run(); });
}

TMqttLink::~TMqttLink() {
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    // Woken after the flag is set, so poll returns now instead of after up to LongestWait.
    WakeUp();
    FThread.join();
}

void TMqttLink::Publish(TMqttMessage message) {
    {
        std::lock_guard lock(FLock);
        FOutbox.Put(std::move(message));
    }
    // Without the wake-up the message would wait for poll's timeout, up to a second.
    WakeUp();
}

void TMqttLink::WakeUp() {
    // Each write adds one to the eventfd's counter, and a single read in WaitAndService takes it
    // back to zero, however many writes came before.
    const std::uint64_t one = 1;
    // Only a full counter fails, and then the thread is woken anyway.
    [[maybe_unused]] const auto written = write(FWakeUp.Fd(), &one, sizeof(one));
}

TMqttMessage TMqttLink::StatusMessage(const std::string& status) const {
    return {FTopics.Status(), status, true};
}

void TMqttLink::Run() {
    for (;;) {
        {
            std::lock_guard lock(FLock);
            if (FStopping) {
                break;
            }
        }
        const TTime now = std::chrono::steady_clock::now();
        // A new client is made only when none exists and the backoff's next attempt time has come.
        if (!FClient && now >= FBackoff.NextAttempt()) {
            Attempt(now);
        } else if (FClient && !FConnected && now >= FAttemptStarted + FAnswerWait) {
            Fail("The broker does not answer", now);
        }
        if (FConnected) {
            SendDue(now);
        }
        WaitAndService(WaitLimit(now));
    }
    SayGoodbye();
}

void TMqttLink::Attempt(TTime now) {
    TMqttClient::TEvents events;
    // Only a flag: Greet runs after Service returns, inside WaitAndService's try, so its failures
    // reach Fail.
    events.OnConnected = [this] { FJustConnected = true; };
    events.OnMessage = FOnMessage;
    // Once the goodbye message's id is acknowledged, the flag stays true.
    events.OnPublished = [this](int messageId) { FGoodbyeTaken = FGoodbyeTaken || messageId == FGoodbyeId; };
    FAttemptStarted = now;
    try {
        // The last will is "offline" on the status topic, so the broker announces it if the link
        // vanishes without Disconnect.
        FClient = std::make_unique<TMqttClient>(FOptions, StatusMessage("offline"), std::move(events));
        FClient->Connect();
    } catch (const std::exception& failure) {
        Fail(failure.what(), now);
    }
}

void TMqttLink::Fail(const std::string& reason, TTime now) {
    // Destroying the client drops the connection; the next attempt builds a new one once the
    // backoff allows.
    FClient.reset();
    FConnected = false;
    // Logged only when the reason differs from the last one logged, so a broker that keeps
    // refusing gives a single line.
    if (FBackoff.Failed(reason, now) && FLog) {
        FLog("MQTT", FormatLogText(LogType_Error, SprintF("MQTT broker %s: %s", FOptions.Url, reason)));
    }
}

void TMqttLink::Greet() {
    FJustConnected = false;
    for (const std::string& topic : FSubscriptions) {
        FClient->Subscribe(topic);
    }
    // Sent after the subscriptions; StatusMessage marks it retained, so later subscribers see
    // "online" too.
    FClient->Publish(StatusMessage("online"));
    {
        std::lock_guard lock(FLock);
        // Under FLock because Publish adds to the outbox from other threads.
        FOutbox.ResendRetained();
    }
    FBackoff.Connected();
    FConnected = true;
    if (FLog) {
        FLog("MQTT", SprintF("Connected to MQTT broker %s", FOptions.Url));
    }
}

void TMqttLink::SendDue(TTime now) {
    std::vector<TMqttMessage> due;
    {
        std::lock_guard lock(FLock);
        // Taken under the lock and published outside it, so threads calling Publish never wait on
        // the network.
        due = FOutbox.TakeDue(now);
    }
    try {
        for (const TMqttMessage& message : due) {
            FClient->Publish(message);
        }
    } catch (const std::exception& failure) {
        Fail(failure.what(), now);
    }
}

// Wakes at the earliest of a second from now, the next attempt, the answer deadline or the
// outbox's next due time; with a 5 s answer wait and an attempt 4.5 s old, it waits 0.5 s.
TMqttLink::TTime TMqttLink::WaitLimit(TTime now) {
    TTime until = now + LongestWait;
    if (!FClient) {
        return std::min(until, FBackoff.NextAttempt());
    }
    if (!FConnected) {
        return std::min(until, FAttemptStarted + FAnswerWait);
    }
    std::lock_guard lock(FLock);
    if (const auto due = FOutbox.NextDue()) {
        // Clamped to now, so an overdue message gives a zero wait instead of a negative one.
        until = std::min(until, std::max(*due, now));
    }
    return until;
}

void TMqttLink::WaitAndService(TTime until) {
    // With no client the second entry's descriptor is -1, which poll skips.
    pollfd watched[2] = {{FWakeUp.Fd(), POLLIN, 0}, {-1, 0, 0}};
    if (FClient) {
        watched[1] = {FClient->Socket(), static_cast<short>(POLLIN | (FClient->WantsWrite() ? POLLOUT : 0)),
                      0};
    }
    // Rounded up so that 0.4 ms left does not become a zero wait, which would spin the loop until
    // the deadline passes.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    poll(watched, 2, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
    // Draining the counter keeps the eventfd from staying readable and waking every poll.
    if (watched[0].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(FWakeUp.Fd(), &count, sizeof(count));
    }
    if (!FClient) {
        return;
    }
    try {
        FClient->Service();
        if (FJustConnected) {
            Greet();
        }
    } catch (const std::exception& failure) {
        Fail(failure.what(), std::chrono::steady_clock::now());
    }
}

void TMqttLink::SayGoodbye() {
    if (!FConnected) {
        FClient.reset();
        return;
    }
    try {
        // The goodbye's id lets OnPublished tell when this message, rather than another, has
        // reached the broker.
        FGoodbyeId = FClient->Publish(StatusMessage("offline"));
        const TTime until = std::chrono::steady_clock::now() + GoodbyeWait;
        // WaitAndService may call Fail and reset the client, hence the check after each pass.
        while (!FGoodbyeTaken && std::chrono::steady_clock::now() < until) {
            WaitAndService(until);
            if (!FClient) {
                return;
            }
        }
        FClient->Disconnect();
    } catch (const std::exception&) {
        // The broker is gone already; its last will says "offline" for us.
    }
    FClient.reset();
    FConnected = false;
}
