/*
 * Tests TDisplayDataSourceFile, which reads a text file into Value as lines whenever its interval
 * is due. The look at the file runs on a TFileLookThread through a replaceable looker, so
 * RefreshData does not wait for it and a later refresh applies the result; RefreshUntilApplied
 * drives that cycle. A look reports Read, Unchanged or Failed, compared against the stamp of the
 * file last read. The tests cover line breaks and encodings, change detection, files that are
 * missing, unreadable, special or too large, a change of path while a look is under way, and a
 * look that never ends.
 */
#include "datasources/DisplayDataSourceFile.h"

#include "RefreshUntilApplied.h"
#include "platform/InputLimit.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using TLines = std::vector<std::string>;

// Each test gets its own temporary directory and a test clock that starts at SomeMoment.
class FileSource : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

    TempDir Dir;
    TestClock Clock{SomeMoment()};
};

TEST_F(FileSource, ReadsTheLinesOfTheFile) {
    // LF and CRLF both end a line, a lone CR stays inside its line, and a final break adds no
    // empty line; the other cases give text in several encodings that must arrive as UTF-8 lines.
    const struct {
        std::string bytes;
        TLines lines;
    } cases[] = {
        {"1\n2\n3\n", {"1", "2", "3"}},
        {"1\r\n2\r\n3", {"1", "2", "3"}},
        {"", {}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\n", {"a\rb"}},
        {"\xC5re \x80", {"Åre €"}},
        {"\xEF\xBB\xBF\xC3\x85re", {"Åre"}},
        {"K\xC3\xB8"
         "benhavn",
         {"København"}},
        {"\xFF\xFEh\0i\0"s, {"hi"}},
    };
    for (const auto& c : cases) {
        Dir.Write("in.txt", c.bytes);
        TDisplayDataSourceFile source("f", PathOf("in.txt"));
        EXPECT_TRUE(RefreshUntilApplied(source));
        EXPECT_EQ(source.Value.Lines(), c.lines) << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(FileSource, TextReadsBackWithLineBreaks) {
    Dir.Write("in.txt", "1\n2\n3\n");
    TDisplayDataSourceFile source("f", PathOf("in.txt"));
    ASSERT_TRUE(RefreshUntilApplied(source));
    // Text ends every line with CRLF, and DelimitedText joins the lines with commas.
    EXPECT_EQ(source.Value.Text(), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(source.Value.DelimitedText(), "1,2,3");
}

// Looks at files as LookAtFile does and notes what each look found.
class TCountingLooker {
public:
    // Each look delegates to LookAtFile and is noted under the lock, because looks run on another
    // thread than the one that calls Kinds.
    TFileLookThread::TLooker Looker() {
        return [this](const std::string& path, const std::optional<TFileStamp>& lastRead) {
            const TFileLook look = LookAtFile(path, lastRead);
            std::lock_guard lock(FLock);
            FKinds.push_back(look.Kind);
            return look;
        };
    }
    std::vector<TFileLook::TKind> Kinds() const {
        std::lock_guard lock(FLock);
        return FKinds;
    }

private:
    mutable std::mutex FLock;
    std::vector<TFileLook::TKind> FKinds;
};

TEST_F(FileSource, ReadsOnlyWhenDueAndAnUnchangedFileNotAgain) {
    using enum TFileLook::TKind;
    // Files are backdated by an hour so their time counts as settled; the last part of the test
    // shows what a recent time changes.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - 1h;
    const auto writeSettled = [&](const std::string& name, const std::string& text) {
        const auto path = Dir.Write(name, text);
        std::filesystem::last_write_time(path, anHourAgo);
        return path;
    };
    writeSettled("in.txt", "first");
    TDisplayDataSourceFile source("f", PathOf("in.txt"));
    TCountingLooker looks;
    source.SetLooker(looks.Looker());
    source.SetTimeoutMsec(1000);
    ASSERT_TRUE(RefreshUntilApplied(source));

    writeSettled("in.txt", "second");
    Clock.Advance(1000);
    // 1000 ms is not past the interval, so the file is not even looked at.
    EXPECT_FALSE(source.RefreshData());
    EXPECT_EQ(source.Value.Lines(), TLines{"first"}) << "not due, not read";
    Clock.Advance(1);
    ASSERT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"second"});

    Clock.Advance(1001);
    // An Unchanged look still makes the refresh succeed, with the same lines published again.
    EXPECT_TRUE(RefreshUntilApplied(source)) << "due, and published again as it stands";
    EXPECT_EQ(source.Value.Lines(), TLines{"second"});
    EXPECT_EQ(looks.Kinds(), (std::vector{Read, Read, Unchanged}));

    // Another file of the same size and time in its place, as an editor saves it.
    std::filesystem::rename(writeSettled("new.txt", "third!"), Dir / "in.txt");
    Clock.Advance(1001);
    // This look is Read, as the recorded kinds below show, even though size and time match the old
    // file.
    ASSERT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"third!"});

    // A file modified just now could change again within the same tick of the file system's
    // clock without a trace: it is read again.
    Dir.Write("in.txt", "fourth");
    // Both looks are Read because the file was modified just now.
    for (int look = 0; look < 2; ++look) {
        Clock.Advance(1001);
        ASSERT_TRUE(RefreshUntilApplied(source));
    }
    EXPECT_EQ(looks.Kinds(), (std::vector{Read, Read, Unchanged, Read, Read, Read}));
}

