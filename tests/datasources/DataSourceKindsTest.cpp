/*
 * Tests the table of data source kinds. Each entry has a code, a label, a suggested interval, a
 * Create function for offered kinds and a configuration validator. DataSourceKindOf finds an entry
 * by its code and returns the table's own entry, while SuggestedInterval gives 0 for unknown
 * codes. The expression kind's validator returns one Swedish message per fault, or none when the
 * text is accepted, and it reads numbers with the decimal separator from the regional settings.
 */
#include "datasources/DataSourceKinds.h"

#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "platform/RegionalSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// What the window, the validator and the factory take for granted of every entry.
TEST(DataSourceKinds, EveryOfferedKindBuildsASourceOfItsOwnCode) {
    // insert returns false for a code seen before, which flags a duplicate.
    std::set<int> codes;
    for (const TDataSourceKind& kind : DataSourceKinds()) {
        EXPECT_TRUE(codes.insert(kind.Code).second) << "code " << kind.Code << " twice";
        // The lookup must return the address of this very entry, not a copy.
        EXPECT_EQ(DataSourceKindOf(kind.Code), &kind);
        EXPECT_EQ(SuggestedInterval(kind.Code), kind.SuggestedInterval);
        EXPECT_NE(std::string(kind.Label), "") << kind.Code;
        // Entries that are not offered may have no Create, so only offered ones are built.
        if (kind.Offered()) {
            ASSERT_NE(kind.Create, nullptr) << kind.Label;
            const auto source = kind.Create("n", "");
            ASSERT_NE(source, nullptr) << kind.Label;
            EXPECT_EQ(source->GetDataSourceType(), kind.Code) << kind.Label;
            // The table's ReadsOtherSources flag must match what the built source reports.
            EXPECT_EQ(source->IsParameterDependant(), kind.ReadsOtherSources()) << kind.Label;
        }
    }
    for (const int outside : {-1, 7, 1000}) {
        EXPECT_EQ(DataSourceKindOf(outside), nullptr);
        EXPECT_EQ(SuggestedInterval(outside), 0);
    }
}

// The window shows these beside the expression and keeps "Spara" back; one case per fault.
TEST(DataSourceKinds, AnExpressionThatDoesNotParseIsToldInSwedish) {
    // The first two cases are accepted: dividing by zero is no parse fault.
    const struct {
        std::string expression;
        std::vector<std::string> problems;
    } cases[] = {
        {"[Antal]*2", {}},
        {"DaysSince([Start]) / 0", {}},
        {"", {"Ange ett uttryck"}},
        {"[Antal]*", {"Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en ("}},
        {"([Antal]+1", {"En ( stängs aldrig: här saknas en )"}},
        {"DaysSince [Start]", {"Efter funktionens namn ska ( och ett värde följa"}},
        {"DaysSince([Start] 2", {"Funktionens värde ska avslutas med )"}},
        {"[Antal] x",
         {"Uttrycket kan inte läsas vid x: okänd funktion, eller ett tecken eller räknesätt saknas"}},
        {std::string(300, '(') + "1" + std::string(300, ')'),
         {"Uttrycket har för många parenteser i varandra"}},
        {"[Antal]*1.5", {"1.5 är inget tal med datorns decimaltecken"}},
    };
    // With a decimal comma, a number written with a point is no number.
    const TScopedRegionalSettings settings(TRegionalSettings{.DecimalSeparator = ','});
    const TDataSourceKind* kind = DataSourceKindOf(DisplayDataSourceType_Expression);
    ASSERT_NE(kind, nullptr);
    for (const auto& c : cases) {
        // Lists are compared whole, so each faulty case must give exactly one message.
        EXPECT_EQ(kind->ConfigurationProblems(c.expression), c.problems) << c.expression;
    }
}

TEST(DataSourceKinds, TheFaultsOfTextsAndArgumentsAreToldInSwedish) {
    // Function arguments are separated by ';' and texts stand in double quotes. Each function
    // checks how many arguments it gets and of which kind, and a text result cannot be used in
    // arithmetic.
    const struct {
        std::string expression;
        std::vector<std::string> problems;
    } cases[] = {
        {"WithUnit(Fixed([Temp]; 1); \" \u00b0C\")", {}},
        {"FormatDate([Dag]; \"dd/MM)", {"En text inom \" stängs aldrig: här saknas ett \""}},
        {"Fixed([Temp]; 1) + 1", {"Det går inte att räkna med en text: här ska ett tal stå"}},
        {"Round([Temp])", {"Funktionen Round ska ha 2 värden, åtskilda med ;"}},
        {"DaysSince([Start]; 1)", {"Funktionen DaysSince ska ha 1 värde"}},
        {"Now(1)", {"Funktionen Now ska inte ha något värde"}},
        {"Round(\"1\"; 2)", {"Värde 1 till Round ska vara ett tal"}},
        {"WithUnit([Temp]; 2)", {"Värde 2 till WithUnit ska vara en text inom \""}},
    };
    const TDataSourceKind* kind = DataSourceKindOf(DisplayDataSourceType_Expression);
    ASSERT_NE(kind, nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(kind->ConfigurationProblems(c.expression), c.problems) << c.expression;
    }
}

} // namespace
