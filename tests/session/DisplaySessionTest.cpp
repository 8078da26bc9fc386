/*
 * Tests how TDisplaySession starts, saves, applies drafts and reloads over a configuration
 * directory. Start reads sources, displays, rows files and rules files and builds one send cycle
 * per display. SaveAll and Apply write back, and Reload reads the files again. The fixture writes
 * one static source and two debug displays, only one of which has a rows file, and records the
 * session's log through TLogRecorder. Most tests make a file broken, changed on disk or unwritable
 * and then check that a save or apply writes nothing over it and leaves no temporary file, using
 * inode numbers to tell rewritten files from untouched ones.
 */
#include "session/DisplaySession.h"

#include "config/ConfigurationFiles.h"
#include "platform/VorlixError.h"
#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "rows/RowsFile.h"
#include "session/ConfigurationRenames.h"
#include "support/ConfigurationDir.h"
#include "support/LogRecorder.h"
#include "support/LoopbackListener.h"
#include "support/TestClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Which file is at the path: a file replaced by a save is another file, one left alone is not.
ino_t Inode(const fs::path& path) {
    // Zero-initialized, so a failed stat, which the EXPECT reports, yields inode 0.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// The exact refusal text the session reports for a file edited on disk since it was loaded.
std::string ChangedOnDisk(const fs::path& file) {
    return "\"" + file.string() + "\" changed on disk since it was loaded; reload first";
}

class DisplaySessionTest : public ::testing::Test {
protected:
    // "Entrance North Side" gets no rows file, so Start logs a read error for it and its cycle
    // starts with no rows.
    DisplaySessionTest() {
        config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
        config.AddDisplay("Entrance North Side", DisplayType_Debug);
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Greeting"));
        config.WriteRows("Hall", rows);
    }

    std::vector<std::string> Lines() const { return log.Lines(); }

    ConfigurationDir config;
    TestClock clock;
    TLogRecorder log;
    // Declared last, so config, clock and log exist before the session takes the log handler.
    TDisplaySession session{config.Path(), log.Handler(), clock};
};

TEST_F(DisplaySessionTest, StartsEveryDisplayWithItsRowsAndSavesEverything) {
    session.Start();
    ASSERT_EQ(session.Cycles().size(), 2u);
    EXPECT_EQ(session.Cycle("Hall")->Rows().size(), 1u);
    // A cycle starts paused and runs only after SetPaused(false) and a tick.
    EXPECT_TRUE(session.Cycle("Hall")->Paused());
    EXPECT_TRUE(session.Cycle("Entrance North Side")->Rows().empty());
    const auto lines = Lines();
    const std::string missingRows =
        "Entrance North Side :Error while reading configurationrows from file \"" +
        RowsFilePath(config.Path(), "Entrance North Side").string() + "\": Cannot open file";
    EXPECT_TRUE(
        std::ranges::any_of(lines, [&](const std::string& line) { return line.rfind(missingRows, 0) == 0; }));
    for (TDisplayClientBase* client : session.Model().GetDisplays()) {
        EXPECT_EQ(client->ClientMode(), TDisplayClientBase::ClientMode_PushConfigstrings);
    }
    EXPECT_EQ(session.Model().DataSourceRecords()[0].Value(), "Hej") << "the first pass ran";

    session.SetPaused(false);
    session.SendTick();
    EXPECT_FALSE(session.Cycle("Hall")->Paused());

    ASSERT_TRUE(session.SaveAll());
    EXPECT_EQ(Lines().back(), "Main :Saved data to directory \"" + config.Path() + "\"");
    // Saving creates the missing rows file with spaces turned into underscores, holding null for
    // no rows.
    EXPECT_EQ(config.Dir().Read("Frame_Entrance_North_Side-definedrows.json"), "null\r\n");
    EXPECT_EQ(ReadRowsFile(RowsFilePath(config.Path(), "Hall")).size(), 1u);
}

// Connected before it starts, a session greets each display while it loads the rest, and only in
// push mode; otherwise it leaves the displays alone until it is connected.
TEST_F(DisplaySessionTest, ASessionConnectedBeforeItStartsConnectsEachClientInPushMode) {
    // Runs once with the session connected before Start and once without, each time against a new
    // local listener.
    for (const bool connectedFirst : {true, false}) {
        LoopbackListener display;
        ConfigurationDir tcp;
        tcp.AddDisplay("Door", DisplayType_Vorlix3Ip, "127.0.0.1:" + std::to_string(display.Port()));
        tcp.Write();
        TDisplaySession connecting(tcp.Path(), {}, clock);
        connecting.SetConnected(connectedFirst);
        connecting.Start();
        TDisplayClientBase* client = connecting.Model().GetDisplays().at(0);
        EXPECT_EQ(client->IsRunning(), connectedFirst);
        EXPECT_EQ(client->ClientMode(), TDisplayClientBase::ClientMode_PushConfigstrings);
        // The expected greeting, "-dac" and "-v" each with CRLF, is exactly 10 bytes. Without a
        // connection the test waits only 200 ms and expects nothing.
        EXPECT_EQ(display.ReceiveAtLeast(10, connectedFirst ? std::chrono::seconds(10)
                                                            : std::chrono::milliseconds(200)),
                  connectedFirst ? "-dac\r\n-v\r\n" : "");
    }
}

TEST_F(DisplaySessionTest, AFaultyConfigurationStopsTheStart) {
    config.Dir().Write("local-displays.json", "{broken");
    // A throwing Start leaves no cycle behind.
    EXPECT_THROW(session.Start(), EVorlixError);
    EXPECT_TRUE(session.Cycles().empty());
}

TEST_F(DisplaySessionTest, AFailedSaveIsLoggedAndChangesNoFile) {
    session.Start();
    // Emptying Hall's rows makes the save need to write that file, which is then replaced by a
    // directory so the write fails.
    session.Cycle("Hall")->ReplaceRows({});
    fs::remove(config.Dir() / "Frame_Hall-definedrows.json");
    fs::create_directory(config.Dir() / "Frame_Hall-definedrows.json");
    const auto before = config.Dir().Contents();
    // The Entrance rows file does not exist yet, so an unchanged directory afterwards also shows
    // the save created nothing.
    ASSERT_EQ(before.count("Frame_Entrance_North_Side-definedrows.json"), 0u);

    EXPECT_FALSE(session.SaveAll());
    EXPECT_EQ(Lines().back(), "Main :Error while saving current model:Cannot write file \"" +
                                  RowsFilePath(config.Path(), "Hall").string() + "\". Is a directory");
    EXPECT_EQ(config.Dir().Contents(), before)
        << "the data sources, displays and the first rows file stay old, "
           "and no temporary file is left";
}

TEST_F(DisplaySessionTest, ASaveKeepsASymbolicallyLinkedConfigurationFile) {
    session.Start();
    fs::create_directory(config.Dir() / "shared");
    fs::rename(config.Dir() / "local-datasources.json", config.Dir() / "shared" / "sources.json");
    // The relative link is resolved from the directory holding it, that is, into shared/.
    fs::create_symlink("shared/sources.json", config.Dir() / "local-datasources.json");

    ASSERT_TRUE(session.SaveAll());
    EXPECT_TRUE(fs::is_symlink(config.Dir() / "local-datasources.json"));
    EXPECT_EQ(session.Model().DataSourceRecords()[0].Value(), "Hej");
    TLocalViewModel reloaded;
    reloaded.LoadFromDictionary(config.Path());
    EXPECT_EQ(reloaded.DataSourceRecords()[0].Value(), "Hej") << "the link's target holds the save";
}

// Edits made on disk and not reloaded yet (a new source, a new display, new rows) refuse every save
// as a whole until a reload has read them; then the next save keeps them.
TEST_F(DisplaySessionTest, ASaveNeverWritesOverEditsMadeOnDisk) {
    session.Start();
    // An in-memory change to Hall's rows, followed by a new source, a new display and hand-edited
    // rows on disk.
    session.Cycle("Hall")->ReplaceRows(TextRows({"Changed in the window"}));
    config.AddSource("New", DisplayDataSourceType_Static, 0, "Ny");
    config.AddDisplay("Door", DisplayType_Debug);
    config.Write();
    config.WriteRows("Hall", TextRows({"Edited by hand"}));
    config.WriteRows("Door", {});
    config.WriteRows("Entrance North Side", {});
    const auto edited = config.Dir().Contents();

    EXPECT_FALSE(session.SaveAll());
    EXPECT_TRUE(session.LastSaveRefused());
    // The refusal names the data sources file, and SaveAll and Apply are both refused as a whole.
    EXPECT_EQ(session.LastSaveError(), ChangedOnDisk(DataSourcesFilePath(config.Path())));
    EXPECT_EQ(Lines().back(), "Main :Error while saving current model:" + session.LastSaveError());
    EXPECT_FALSE(session.Apply(session.Draft()));
    EXPECT_TRUE(session.LastSaveRefused());
    EXPECT_EQ(config.Dir().Contents(), edited) << "nothing written, no temporary file left";
    EXPECT_EQ(session.Cycles().size(), 2u) << "runs on as it was";

    // Reload replaces the in-memory rows with the hand-edited ones, so the next save keeps "Edited
    // by hand".
    ASSERT_TRUE(session.Reload());
    ASSERT_NE(session.Cycle("Door"), nullptr);
    ASSERT_TRUE(session.SaveAll());
    EXPECT_FALSE(session.LastSaveRefused());
    EXPECT_EQ(config.ReadRows("Hall")[0]->Text, "Edited by hand");
    EXPECT_EQ(ReadListFile<TVDisplay>(DisplaysFilePath(config.Path())).Count(), 3u);
    // The new source sits at index 1, after Greeting.
    EXPECT_EQ(ReadListFile<TVDataSource>(DataSourcesFilePath(config.Path()))[1].Name(), "New");
}

TEST_F(DisplaySessionTest, ASaveRewritesOnlyTheFilesWhoseContentChanges) {
    session.Start();
    // A first save creates the Entrance rows file, giving four files: two list files and two rows
    // files.
    ASSERT_TRUE(session.SaveAll());
    std::map<std::string, ino_t> before;
    for (const auto& [name, content] : config.Dir().Contents()) {
        before[name] = Inode(config.Dir() / name);
    }
    ASSERT_EQ(before.size(), 4u);

    session.Cycle("Hall")->ReplaceRows(TextRows({"Changed"}));
    ASSERT_TRUE(session.SaveAll());
    for (const auto& [name, inode] : before) {
        // Only Hall's rows file gets a new inode, and the three files whose content did not change
        // stay the same.
        EXPECT_EQ(Inode(config.Dir() / name) != inode, name == "Frame_Hall-definedrows.json") << name;
    }
    EXPECT_EQ(config.ReadRows("Hall")[0]->Text, "Changed");
}

// Ten good rows and one display time out of range: the display runs without rows, and no save
// writes over the file until a reload reads it.
TEST_F(DisplaySessionTest, ARowsFileThatDidNotLoadIsNeverWritten) {
    const fs::path hall = RowsFilePath(config.Path(), "Hall");
    config.WriteRows("Hall", TextRows({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    std::string broken = config.Dir().Read(hall.filename());
    // rfind hits the last row's timeout. The replaced text, the quoted Timeout key, a colon and
    // 1000, is 14 characters.
    broken.replace(broken.rfind("\"Timeout\":1000"), 14, "\"Timeout\":-1");
    config.Dir().Write(hall.filename(), broken);
    session.Start();

    EXPECT_TRUE(session.Cycle("Hall")->Rows().empty());
    EXPECT_THAT(session.RowsLoadError("Hall"),
                HasSubstr("Error while reading configurationrows from file \"" + hall.string() + "\": "));
    // A rows file that is absent is not a load failure, so the session may create it.
    EXPECT_EQ(session.RowsLoadError("Entrance North Side"), "") << "a file not there yet is written";
    ASSERT_TRUE(session.SaveAll());
    // Neither SaveAll nor Apply touches the file that failed to load.
    EXPECT_EQ(config.Dir().Read(hall.filename()), broken);
    ASSERT_TRUE(session.Apply(session.Draft()));
    EXPECT_EQ(config.Dir().Read(hall.filename()), broken);
    EXPECT_EQ(config.Dir().Read("Frame_Entrance_North_Side-definedrows.json"), "null\r\n");

    config.WriteRows("Hall", TextRows({"1", "2"}));
    // After the file is mended, a reload clears the error, and the next save writes the file
    // again.
    ASSERT_TRUE(session.Reload());
    EXPECT_EQ(session.RowsLoadError("Hall"), "");
    EXPECT_EQ(session.Cycle("Hall")->Rows().size(), 2u);
    session.Cycle("Hall")->ReplaceRows(TextRows({"Only"}));
    ASSERT_TRUE(session.SaveAll());
    EXPECT_EQ(config.ReadRows("Hall").size(), 1u) << "a file that loaded is saved again";
}

// A rules file that does not load stops nothing: its display runs without rules, the log says once
// why (file and member), and no save writes over it until a reload reads it mended.
TEST_F(DisplaySessionTest, ARulesFileThatDidNotLoadLeavesItsDisplayWithoutRulesAndIsKept) {
    const fs::path file = RowRulesFilePath(config.Path(), "Hall");
    const std::string broken = R"({"rows": [{"index": 0, "from": "25:00"}]})";
    config.Dir().Write(file.filename(), broken);
    session.Start();

    // The out-of-range "25:00" leaves the row without a rule.
    EXPECT_FALSE(session.Cycle("Hall")->Rows()[0]->Rule);
    EXPECT_EQ(log.CountHolding(file.string()), 1u) << log.All();
    EXPECT_EQ(log.CountHolding(R"(rows[0].from: "25:00")"), 1u) << log.All();
    // The file path, the offending member and the fallback notice are each logged exactly once.
    EXPECT_EQ(log.CountHolding("display Hall runs without rules"), 1u) << log.All();
    EXPECT_THAT(session.RulesLoadError("Hall"), HasSubstr(file.string()));
    // Even with a rule now set in memory, saves keep the broken file as it is.
    session.Cycle("Hall")->Rows()[0]->Rule = ParseRowRule(R"({"fallback": true})");
    ASSERT_TRUE(session.SaveAll());
    ASSERT_TRUE(session.Apply(session.Draft()));
    EXPECT_EQ(config.Dir().Read(file.filename()), broken);
    EXPECT_FALSE(fs::exists(config.Dir() / "Frame_Entrance_North_Side-rowrules.json"))
        << "a display without rules gets no rules file";

    config.Dir().Write(file.filename(), R"({"rows": [{"index": 0, "from": "20:00"}]})");
    ASSERT_TRUE(session.Reload());
    EXPECT_EQ(session.RulesLoadError("Hall"), "");
    ASSERT_TRUE(session.Cycle("Hall")->Rows()[0]->Rule);
    // From counts minutes since midnight, so "20:00" becomes 1200.
    EXPECT_EQ(session.Cycle("Hall")->Rows()[0]->Rule->From, 20 * 60);
}

// A renamed display's rows file goes, since its rows went to the new file; one that did not load,
// or that changed on disk, is set aside instead.
TEST_F(DisplaySessionTest, ARenamedDisplaysFileIsSetAsideWhenItHoldsWhatWasNotSaved) {
    struct TCase {
        std::string Name;
        // The rows file before the start, and after it.
        std::string AtStart;
        std::string Meanwhile;
        bool SetAside;
        std::size_t RowsAfter;
    };
    const ConfigurationDir rows;
    rows.WriteRows("Hall", TextRows({"A"}));
    const std::string one = rows.Dir().Read("Frame_Hall-definedrows.json");
    // "[1," is a cut-off list and fails to load. "edited by hand" is written only after Start, so
    // it counts as a change on disk.
    const TCase cases[] = {
        {"loaded", one, one, false, 1},
        {"did not load", "[1,", "[1,", true, 0},
        {"edited on disk", one, "edited by hand", true, 1},
    };
    for (const TCase& c : cases) {
        ConfigurationDir dir;
        dir.AddDisplay("Hall", DisplayType_Debug);
        dir.Write();
        dir.Dir().Write("Frame_Hall-definedrows.json", c.AtStart);
        TDisplaySession renaming(dir.Path(), {}, clock);
        renaming.Start();
        // In the "loaded" case this writes the same bytes, so the file counts as unchanged.
        dir.Dir().Write("Frame_Hall-definedrows.json", c.Meanwhile);
        TConfigurationDraft draft = renaming.Draft();
        RenameDisplay(draft, 0, "Big Hall");
        ASSERT_TRUE(renaming.Apply(std::move(draft))) << c.Name;
        // The old rows file never stays under its name. It is set aside only when it failed to
        // load or changed on disk.
        EXPECT_FALSE(fs::exists(dir.Dir() / "Frame_Hall-definedrows.json")) << c.Name;
        EXPECT_EQ(fs::exists(dir.Dir() / "Frame_Hall-definedrows.json.removed"), c.SetAside) << c.Name;
        if (c.SetAside) {
            EXPECT_EQ(dir.Dir().Read("Frame_Hall-definedrows.json.removed"), c.Meanwhile) << c.Name;
        }
        // The new file holds the session's rows: none where loading failed, the one loaded row
        // where the old file was edited.
        EXPECT_EQ(dir.ReadRows("Big Hall").size(), c.RowsAfter) << c.Name;
        EXPECT_EQ(renaming.RowsLoadError("Big Hall"), "") << c.Name;
    }
}

// A request that comes right after a reload finds every source, and a REST source whose record did
// not change keeps the value pushed into it.
TEST_F(DisplaySessionTest, AReloadKeepsTheSourcesWhoseRecordsDidNotChange) {
    config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
    // Keeps a reference into the directory's list, so the record can be changed and rewritten
    // later.
    TVDataSource& other = config.AddSource("Other", DisplayDataSourceType_REST, 0, "");
    config.Write();
    config.WriteRows("Entrance North Side", {});
    session.Start();
    for (const char* name : {"Counter", "Other"}) {
        session.Model().GetDatasourceFromCache(name)->Value.Add("42");
    }
    // A collect pass copies the pushed values into the records, so record 1 reads "42".
    session.CollectTick();
    const TDisplayDataSourceBase* counter = session.Model().GetDatasourceFromCache("Counter");

    ASSERT_TRUE(session.Reload());
    // An unchanged record keeps the very same source object across the reload.
    EXPECT_EQ(session.Model().GetDatasourceFromCache("Counter"), counter);
    EXPECT_EQ(counter->Value.Lines(), std::vector<std::string>{"42"});
    EXPECT_EQ(session.Model().DataSourceRecords()[1].Value(), "42");
    EXPECT_EQ(session.Model().GetDatasources().size(), 3u) << "every source at once, not at the next pass";

    // Changing Other's description changes its record, so the next reload rebuilds Other with no
    // value, while Counter keeps its "42".
    other.SetDescription("changed");
    config.AddDisplay("Door", DisplayType_Debug);
    config.Write();
    config.WriteRows("Door", {});
    ASSERT_TRUE(session.Reload());
    EXPECT_EQ(session.Model().GetDatasourceFromCache("Counter")->Value.Lines(),
              std::vector<std::string>{"42"});
    EXPECT_THAT(session.Model().GetDisplayClientFromCache("Door")->ResolvedConfigString("-t\"[Counter]\""),
                HasSubstr("42"))
        << "a new display gets the values that went on";
    ASSERT_NE(session.Model().GetDatasourceFromCache("Other"), nullptr);
    EXPECT_TRUE(session.Model().GetDatasourceFromCache("Other")->Value.Lines().empty()) << "a changed record";
}

// A list file caught half-written, or emptied, is an error that names it: the start stops, and a
// reload leaves the running configuration as it was.
TEST_F(DisplaySessionTest, AListFileThatIsNotAListNamesItselfAndNeverMeansNone) {
    // Gives the second display a rows file, so the first Reload succeeds.
    config.WriteRows("Entrance North Side", {});
    session.Start();
    ASSERT_TRUE(session.Reload());
    // Three contents of the displays file, none of which parses as a list.
    for (const std::string bytes : {"", "\xEF\xBB\xBF", "null{{{{garbage"}) {
        config.Dir().Write("local-displays.json", bytes);
        // A failed reload keeps both running cycles.
        EXPECT_FALSE(session.Reload()) << bytes;
        EXPECT_EQ(session.Cycles().size(), 2u) << bytes;
        TDisplaySession starting(config.Path(), {}, clock);
        // A fresh session's Start throws with the file path prefixed to the parse message.
        EXPECT_THAT([&] { starting.Start(); }, testing::ThrowsMessage<EVorlixError>(
                                                   testing::StrEq(DisplaysFilePath(config.Path()).string() +
                                                                  ": The input value is not a valid Object")))
            << bytes;
    }
}

} // namespace
