/*
 * Tests TDLogObject's delivery of log lines. It checks the level prefix written in front of each
 * message, and that ParseLogText reads that prefix back. Messages queue until a handler is
 * attached, up to MaxQueuedMessages, keeping the newest. A relog handler gets the level and the
 * bare message. The threaded cases check three things: attaching a handler during logging loses
 * nothing, handlers run without the object's lock, and a replaced handler is never called once its
 * setter has returned.
 */
#include "log/DLogObject.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Makes the protected logging methods public for the tests. "TLogger" is the source name in every
// delivered pair.
class TLogger : public TDLogObject {
public:
    TLogger() : TDLogObject("TLogger") {}
    using TDLogObject::Log;
    using TDLogObject::LogError;
    using TDLogObject::LogErrorFmt;
    using TDLogObject::LogInfoFmt;
    using TDLogObject::LogTraceFmt;
    using TDLogObject::LogWarning;
    using TDLogObject::LogWarningFmt;
};

using Lines = std::vector<std::pair<std::string, std::string>>;

TDLogMessage Collect(Lines& lines) {
    // The handler holds `lines` by reference, so `lines` must outlive every call made through it.
    return [&lines](const std::string& source, const std::string& msg) { lines.emplace_back(source, msg); };
}

TEST(DLogObject, PrefixesTheLevelRightAlignedInSixCharacters) {
    TLogger logger;
    Lines lines;
    logger.SetOnLogMessage(Collect(lines));
    // An empty message still gets its prefix.
    logger.LogError("");
    logger.LogWarning("w");
    // The surplus argument has no conversion in the format and is ignored.
    logger.LogInfoFmt("count %d of %s", 3, "x", "surplus");
    logger.LogTraceFmt("t");
    logger.Log(LogType_Debug, "d");
    // ERROR, INFO, TRACE and DEBUG are padded on the left to six characters. WARNING has seven and
    // gets no padding.
    const Lines expected = {{"TLogger", " ERROR: "},
                            {"TLogger", "WARNING: w"},
                            {"TLogger", "  INFO: count 3 of x"},
                            {"TLogger", " TRACE: t"},
                            {"TLogger", " DEBUG: d"}};
    EXPECT_EQ(lines, expected);
}

struct ParseCase {
    std::string Text;
    std::optional<TDLogType> Level;
    std::string Message;
};

class ParseLogTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLogTextTest, ReadsBackWhatFormatLogTextWrote) {
    const std::optional<TLogText> parsed = ParseLogText(GetParam().Text);
    ASSERT_EQ(parsed.has_value(), GetParam().Level.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->Level, *GetParam().Level);
        EXPECT_EQ(parsed->Message, GetParam().Message);
    }
}

// Parsing needs the exact padded prefix. "ERROR:" without its leading space and "   ERROR:" with
// one space too many are both rejected. So is ordinary text that merely starts with a word such as
// Error.
INSTANTIATE_TEST_SUITE_P(Texts, ParseLogTextTest,
                         ::testing::Values(ParseCase{" ERROR: a: b", LogType_Error, "a: b"},
                                           ParseCase{"WARNING: w", LogType_Warning, "w"},
                                           ParseCase{"  INFO: ", LogType_Info, ""},
                                           ParseCase{" TRACE: t", LogType_Trace, "t"},
                                           ParseCase{" DEBUG: d", LogType_Debug, "d"},
                                           ParseCase{"ERROR: too short", std::nullopt, ""},
                                           ParseCase{"   ERROR: too long", std::nullopt, ""},
                                           ParseCase{"Saved data to directory \"x\"", std::nullopt, ""},
                                           ParseCase{"Error while saving: x", std::nullopt, ""}));

