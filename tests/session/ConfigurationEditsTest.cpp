/*
 * Tests the checks and edits that an operator's changes to a configuration draft go through, and
 * what a running session does when it applies them. Helper functions build a TConfigurationDraft
 * in memory. Table-driven cases run CheckSource and CheckDisplay against that draft and compare
 * the problems, flattened by Described, with expected field and message pairs. Source and display
 * renames are checked on the draft alone. ApplyTest instead starts a TDisplaySession over a
 * ConfigurationDir on disk, edits the draft it hands out, passes it back through Apply, and then
 * inspects both the files and the running cycles. The last tests cover creating an empty
 * installation and choosing a set-aside path.
 */
#include "session/ConfigurationEdits.h"

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceType.h"
#include "rows/ConfigurationRow.h"
#include "rows/RowsFile.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a source record, moves it into the draft's Sources list and returns the reference that
// Add gives back, so that callers can keep editing what the list holds.
TVDataSource& AddSource(TConfigurationDraft& draft, const std::string& name, int kind,
                        const std::string& configuration) {
    auto record = std::make_unique<TVDataSource>();
    record->SetName(name);
    record->SetDataSourceType(kind);
    record->SetConfiguration(configuration);
    return draft.Sources.Add(std::move(record));
}

// The width is fixed at 128, which the "a width not offered" case shows to be one of the two
// widths CheckDisplay accepts. SampleDraft chains SetConfigurationString on the returned
// reference.
TVDisplay& AddDisplay(TConfigurationDraft& draft, const std::string& name, int kind,
                      const std::string& settings) {
    auto record = std::make_unique<TVDisplay>();
    record->SetName(name);
    record->SetDisplayType(kind);
    record->SetWidth(128);
    record->SetDisplaySettings(settings);
    return draft.Displays.Add(std::move(record));
}

// A draft with the sources Counter, Deadline and Total ([Counter]*2) and the display Hall, whose
// rows show Counter and Deadline.
TConfigurationDraft SampleDraft() {
    TConfigurationDraft draft;
    AddSource(draft, "Counter", DisplayDataSourceType_Static, "4");
    AddSource(draft, "Deadline", DisplayDataSourceType_Static, "2026-12-24");
    AddSource(draft, "Total", DisplayDataSourceType_Expression, "[Counter]*2");
    // The display's base configuration refers to [Counter], so SourceUses lists it as a use and
    // RenameSourceReferences rewrites it.
    AddDisplay(draft, "Hall", DisplayType_Debug, "").SetConfigurationString("-x[Counter]");
    // This row names Counter twice, yet SourceUses reports it once, as "rad 1".
    draft.Rows["Hall"].push_back(TextRow("Count [Counter] of [Counter]"));
    draft.Rows["Hall"].push_back(TextRow("Until [Deadline]"));
    return draft;
}

// One row of the source table. Interval stays a string because the check parses what the operator
// typed, so text such as "1 s" or "-1" can be fed in.
struct SourceCase {
    const char* Title;
    std::string Name;
    int Kind;
    std::string Configuration;
    std::string Interval;
    // Each problem as field number and message; blocking ones start with '!'.
    std::vector<std::pair<TEditField, std::string>> Expected;
};

// Turns each problem into a pair and marks blocking ones with a leading '!'. One EXPECT_EQ then
// compares the order, field, text and severity of every problem at once.
std::vector<std::pair<TEditField, std::string>> Described(const TEditProblems& problems) {
    std::vector<std::pair<TEditField, std::string>> described;
    for (const TEditProblem& problem : problems) {
        described.emplace_back(problem.Field, (problem.Blocking ? "!" : "") + problem.Message);
    }
    return described;
}

