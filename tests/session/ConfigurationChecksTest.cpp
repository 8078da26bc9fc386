/*
 * Tests the checks run on a source or display while the operator edits it, before it joins the
 * configuration draft. CheckSource and CheckDisplay take the draft, the index the edited item has
 * or would take, and the edited item. They return the problems found, each tied to an input field
 * with a message and a flag for whether it blocks saving; AnyBlocking tells whether any does. The
 * tables use the sample draft, whose sources include Counter and Total and whose displays include
 * Hall, and compare the problems in order.
 */
#include "session/ConfigurationChecks.h"

#include "DraftSamples.h"
#include "datasources/DataSourceKinds.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The interval is kept as the typed text, so non-numbers and negative or too large values reach
// the check as typed.
struct SourceCase {
    const char* Title;
    std::string Name;
    int Kind;
    std::string Configuration;
    std::string Interval;
    // Each problem as field number and message; blocking ones start with '!'.
    std::vector<std::pair<TEditField, std::string>> Expected;
};

// Each problem is flattened to its field and message, with '!' in front of blocking ones, so a
// table states both in one string and the order of problems is compared too.
std::vector<std::pair<TEditField, std::string>> Described(const TEditProblems& problems) {
    std::vector<std::pair<TEditField, std::string>> described;
    for (const TEditProblem& problem : problems) {
        described.emplace_back(problem.Field, (problem.Blocking ? "!" : "") + problem.Message);
    }
    return described;
}

TEST(ConfigurationChecks, ChecksWhatTheOperatorTypesForASource) {
    const TempDir files;
    const std::string existing = files.Write("value.txt", "12").string();
    const std::string missing = (files / "later.txt").string();
    // Names are compared exactly, so counter may stand beside Counter. The interval must be an
    // integer from 0 to 65535; 0 on a File source only warns that the value is never fetched. A
    // missing file only warns, but an empty path both blocks and warns. A JSON configuration is
    // address|member, each part checked on its own. An expression must parse, while unknown
    // sources only warn, even after a parse error; division by zero is no parse problem.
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
        {"SQL query that writes",
         "X",
         DisplayDataSourceType_SQL,
         "DSN=entre|DELETE FROM besok",
         "5000",
         {{TEditField::Configuration,
           "!Datasource X: The SQL query must start with SELECT or WITH, not \"DELETE\""}}},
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
        {"an expression that does not parse",
         "X",
         DisplayDataSourceType_Expression,
         "[Counter]*",
         "100",
         {{TEditField::Configuration,
           "!Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en ("}}},
        {"an unknown source in an expression that does not parse",
         "X",
         DisplayDataSourceType_Expression,
         "([Nope]+1",
         "100",
         {{TEditField::Configuration, "!En ( stängs aldrig: här saknas en )"},
          {TEditField::Configuration, "Okänd källa: [Nope]"}}},
        {"an expression dividing by zero parses",
         "X",
         DisplayDataSourceType_Expression,
         "[Counter]/0",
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
    const TConfigurationDraft draft = SampleDraft();
    for (const SourceCase& sample : cases) {
        TVDataSource edited;
        edited.SetName(sample.Name);
        edited.SetDataSourceType(sample.Kind);
        edited.SetConfiguration(sample.Configuration);
        // draft.Sources.Count() is the index a new source would take, so the edited source is
        // never taken for one already in the draft and every name clash is reported.
        const TEditProblems problems = CheckSource(draft, draft.Sources.Count(), edited, sample.Interval);
        EXPECT_EQ(Described(problems), sample.Expected) << sample.Title;
        // AnyBlocking must be true exactly when some expected message carries the '!' prefix.
        EXPECT_EQ(
            AnyBlocking(problems),
            std::ranges::any_of(sample.Expected, [](const auto& e) { return e.second.starts_with('!'); }))
            << sample.Title;
    }
}

TEST(ConfigurationChecks, ANewSourceIsFetchedAsOftenAsItsKindUsuallyIs) {
    const std::vector<std::pair<int, int>> cases = {{DisplayDataSourceType_Static, 0},
                                                    {DisplayDataSourceType_File, 5000},
                                                    {DisplayDataSourceType_REST, 0},
                                                    {DisplayDataSourceType_JSON, 1000},
                                                    {DisplayDataSourceType_Expression, 1000}};
    for (const auto& [kind, interval] : cases) {
        // Each suggestion must raise no interval problem. So 0 is suggested only for Static and
        // REST, which get no warning about a value never fetched; File gets 5000, and JSON and
        // Expression 1000.
        EXPECT_EQ(SuggestedInterval(kind), interval) << kind;
        TVDataSource edited;
        edited.SetName("X");
        edited.SetDataSourceType(kind);
        edited.SetConfiguration("[Counter]");
        const TEditProblems problems =
            CheckSource(TConfigurationDraft(), 0, edited, std::to_string(interval));
        EXPECT_TRUE(std::ranges::none_of(problems, [](const TEditProblem& p) {
            return p.Field == TEditField::Interval;
        })) << kind;
    }
}

TEST(ConfigurationChecks, ASourceKeepsItsOwnNameWhenChanged) {
    const TConfigurationDraft draft = SampleDraft();
    // At its own index Counter clashes with nothing; at index 1 the same source would be a second
    // Counter.
    EXPECT_TRUE(CheckSource(draft, 0, draft.Sources[0], "0").empty());
    EXPECT_EQ(Described(CheckSource(draft, 1, draft.Sources[0], "0")),
              (std::vector<std::pair<TEditField, std::string>>{
                  {TEditField::Name, "!Det finns redan en källa som heter Counter"}}));
}

TEST(ConfigurationChecks, ChecksADisplayWithItsClientsMessages) {
    struct DisplayCase {
        const char* Title;
        std::string Name;
        int Kind;
        int Width;
        std::string Settings;
        std::vector<std::pair<TEditField, std::string>> Expected;
    };
    // The settings messages are the display client's own: a TCP address without a port warns and
    // uses a default, a serial port may be a number or a device path, and a kind without a client
    // blocks on the Kind field. Names may not contain / or \, and they clash when they differ only
    // in spaces and underscores. Widths must be 64 or 128.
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
    // Big Hall is added so that Big_Hall clashes with it through the shared rows file, not the
    // display name.
    AddDisplay(draft, "Big Hall", DisplayType_Debug, "");
    for (const DisplayCase& sample : cases) {
        TVDisplay edited;
        edited.SetName(sample.Name);
        edited.SetDisplayType(sample.Kind);
        edited.SetWidth(sample.Width);
        edited.SetDisplaySettings(sample.Settings);
        // draft.Displays.Count() is the index a new display would take, so Hall and Big Hall both
        // count as other displays.
        EXPECT_EQ(Described(CheckDisplay(draft, draft.Displays.Count(), edited)), sample.Expected)
            << sample.Title;
    }
}

} // namespace
