// vorlix-headless --check on broken configuration directories: each problem on a line that names its
// file, status 1 if there is any; the directory is left as it was and no display is reached.

#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace std::chrono_literals;

// Every file of the directory with its bytes.
std::map<std::string, std::string> Contents(const TempDir& dir) {
    // Keyed by file name, so comparing two snapshots catches files added, removed or changed.
    // directory_iterator does not go into subdirectories.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        contents[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    }
    return contents;
}

// A display "Hall" on a loopback listener with one row, and a static source.
void WriteGood(ConfigurationDir& config, const LoopbackListener& listener) {
    config.AddSource("Greeting", 1, 0, "Hej");
    // The display points at the test's own listener, so any connection --check opened would appear
    // as received bytes.
    config.AddDisplay("Hall", 4, "127.0.0.1:" + std::to_string(listener.Port()));
    config.Write();
    // The rows are written after Write(), which gives Hall its Frame_Hall-definedrows.json; the
    // NoRowsFile case deletes that file.
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("[Greeting]"));
    config.WriteRows("Hall", rows);
}

// Name becomes the test's suffix through the lambda at the end of INSTANTIATE_TEST_SUITE_P, so it
// must be a valid gtest name.
struct CheckCase {
    const char* Name;
    // Breaks the good directory.
    std::function<void(ConfigurationDir&)> Break;
    // The lines expected, "DIR" standing for the directory.
    std::vector<std::string> Lines;
};

// Each search resumes after the inserted directory, so a directory path that itself contains DIR
// is not expanded again. For example, "DIR/a: DIR" with /tmp/x gives "/tmp/x/a: /tmp/x".
std::string Expanded(std::string line, const std::string& directory) {
    for (std::size_t at = line.find("DIR"); at != std::string::npos;
         at = line.find("DIR", at + directory.size())) {
        line.replace(at, 3, directory);
    }
    return line;
}

class HeadlessCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(HeadlessCheckTest, ListsEachProblemWithItsFile) {
    LoopbackListener listener;
    ConfigurationDir config;
    WriteGood(config, listener);
    GetParam().Break(config);
    // The snapshot is taken after the break, so any difference afterwards can only come from
    // --check itself.
    const auto before = Contents(config.Dir());

    ChildProcess check({VORLIX_HEADLESS_PROGRAM, "--check", config.Path()});
    // The output is compared whole, so nothing but the problem lines may be printed, and a good
    // directory prints nothing.
    const std::optional<int> status = check.WaitForExit(15s);
    std::string expected;
    for (const std::string& line : GetParam().Lines) {
        expected += Expanded(line, config.Path()) + "\n";
    }
    EXPECT_EQ(check.Output(), expected);
    // An empty list marks the good case, which must exit 0; any expected line means exit 1.
    EXPECT_EQ(status, GetParam().Lines.empty() ? 0 : 1);
    EXPECT_EQ(Contents(config.Dir()), before);
    // No byte within 100 ms shows that no display was contacted.
    EXPECT_EQ(listener.ReceiveAtLeast(1, 100ms), "");
}