TEST(ConfigurationEditsTest, ChecksWhatTheOperatorTypesForASource) {
    const TempDir files;
    const std::string existing = files.Write("value.txt", "12").string();
    // A path inside the temporary directory that is never written, so it names a file that does
    // not exist yet.
    const std::string missing = (files / "later.txt").string();
    // Name clashes are case-sensitive: "counter" passes while "Counter" is taken. The SQL kind is
    // refused exactly like no kind. Intervals pass from 0 to 65535 and fail at 65536, -1 and "1
    // s". An empty file path yields a blocking problem plus the startup warning, with two spaces
    // where the path would be. A missing path yields only that warning. An expression lists each
    // unknown reference in the order it appears.
    const std::vector<SourceCase> cases = {
        {"a new static source", "Greeting", DisplayDataSourceType_Static, "Hej", "0", {}},
        {"an empty name",
         "",
         DisplayDataSourceType_Static,
         "Hej",
         "0",
         {{TEditField::Name, "!Namnet får inte vara tomt"}}},
        {"a name taken",
         "Counter",
         DisplayDataSourceType_Static,
         "1",
         "0",
         {{TEditField::Name, "!Det finns redan en källa som heter Counter"}}},
        {"names differ in case", "counter", DisplayDataSourceType_Static, "1", "0", {}},
        {"brackets",
         "A[1]",
         DisplayDataSourceType_Static,
         "1",
         "0",
         {{TEditField::Name, "!Namnet får inte innehålla [ eller ]"}}},
        {"no kind",
         "X",
         DisplayDataSourceType_None,
         "",
         "0",
         {{TEditField::Kind, "!Välj vilken sorts källa det är"}}},
        {"SQL is not offered",
         "X",
         DisplayDataSourceType_SQL,
         "",
         "0",
         {{TEditField::Kind, "!Välj vilken sorts källa det är"}}},
        {"interval too large",
         "X",
         DisplayDataSourceType_Static,
         "1",
         "65536",
         {{TEditField::Interval, "!Intervallet ska vara ett heltal från 0 till 65535 ms"}}},
        {"interval not a number",
         "X",
         DisplayDataSourceType_Static,
         "1",
         "1 s",
         {{TEditField::Interval, "!Intervallet ska vara ett heltal från 0 till 65535 ms"}}},
        {"negative interval",
         "X",
         DisplayDataSourceType_Static,
         "1",
         "-1",
         {{TEditField::Interval, "!Intervallet ska vara ett heltal från 0 till 65535 ms"}}},
        {"largest interval", "X", DisplayDataSourceType_File, existing, "65535", {}},
        {"a file source never read",
         "X",
         DisplayDataSourceType_File,
         existing,
         "0",
         {{TEditField::Interval, "Med intervallet 0 hämtas värdet aldrig"}}},
        {"a file source without a file",
         "X",
         DisplayDataSourceType_File,
         "",
         "1000",
         {{TEditField::Configuration, "!Ange vilken fil värdet läses från"},
          {TEditField::Configuration, "Datasource X is missing source file  on startup"}}},
        {"a missing file, that may come later",
         "X",
         DisplayDataSourceType_File,
         missing,
         "1000",
         {{TEditField::Configuration, "Datasource X is missing source file " + missing + " on startup"}}},
        {"JSON without a member",
         "X",
         DisplayDataSourceType_JSON,
         "http://127.0.0.1/x",
         "1000",
         {{TEditField::Configuration, "!Ange medlemmens namn"}}},
        {"JSON with neither part",
         "X",
         DisplayDataSourceType_JSON,
         "|",
         "1000",
         {{TEditField::Configuration, "!Ange adressen (URL)"},
          {TEditField::Configuration, "!Ange medlemmens namn"}}},
        {"JSON with both parts", "X", DisplayDataSourceType_JSON, "http://127.0.0.1/x|temp", "1000", {}},
        {"an empty expression",
         "X",
         DisplayDataSourceType_Expression,
         "",
         "100",
         {{TEditField::Configuration, "!Ange ett uttryck"}}},
        {"an expression of known sources",
         "X",
         DisplayDataSourceType_Expression,
         "[Counter]+[Total]",
         "100",
         {}},
        {"an expression naming unknown sources",
         "X",
         DisplayDataSourceType_Expression,
         "[Counter]+[Nope]+[Gone]",
         "100",
         {{TEditField::Configuration, "Okänd källa: [Nope]"},
          {TEditField::Configuration, "Okänd källa: [Gone]"}}},
    };
    // SampleDraft holds three sources, so Count() is 3.
    const TConfigurationDraft draft = SampleDraft();
    for (const SourceCase& sample : cases) {
        TVDataSource edited;
        edited.SetName(sample.Name);
        edited.SetDataSourceType(sample.Kind);
        edited.SetConfiguration(sample.Configuration);
        // Passing Count() as the index puts the edited record one past the last entry, so it is
        // checked as a new source and every existing name counts as taken.
        const TEditProblems problems = CheckSource(draft, draft.Sources.Count(), edited, sample.Interval);
        EXPECT_EQ(Described(problems), sample.Expected) << sample.Title;
        // AnyBlocking must be true exactly when at least one expected message carries the '!'
        // marker.
        EXPECT_EQ(
            AnyBlocking(problems),
            std::ranges::any_of(sample.Expected, [](const auto& e) { return e.second.starts_with('!'); }))
            << sample.Title;
    }
}