TEST_F(FileSource, WithoutIntervalItNeverPublishesButFollowsTheFile) {
    Dir.Write("in.txt", "x");
    TDisplayDataSourceFile source("f", PathOf("in.txt"));
    // With interval 0, RefreshData never reports a publish, yet Value still follows the file.
    source.SetTimeoutMsec(0);
    const auto refreshUntilShown = [&](const TLines& lines) {
        return WaitUntil(
            [&] {
                if (source.Value.Lines() == lines) {
                    return true;
                }
                EXPECT_FALSE(source.RefreshData());
                return false;
            },
            30s);
    };
    EXPECT_TRUE(refreshUntilShown({"x"}));
    Dir.Write("in.txt", "y");
    EXPECT_TRUE(refreshUntilShown({"y"}));
}

TEST_F(FileSource, MissingFileGivesAnEmptyValueUntilItAppears) {
    TLogRecorder log;
    TDisplayDataSourceFile source("f", PathOf("later.txt"));
    source.SetOnLogMessage(log.Handler());
    // The warning is logged once, when the source is constructed.
    EXPECT_EQ(log.Lines(), TLines{"TDisplayDataSourceFile :WARNING: Datasource f is missing source file " +
                                  PathOf("later.txt") + " on startup"});

    source.Value.Add("stale");
    // The missing file clears the stale value, and the refresh still succeeds.
    EXPECT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Count(), 0u);

    Dir.Write("later.txt", "now here");
    // 5001 ms is just past the 5000 ms default of the file class.
    Clock.Advance(5001);
    EXPECT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"now here"});
    // Neither the missing file nor its later appearance adds a log line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FileSource, UnreadableFileGivesTheFailureLine) {
    // Root ignores permission bits, so the file would be read.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not apply to root";
    }
    Dir.Write("locked.txt", "secret");
    std::filesystem::permissions(Dir / "locked.txt", std::filesystem::perms::none);
    TLogRecorder log;
    TDisplayDataSourceFile source("f", PathOf("locked.txt"));
    source.SetOnLogMessage(log.Handler());
    EXPECT_TRUE(RefreshUntilApplied(source));
    // An unreadable file puts one failure line into Value in place of its content.
    EXPECT_EQ(source.Value.Lines(), TLines{"Failed to read file " + PathOf("locked.txt")});
    EXPECT_EQ(log.Messages(),
              TLines{" ERROR: Error Datasource f while opening file " + PathOf("locked.txt") +
                     ":Cannot open file \"" + PathOf("locked.txt") + "\". Permission denied"});
}

