// vorlix-headless reloading its configuration directory on SIGHUP, against displays on loopback
// ports that count their connections.

#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// Counts matches that do not overlap: each search resumes after the end of the previous match, so
// "aaaa" with part "aa" counts 2, not 3.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Polls with WaitUntil until `text` appears anywhere in what the display has received so far on
// the connection with index `connection`; the tests pass 0 and check separately that only one
// connection was made.
bool Shows(const TLoopbackDisplay& display, std::size_t connection, const std::string& text) {
    return WaitUntil([&] { return display.Received(connection).find(text) != std::string::npos; });
}

// Overwrites the display's rows file with a single text row, built with the value 300, so any
// earlier rows of that display are gone.
void WriteRow(const ConfigurationDir& config, const std::string& displayName, const std::string& text) {
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow(text, 300));
    config.WriteRows(displayName, rows);
}

// Writes the files of `next` over those of `config`, as an operator editing the directory would.
void Replace(const ConfigurationDir& config, const ConfigurationDir& next) {
    // Only the files present in `next` are copied, so a file of `config` that `next` lacks stays
    // on disk; the rows file of "Removed" remains even though the new displays file no longer
    // names it.
    for (const auto& entry : std::filesystem::directory_iterator(next.Dir().Path())) {
        std::filesystem::copy_file(entry.path(), config.Dir() / entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// The exact line logged after a successful reload; the second test relies on its absence after a
// failed one.
std::string Reloaded(const ConfigurationDir& config) {
    return "Reloaded configuration from \"" + config.Path() + "\"";
}

// "Kept" has the same name and address before and after, "Changed" keeps its name but moves to the
// address of `moved`, and "Removed" disappears, so the reload must keep one connection, replace
// one and close one.
TEST(HeadlessReloadTest, KeepsUnchangedDisplaysConnectedAndFollowsTheFiles) {
    TLoopbackDisplay kept("VX 2.0");
    TLoopbackDisplay changed("VX 2.0");
    TLoopbackDisplay removed("VX 2.0");
    TLoopbackDisplay moved("VX 2.0");
    ConfigurationDir config;
    config.AddDisplay("Kept", 4, kept.Address());
    config.AddDisplay("Changed", 4, changed.Address());
    config.AddDisplay("Removed", 4, removed.Address());
    config.Write();
    for (const char* name : {"Kept", "Changed", "Removed"}) {
        WriteRow(config, name, "Before");
    }
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, config.Path()});
    for (const TLoopbackDisplay* display : {&kept, &changed, &removed}) {
        ASSERT_TRUE(Shows(*display, 0, "Before")) << headless.Output();
    }

    // `next` lists "Changed" before "Kept", so a new order alone must not count as a change that
    // reconnects "Kept".
    ConfigurationDir next;
    next.AddDisplay("Changed", 4, moved.Address());
    next.AddDisplay("Kept", 4, kept.Address());
    next.Write();
    WriteRow(next, "Kept", "After");
    WriteRow(next, "Changed", "After");
    Replace(config, next);
    headless.Signal(SIGHUP);
    // An ASSERT, because every check after it assumes the new files have been read.
    ASSERT_TRUE(headless.WaitForOutput(Reloaded(config), 10s)) << headless.Output();

    EXPECT_TRUE(Shows(kept, 0, "After")) << headless.Output();
    EXPECT_TRUE(Shows(moved, 0, "After")) << headless.Output();
    EXPECT_TRUE(changed.WaitClosedByClient(0));
    EXPECT_TRUE(removed.WaitClosedByClient(0));
    // A single connection and a single "-dac" greeting show that the reload neither reconnected
    // nor greeted "Kept" again.
    EXPECT_EQ(kept.Connections(), 1u);
    EXPECT_EQ(Occurrences(kept.Received(0), "-dac"), 1u) << "greeted once: " << kept.Received(0);
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
}

TEST(HeadlessReloadTest, ADirectoryThatDoesNotLoadKeepsTheOldConfigurationRunning) {
    TLoopbackDisplay display("VX 2.0");
    ConfigurationDir config;
    config.AddDisplay("Hall", 4, display.Address());
    config.Write();
    WriteRow(config, "Hall", "Before");
    ChildProcess headless({VORLIX_HEADLESS_PROGRAM, config.Path()});
    ASSERT_TRUE(Shows(display, 0, "Before")) << headless.Output();

    WriteRow(config, "Hall", "After");
    // The rows are rewritten before the displays file is broken, so a reload that applied some of
    // the files would let "After" reach the display.
    config.Dir().Write("local-displays.json", "{broken");
    headless.Signal(SIGHUP);
    ASSERT_TRUE(headless.WaitForOutput("not reloaded", 10s)) << headless.Output();
    EXPECT_NE(headless.Output().find("Main : ERROR: " + config.Path() +
                                     "/local-displays.json: The input value is not a valid Object"),
              std::string::npos)
        << headless.Output();

    // Only data received after the failed reload counts, so the two further "Before" rows prove
    // the old send cycle still runs.
    const std::size_t received = display.Received(0).size();
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(display.Received(0).substr(received), "Before") >= 2; }))
        << "the old rows go on";
    EXPECT_EQ(display.Received(0).find("After"), std::string::npos);
    EXPECT_EQ(display.Connections(), 1u);
    EXPECT_EQ(headless.Output().find(Reloaded(config)), std::string::npos);
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
}

} // namespace