// For each kind, the suggested interval must itself pass the interval check. A file source gets
// 5000 rather than 0, which the earlier case shows would draw the "never fetched" warning.
TEST(ConfigurationEditsTest, ANewSourceIsFetchedAsOftenAsItsKindUsuallyIs) {
    const std::vector<std::pair<int, int>> cases = {{DisplayDataSourceType_Static, 0},
                                                    {DisplayDataSourceType_File, 5000},
                                                    {DisplayDataSourceType_REST, 0},
                                                    {DisplayDataSourceType_JSON, 1000},
                                                    {DisplayDataSourceType_Expression, 1000}};
    for (const auto& [kind, interval] : cases) {
        EXPECT_EQ(SuggestedInterval(kind), interval) << kind;
        TVDataSource edited;
        edited.SetName("X");
        edited.SetDataSourceType(kind);
        edited.SetConfiguration("[Counter]");
        // An empty draft with index 0 treats the record as new, and only problems on the Interval
        // field are looked at, so the "[Counter]" configuration does not matter here.
        const TEditProblems problems =
            CheckSource(TConfigurationDraft(), 0, edited, std::to_string(interval));
        EXPECT_TRUE(std::ranges::none_of(problems, [](const TEditProblem& p) {
            return p.Field == TEditField::Interval;
        })) << kind;
    }
}

TEST(ConfigurationEditsTest, ASourceKeepsItsOwnNameWhenChanged) {
    const TConfigurationDraft draft = SampleDraft();
    // Index 0 is Counter's own slot, so checking Counter there finds no clash with itself.
    EXPECT_TRUE(CheckSource(draft, 0, draft.Sources[0], "0").empty());
    // At index 1, which is Deadline's slot, taking the name Counter clashes with source 0.
    EXPECT_EQ(Described(CheckSource(draft, 1, draft.Sources[0], "0")),
              (std::vector<std::pair<TEditField, std::string>>{
                  {TEditField::Name, "!Det finns redan en källa som heter Counter"}}));
}

