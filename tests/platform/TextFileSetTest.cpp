/*
 * Tests TTextFileSet, which stages new contents for several files and replaces them all together
 * at Commit, and TKnownFiles, which remembers what files held when they were read. Staging already
 * writes, so errors such as a missing directory surface at Stage. A failure while staging, or a
 * set dropped without Commit, leaves the directory exactly as it was. Given a TKnownFiles, Commit
 * first checks that each target still holds what was read and refuses the whole set with
 * EFileChanged if one does not. It then records what it wrote, so a later save builds on that.
 */
#include "platform/TextFileSet.h"

#include "platform/KnownFiles.h"
#include "platform/VorlixError.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

// While it lives, no file of this process can grow beyond `bytes`: a write past it fails with
// EFBIG, as a full disk fails with ENOSPC, whoever runs the test.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back.
    // SIGXFSZ must be ignored: by default that signal ends the process, while ignored it lets the
    // write simply fail with EFBIG.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, FOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the old limit and handler, so later tests can write files of any size again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    // Not copyable: a copy would restore the limit a second time when it is destroyed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};

TEST(TextFileSetTest, NothingChangesBeforeTheCommitAndEverythingAtIt) {
    TempDir dir;
    dir.Write("a.json", "old a");
    dir.Write("b.json", "old b");
    TTextFileSet files;
    files.Stage(dir / "a.json", "new a");
    files.Stage(dir / "b.json", "new b");
    // StageText writes in a different encoding: the two-byte UTF-8 sequence staged ends up on disk
    // as the single byte 0xE5.
    files.StageText(dir / "c.json", "\xC3\xA5");
    EXPECT_EQ(dir.Read("a.json"), "old a");
    EXPECT_EQ(dir.Read("b.json"), "old b");
    EXPECT_FALSE(fs::exists(dir / "c.json"));
    files.Commit();
    EXPECT_EQ(dir.Contents(), (std::map<std::string, std::string>{
                                  {"a.json", "new a"}, {"b.json", "new b"}, {"c.json", "\xE5"}}));
}

TEST(TextFileSetTest, AFailureOnALaterFileLeavesEveryFileAsItWasAndNoTemporaryFile) {
    TempDir dir;
    dir.Write("a.json", "old a");
    dir.Write("b.json", "old b");
    // A directory and a symbolic link that points to itself take two of the target names, so
    // writing to either fails.
    fs::create_directory(dir / "occupied.json");
    fs::create_symlink("loop.json", dir / "loop.json");
    const std::string large(4096, 'x');
    struct TCase {
        std::string Name;
        std::function<void(TTextFileSet&)> StageSecond;
        std::string Expected;
    };
    const TCase cases[] = {
        {"missing directory", [&](TTextFileSet& files) { files.Stage(dir / "missing" / "b.json", "new b"); },
         "Cannot create file \"" + (dir / "missing" / "b.json").string() + "\". No such file or directory"},
        {"directory in the place", [&](TTextFileSet& files) { files.Stage(dir / "occupied.json", "new b"); },
         "Cannot write file \"" + (dir / "occupied.json").string() + "\". Is a directory"},
        {"link loop", [&](TTextFileSet& files) { files.Stage(dir / "loop.json", "new b"); },
         "Cannot create file \"" + (dir / "loop.json").string() + "\". Too many levels of symbolic links"},
        {"no room",
         [&](TTextFileSet& files) {
             // The limit is half the 4096 bytes staged, so the write stops at 2048. It lives only
             // inside this lambda and is lifted before the directory is compared.
             const FileSizeLimit limit(large.size() / 2);
             files.Stage(dir / "b.json", large);
         },
         "Cannot write file \"" + (dir / "b.json").string() + "\". File too large"},
    };
    // Taken once after the setup: every case must leave exactly these files, with a.json still
    // "old a" and no temporary file.
    const auto before = dir.Contents();
    for (const TCase& c : cases) {
        {
            TTextFileSet files;
            files.Stage(dir / "a.json", "new a");
            EXPECT_THAT([&] { c.StageSecond(files); }, ThrowsMessage<EVorlixError>(StrEq(c.Expected)))
                << c.Name;
        }
        EXPECT_EQ(dir.Contents(), before) << c.Name;
    }
}

