#include "session/RowEdits.h"

#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A display's rows in the session, as the window's table hands them to the edits.
class TSessionRows : public TEditedRows {
public:
    TSessionRows(TDisplaySession& session, std::string displayName)
        : FSession(session), FDisplayName(std::move(displayName)) {}

    int Count() const override { return static_cast<int>(Rows().size()); }
    TConfigurationRow& Row(int index) const override { return *Rows()[static_cast<std::size_t>(index)]; }
    int IndexOf(const TConfigurationRow& row) const override {
        const auto found =
            std::ranges::find_if(Rows(), [&row](const auto& each) { return each.get() == &row; });
        return found == Rows().end() ? -1 : static_cast<int>(found - Rows().begin());
    }
    TConfigurationRow& Insert(int index, std::unique_ptr<TConfigurationRow> row) override {
        return Cycle().InsertRow(static_cast<std::size_t>(index), std::move(row));
    }
    std::unique_ptr<TConfigurationRow> Remove(int index) override {
        return index < 0 ? nullptr : Cycle().DeleteRow(static_cast<std::size_t>(index));
    }
    bool Move(int index, int direction) override {
        return index >= 0 && Cycle().MoveRow(static_cast<std::size_t>(index), direction);
    }

private:
    TRowSendCycle& Cycle() const { return *FSession.Cycle(FDisplayName); }
    const TRowSendCycle::TRows& Rows() const { return Cycle().Rows(); }

    TDisplaySession& FSession;
    const std::string FDisplayName;
};

std::vector<std::string> Texts(const TRowSendCycle::TRows& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        texts.push_back(row->Text);
    }
    return texts;
}

// Each edit is saved by the session into the display's rows file; a save fails for real when the
// file was changed by hand since the session read it.
class RowEditsTest : public ::testing::Test {
protected:
    RowEditsTest() {
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        config.WriteRows("Hall", TextRows({"A", "B", "C"}));
        session.Start();
    }

    TRowSendCycle& Hall() { return *session.Cycle("Hall"); }
    std::vector<std::string> Running() { return Texts(Hall().Rows()); }
    std::vector<std::string> OnDisk() const { return Texts(config.ReadRows("Hall")); }
    void EditByHand() const { config.WriteRows("Hall", TextRows({"By hand"})); }
    static TRowEditorFields Fields(const std::string& text, const std::string& timeout) {
        TRowEditorFields fields = TRowEditorFields::Of(TConfigurationRow::NewDefault());
        fields.Text = text;
        fields.Timeout = timeout;
        return fields;
    }

    ConfigurationDir config;
    TDisplaySession session{config.Path(), {}};
    TSessionRows rows{session, "Hall"};
    TRowEdits edits{rows, [this] { return session.SaveAll(); }};
};

// Every edit, with the save succeeding and failing: a saved edit runs and is in the file; a failed
// one is taken back whole and the file edited by hand stays as it is.
TEST_F(RowEditsTest, AnEditRunsWhenSavedAndIsTakenBackWhenTheSaveFails) {
    struct TCase {
        const char* what;
        std::function<bool(TRowEdits&, TRowSendCycle& hall)> edit;
        // Nothing when there is nothing to edit, and so nothing is saved.
        std::optional<std::vector<std::string>> edited;
    };
    const TCase cases[] = {
        {"change B",
         [](TRowEdits& edits, TRowSendCycle& hall) {
             return edits.Change(*hall.Rows()[1], Fields("Bee", "5000"));
         },
         std::vector<std::string>{"A", "Bee", "C"}},
        {"add D",
         [](TRowEdits& edits, TRowSendCycle&) {
             auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
             return edits.Add(row, Fields("D", "1000"));
         },
         std::vector<std::string>{"A", "B", "C", "D"}},
        {"insert D at 1",
         [](TRowEdits& edits, TRowSendCycle&) {
             auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
             return edits.Insert(1, row, Fields("D", "1000"));
         },
         std::vector<std::string>{"A", "D", "B", "C"}},
        {"delete B", [](TRowEdits& edits, TRowSendCycle&) { return edits.Delete(1); },
         std::vector<std::string>{"A", "C"}},
        {"move A down", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(0, +1); },
         std::vector<std::string>{"B", "A", "C"}},
        {"move C up", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(2, -1); },
         std::vector<std::string>{"A", "C", "B"}},
        {"move A to the end", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(0, +2); },
         std::vector<std::string>{"B", "C", "A"}},
        {"move C to the top", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(2, -2); },
         std::vector<std::string>{"C", "A", "B"}},
        {"move A nowhere", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(0, 0); }, std::nullopt},
        {"move A past the end", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(0, +3); },
         std::nullopt},
        {"delete past the end", [](TRowEdits& edits, TRowSendCycle&) { return edits.Delete(3); },
         std::nullopt},
        {"move the last row down", [](TRowEdits& edits, TRowSendCycle&) { return edits.Move(2, +1); },
         std::nullopt},
        {"undo without an edit", [](TRowEdits& edits, TRowSendCycle&) { return edits.Undo().has_value(); },
         std::nullopt},
    };
    const std::vector<std::string> before{"A", "B", "C"};
    for (const TCase& c : cases) {
        for (const bool saves : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (saves ? ", saved" : ", save fails"));
            config.WriteRows("Hall", TextRows(before));
            ASSERT_TRUE(session.Reload());
            if (!saves) {
                EditByHand();
            }
            TRowEdits fresh{rows, [this] { return session.SaveAll(); }};
            EXPECT_EQ(c.edit(fresh, Hall()), saves && c.edited.has_value());
            EXPECT_EQ(Running(), saves && c.edited ? *c.edited : before);
            EXPECT_EQ(OnDisk(), saves && c.edited ? *c.edited
                                : saves           ? before
                                                  : std::vector<std::string>{"By hand"});
        }
    }
}