// Settings messages in English appear as the display clients word them. Only the clients' blocking
// messages carry '!'.
TEST(ConfigurationEditsTest, ChecksADisplayWithItsClientsMessages) {
    struct DisplayCase {
        const char* Title;
        std::string Name;
        int Kind;
        int Width;
        std::string Settings;
        std::vector<std::pair<TEditField, std::string>> Expected;
    };
    // A TCP address without a port is only a warning, and the default port 3027 is used.
    // "Big_Hall" clashes with "Big Hall" because both map to the same rows file name. A kind with
    // no client, or a width other than 64 or 128, blocks.
    const std::vector<DisplayCase> cases = {
        {"a TCP display", "Entrance", DisplayType_Vorlix3Ip, 128, "127.0.0.1:3027", {}},
        {"a TCP display without a port",
         "Entrance",
         DisplayType_Vorlix3Ip,
         64,
         "127.0.0.1",
         {{TEditField::Settings, "Configured address is not including port. using 3027 as default port"}}},
        {"a TCP display without an address",
         "Entrance",
         DisplayType_Vorlix3Ip,
         128,
         "",
         {{TEditField::Settings, "!Configurationstring is not valid: should be: [IPAdress]:[portnumber]"}}},
        {"a serial display by number", "Entrance", DisplayType_Vorlix3Com, 128, "3", {}},
        {"a serial display by device", "Entrance", DisplayType_Vorlix3Com, 128, "/dev/ttyUSB0", {}},
        {"a serial display without a port",
         "Entrance",
         DisplayType_Vorlix3Com,
         128,
         "COM",
         {{TEditField::Settings, "!Could not parse COM to a valid comportnumber"}}},
        {"a debug display", "Entrance", DisplayType_Debug, 128, "", {}},
        {"a name taken",
         "Hall",
         DisplayType_Debug,
         128,
         "",
         {{TEditField::Name, "!Det finns redan en skärm som heter Hall"}}},
        {"the same rows file",
         "Big_Hall",
         DisplayType_Debug,
         128,
         "",
         {{TEditField::Name, "!Skärmen Big Hall har samma radfil (mellanslag och _ räknas lika)"}}},
        {"a slash",
         "A/B",
         DisplayType_Debug,
         128,
         "",
         {{TEditField::Name, "!Namnet får inte innehålla / eller \\"}}},
        {"an empty name", "", DisplayType_Debug, 128, "", {{TEditField::Name, "!Namnet får inte vara tomt"}}},
        {"a kind without a client",
         "Entrance",
         DisplayType_Vorlix2Ip,
         128,
         "",
         {{TEditField::Kind, "!Välj vilken sorts skärm det är"}}},
        {"a width not offered",
         "Entrance",
         DisplayType_Debug,
         96,
         "",
         {{TEditField::Width, "!Bredden ska vara 64 eller 128"}}},
    };
    TConfigurationDraft draft = SampleDraft();
    // Adds the display that the "Big_Hall" case must collide with.
    AddDisplay(draft, "Big Hall", DisplayType_Debug, "");
    for (const DisplayCase& sample : cases) {
        TVDisplay edited;
        edited.SetName(sample.Name);
        edited.SetDisplayType(sample.Kind);
        edited.SetWidth(sample.Width);
        edited.SetDisplaySettings(sample.Settings);
        // Count() as the index makes each edited display a new one.
        EXPECT_EQ(Described(CheckDisplay(draft, draft.Displays.Count(), edited)), sample.Expected)
            << sample.Title;
    }
}

TEST(ConfigurationEditsTest, ListsEveryUseOfASource) {
    const TConfigurationDraft draft = SampleDraft();
    // Uses come in this order: the display's base configuration, its rows numbered from 1, then
    // expressions. Total appears in none, so its list is empty.
    EXPECT_EQ(SourceUses(draft, "Counter"),
              (std::vector<std::string>{"Skärm Hall: grundkonfigurationen",
                                        "Skärm Hall, rad 1: Count [Counter] of [Counter]",
                                        "Uttrycket Total: [Counter]*2"}));
    EXPECT_EQ(SourceUses(draft, "Deadline"), std::vector<std::string>{"Skärm Hall, rad 2: Until [Deadline]"});
    EXPECT_TRUE(SourceUses(draft, "Total").empty());
    EXPECT_TRUE(SourceUses(draft, "counter").empty()) << "names are case-sensitive";
}