TEST_F(FileSource, PathsThatAreNoSmallRegularFileAreRefusedUnreadAndLeaveTheValueEmpty) {
    const std::filesystem::path fifo = Dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(Dir / "folder");
    std::filesystem::resize_file(Dir.Write("huge.txt", ""), MaxInputSize + 1024 * 1024);
    // Opening the pipe for writing and closing it again ends a reader that waits for it.
    const auto freePipe = [&] { close(open(fifo.c_str(), O_WRONLY)); };
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {fifo.string(), "It is not a regular file"},
        {"/dev/zero", "It is not a regular file"},
        {PathOf("folder"), "Is a directory"},
        {PathOf("huge.txt"), "It is larger than 8 MiB"},
    };
    for (const auto& c : cases) {
        TLogRecorder log;
        TDisplayDataSourceFile source("f", c.path);
        source.SetOnLogMessage(log.Handler());
        source.Value.Add("stale");
        // If the look hung on the pipe, opening its write end lets the look thread finish.
        if (!RefreshUntilApplied(source)) {
            ADD_FAILURE() << "the read blocked";
            freePipe();
        }
        // Refused paths leave Value empty, unlike an unreadable file, which leaves a failure line.
        EXPECT_EQ(source.Value.Count(), 0u) << c.path;
        EXPECT_EQ(log.Messages(), TLines{" ERROR: Error Datasource f while opening file " + c.path +
                                         ":Cannot open file \"" + c.path + "\". " + c.reason});
    }
}

TEST_F(FileSource, AFileOfTheLargestSizeIsRead) {
    // A file of exactly MaxInputSize is accepted; it holds zero bytes without a line break, so it
    // is one line.
    std::filesystem::resize_file(Dir.Write("largest.txt", ""), MaxInputSize);
    TDisplayDataSourceFile source("f", PathOf("largest.txt"));
    EXPECT_TRUE(RefreshUntilApplied(source));
    ASSERT_EQ(source.Value.Count(), 1u);
    EXPECT_EQ(source.Value.Lines()[0].size(), MaxInputSize);
}

// A read that fails (an input/output error, say) whatever the user's rights.
TEST_F(FileSource, AFailedReadGivesTheFailureLine) {
    Dir.Write("bad.txt", "x");
    TLogRecorder log;
    TDisplayDataSourceFile source("f", PathOf("bad.txt"));
    source.SetOnLogMessage(log.Handler());
    // The looker is replaced by one that always reports Failed, so no real file error is needed.
    source.SetLooker([](const std::string&, const std::optional<TFileStamp>&) {
        TFileLook look;
        look.Kind = TFileLook::Failed;
        look.Error = "Cannot open file \"bad.txt\". Input/output error";
        return look;
    });
    EXPECT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"Failed to read file " + PathOf("bad.txt")});
    EXPECT_EQ(log.Messages(), TLines{" ERROR: Error Datasource f while opening file " + PathOf("bad.txt") +
                                     ":Cannot open file \"bad.txt\". Input/output error"});
}

// A looker that waits at the gate until the test opens it; meanwhile the look is in progress.
class TGatedLooker {
public:
    // Opens the gate so a look still waiting can end.
    ~TGatedLooker() { Open(); }
    TFileLookThread::TLooker Looker() {
        // The gate by value: a look may end after this object.
        return [this, gate = FGate](const std::string& path, const std::optional<TFileStamp>& lastRead) {
            // Only the first look fulfils FStarted, since a second set_value on a promise throws.
            if (++FLooks == 1) {
                FStarted.set_value();
            }
            gate.wait();
            return LookAtFile(path, lastRead);
        };
    }
    // A promise gives its future only once, so this can be called only once.
    bool WaitUntilLooking() { return FStarted.get_future().wait_for(30s) == std::future_status::ready; }
    void Open() {
        // exchange lets set_value run once, although both the test and the destructor call Open.
        if (!FOpened.exchange(true)) {
            FOpen.set_value();
        }
    }
    int Looks() const { return FLooks; }

private:
    std::promise<void> FOpen;
    // FGate is declared after FOpen, so the promise exists when this initializer runs.
    std::shared_future<void> FGate = FOpen.get_future().share();
    std::atomic<bool> FOpened{false};
    std::promise<void> FStarted;
    std::atomic<int> FLooks{0};
};

