/*
 * Tests listing and renaming the uses of sources and renaming displays through the
 * ConfigurationRenames functions, with the sample draft taken from DraftSamples.h. The
 * expectations need that sample to have a display Hall whose base configuration and first row
 * refer to Counter, a second row naming Deadline, and an expression Total over Counter.
 */
#include "session/ConfigurationRenames.h"

#include "DraftSamples.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ConfigurationRenames, ListsEveryUseOfASource) {
    const TConfigurationDraft draft = SampleDraft();
    // Listing order is base configuration, then rows numbered from 1, then expressions. A row
    // naming the source twice is listed once.
    EXPECT_EQ(SourceUses(draft, "Counter"),
              (std::vector<std::string>{"Skärm Hall: grundkonfigurationen",
                                        "Skärm Hall, rad 1: Count [Counter] of [Counter]",
                                        "Uttrycket Total: [Counter]*2"}));
    EXPECT_EQ(SourceUses(draft, "Deadline"), std::vector<std::string>{"Skärm Hall, rad 2: Until [Deadline]"});
    EXPECT_TRUE(SourceUses(draft, "Total").empty());
    EXPECT_TRUE(SourceUses(draft, "counter").empty()) << "names are case-sensitive";
}

TEST(ConfigurationRenames, RenamesReferencesOnly) {
    // Only an exact, closed, bracketed name is rewritten. Similar names, other cases and an
    // unclosed bracket stay.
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
    // The source's own Name is left for its editor to change.
    RenameSourceReferences(draft, "Counter", "Count");
    EXPECT_EQ(draft.Rows["Hall"][0]->Text, "Count [Count] of [Count]");
    EXPECT_EQ(draft.Rows["Hall"][1]->Text, "Until [Deadline]");
    EXPECT_EQ(draft.Sources[2].Configuration(), "[Count]*2");
    EXPECT_EQ(draft.Sources[0].Name(), "Counter") << "the source itself is renamed by its editor";
    EXPECT_EQ(draft.Displays[0].ConfigurationString(), "-x[Count]");
}

TEST(ConfigurationRenames, ARenamedDisplayTakesItsRowsAlong) {
    TConfigurationDraft draft = SampleDraft();
    // Two renames record a single mapping from the first name, and renaming back clears it.
    RenameDisplay(draft, 0, "Lobby");
    RenameDisplay(draft, 0, "Foyer");
    EXPECT_EQ(draft.Displays[0].Name(), "Foyer");
    ASSERT_TRUE(draft.Rows.contains("Foyer"));
    EXPECT_EQ(draft.Rows["Foyer"].size(), 2u);
    EXPECT_EQ(draft.RenamedDisplays, (std::map<std::string, std::string>{{"Hall", "Foyer"}}));
    RenameDisplay(draft, 0, "Hall");
    EXPECT_TRUE(draft.RenamedDisplays.empty());
}

} // namespace