// A change taken back restores every value of the row, and the row says so each time, so that a
// table showing it follows.
TEST_F(RowEditsTest, AFailedChangeRestoresTheWholeRow) {
    TConfigurationRow& row = *Hall().Rows()[1];
    int changes = 0;
    row.SetOnChanged([&] { ++changes; });
    EditByHand();
    EXPECT_FALSE(edits.Change(row, Fields("Bee", "5000")));
    EXPECT_EQ(row.Text, "B");
    EXPECT_EQ(row.Timeout, 1000u);
    EXPECT_EQ(changes, 2);
}

// A row added whose save failed comes back to the editor with what was typed, to be saved again.
TEST_F(RowEditsTest, AFailedAddHandsTheRowBackWithItsFields) {
    auto row = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
    EditByHand();
    ASSERT_FALSE(edits.Add(row, Fields("D", "2500")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Text, "D");
    EXPECT_EQ(row->Timeout, 2500u);

    ASSERT_TRUE(session.Reload());
    ASSERT_TRUE(edits.Add(row, Fields("D", "2500")));
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"By hand", "D"}));
}

// Undo takes back every kind of edit, newest first, each saved, and says what it took back.
TEST_F(RowEditsTest, UndoTakesBackEveryKindOfEditNewestFirst) {
    auto added = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
    ASSERT_TRUE(edits.Add(added, Fields("D", "1000")));
    ASSERT_TRUE(edits.Change(*Hall().Rows()[1], Fields("Bee", "5000")));
    ASSERT_TRUE(edits.Move(0, +1));
    ASSERT_TRUE(edits.Delete(2));
    ASSERT_EQ(OnDisk(), (std::vector<std::string>{"Bee", "A", "D"}));

    struct TStep {
        TRowEditKind kind;
        std::string text;
        int index;
        std::vector<std::string> rows;
    };
    const TStep steps[] = {
        {TRowEditKind::Delete, "C", 2, {"Bee", "A", "C", "D"}},
        {TRowEditKind::Move, "A", 0, {"A", "Bee", "C", "D"}},
        {TRowEditKind::Change, "B", 1, {"A", "B", "C", "D"}},
        {TRowEditKind::Add, "D", -1, {"A", "B", "C"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(edits.CanUndo());
        const std::optional<TUndoneRowEdit> undone = edits.Undo();
        ASSERT_TRUE(undone.has_value());
        EXPECT_EQ(undone->Kind, step.kind);
        EXPECT_EQ(undone->Text, step.text);
        EXPECT_EQ(undone->Index, step.index);
        EXPECT_EQ(Running(), step.rows);
        EXPECT_EQ(OnDisk(), step.rows);
    }
    EXPECT_EQ(Hall().Rows()[1]->Timeout, 1000u) << "a change taken back restores every value";
    EXPECT_FALSE(edits.CanUndo());
    EXPECT_FALSE(edits.Undo().has_value());
}

// A row moved over several places goes back to its place in one undo.
TEST_F(RowEditsTest, AMoveOverSeveralPlacesIsUndoneWhole) {
    ASSERT_TRUE(edits.Move(0, +2));
    ASSERT_EQ(OnDisk(), (std::vector<std::string>{"B", "C", "A"}));
    const std::optional<TUndoneRowEdit> undone = edits.Undo();
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(undone->Index, 0);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"A", "B", "C"}));
}

