/*
 * Drives one display's page in the main window through its widgets and checks both the row view
 * and the rows file on disk. The fixture writes a configuration with a numeric source Temp, a text
 * source Note and a debug display Hall. Each test then writes Hall's rows and calls Open, which
 * must come before any widget lookup because it sets page. Helpers press buttons by object name,
 * type into fields and read the rows back from disk.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "integration/SessionOperations.h"
#include "rows/RowsFile.h"
#include "session/DisplaySession.h"
#include "support/TestClock.h"
#include "ui/DialGauge.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/RowTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DisplayPageTest : public ::testing::Test {
protected:
    // The configuration is written before any window exists, so every test starts from the same
    // two sources and one display. Temp's description is what the text box later shows after a
    // bar.
    DisplayPageTest() {
        config
            .AddSource("Temp", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric, "21")
            .SetDescription("Temperatur ute");
        config.AddSource("Note", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Text, "x");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
    }

    // Rows are written before the window is built because the window reads them as it is built.
    // page stays null until this runs, and every Control call searches under it.
    void Open(const std::vector<std::string>& rowTexts) {
        config.WriteRows("Hall", TextRows(rowTexts));
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        page = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));
    }

    // Lookups search only under page, so they find only widgets of Hall's page. The default type
    // serves callers that only ask about visibility.
    template <typename TWidget = QWidget> TWidget* Control(const char* name) const {
        return Find<TWidget>(page, QString::fromLatin1(name));
    }
    void Press(const char* button) const { Control<QPushButton>(button)->click(); }
    void PressOnRow(int row, const char* button) const { RowButton(page, row, button)->click(); }
    bool EditorOpen() const { return Control("PanEditRow")->isVisible(); }
    // The field is cleared first, so the typed keys replace the old value instead of being
    // appended to it.
    void TypeText(const char* name, const char* text) const {
        auto* field = Control<QLineEdit>(name);
        field->clear();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    // Reads the rows file anew, so it shows what was saved rather than what the view holds.
    std::vector<std::string> StoredTexts() const {
        std::vector<std::string> texts;
        for (const auto& row : config.ReadRows("Hall")) {
            texts.push_back(row->Text);
        }
        return texts;
    }

    // Declared before the window, so it outlives it: members are destroyed in reverse order, and
    // the window goes first.
    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
    QWidget* page = nullptr;
};

TEST_F(DisplayPageTest, AddingARowAndSavingWritesTheRowsFile) {
    Open({});
    EXPECT_FALSE(EditorOpen());
    Press("CmdAddRow");
    ASSERT_TRUE(EditorOpen());
    // A new row starts with the display time 1000, which the save below keeps.
    EXPECT_EQ(Control<QLineEdit>("TxtTimeout")->text(), QStringLiteral("1000"));
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("Welcome"));
    EXPECT_FALSE(Control<QCheckBox>("CbUsingParameter")->isChecked());
    Press("BtnSave");

    EXPECT_FALSE(EditorOpen());
    const auto rows = config.ReadRows("Hall");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Text, "Welcome");
    EXPECT_FALSE(rows[0]->TextIsParameter);
    // Size and colour are never touched in the editor, so these are what a new row gets unless
    // changed.
    EXPECT_EQ(rows[0]->Size(), TCBFontSize_Large);
    EXPECT_EQ(rows[0]->ForegroundColor(), TCBColor_Red);
    EXPECT_EQ(rows[0]->Timeout, 1000u);
    EXPECT_EQ(RowViewTexts(page), std::vector<std::string>{"Welcome"});
    // The save logs the directory it wrote to in the window's log.
    EXPECT_TRUE(HasLogLine(window.get(), "Main :Saved data to directory \"" + config.Path() + "\""));

    Press("CmdAddRow");
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("Bortkastad"));
    // Resetting with typed text unsaved raises a question. Answering Kasta drops the second row,
    // so the view and the file still hold only the first.
    Press("BtnReset");
    ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Kasta")));
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(RowViewTexts(page), std::vector<std::string>{"Welcome"});
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"Welcome"});
}

TEST_F(DisplayPageTest, PickingASourceStoresItsNameAsAParameter) {
    Open({});
    Press("CmdAddRow");
    auto* text = Control<QComboBox>("CmbText");
    // Arrow down in the empty box picks the first list entry, the Temp source, shown with its
    // description after a bar. Picking a source ticks the parameter box.
    QTest::keyClick(text, Qt::Key_Down);
    EXPECT_EQ(text->currentText(), QStringLiteral("Temp|Temperatur ute"));
    EXPECT_TRUE(Control<QCheckBox>("CbUsingParameter")->isChecked());
    Press("BtnSave");

    const auto rows = config.ReadRows("Hall");
    ASSERT_EQ(rows.size(), 1u);
    // Only the bare source name is stored, flagged as a parameter. The view shows the source's
    // current value 21 in brackets after it.
    EXPECT_EQ(rows[0]->Text, "Temp");
    EXPECT_TRUE(rows[0]->TextIsParameter);
    EXPECT_EQ(RowViewTexts(page), std::vector<std::string>{"Temp(21)"});

    // Reopening the row fills the box with the bare name, without the description.
    PressOnRow(0, "BtnChange");
    EXPECT_EQ(text->currentText(), QStringLiteral("Temp"));
    EXPECT_TRUE(Control<QCheckBox>("CbUsingParameter")->isChecked());
    QTest::keyClicks(text->lineEdit(), QStringLiteral("s"));
    EXPECT_FALSE(Control<QCheckBox>("CbUsingParameter")->isChecked()) << "a typed text is no source";
}

TEST_F(DisplayPageTest, ChangingARowCapsItsDisplayTimeAndAddsNoRow) {
    Open({"A"});
    // The editor is first opened for a new row. BtnChange on row 0 then takes it over, so saving
    // changes A instead of adding a second row.
    Press("CmdAddRow");
    PressOnRow(0, "BtnChange");
    EXPECT_EQ(Control<QComboBox>("CmbText")->currentText(), QStringLiteral("A"));
    // 70000 is above the longest time, 60000, so 60000 is saved. The table column and the gauge
    // (maximum 60) both show the capped value.
    TypeText("TxtTimeout", "70000");
    Press("BtnSave");

    const auto rows = config.ReadRows("Hall");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Timeout, 60000u);
    EXPECT_EQ(RowTable(page)->model()->index(0, TRowTableModel::TimeoutColumn).data().toString(),
              QStringLiteral("60000"));
    EXPECT_EQ(static_cast<TDialGauge*>(Control("AdvShowingUntil"))->Maximum(), 60) << "the gauge follows";
}

// The editor says what is wrong under its fields as they are typed, and "Spara" waits; a display time above
// the longest is shown as corrected and saved so.
TEST_F(DisplayPageTest, TheRowEditorSaysWhatIsWrongAndSparaWaits) {
    // text and timeout are typed into the editor. saveable is the expected state of Spara, and
    // said is the expected line under the fields, empty when nothing is wrong.
    struct TCase {
        const char* text;
        const char* timeout;
        bool saveable;
        const char* said;
    };
    // When both fields are wrong, both messages show, joined by " · ". "00" counts as zero, not as
    // empty. A time above 60000 still lets Spara through, with a note that it will be capped.
    const TCase cases[] = {
        {"", "1000", false, "Text: skriv en text eller välj en datakälla"},
        {"Hej", "0", false, "Visningstid: måste vara minst 1 millisekund"},
        {"Hej", "", false, "Visningstid: ange en tid i millisekunder, 1 till 60000"},
        {"", "00", false,
         "Text: skriv en text eller välj en datakälla · Visningstid: måste vara minst 1 millisekund"},
        {"Hej", "60000", true, ""},
        {"Hej", "999999", true, "Visningstid: 999999 sparas som 60000, den längsta visningstiden"},
    };
    Open({"A"});
    auto* text = Control<QComboBox>("CmbText");
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.timeout);
        // The row before, thrown away (asked about when it differs from a new row).
        Press("BtnReset");
        // The question only appears when the previous row differs from a new one, so it is
        // answered only when present.
        if (UnsavedQuestion(window.get()) != nullptr) {
            ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Kasta")));
        }
        Press("CmdAddRow");
        QTest::keyClicks(text->lineEdit(), QString::fromUtf8(c.text));
        TypeText("TxtTimeout", c.timeout);
        EXPECT_EQ(Control<QPushButton>("BtnSave")->isEnabled(), c.saveable);
        EXPECT_EQ(Control<QLabel>("LblRowCheck")->text(), QString::fromUtf8(c.said));
    }
    // Saves the last case, 999999, which is stored as a second row after A with the capped time
    // 60000.
    Press("BtnSave");
    EXPECT_FALSE(EditorOpen());
    const auto rows = config.ReadRows("Hall");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->Text, "Hej");
    EXPECT_EQ(rows[1]->Timeout, 60000u);
}

TEST_F(DisplayPageTest, DeletingAndMovingSaveAtOnce) {
    Open({"A", "B", "C"});
    // Moving B (row 1) down swaps it with C, and the file is written at once, without Spara.
    PressOnRow(1, "BtnMoveDown");
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "C", "B"}));
    // Row 0 cannot go up and row 2 cannot go down, so both presses leave the order as it was.
    PressOnRow(0, "BtnMoveUp");
    PressOnRow(2, "BtnMoveDown");
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "C", "B"})) << "the ends stay";

    // The row open in the editor is the one removed, so removal must close the editor as well as
    // write the file.
    PressOnRow(0, "BtnChange");
    ASSERT_TRUE(EditorOpen());
    PressOnRow(0, "BtnRemove");
    EXPECT_FALSE(EditorOpen()) << "the row open in the editor is gone";
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"C", "B"}));
}

// Row edits from outside (the HTTP API) go through the page's table, which follows each of them; one
// that takes out the row open in the editor closes the editor.
TEST_F(DisplayPageTest, RowEditsFromOutsideShowAtOnce) {
    Open({"A", "B", "C"});
    // Operations run against the window's own session and mirrors, the same way the HTTP API does,
    // so the page must follow them with no click.
    TSessionOperations operations(window->Session(), &window->Mirrors());
    PressOnRow(1, "BtnChange");
    ASSERT_TRUE(EditorOpen());
    // Inserting D at index 0 shifts the row being edited, B, from index 1 to index 2.
    ASSERT_EQ(operations.AddRow("Hall", nlohmann::ordered_json::parse(R"({"text": "D"})"), 0).Kind,
              TOutcome::Done);
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"D", "A", "B", "C"}));
    // Moving C from index 3 to index 1 pushes B on to index 3, and the editor stays open.
    ASSERT_EQ(operations.MoveRow("Hall", 3, 1).Kind, TOutcome::Done);
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"D", "C", "A", "B"}));
    EXPECT_TRUE(EditorOpen());
    // Index 3 now holds B, the row open in the editor, so deleting it closes the editor.
    ASSERT_EQ(operations.DeleteRow("Hall", 3).Kind, TOutcome::Done);
    EXPECT_FALSE(EditorOpen()) << "the row open in the editor is gone";
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"D", "C", "A"}));
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"D", "C", "A"}));
}

// A rows file that is there but does not load: the page says why and takes no rows, and saves made
// elsewhere in the window leave the file as it is.
TEST_F(DisplayPageTest, ARowsFileThatDidNotLoadIsShownAndLeftAsItIs) {
    config.WriteRows("Hall", TextRows({"A", "B"}));
    // Cut to its first 60 characters, the file still exists but no longer parses.
    const std::string broken = config.Dir().Read("Frame_Hall-definedrows.json").substr(0, 60);
    config.Dir().Write("Frame_Hall-definedrows.json", broken);
    // The window is opened by hand rather than through Open, which would write a valid rows file
    // over the broken one.
    window = std::make_unique<TFormMultiDisplays>(config.Path());
    window->show();
    page = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));

    auto* notice = Control<QLabel>("LblRowsNotLoaded");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Raderna kunde inte läsas in.")));
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(
        "Error while reading configurationrows from file \"" + RowsFilePath(config.Path(), "Hall").string())))
        << notice->text().toStdString();
    // Adding is disabled, so no row can be put on a page whose file failed to load.
    EXPECT_FALSE(Control<QPushButton>("CmdAddRow")->isEnabled());
    EXPECT_TRUE(RowViewTexts(page).empty());

    // Saving the whole session must leave the cut file exactly as it was.
    ASSERT_TRUE(window->Session().SaveAll());
    EXPECT_EQ(config.Dir().Read("Frame_Hall-definedrows.json"), broken);
}

TEST_F(DisplayPageTest, ARowsFileThatLoadedShowsNoNotice) {
    // The counterpart of the test above: a file that loads hides the notice and keeps adding
    // enabled.
    Open({"A"});
    EXPECT_FALSE(Control("LblRowsNotLoaded")->isVisible());
    EXPECT_TRUE(Control<QPushButton>("CmdAddRow")->isEnabled());
}

} // namespace
