/*
 * Tests SaveBrightnessWindows, which puts a display's brightness windows into its rules file
 * through a save callback and applies them to the display's cycle at once. The fixture writes a
 * configuration with one debug display and two text rows, a test clock at 23:00 and a display
 * session. Each test starts the session, saves windows given as JSON, and checks the file's text
 * and the brightness in effect now. A failing test also checks that a refused save leaves the
 * earlier windows in place.
 */
#include "session/BrightnessWindowsEdit.h"

#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"
#include "support/LogRecorder.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The array is wrapped as the brightness member of a rules document, so windows are parsed the
// same way the rules file is.
std::vector<TBrightnessWindow> Windows(const std::string& json) {
    return ParseRowRules(R"({"brightness": )" + json + "}").Brightness;
}

// The brightness windows of a display saved as the window's dialog saves them: in the display's
// rules file, with the rest of the file, through the session's save.
class BrightnessWindowsEditTest : public ::testing::Test {
protected:
    BrightnessWindowsEditTest() {
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        config.WriteRows("Hall", TextRows({"Lunch", "Kväll"}));
    }

    bool Save(const std::string& windowsJson) {
        // The callback is the session's SaveAll, so the windows reach the disk through the
        // session's own save.
        return SaveBrightnessWindows(*session.Cycle("Hall"), Windows(windowsJson), [this] { return session.SaveAll(); });
    }
    fs::path RulesFile() const { return RowRulesFilePath(config.Path(), "Hall"); }
    std::string RulesText() const { return config.Dir().Read(RulesFile().filename()); }

    ConfigurationDir config;
    // At 23:00 the clock lies inside a 22:00 to 06:00 window, which is why the first saved windows
    // give brightness 20.
    TestClock clock{EncodeDateTime({2026, 12, 9, 23, 0, 0, 0})};
    TLogRecorder log;
    TDisplaySession session{config.Path(), log.Handler(), clock};
};

TEST_F(BrightnessWindowsEditTest, WindowsAreSavedInTheRulesFileAndHoldAtOnce) {
    session.Start();
    ASSERT_TRUE(Save("[]"));
    EXPECT_FALSE(fs::exists(RulesFile())) << "no windows and no rules: no file";

    ASSERT_TRUE(Save(R"([{"from": "22:00", "to": "06:00", "value": 20}, {"days": ["sat"], "value": 50}])"));
    // The file is written with CRLF line ends and two-space indentation, one window per line.
    EXPECT_EQ(RulesText(), "{\r\n  \"brightness\": [\r\n    {\"from\": \"22:00\", \"to\": \"06:00\", \"value\": 20},\r\n"
                           "    {\"days\": [\"sat\"], \"value\": 50}\r\n  ]\r\n}\r\n");
    EXPECT_EQ(session.Cycle("Hall")->BrightnessNow(), 20u);

    ASSERT_TRUE(Save("[]"));
    EXPECT_EQ(RulesText(), "{}\r\n") << "a rules file once written stays";
    EXPECT_EQ(session.Cycle("Hall")->BrightnessNow(), session.Model().GetDisplay("Hall")->Brightness())
        << "the display's own brightness again";
}

TEST_F(BrightnessWindowsEditTest, TheRestOfTheFileStays) {
    // The file holds a rule for row index 1, a rule whose text matches no row, an earlier
    // brightness window and an unknown member; only the windows may change.
    config.Dir().Write(RulesFile().filename(),
                       R"({"rows": [{"index": 1, "text": "Kväll", "from": "18:00"}, {"text": "Borta"}],)"
                       R"( "brightness": [{"value": 10}], "owner": "Eva"})");
    session.Start();
    ASSERT_TRUE(Save(R"([{"from": "22:00", "value": 30}])"));
    const TRowRules saved = ParseRowRules(RulesText());
    EXPECT_EQ(saved.Brightness, Windows(R"([{"from": "22:00", "value": 30}])"));
    ASSERT_EQ(saved.Rows.size(), 2u);
    EXPECT_EQ(saved.Rows[0].From, 18 * 60);
    EXPECT_EQ(saved.Rows[1].Text, "Borta") << "a rule that found no row is kept";
    // The unknown member is kept with its raw JSON text as its value, quotes included.
    EXPECT_EQ(saved.Unknown, (TKeptMembers{{"owner", "\"Eva\""}}));
}

TEST_F(BrightnessWindowsEditTest, AFailedSaveBringsTheWindowsBefore) {
    session.Start();
    ASSERT_TRUE(Save(R"([{"value": 40}])"));
    const std::string before = RulesText();
    // Edited on disk since the session saved it: the save is refused.
    config.Dir().Write(RulesFile().filename(), before + " ");
    // The save fails, the file keeps the outside edit, and the cycle keeps the windows of the last
    // good save rather than the 70 just tried.
    EXPECT_FALSE(Save(R"([{"value": 70}])"));
    EXPECT_EQ(config.Dir().Read(RulesFile().filename()), before + " ");
    EXPECT_EQ(session.Cycle("Hall")->BrightnessNow(), 40u);
    ASSERT_TRUE(session.Cycle("Hall")->RulesBesideRows());
    EXPECT_EQ(session.Cycle("Hall")->RulesBesideRows()->Brightness, Windows(R"([{"value": 40}])"));
}

} // namespace
