/*
 * Checks how row rules read from the file are matched to the display's rows. AttachRowRules gives
 * each row at most one rule, in OfRow (one slot per row), and lists the rules that found no row in
 * Unapplied. DetachRowRules writes the rules back, each taking its index and text from the row it
 * now sits on, followed by the unapplied rules as they were read. Whoever edits the rows must edit
 * OfRow in step, and the two lengths must match.
 */
#include "rows/RowRuleMatching.h"

#include "platform/VorlixError.h"

#include <gtest/gtest.h>

namespace {

// From is used only as a marker, so a test can see which rule ended up where.
TRowRule Rule(std::optional<std::size_t> index, std::optional<std::string> text, int from = 0) {
    TRowRule rule;
    rule.Index = index;
    rule.Text = std::move(text);
    rule.From = from;
    return rule;
}

// The From of each row's rule (-1 for none), and of the unapplied rules: which rule went where.
struct TPlaces {
    // One entry per row, in row order: the marker of that row's rule, or -1.
    std::vector<int> OfRow;
    // Markers of the rules that matched no row, in the order AttachRowRules returns them.
    std::vector<int> Unapplied;
    bool operator==(const TPlaces&) const = default;
};

// Printing lets a failed comparison show both placements.
std::ostream& operator<<(std::ostream& out, const TPlaces& places) {
    out << "rows";
    for (int from : places.OfRow) {
        out << ' ' << from;
    }
    out << " unapplied";
    for (int from : places.Unapplied) {
        out << ' ' << from;
    }
    return out;
}

TPlaces PlacesOf(const TRowRulesByRow& attached) {
    TPlaces places;
    for (const auto& rule : attached.OfRow) {
        // Every rule built by Rule has From set, so dereferencing is fine here.
        places.OfRow.push_back(rule ? *rule->From : -1);
    }
    for (const auto& rule : attached.Unapplied) {
        places.Unapplied.push_back(*rule.From);
    }
    return places;
}

// Matching order, as the cases show: first, a rule whose index names a row with its text takes
// that row. Then the rest, in file order, take the first free row with their text. A rule without
// a text takes only the row at its index, and a row takes only one rule. Example: rules (5, A) and
// (1, A) with rows B, A. The second rule's index holds, so it takes row 1. The first finds no free
// row A and stays unapplied.
TEST(RowRuleMatching, ARuleFindsItsRow) {
    const struct {
        const char* Name;
        std::vector<TRowRule> Rules;
        std::vector<std::string> Rows;
        TPlaces Expected;
    } cases[] = {
        {"at its index", {Rule(0, "A", 1), Rule(2, "C", 2)}, {"A", "B", "C"}, {{1, -1, 2}, {}}},
        {"moved: the first row with its text", {Rule(0, "A", 1)}, {"B", "C", "A"}, {{-1, -1, 1}, {}}},
        {"reordered elsewhere",
         {Rule(0, "A", 1), Rule(1, "B", 2), Rule(2, "C", 3)},
         {"C", "A", "B"},
         {{3, 1, 2}, {}}},
        {"the index wins over an earlier row of the same text",
         {Rule(2, "A", 1)},
         {"A", "B", "A"},
         {{-1, -1, 1}, {}}},
        {"equal texts keep a rule each",
         {Rule(3, "A", 1), Rule(4, "A", 2)},
         {"A", "B", "A"},
         {{1, -1, 2}, {}}},
        {"a row takes one rule", {Rule(0, "A", 1), Rule(0, "A", 2)}, {"A", "B"}, {{1, -1}, {2}}},
        {"an index that holds first, then the others in file order",
         {Rule(5, "A", 1), Rule(1, "A", 2)},
         {"B", "A"},
         {{-1, 2}, {1}}},
        {"no row with its text", {Rule(0, "Gone", 1), Rule(1, "B", 2)}, {"A", "B"}, {{-1, 2}, {1}}},
        {"without a text: the row at its index", {Rule(1, std::nullopt, 1)}, {"A", "B"}, {{-1, 1}, {}}},
        {"without a text, past the rows", {Rule(2, std::nullopt, 1)}, {"A", "B"}, {{-1, -1}, {1}}},
        {"without an index: the first row with its text",
         {Rule(std::nullopt, "B", 1)},
         {"B", "B"},
         {{1, -1}, {}}},
        {"without either", {Rule(std::nullopt, std::nullopt, 1)}, {"A"}, {{-1}, {1}}},
        {"no rows", {Rule(0, "A", 1)}, {}, {{}, {1}}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PlacesOf(AttachRowRules(entry.Rules, entry.Rows)), entry.Expected) << entry.Name;
    }
}

TEST(RowRuleMatching, RulesFollowTheirRowsThroughEditsAndComeBackAsTheFileListsThem) {
    std::vector<std::string> rows = {"Lunch", "Natt", "Jul", "Väder"};
    TRowRulesByRow attached = AttachRowRules(
        {Rule(0, "Lunch", 1), Rule(2, "Jul", 2), Rule(9, "Gone", 3), Rule(3, "Väder", 4)}, rows);
    // Lunch, Jul and Väder hold at their indexes; Gone names no row and stays unapplied.
    ASSERT_EQ(PlacesOf(attached), (TPlaces{{1, -1, 2, 4}, {3}}));

    // The owner of the rows carries each row's rule along: "Jul" moves up, "Natt" is deleted,
    // "Lunch" is renamed, a new row is added at the end.
    std::swap(rows[1], rows[2]);
    // OfRow must follow every move of rows. Otherwise a rule would stay with a position instead of
    // its row.
    std::swap(attached.OfRow[1], attached.OfRow[2]);
    rows.erase(rows.begin() + 2);
    attached.OfRow.erase(attached.OfRow.begin() + 2);
    rows[0] = "Lunchmeny";
    rows.push_back("Ny");
    // The new row gets an empty slot so the two lengths still match.
    attached.OfRow.emplace_back();

    // Rows Lunchmeny, Jul, Väder and Ny give rules with indexes 0, 1, 2 and the current texts. Ny
    // has no rule and writes nothing. The unapplied rule comes last.
    const std::vector<TRowRule> written = DetachRowRules(attached, rows);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], Rule(0, "Lunchmeny", 1));
    EXPECT_EQ(written[1], Rule(1, "Jul", 2));
    EXPECT_EQ(written[2], Rule(2, "Väder", 4));
    EXPECT_EQ(written[3], Rule(9, "Gone", 3)) << "an unapplied rule is kept as it was read";

    // Read back, every rule finds the row it was written for.
    EXPECT_EQ(PlacesOf(AttachRowRules(written, rows)), PlacesOf(attached));
}