TEST(ConfigurationEditsTest, RenamesReferencesOnly) {
    // Only a bracketed, exact, whole name is replaced. The bare word, [Counter2], [counter] and an
    // unclosed "[Counter" stay as they are, and an empty text stays empty.
    const std::vector<std::array<std::string, 2>> cases = {
        {"[Counter]", "[Count]"},
        {"[Counter]*[Counter]", "[Count]*[Count]"},
        {"Counter [Counter2] [counter]", "Counter [Counter2] [counter]"},
        {"", ""},
        {"[Counter", "[Counter"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RenameReference(text, "Counter", "Count"), expected) << text;
    }
    TConfigurationDraft draft = SampleDraft();
    // Rewrites rows, expressions and display configuration strings, but not the Name of the source
    // being renamed.
    RenameSourceReferences(draft, "Counter", "Count");
    EXPECT_EQ(draft.Rows["Hall"][0]->Text, "Count [Count] of [Count]");
    EXPECT_EQ(draft.Rows["Hall"][1]->Text, "Until [Deadline]");
    EXPECT_EQ(draft.Sources[2].Configuration(), "[Count]*2");
    EXPECT_EQ(draft.Sources[0].Name(), "Counter") << "the source itself is renamed by its editor";
    EXPECT_EQ(draft.Displays[0].ConfigurationString(), "-x[Count]");
}

TEST(ConfigurationEditsTest, ARenamedDisplayTakesItsRowsAlong) {
    TConfigurationDraft draft = SampleDraft();
    // Renaming twice keeps one entry, from the first name to the latest. The rows move under the
    // new name each time.
    RenameDisplay(draft, 0, "Lobby");
    RenameDisplay(draft, 0, "Foyer");
    EXPECT_EQ(draft.Displays[0].Name(), "Foyer");
    ASSERT_TRUE(draft.Rows.contains("Foyer"));
    EXPECT_EQ(draft.Rows["Foyer"].size(), 2u);
    EXPECT_EQ(draft.RenamedDisplays, (std::map<std::string, std::string>{{"Hall", "Foyer"}}));
    // Renaming back to the first name removes the entry, so RenamedDisplays never maps a name to
    // itself.
    RenameDisplay(draft, 0, "Hall");
    EXPECT_TRUE(draft.RenamedDisplays.empty());
}

class ApplyTest : public ::testing::Test {
protected:
    // The session member is constructed before this body runs, holding only the path. Only Start
    // reads the files, so they must be written first.
    ApplyTest() {
        config.AddSource("Counter", DisplayDataSourceType_Static, 0, "4");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.AddDisplay("Office", DisplayType_Debug);
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Count [Counter]"));
        config.WriteRows("Hall", rows);
        config.WriteRows("Office", rows);
        session.Start();
    }
    TestClock clock;
    ConfigurationDir config;
    // Declared after clock and config, which it uses; members are initialized in declaration
    // order.
    TDisplaySession session{config.Path(), {}, clock};
};