TEST_F(FileSource, ReinitializeTakesTheNewPathAndLeavesTheDueTimeAlone) {
    Dir.Write("a.txt", "a");
    Dir.Write("b.txt", "b");
    TDisplayDataSourceFile source("f", PathOf("a.txt"));
    source.SetTimeoutMsec(1000);
    ASSERT_TRUE(RefreshUntilApplied(source));
    source.Reinitialize(PathOf("b.txt"));
    EXPECT_EQ(source.GetConfiguration(), PathOf("b.txt"));
    // Here Reinitialize keeps the due time, so the next check is not due yet.
    EXPECT_FALSE(source.RefreshData());
    EXPECT_EQ(source.Value.Lines(), TLines{"a"}) << "not due yet";
    Clock.Advance(1001);
    ASSERT_TRUE(RefreshUntilApplied(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"b"});

    // A look at the old path that ends after the change is dropped, and the next due one is read.
    TGatedLooker gated;
    source.SetLooker(gated.Looker());
    Clock.Advance(1001);
    // The look starts on the other thread and RefreshData returns without waiting for it.
    EXPECT_FALSE(source.RefreshData());
    ASSERT_TRUE(gated.WaitUntilLooking());
    Dir.Write("b.txt", "b again");
    // The path changes while the look at b.txt waits, so its result ("b again") must be dropped.
    source.Reinitialize(PathOf("a.txt"));
    gated.Open();
    Clock.Advance(1001);
    ASSERT_TRUE(RefreshUntilTrue(source));
    EXPECT_EQ(source.Value.Lines(), TLines{"a"});
}

TEST_F(FileSource, RelativePathIsTakenFromTheCurrentDirectory) {
    Dir.Write("rel.txt", "relative");
    const auto previous = std::filesystem::current_path();
    // The previous directory is restored before the assertions, so a failure cannot leave it
    // changed.
    std::filesystem::current_path(Dir.Path());
    TDisplayDataSourceFile source("f", "rel.txt");
    const bool due = RefreshUntilApplied(source);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(due);
    EXPECT_EQ(source.Value.Lines(), TLines{"relative"});
}

// A file on a mount that hangs: its look never ends, and the refreshes go on without it.
TEST_F(FileSource, AReadThatNeverEndsHoldsUpNoRefresh) {
    Dir.Write("hung.txt", "old");
    auto source = std::make_unique<TDisplayDataSourceFile>("f", PathOf("hung.txt"));
    source->SetTimeoutMsec(1000);
    ASSERT_TRUE(RefreshUntilApplied(*source));
    TGatedLooker gated;
    source->SetLooker(gated.Looker());
    Clock.Advance(1001);
    EXPECT_FALSE(source->RefreshData());
    ASSERT_TRUE(gated.WaitUntilLooking());
    // Thirty refreshes over 15 s of test time all return at once, while the first look still
    // waits.
    for (int pass = 0; pass < 30; ++pass) {
        Clock.Advance(500);
        EXPECT_FALSE(source->RefreshData());
    }
    EXPECT_EQ(gated.Looks(), 1) << "no second look while the first goes on";
    EXPECT_EQ(source->Value.Lines(), TLines{"old"});
    // The source is destroyed while its look still waits at the gate, so destroying it must not
    // wait for that look; the gate opens only later, in the destructor of gated.
    source.reset();
}

} // namespace