INSTANTIATE_TEST_SUITE_P(
    Directories, HeadlessCheckTest,
    ::testing::Values(
        CheckCase{"Good", [](ConfigurationDir&) {}, {}},
        CheckCase{
            "NoSourcesFile",
            [](ConfigurationDir& config) {
                std::filesystem::remove(config.Dir() / "local-datasources.json");
            },
            {"DIR/local-datasources.json: Cannot open file \"DIR/local-datasources.json\". No such file or "
             "directory"}},
        CheckCase{"BrokenDisplaysFile",
                  [](ConfigurationDir& config) { config.Dir().Write("local-displays.json", "{broken"); },
                  {"DIR/local-displays.json: The input value is not a valid Object"}},
        // Only null means "none": an emptied file, or one caught half-written, is no empty list.
        CheckCase{"EmptyDisplaysFile",
                  [](ConfigurationDir& config) { config.Dir().Write("local-displays.json", ""); },
                  {"DIR/local-displays.json: The input value is not a valid Object"}},
        CheckCase{
            "SourcesFileOfAByteOrderMark",
            [](ConfigurationDir& config) { config.Dir().Write("local-datasources.json", "\xEF\xBB\xBF"); },
            {"DIR/local-datasources.json: The input value is not a valid Object"}},
        CheckCase{
            "DisplaysFileOfNullAndGarbage",
            [](ConfigurationDir& config) { config.Dir().Write("local-displays.json", "null{{{{garbage"); },
            {"DIR/local-displays.json: The input value is not a valid Object"}},
        CheckCase{
            "NoRowsFile",
            [](ConfigurationDir& config) {
                std::filesystem::remove(config.Dir() / "Frame_Hall-definedrows.json");
            },
            {"DIR/Frame_Hall-definedrows.json: Error while reading configurationrows from file "
             "\"DIR/Frame_Hall-definedrows.json\": Cannot open file \"DIR/Frame_Hall-definedrows.json\". No "
             "such file or directory"}},
        CheckCase{"BadTcpSettings",
                  [](ConfigurationDir& config) {
                      // Three colon-separated fields for a TCP display. Empty rows are written so
                      // that only the settings error is reported.
                      config.AddDisplay("Door", 4, "10.0.0.1:80:1");
                      config.Write();
                      config.WriteRows("Door", {});
                  },
                  {"DIR/local-displays.json: Door: Configurationstring is not valid:10.0.0.1:80:1 should be: "
                   "[IPAdress]:[portnumber]"}},
        CheckCase{
            "TcpPortOutOfRange",
            [](ConfigurationDir& config) {
                // 99999 is beyond the TCP port range and "gate" is no number. Both get the same
                // message, one line each, in the order they were added.
                config.AddDisplay("Door", 4, "127.0.0.1:99999");
                config.AddDisplay("Gate", 4, "127.0.0.1:gate");
                config.Write();
                config.WriteRows("Door", {});
                config.WriteRows("Gate", {});
            },
            {"DIR/local-displays.json: Door: Configurationstring is not valid:127.0.0.1:99999 should be: "
             "[IPAdress]:[portnumber]",
             "DIR/local-displays.json: Gate: Configurationstring is not valid:127.0.0.1:gate should be: "
             "[IPAdress]:[portnumber]"}},
        // Names are keys: the later record would replace the earlier one.
        CheckCase{"DuplicateNames",
                  [](ConfigurationDir& config) {
                      // The same source and display go in twice. Each duplicate is reported once,
                      // under the file it belongs to.
                      for (int copy = 0; copy < 2; ++copy) {
                          config.AddSource("Greeting", 1, 0, "Hallå");
                          config.AddDisplay("Hall", 0);
                      }
                      config.Write();
                  },
                  {"DIR/local-datasources.json: Greeting: More than one source has this name",
                   "DIR/local-displays.json: Hall: More than one display has this name"}},
        CheckCase{"BadSerialSettingsAndBrokenRows",
                  [](ConfigurationDir& config) {
                      // "3x" is no port number, and the rows file is cut off mid-array. Both lines
                      // are expected, so the check goes on after the first problem.
                      config.AddDisplay("Side door", 3, "3x");
                      config.Write();
                      config.Dir().Write("Frame_Side_door-definedrows.json", "[1,");
                  },
                  {"DIR/local-displays.json: Side door: Could not parse 3x to a valid comportnumber",
                   "DIR/Frame_Side_door-definedrows.json: Error while reading configurationrows from file "
                   "\"DIR/Frame_Side_door-definedrows.json\": The input value is not a valid Object"}},
        // The display would run, without rules; the check names the file and the member.
        CheckCase{"MalformedRulesFile",
                  [](ConfigurationDir& config) {
                      // Index 0 and "mon" are accepted, so the only complaint is the hour 25.
                      config.Dir().Write("Frame_Hall-rowrules.json",
                                         R"({"rows": [{"index": 0, "days": ["mon"], "from": "25:00"}]})");
                  },
                  {"DIR/Frame_Hall-rowrules.json: Error while reading row rules from file "
                   "\"DIR/Frame_Hall-rowrules.json\": rows[0].from: \"25:00\" is not a time HH:MM"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HeadlessCheckTest, ReportsADirectoryThatCannotBeOpened) {
    const TempDir dir;
    // The directory does not exist, so the directory itself fails to open, and that single line is
    // the whole output.
    ChildProcess check({VORLIX_HEADLESS_PROGRAM, "--check", (dir / "nowhere").string()});
    EXPECT_EQ(check.WaitForExit(15s), 1);
    EXPECT_EQ(check.Output(),
              "Cannot open directory \"" + (dir / "nowhere").string() + "\". No such file or directory\n");
}

} // namespace