TEST(TextFileSetTest, ASetWithoutCommitRemovesItsTemporaryFiles) {
    TempDir dir;
    {
        TTextFileSet files;
        files.Stage(dir / "a.json", "new a");
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Which file is at the path: a file replaced by a save is another file, one left alone is not.
ino_t Inode(const fs::path& path) {
    // Zeroed, so a failed stat yields inode 0 after the failure has been recorded.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

struct TMeanwhileCase {
    std::string Name;
    // What someone else does to b.json between the read and the save.
    std::function<void(const TempDir&)> Meanwhile;
    bool Refused;
};

// A save of two files read before, guarded by what they held: a file that someone else changed
// since refuses the whole save, and nothing is written.
TEST(TextFileSetTest, AGuardedSetRefusesToReplaceAFileChangedSinceItWasRead) {
    const TMeanwhileCase cases[] = {
        {"nothing", [](const TempDir&) {}, false},
        {"edited", [](const TempDir& dir) { dir.Write("b.json", "edited b"); }, true},
        {"removed", [](const TempDir& dir) { fs::remove(dir / "b.json"); }, true},
        {"written with the same bytes", [](const TempDir& dir) { dir.Write("b.json", "old b"); }, false},
        {"given the new content already", [](const TempDir& dir) { dir.Write("b.json", "new b"); }, false},
    };
    for (const TMeanwhileCase& c : cases) {
        TempDir dir;
        dir.Write("a.json", "old a");
        dir.Write("b.json", "old b");
        TKnownFiles known;
        EXPECT_EQ(known.Read(dir / "a.json"), "old a");
        known.Read(dir / "b.json");
        c.Meanwhile(dir);
        const auto before = dir.Contents();
        // 0 stands for an absent b.json; the inode is only compared when b.json holds "new b".
        const ino_t b = fs::exists(dir / "b.json") ? Inode(dir / "b.json") : 0;

        const auto save = [&] {
            TTextFileSet files(known);
            files.Stage(dir / "a.json", "new a");
            files.Stage(dir / "b.json", "new b");
            files.Commit();
        };
        // Only a change in content refuses the save: a rewrite with the same bytes or with the
        // staged bytes passes. An edit or a removal throws, and a.json, though unchanged, is not
        // written either.
        if (c.Refused) {
            EXPECT_THAT(save, ThrowsMessage<EFileChanged>(
                                  StrEq("\"" + (dir / "b.json").string() +
                                        "\" changed on disk since it was loaded; reload first")))
                << c.Name;
            EXPECT_EQ(dir.Contents(), before) << c.Name << ": nothing written, no temporary file left";
            continue;
        }
        save();
        EXPECT_EQ(dir.Contents(),
                  (std::map<std::string, std::string>{{"a.json", "new a"}, {"b.json", "new b"}}))
            << c.Name;
        // When b.json already holds the staged content, an unchanged inode shows that the save
        // left that file alone instead of replacing it.
        if (before.at("b.json") == "new b") {
            EXPECT_EQ(Inode(dir / "b.json"), b) << c.Name << ": a file holding its new content stays";
        }
    }
}

TEST(TextFileSetTest, AGuardedSetKnowsWhatItWroteAndLeavesAFileHoldingItsContent) {
    TempDir dir;
    dir.Write("same.json", "same");
    TKnownFiles known;
    known.Read(dir / "same.json");
    const ino_t same = Inode(dir / "same.json");
    {
        TTextFileSet files(known);
        files.Stage(dir / "same.json", "same");
        files.Stage(dir / "new.json", "first");
        files.Commit();
    }
    EXPECT_EQ(Inode(dir / "same.json"), same) << "not rewritten";
    EXPECT_EQ(dir.Read("new.json"), "first");
    {
        TTextFileSet files(known);
        files.Stage(dir / "new.json", "second");
        files.Commit();
    }
    EXPECT_EQ(dir.Read("new.json"), "second") << "what the first save wrote is known";

    dir.Write("appeared.json", "made by hand");
    TTextFileSet files(known);
    files.Stage(dir / "appeared.json", "ours");
    EXPECT_THROW(files.Commit(), EFileChanged) << "a file never read is known as absent";
    EXPECT_EQ(dir.Read("appeared.json"), "made by hand");
}

TEST(TextFileSetTest, AFileThatCouldNotBeReadIsKnownAsAbsent) {
    TempDir dir;
    TKnownFiles known;
    // The failed Read still records the path as absent, so it counts as unchanged while it stays
    // missing and as changed once it appears.
    EXPECT_THROW(known.Read(dir / "missing.json"), EVorlixError);
    EXPECT_TRUE(known.Unchanged(dir / "missing.json"));
    EXPECT_NO_THROW(known.CheckUnchanged(dir / "missing.json"));
    dir.Write("missing.json", "made since");
    EXPECT_FALSE(known.Unchanged(dir / "missing.json"));
    EXPECT_THROW(known.CheckUnchanged(dir / "missing.json"), EFileChanged);
}

} // namespace