TEST(DLogObject, QueuesUntilAHandlerIsAttachedThenDeliversOldestFirst) {
    TLogger logger;
    // No handler yet, so these two wait in the queue.
    logger.LogError("first");
    logger.LogWarningFmt("second %s", "b");
    Lines lines;
    // Attaching delivers the queued messages in logging order, and later messages go straight
    // through.
    logger.SetOnLogMessage(Collect(lines));
    logger.LogError("third");
    const Lines expected = {
        {"TLogger", " ERROR: first"}, {"TLogger", "WARNING: second b"}, {"TLogger", " ERROR: third"}};
    EXPECT_EQ(lines, expected);

    Lines again;
    // A second handler receives nothing, so the first delivery emptied the queue.
    logger.SetOnLogMessage(Collect(again));
    EXPECT_TRUE(again.empty()) << "the queue is empty once delivered";
}

TEST(DLogObject, RelogHandlerGetsLevelAndRawMessage) {
    TLogger logger;
    std::vector<std::tuple<TDLogType, std::string, std::string>> raw;
    logger.SetOnRelogMessage([&raw](TDLogType type, const std::string& source, const std::string& msg) {
        raw.emplace_back(type, source, msg);
    });
    logger.LogWarning("careful");
    ASSERT_EQ(raw.size(), 1u);
    // The relog handler gets the message without the " ERROR: "-style prefix that the plain
    // handler sees.
    EXPECT_EQ(raw[0], std::make_tuple(LogType_Warning, std::string("TLogger"), std::string("careful")));
}

TEST(DLogObject, QueueKeepsTheNewestMessagesWhenNobodyListens) {
    TLogger logger;
    // Logs five more than the queue holds, numbered from 0. Numbers 0 to 4 are dropped, so
    // delivery runs from 5 to MaxQueuedMessages + 4.
    for (std::size_t i = 0; i < TDLogObject::MaxQueuedMessages + 5; ++i) {
        logger.LogInfoFmt("%d", static_cast<int>(i));
    }
    Lines lines;
    logger.SetOnLogMessage(Collect(lines));
    ASSERT_EQ(lines.size(), TDLogObject::MaxQueuedMessages);
    EXPECT_EQ(lines.front().second, "  INFO: 5");
    EXPECT_EQ(lines.back().second,
              SprintF("  INFO: %d", static_cast<int>(TDLogObject::MaxQueuedMessages + 4)));
}

// A worker logs without pause while the main thread attaches the handler: every message
// arrives exactly once and in the order it was logged. (Fewer messages than the queue holds.)
TEST(DLogObject, AttachingWhileAnotherThreadLogsLosesNothing) {
    // Count equals the queue size, so every message fits even if all are queued before the handler
    // arrives. Any loss would come from the race itself.
    constexpr int Count = static_cast<int>(TDLogObject::MaxQueuedMessages);
    TLogger logger;
    std::atomic<bool> started{false};
    std::thread worker([&] {
        for (int i = 0; i < Count; ++i) {
            logger.LogInfoFmt("%d", i);
            // Set after 101 messages, so the handler is attached while the worker is still
            // logging.
            if (i == 100) {
                started = true;
            }
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    Lines lines;
    logger.SetOnLogMessage(Collect(lines));
    worker.join();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i)].second, SprintF("  INFO: %d", i));
    }
}