// The rule removed with its row is kept by the caller. While the row is gone nothing is written.
// Putting both back at the same position writes the rule again with index 1.
TEST(RowRuleMatching, UndoingADeletionBringsTheRuleBack) {
    std::vector<std::string> rows = {"A", "B", "C"};
    TRowRulesByRow attached = AttachRowRules({Rule(1, "B", 7)}, rows);
    const std::string deletedRow = rows[1];
    const std::optional<TRowRule> deletedRule = attached.OfRow[1];
    rows.erase(rows.begin() + 1);
    attached.OfRow.erase(attached.OfRow.begin() + 1);
    EXPECT_TRUE(DetachRowRules(attached, rows).empty());

    rows.insert(rows.begin() + 1, deletedRow);
    attached.OfRow.insert(attached.OfRow.begin() + 1, deletedRule);
    EXPECT_EQ(DetachRowRules(attached, rows), std::vector<TRowRule>{Rule(1, "B", 7)});
}

// Two rule slots against one row throw the program's error type instead of pairing rules with the
// wrong rows.
TEST(RowRuleMatching, RowsAndRulesOfDifferentLengthsAreRefused) {
    TRowRulesByRow attached;
    attached.OfRow.resize(2);
    const std::vector<std::string> rows = {"A"};
    EXPECT_THROW(DetachRowRules(attached, rows), EVorlixError);
}

} // namespace