TEST_F(ApplyTest, RunsAndWritesTheDraftAndKeepsTheRowsOfWhatWasRemoved) {
    // Adds a source, renames Hall to Lobby, and removes Office by taking out both its display
    // record and its rows.
    TConfigurationDraft draft = session.Draft();
    AddSource(draft, "Greeting", DisplayDataSourceType_Static, "Hej");
    RenameDisplay(draft, 0, "Lobby");
    draft.Displays.Extract(1);
    draft.Rows.erase("Office");
    ASSERT_TRUE(session.Apply(std::move(draft)));

    // Apply starts new sources immediately instead of waiting for a later pass.
    ASSERT_NE(session.Model().GetDatasourceFromCache("Greeting"), nullptr) << "a new source runs at once";
    ASSERT_EQ(session.Cycles().size(), 1u);
    EXPECT_EQ(session.Cycles()[0]->Name(), "Lobby");
    const auto files = config.Dir().Contents();
    // Hall's rows file is gone and Lobby's holds its single row, while Office's file is renamed
    // with the ".removed" suffix rather than deleted.
    EXPECT_FALSE(files.contains("Frame_Hall-definedrows.json")) << "renamed";
    EXPECT_EQ(config.ReadRows("Lobby").size(), 1u);
    EXPECT_FALSE(files.contains("Frame_Office-definedrows.json"));
    EXPECT_TRUE(files.contains("Frame_Office-definedrows.json.removed")) << "set aside";

    // What was applied is what a save of the running session writes, byte for byte, but for the
    // value the new source has since produced.
    session.SaveAll();
    auto saved = config.Dir().Contents();
    // Static source "Hej" has by now been copied into FValue, which is the only difference from
    // what Apply wrote.
    EXPECT_NE(saved.at("local-datasources.json").find(R"("FConfiguration":"Hej","FValue":"Hej")"),
              std::string::npos);
    saved.erase("local-datasources.json");
    auto applied = files;
    applied.erase("local-datasources.json");
    EXPECT_EQ(saved, applied);
    // A fresh session started from the files sees both sources and Lobby's one row.
    TDisplaySession again(config.Path(), {}, clock);
    again.Start();
    EXPECT_EQ(again.Model().DataSourceRecords().Count(), 2u);
    EXPECT_EQ(again.Cycle("Lobby")->Rows().size(), 1u);
}

TEST_F(ApplyTest, AFailedWriteChangesNothing) {
    const auto before = config.Dir().Contents();
    TConfigurationDraft draft = session.Draft();
    AddSource(draft, "Greeting", DisplayDataSourceType_Static, "Hej");
    // A directory where a rows file must go makes the whole write fail.
    std::filesystem::create_directory(RowsFilePath(config.Path(), "Lobby"));
    RenameDisplay(draft, 0, "Lobby");
    // Apply reports the failed write, and LastSaveError carries the reason.
    EXPECT_FALSE(session.Apply(std::move(draft)));
    EXPECT_FALSE(session.LastSaveError().empty());
    auto after = config.Dir().Contents();
    // Drops the directory the test made itself, then expects every other file to be unchanged, the
    // model to still hold one source and Hall to still run under its old name.
    after.erase("Frame_Lobby-definedrows.json");
    EXPECT_EQ(after, before);
    EXPECT_EQ(session.Model().DataSourceRecords().Count(), 1u);
    EXPECT_NE(session.Cycle("Hall"), nullptr);
}

TEST(ConfigurationEditsTest, ANewInstallationStartsFromTwoEmptyFiles) {
    ConfigurationDir config;
    EXPECT_TRUE(IsEmptyInstallation(config.Path()));
    CreateEmptyConfiguration(config.Path());
    EXPECT_FALSE(IsEmptyInstallation(config.Path()));
    // Each list file holds null followed by CRLF.
    EXPECT_EQ(config.Dir().Contents(),
              (std::map<std::string, std::string>{{"local-datasources.json", "null\r\n"},
                                                  {"local-displays.json", "null\r\n"}}));
    std::filesystem::remove(DisplaysFilePath(config.Path()));
    // With only the sources file left, the directory counts as neither empty nor new.
    EXPECT_FALSE(IsEmptyInstallation(config.Path())) << "one file alone is a broken installation";
}

TEST(ConfigurationEditsTest, SetsARemovedFileAsideWithoutOverwriting) {
    ConfigurationDir config;
    const auto file = config.Dir().Write("Frame_A-definedrows.json", "null\r\n");
    // A free name takes the ".removed" suffix. When that name is taken, a number is appended
    // (".removed2"), so an earlier set-aside file is never overwritten.
    EXPECT_EQ(SetAsidePath(file), file.string() + ".removed");
    config.Dir().Write("Frame_A-definedrows.json.removed", "old");
    EXPECT_EQ(SetAsidePath(file), file.string() + ".removed2");
}

} // namespace