// A handler that waits for another thread logging through the same object finds that thread
// done at once: the object's lock is not held while a handler runs, and the other thread's message
// follows once the handler has returned. (Were the lock held, the wait would run out instead.)
TEST(DLogObject, AHandlerMayWaitForAnotherThreadThatLogsThroughTheSameObject) {
    // Both handler kinds are checked, the plain one and the relog one.
    for (const bool relog : {false, true}) {
        TLogger logger;
        std::mutex linesLock;
        Lines lines;
        std::optional<std::future_status> otherThread;
        // Joined after the handler has returned: a thread stuck on a lock held around the handler
        // gets it then.
        std::thread other;
        const auto handle = [&](const std::string& msg) {
            {
                std::lock_guard lock(linesLock);
                lines.emplace_back("TLogger", msg);
            }
            // Only the first message starts the other thread. The other thread's own message also
            // passes through here but starts nothing.
            if (msg.ends_with("first")) {
                std::promise<void> done;
                const std::future<void> finished = done.get_future();
                other = std::thread([&logger, done = std::move(done)]() mutable {
                    logger.LogWarning("from another thread");
                    done.set_value();
                });
                // If the handler ran under the object's lock, the other thread's LogWarning would
                // block and this wait would run out after 10 s.
                otherThread = finished.wait_for(std::chrono::seconds(10));
            }
        };
        if (relog) {
            logger.SetOnRelogMessage(
                [&](TDLogType, const std::string&, const std::string& msg) { handle(msg); });
        } else {
            logger.SetOnLogMessage([&](const std::string&, const std::string& msg) { handle(msg); });
        }
        logger.LogError("first");
        other.join();
        ASSERT_TRUE(otherThread) << relog;
        EXPECT_EQ(*otherThread, std::future_status::ready) << "the handler ran with the object's lock held";
        const Lines expected =
            relog ? Lines{{"TLogger", "first"}, {"TLogger", "from another thread"}}
                  : Lines{{"TLogger", " ERROR: first"}, {"TLogger", "WARNING: from another thread"}};
        // `lines` can be written from another thread's delivery, so it is read under the same
        // lock.
        std::lock_guard lock(linesLock);
        EXPECT_EQ(lines, expected) << relog;
    }
}

// What a handler logs through its own object reaches it after its own call, not inside it.
TEST(DLogObject, AMessageLoggedByTheHandlerFollowsTheOneItHandles) {
    TLogger logger;
    Lines lines;
    int depth = 0;
    int deepest = 0;
    logger.SetOnLogMessage([&](const std::string& source, const std::string& msg) {
        // depth counts nested entries. deepest stays 1 only if the inner log call did not run the
        // handler inside this one.
        deepest = std::max(deepest, ++depth);
        lines.emplace_back(source, msg);
        if (msg == "  INFO: outer") {
            logger.LogInfoFmt("inner");
            // Also shows that setting a handler from inside a handler returns.
            logger.SetOnRelogMessage([](TDLogType, const std::string&, const std::string&) {});
        }
        --depth;
    });
    logger.LogInfoFmt("outer");
    logger.LogInfoFmt("after");
    EXPECT_EQ(deepest, 1);
    const Lines expected = {
        {"TLogger", "  INFO: outer"}, {"TLogger", "  INFO: inner"}, {"TLogger", "  INFO: after"}};
    EXPECT_EQ(lines, expected);
}

// Whoever sets a handler from another thread may free what the old one used as soon as the call
// returns: the old handler has finished by then and is not called again. A worker logs without
// pause while the main thread replaces the handler again and again.
TEST(DLogObject, AReplacedHandlerIsNotCalledAfterTheSetterReturns) {
    // Many replacements give the race many chances to show a late call.
    constexpr std::size_t Replacements = 200;
    TLogger logger;
    std::array<std::atomic<int>, Replacements + 1> running{};
    std::array<std::atomic<bool>, Replacements + 1> replaced{};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    // Each generation's handler marks itself in running[generation] while inside. It counts a late
    // call if its generation is already marked replaced.
    const auto handler = [&](std::size_t generation) {
        return [&, generation](const std::string&, const std::string&) {
            ++running[generation];
            if (replaced[generation]) {
                ++lateCalls;
            }
            ++calls;
            std::this_thread::yield();
            --running[generation];
        };
    };
    logger.SetOnLogMessage(handler(0));
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            logger.LogInfoFmt("tick");
        }
    });
    int stillRunning = 0;
    for (std::size_t generation = 1; generation <= Replacements; ++generation) {
        const int before = calls;
        // Waits for two more calls, so the worker is actively calling the current handler when it
        // is replaced.
        while (calls < before + 2) {
            std::this_thread::yield();
        }
        logger.SetOnLogMessage(handler(generation));
        // Marked only after the setter returned, so any later call to this generation counts as
        // late.
        replaced[generation - 1] = true;
        // Read just after the setter returns. A nonzero value means the old handler was still
        // inside a call.
        stillRunning += running[generation - 1];
    }
    stop = true;
    worker.join();
    EXPECT_EQ(stillRunning, 0);
    EXPECT_EQ(lateCalls, 0);
}

} // namespace