// An undo whose save fails leaves the rows as saved and keeps the edit for the next try.
TEST_F(RowEditsTest, AFailedUndoKeepsTheEditForTheNextTry) {
    ASSERT_TRUE(edits.Delete(0));
    ASSERT_TRUE(edits.Delete(1));
    EXPECT_EQ(Running(), (std::vector<std::string>{"B"}));

    EditByHand();
    EXPECT_FALSE(edits.Undo().has_value());
    EXPECT_EQ(Running(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"By hand"}));

    config.WriteRows("Hall", TextRows({"B"}));
    ASSERT_TRUE(session.Reload());
    const std::optional<TUndoneRowEdit> restored = edits.Undo();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->Text, "C");
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"B", "C"}));
    ASSERT_TRUE(edits.Undo().has_value()) << "the deletion before comes back too";
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"A", "B", "C"}));
}

// A row taken out past the edits cannot be matched: the edits are forgotten, nothing is touched.
TEST_F(RowEditsTest, EditsOfARowTakenOutPastThemAreForgotten) {
    ASSERT_TRUE(edits.Move(0, +1));
    ASSERT_TRUE(edits.Change(*Hall().Rows()[0], Fields("Bee", "1000")));
    const std::unique_ptr<TConfigurationRow> takenOut = rows.Remove(0);
    ASSERT_TRUE(session.SaveAll());
    EXPECT_FALSE(edits.Undo().has_value());
    EXPECT_FALSE(edits.CanUndo());
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"A", "C"}));
}

// Only the newest edits are kept (saved in memory only, for speed).
TEST_F(RowEditsTest, TheOldestEditsAreForgotten) {
    TRowEdits inMemory{rows, [] { return true; }};
    for (std::size_t step = 0; step <= TRowEdits::MaxUndoSteps; ++step) {
        ASSERT_TRUE(inMemory.Move(0, +1));
    }
    EXPECT_EQ(Running(), (std::vector<std::string>{"B", "A", "C"}));
    for (std::size_t step = 0; step < TRowEdits::MaxUndoSteps; ++step) {
        ASSERT_TRUE(inMemory.Undo().has_value());
    }
    EXPECT_FALSE(inMemory.Undo().has_value());
    EXPECT_EQ(Running(), (std::vector<std::string>{"B", "A", "C"})) << "all but the oldest move undone";
}

// The rules file is written with the rows file by every edit, each rule naming its row's place and
// text as they are now; it is made only when a rule is first set.
TEST_F(RowEditsTest, RulesFollowTheirRowsThroughEveryEdit) {
    const std::filesystem::path file = RowRulesFilePath(config.Path(), "Hall");
    ASSERT_TRUE(edits.Move(0, 1));
    EXPECT_FALSE(std::filesystem::exists(file)) << "no rule, no rules file";

    Hall().Rows()[1]->Rule = ParseRowRule(R"({"from": "08:00", "note": "kept"})");
    ASSERT_TRUE(session.SaveAll());
    const auto ruleOnDisk = [&] {
        const auto rules = ReadRowRulesFile(file);
        EXPECT_TRUE(rules);
        return rules && !rules->Rows.empty() ? RowRuleText(rules->Rows[0]) : std::string("none");
    };
    const auto rule = [](int index, const std::string& text) {
        return RowRuleText(ParseRowRule(R"({"index": )" + std::to_string(index) + R"(, "text": ")" + text +
                                        R"(", "from": "08:00", "note": "kept"})"));
    };
    EXPECT_EQ(ruleOnDisk(), rule(1, "A"));

    ASSERT_TRUE(edits.Change(*Hall().Rows()[1], Fields("A2", "2")));
    EXPECT_EQ(ruleOnDisk(), rule(1, "A2"));
    std::unique_ptr<TConfigurationRow> added = std::make_unique<TConfigurationRow>();
    ASSERT_TRUE(edits.Add(added, Fields("D", "1")));
    ASSERT_TRUE(edits.Move(1, -1));
    EXPECT_EQ(ruleOnDisk(), rule(0, "A2"));
    ASSERT_TRUE(edits.Delete(0));
    EXPECT_EQ(ruleOnDisk(), "none");
    ASSERT_TRUE(edits.Undo().has_value());
    EXPECT_EQ(ruleOnDisk(), rule(0, "A2"));
    EXPECT_EQ(Running(), (std::vector<std::string>{"A2", "B", "C", "D"}));
}

} // namespace
