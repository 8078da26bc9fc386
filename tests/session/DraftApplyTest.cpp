/*
 * Tests that applying a configuration draft to a running session takes effect at once. Applying
 * starts added sources and renames a display's rows and rules files with it. Files of a removed
 * display are set aside under a .removed suffix, and what is written matches a later save. A
 * failed write must leave the files, sources and cycles as they were. The fixture gives two Debug
 * displays, Hall and Office, one row each showing the static source Counter, and starts the
 * session.
 */
#include "session/DisplaySession.h"

#include "DraftSamples.h"
#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "rows/RowsFile.h"
#include "session/ConfigurationRenames.h"
#include "support/ConfigurationDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ApplyTest : public ::testing::Test {
protected:
    // Sources and displays are written before the rows files, and the session starts last, so it
    // reads a complete directory.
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
    // Declared after clock and config because members initialise in order and the session needs
    // both.
    TDisplaySession session{config.Path(), {}, clock};
};

TEST_F(ApplyTest, RunsAndWritesTheDraftAndKeepsTheRowsOfWhatWasRemoved) {
    TConfigurationDraft draft = session.Draft();
    AddSource(draft, "Greeting", DisplayDataSourceType_Static, "Hej");
    RenameDisplay(draft, 0, "Lobby");
    // Office is dropped from both the display list and the draft's rows map.
    draft.Displays.Extract(1);
    draft.Rows.erase("Office");
    ASSERT_TRUE(session.Apply(std::move(draft)));

    ASSERT_NE(session.Model().GetDatasourceFromCache("Greeting"), nullptr) << "a new source runs at once";
    ASSERT_EQ(session.Cycles().size(), 1u);
    EXPECT_EQ(session.Cycles()[0]->Name(), "Lobby");
    // Snapshot of every file right after Apply, later compared with what SaveAll writes.
    const auto files = config.Dir().Contents();
    EXPECT_FALSE(files.contains("Frame_Hall-definedrows.json")) << "renamed";
    EXPECT_EQ(config.ReadRows("Lobby").size(), 1u);
    EXPECT_FALSE(files.contains("Frame_Office-definedrows.json"));
    // The rows file of a removed display keeps its name with a .removed suffix instead of being
    // deleted.
    EXPECT_TRUE(files.contains("Frame_Office-definedrows.json.removed")) << "set aside";

    // What was applied is what a save of the running session writes, byte for byte, but for the
    // value the new source has since produced.
    session.SaveAll();
    // The data sources file is left out of the comparison because the running static source has
    // stored its value ("Hej") in FValue since the apply.
    auto saved = config.Dir().Contents();
    EXPECT_NE(saved.at("local-datasources.json").find(R"("FConfiguration":"Hej","FValue":"Hej")"),
              std::string::npos);
    saved.erase("local-datasources.json");
    auto applied = files;
    applied.erase("local-datasources.json");
    EXPECT_EQ(saved, applied);
    // A fresh session on the same directory reads back both sources and the renamed display's row.
    TDisplaySession again(config.Path(), {}, clock);
    again.Start();
    EXPECT_EQ(again.Model().DataSourceRecords().Count(), 2u);
    EXPECT_EQ(again.Cycle("Lobby")->Rows().size(), 1u);
}

// A display's rules file goes where its rows file goes: renamed with the display, set aside with a
// removed one; the rules run on under the new name.
TEST_F(ApplyTest, RulesFilesAreRenamedAndSetAsideWithTheirRowsFiles) {
    const std::string hallRules =
        R"({"rows": [{"index": 0, "text": "Count [Counter]", "from": "08:00", "note": [1]}],)"
        R"( "brightness": [{"from": "22:00", "to": "06:00", "value": 20}], "version": 2})";
    const std::string officeRules = R"({"rows": [{"index": 0, "fallback": true}]})";
    config.Dir().Write("Frame_Hall-rowrules.json", hallRules);
    config.Dir().Write("Frame_Office-rowrules.json", officeRules);
    // Reload reads the rules files so that Hall's first row carries its rule before the draft is
    // taken.
    ASSERT_TRUE(session.Reload());
    ASSERT_TRUE(session.Cycle("Hall")->Rows()[0]->Rule);

    TConfigurationDraft draft = session.Draft();
    RenameDisplay(draft, 0, "Big Hall");
    draft.Displays.Extract(1);
    draft.Rows.erase("Office");
    ASSERT_TRUE(session.Apply(std::move(draft)));

    const auto files = config.Dir().Contents();
    EXPECT_FALSE(files.contains("Frame_Hall-rowrules.json"));
    // The space in "Big Hall" becomes an underscore in the file name; contents are compared
    // parsed, so formatting may differ.
    EXPECT_EQ(ReadRowRulesFile(config.Dir() / "Frame_Big_Hall-rowrules.json"), ParseRowRules(hallRules));
    EXPECT_FALSE(files.contains("Frame_Office-rowrules.json"));
    // The set-aside rules file is compared byte for byte: it is moved, not rewritten.
    EXPECT_EQ(files.at("Frame_Office-rowrules.json.removed"), officeRules);
    EXPECT_EQ(session.Cycle("Big Hall")->Rules(), ParseRowRules(hallRules));
}

TEST_F(ApplyTest, AFailedWriteChangesNothing) {
    const auto before = config.Dir().Contents();
    TConfigurationDraft draft = session.Draft();
    AddSource(draft, "Greeting", DisplayDataSourceType_Static, "Hej");
    // A directory where a rows file must go makes the whole write fail.
    std::filesystem::create_directory(RowsFilePath(config.Path(), "Lobby"));
    RenameDisplay(draft, 0, "Lobby");
    EXPECT_FALSE(session.Apply(std::move(draft)));
    EXPECT_FALSE(session.LastSaveError().empty());
    auto after = config.Dir().Contents();
    // The only allowed difference is the directory the test itself created.
    after.erase("Frame_Lobby-definedrows.json");
    EXPECT_EQ(after, before);
    // Greeting was not added, and Hall below was not renamed.
    EXPECT_EQ(session.Model().DataSourceRecords().Count(), 1u);
    EXPECT_NE(session.Cycle("Hall"), nullptr);
}

} // namespace
