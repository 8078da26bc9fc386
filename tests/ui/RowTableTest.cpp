/*
 * Tests the row table and row editor of one display page in the multi-display window by driving
 * them the way an operator does, with named buttons, key presses and the undo key. The fixture
 * writes a configuration with one static numeric source and one debug display, and Open then
 * writes that display's rows and builds the window over the same directory. Most tests check both
 * what the table shows and what ConfigurationDir reads back from disk, so every edit is proved
 * saved as well as shown. Open must run before any helper, since page and table are found only
 * there.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "rows/RowEditorFields.h"
#include "rows/RowsFile.h"
#include "simulator/SimDisplay.h"
#include "simulator/SimRowPreview.h"
#include "support/TestClock.h"
#include "ui/ErrorBanner.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/LedDisplayView.h"
#include "ui/RowTableModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// The row table and the row editor of one display page, as an operator uses them.
class RowTableTest : public ::testing::Test {
protected:
    RowTableTest() {
        // The value "21" is the one Alone substitutes for "[Temp]", so the expected preview frame
        // and the window's preview agree on the source's value.
        config
            .AddSource("Temp", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric, "21")
            .SetDescription("Temperatur ute");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
    }

    // The rows are written before the window is constructed, so the page starts from exactly
    // `rowTexts`; an empty list gives a page with no rows.
    void Open(const std::vector<std::string>& rowTexts) {
        config.WriteRows("Hall", TextRows(rowTexts));
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));
        table = RowTable(page);
    }

    // The search is limited to `page`, so a control with the same name on another display's page
    // is never returned.
    template <typename TWidget = QWidget> TWidget* Control(const char* name) const {
        return Find<TWidget>(page, QString::fromLatin1(name));
    }
    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const {
        return table->model()->index(row, column).data(role);
    }
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            marks.push_back(Cell(row, TRowTableModel::StatusColumn, TRowTableModel::MarkedRole).toBool());
        }
        return marks;
    }
    // Reads the rows back from disk through the configuration rather than from the window, so a
    // match shows the change was written to disk, not only shown.
    std::vector<std::string> StoredTexts() const {
        std::vector<std::string> texts;
        for (const auto& row : config.ReadRows("Hall")) {
            texts.push_back(row->Text);
        }
        return texts;
    }
    bool EditorOpen() const { return Control("PanEditRow")->isVisible(); }
    // What the preview would show for `row` on the 64-LED display, the source's value filled in.
    static TSimFrame Alone(const TConfigurationRow& row) {
        TSimDisplay display(64);
        ShowRowAlone(display, RowAloneString(row, 64, [](std::string text) {
                         const std::string reference = "[Temp]";
                         if (const auto at = text.find(reference); at != std::string::npos) {
                             text.replace(at, reference.size(), "21");
                         }
                         return text;
                     }));
        return display.Frame();
    }
    // Refresh is called first so the frame reflects the editor fields as they stand now, not an
    // earlier paint.
    TSimFrame PreviewFrame() const {
        auto* preview = Control<TLedDisplayView>("Preview");
        preview->Refresh();
        return preview->Frame();
    }

    // Declared first, the clock is built before the window and destroyed after it, because members
    // are destroyed in reverse order.
    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
    // Non-owning pointers into widgets owned by `window`; they are null until Open and valid only
    // while the window lives.
    QWidget* page = nullptr;
    QTableView* table = nullptr;
};

TEST_F(RowTableTest, HasTheColumnsOfTheRowListAndMarksTheRowOnTheDisplay) {
    Open({"A", "B"});
    std::vector<std::string> captions;
    // Stops before ButtonsColumn, so the per-row button column is left out of the caption list.
    for (int column = 0; column < TRowTableModel::ButtonsColumn; ++column) {
        captions.push_back(table->model()->headerData(column, Qt::Horizontal).toString().toStdString());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Status", "Text/Parameterval", "Font", "Justering", "Färg",
                                                  "Bakgrund", "Scroll", "Visningstid(msec)"}));
    EXPECT_EQ(Cell(0, TRowTableModel::FontColumn).toString(), QStringLiteral("Stor, Hela Vorlix"));
    EXPECT_EQ(Cell(0, TRowTableModel::TimeoutColumn).toString(), QStringLiteral("1000"));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false}));

    auto* tickTimer = Find<QTimer>(window.get(), QStringLiteral("TimTick"));
    // Connecting and lifting the pause starts the display cycle; two timer ticks give the window
    // time to mark the row it shows.
    Find<QCheckBox>(window.get(), QStringLiteral("CbConnected"))->click();
    Find<QCheckBox>(window.get(), QStringLiteral("cbPause"))->click();
    ASSERT_TRUE(WaitForTicks(tickTimer, 2));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false}));
    // 1100 ms passes the first row's 1000 ms, so after the next ticks the mark moves from row 0 to
    // row 1.
    clock.Advance(1100);
    ASSERT_TRUE(WaitForTicks(tickTimer, 2));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true}));
}

TEST_F(RowTableTest, TaBortSavesAndCtrlZBringsTheRowBackAndSaves) {
    Open({"A", "B", "C"});
    // Removes "B", leaving A, C, both in the view and on disk.
    RowButton(page, 1, "BtnRemove")->click();
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "C"}));

    table->setFocus();
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "B", "C"}));
    // The history held one deletion, so a second Ctrl+Z changes nothing.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "B", "C"})) << "one deletion, one undo";

    RowButton(page, 0, "BtnMoveDown")->click();
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"B", "A", "C"}));
    // Row 1 now holds "A" after the previous move, so moving it down gives B, C, A; this proves
    // each button acts on its row's current position.
    RowButton(page, 1, "BtnMoveDown")->click();
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"B", "C", "A"})) << "the buttons follow their rows";
}

// Ctrl+Z as the keyboard sends it: to the widget with the focus, or to the window when none has it.
void PressUndo(QWidget* window) {
    // Falls back to the window when no widget has focus, which is where Qt would deliver the key.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Z, Qt::ControlModifier);
}

// Every kind of row edit is taken back, newest first and saved, from wherever the focus is on the
// page, straight after "Ta bort" too; the state line says what was taken back. The other display's
// page, hidden, is left alone.
TEST_F(RowTableTest, CtrlZTakesBackEveryRowEditFromAnyFocusAndSaysWhich) {
    // A second display, written before Open, whose hidden page must keep its single row "K"
    // through every undo on the Hall page.
    config.AddDisplay("Kassa", DisplayType_Debug);
    config.Write();
    config.WriteRows("Kassa", TextRows({"K"}));
    Open({"A", "B", "C"});
    Control<QPushButton>("CmdAddRow")->click();
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("D"));
    Control<QPushButton>("BtnSave")->click();
    RowButton(page, 0, "BtnChange")->click();
    Control<QComboBox>("CmbText")->setEditText(QStringLiteral("Ay"));
    Control<QPushButton>("BtnSave")->click();
    QTest::mouseClick(RowButton(page, 1, "BtnMoveDown"), Qt::LeftButton);
    QTest::mouseClick(RowButton(page, 0, "BtnRemove"), Qt::LeftButton);
    ASSERT_EQ(StoredTexts(), (std::vector<std::string>{"C", "B", "D"}));

    struct TStep {
        const char* focus;
        std::function<void()> focusOn;
        std::vector<std::string> rows;
        const char* said;
    };
    // Ordered newest edit first, so each step undoes the previous step's edit; `rows` is the list
    // expected both in the view and on disk afterwards.
    const TStep steps[] = {
        {"where Ta bort left it", [] {}, {"Ay", "C", "B", "D"}, "Ångrat: borttagning av raden \"Ay\""},
        {"the read-only version field",
         [&] { Control("txtSoftwareVersion")->setFocus(); },
         {"Ay", "B", "C", "D"},
         "Ångrat: flytt av raden \"B\""},
        {"the top bar",
         [&] { Find<QWidget>(window.get(), QStringLiteral("BtnDisplaysEdit"))->setFocus(); },
         {"A", "B", "C", "D"},
         "Ångrat: ändring av raden \"A\""},
        {"a row's button",
         [&] { RowButton(page, 0, "BtnChange")->setFocus(); },
         {"A", "B", "C"},
         "Ångrat: tillägg av raden \"D\""},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.focus);
        step.focusOn();
        PressUndo(window.get());
        EXPECT_EQ(RowViewTexts(page), step.rows);
        EXPECT_EQ(StoredTexts(), step.rows);
        // Only the end of the status text is compared, so any text before the undo note does not
        // matter.
        EXPECT_TRUE(Control<QLabel>("LblStatus")->text().endsWith(QString::fromUtf8(step.said)))
            << Control<QLabel>("LblStatus")->text().toStdString();
    }
    // With all four edits taken back, a fifth undo finds nothing and the rows stay A, B, C.
    PressUndo(window.get());
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "B", "C"})) << "nothing more to take back";
    EXPECT_EQ(RowViewTexts(Find<QWidget>(window.get(), QStringLiteral("Frame_Kassa"))),
              std::vector<std::string>{"K"});

    // Any new edit has to clear the "Ångrat" note from the status line.
    RowButton(page, 0, "BtnMoveDown")->click();
    EXPECT_FALSE(Control<QLabel>("LblStatus")->text().contains(QStringLiteral("Ångrat")))
        << "a new edit ends the note";
}

// Ctrl+Z taking back the row open in the editor closes the editor: there is no row left to save.
TEST_F(RowTableTest, TakingBackTheAdditionOfTheRowBeingEditedClosesTheEditor) {
    Open({"A"});
    Control<QPushButton>("CmdAddRow")->click();
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("D"));
    Control<QPushButton>("BtnSave")->click();
    // Row 1 is the just-added "D", so the editor opens on the row whose addition the undo takes
    // back.
    RowButton(page, 1, "BtnChange")->click();
    ASSERT_TRUE(EditorOpen());
    table->setFocus();
    PressUndo(window.get());
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"A"});
    // With the editor closed, Save must not write the discarded row back.
    Control<QPushButton>("BtnSave")->click();
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"A"});
}

TEST_F(RowTableTest, EnterSavesAndEscapeResetsTheRowEditor) {
    Open({"A"});
    Control<QPushButton>("CmdAddRow")->click();
    ASSERT_TRUE(EditorOpen());
    auto* text = Control<QComboBox>("CmbText");
    QTest::keyClicks(text->lineEdit(), QStringLiteral("Ny"));
    // Esc with typed text asks before discarding; answering "Kasta" closes the editor without
    // saving.
    QTest::keyClick(text->lineEdit(), Qt::Key_Escape);
    ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Kasta")));
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"A"});

    Control<QPushButton>("CmdAddRow")->click();
    QTest::keyClicks(text->lineEdit(), QStringLiteral("Ny"));
    // Return in the timeout field saves the whole row, including the text typed into the other
    // field.
    QTest::keyClick(Control<QLineEdit>("TxtTimeout"), Qt::Key_Return);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "Ny"}));
}

// The first Esc in an open list closes only the list; Esc and "Återställ" on a changed row ask
// before throwing it away, and close at once when nothing changed.
TEST_F(RowTableTest, EscClosesAnOpenListFirstAndAChangedRowIsDiscardedOnlyWhenConfirmed) {
    Open({"A"});
    auto* text = Control<QComboBox>("CmbText");
    struct TClose {
        const char* how;
        std::function<void()> close;
    };
    const TClose closes[] = {
        {"Esc", [&] { QTest::keyClick(text->lineEdit(), Qt::Key_Escape); }},
        {"Återställ", [&] { Control<QPushButton>("BtnReset")->click(); }},
    };
    // Opening and closing without a change must not ask anything, whichever way the editor is
    // closed.
    for (const TClose& unchanged : closes) {
        SCOPED_TRACE(unchanged.how);
        RowButton(page, 0, "BtnChange")->click();
        unchanged.close();
        EXPECT_EQ(UnsavedQuestion(window.get()), nullptr);
        EXPECT_FALSE(EditorOpen()) << "nothing changed, nothing to ask";
    }

    RowButton(page, 0, "BtnChange")->click();
    QTest::keyClicks(text->lineEdit(), QStringLiteral("x"));
    Control("TxtTimeout")->setFocus();
    // Esc from a field other than the text list still reaches the editor and asks, because the row
    // has changed.
    QTest::keyClick(Control("TxtTimeout"), Qt::Key_Escape);
    QMessageBox* question = UnsavedQuestion(window.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), QStringLiteral("Kasta ändringarna?"));
    // "Avbryt" keeps the editor open with the change intact.
    ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Avbryt")));
    EXPECT_TRUE(EditorOpen());

    for (const char* list : {"CmbFont", "CmbText"}) {
        SCOPED_TRACE(list);
        Control<QComboBox>(list)->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // Where the keyboard sends it: into the open list.
        QTest::keyClick(popup->focusWidget() != nullptr ? popup->focusWidget() : popup, Qt::Key_Escape);
        // Waits until no popup is active, polling, instead of assuming the list closes at once.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(EditorOpen());
        EXPECT_EQ(UnsavedQuestion(window.get()), nullptr);
    }
    EXPECT_EQ(text->currentText(), QStringLiteral("Ax")) << "what was typed is kept";

    // Reset on a changed row asks like Esc does; "Kasta" leaves the stored rows as they were, "A".
    Control<QPushButton>("BtnReset")->click();
    ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Kasta")));
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"A"});
}

// The rows are one stop of the Tab chain (their buttons none), walked with the arrow keys; the
// keys do what the selected row's buttons do, and the keyboard comes back to the table after the
// editor.
TEST_F(RowTableTest, TheTableIsOneTabStopWalkedAndEditedWithTheKeys) {
    Open({"A", "B", "C"});
    table->setFocus();
    // Returns -1 when nothing is selected, so a lost selection fails the comparisons instead of
    // reading an empty list.
    const auto selected = [&] {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    };
    EXPECT_EQ(selected(), 0) << "coming in selects a row to start from";

    std::vector<QWidget*> stops;
    // The empty check makes the first Tab run even though focus starts on the table; the 200-press
    // cap ends the loop if the chain never returns.
    for (int step = 0; step < 200 && (stops.empty() || QApplication::focusWidget() != table); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), table) << "the Tab chain comes round";
    for (QWidget* stop : stops) {
        // No stop may lie inside the table's viewport, where the row buttons are.
        EXPECT_FALSE(stop != table && table->viewport()->isAncestorOf(stop))
            << "a stop inside the rows: " << stop->objectName().toStdString();
    }
    EXPECT_EQ(std::ranges::count(stops, table), 1);

    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(selected(), 1);
    // From row 1 ("B"), Ctrl+Down moves B below C, giving A, C, B with B selected at index 2.
    QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(selected(), 2) << "the selection goes with the row";
    QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(selected(), 1);

    // Return opens the editor on the selected row, index 1, which is "B" again after the move
    // back.
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(EditorOpen());
    EXPECT_EQ(Control<QComboBox>("CmbText")->currentText(), QStringLiteral("B"));
    // Every column of the edited row is bold and row 0 in none, which tells which row the editor
    // belongs to.
    for (int column = 0; column < TRowTableModel::ColumnCount; ++column) {
        EXPECT_TRUE(Cell(1, column, Qt::FontRole).value<QFont>().bold())
            << "the row being edited, column " << column;
        EXPECT_FALSE(Cell(0, column, Qt::FontRole).value<QFont>().bold());
    }
    // Nothing was changed, so Esc closes without a question and focus has to come back to the
    // table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_FALSE(Cell(1, TRowTableModel::TextColumn, Qt::FontRole).value<QFont>().bold());

    // Delete removes the selected row "B", and Ctrl+Z right after restores it.
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "C"}));
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"A", "B", "C"}));
}

// Each field of the row editor stands under the caption of its column, so that the two lists
// that both offer "Ingen" (background and scroll) are told apart.
TEST_F(RowTableTest, TheRowEditorIsAFormLabelledWithTheColumns) {
    Open({"A"});
    RowButton(page, 0, "BtnChange")->click();
    // Pairs each editor control with the column whose header caption its label must carry.
    const std::pair<const char*, int> fields[] = {
        {"CmbText", TRowTableModel::TextColumn},       {"CmbFont", TRowTableModel::FontColumn},
        {"CmbAlign", TRowTableModel::AlignColumn},     {"CmbFgColor", TRowTableModel::FgColorColumn},
        {"CmbBgColor", TRowTableModel::BgColorColumn}, {"CmbScrollspeed", TRowTableModel::ScrollColumn},
        {"TxtTimeout", TRowTableModel::TimeoutColumn}};
    const auto labels = Control("PanEditRow")->findChildren<QLabel*>();
    for (const auto& [name, column] : fields) {
        QWidget* field = Control(name);
        // The label is found by its buddy rather than its name, which is what ties a caption to
        // its field.
        const auto label =
            std::ranges::find_if(labels, [&](const QLabel* each) { return each->buddy() == field; });
        ASSERT_NE(label, labels.end()) << name;
        EXPECT_EQ((*label)->text(), table->model()->headerData(column, Qt::Horizontal).toString()) << name;
        EXPECT_TRUE((*label)->isVisible()) << name;
        // Both positions are mapped into window coordinates, so a smaller y means the caption sits
        // higher on screen.
        EXPECT_LT((*label)->mapTo(window.get(), QPoint()).y(), field->mapTo(window.get(), QPoint()).y())
            << name << ": the caption above its field";
    }
}

TEST_F(RowTableTest, ThePreviewShowsTheRowAsTheEditorFieldsStand) {
    Open({});
    Control<QPushButton>("CmdAddRow")->click();
    // The expected row starts from the default row, on the assumption that a newly added row opens
    // with those values.
    TConfigurationRow expected = TConfigurationRow::NewDefault();
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("Hej"));
    expected.Text = "Hej";
    EXPECT_EQ(PreviewFrame().ToText(), Alone(expected).ToText());

    Control<QComboBox>("CmbFont")->setCurrentIndex(0);
    Control<QComboBox>("CmbFgColor")->setCurrentIndex(2);
    // Converts the row into editor indices, sets the same font and colour indices the test chose,
    // and writes them back, so the expected row matches what the editor holds.
    TRowEditorFields fields = TRowEditorFields::Of(expected);
    fields.Font = 0;
    fields.FgColor = 2;
    fields.ApplyTo(expected);
    EXPECT_EQ(PreviewFrame().ToText(), Alone(expected).ToText());

    auto* text = Control<QComboBox>("CmbText");
    text->setCurrentIndex(0);
    // Emitted by hand because setCurrentIndex does not emit activated, which Qt sends only on user
    // choice; item 0 is expected to be the source "Temp".
    emit text->activated(0);
    expected.Text = "Temp";
    expected.TextIsParameter = true;
    EXPECT_EQ(PreviewFrame().ToText(), Alone(expected).ToText()) << "a source shows its value";
    // Also requires the preview to differ from a freshly built 64-LED frame.
    EXPECT_NE(PreviewFrame(), TSimFrame(64));
}

TEST_F(RowTableTest, MarksARowWhoseTextIsCutOffOnTheDisplay) {
    // The second text is too long for the 64-LED display.
    Open({"Hej", "En alldeles for lang text"});
    EXPECT_FALSE(Cell(0, TRowTableModel::TextColumn, TRowTableModel::CutOffRole).toBool());
    EXPECT_TRUE(Cell(1, TRowTableModel::TextColumn, TRowTableModel::CutOffRole).toBool());
    EXPECT_TRUE(Cell(1, TRowTableModel::TextColumn, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("får inte plats")));
}

TEST_F(RowTableTest, AFailedSaveShowsWhyUntilClosedAndTakesTheChangeBack) {
    Open({"A", "B"});
    const std::filesystem::path rowsFile = RowsFilePath(config.Path(), "Hall");
    // Replacing the rows file with a directory of the same name makes the next write fail.
    std::filesystem::remove(rowsFile);
    std::filesystem::create_directory(rowsFile);

    RowButton(page, 0, "BtnRemove")->click();
    auto* banner = Find<TErrorBanner>(window.get(), QStringLiteral("ErrorBanner"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->Text().startsWith(QStringLiteral("Ändringarna kunde inte sparas: ")))
        << banner->Text().toStdString();
    EXPECT_TRUE(banner->Text().contains(QString::fromStdString(rowsFile.filename().string())))
        << banner->Text().toStdString();
    // The removal is taken back, so the view matches the unchanged rows.
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "B"})) << "the window shows what is saved";
    EXPECT_TRUE(std::ranges::any_of(LogLines(window.get()), [](const std::string& line) {
        return line.starts_with("Main :Error while saving current model:");
    }));

    Control<QPushButton>("CmdAddRow")->click();
    QTest::keyClicks(Control<QComboBox>("CmbText")->lineEdit(), QStringLiteral("Ny"));
    // The save fails again; the editor stays open and keeps "Ny" instead of losing it.
    Control<QPushButton>("BtnSave")->click();
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(EditorOpen()) << "what was typed is not lost";
    EXPECT_EQ(Control<QComboBox>("CmbText")->currentText(), QStringLiteral("Ny"));

    // The banner stays until its own close button is clicked.
    Find<QPushButton>(banner, QStringLiteral("BtnCloseErrorBanner"))->click();
    EXPECT_FALSE(banner->isVisible());
}

// Rows edited by hand and not reloaded: the window refuses to save over them, says so in the red
// bar and takes its change back.
TEST_F(RowTableTest, ASaveOverRowsEditedOnDiskIsRefusedAndSaysWhy) {
    Open({"A", "B"});
    // Written after Open, this changes the file behind the window's back, so its next save must be
    // refused.
    config.WriteRows("Hall", TextRows({"By hand"}));

    RowButton(page, 0, "BtnRemove")->click();
    auto* banner = Find<TErrorBanner>(window.get(), QStringLiteral("ErrorBanner"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->Text().toStdString(),
              "Ändringarna kunde inte sparas: \"" + RowsFilePath(config.Path(), "Hall").string() +
                  "\" har ändrats på disken sedan den lästes in; läs in den på nytt först");
    EXPECT_EQ(RowViewTexts(page), (std::vector<std::string>{"A", "B"}));
    // The refused save leaves the hand-written rows on disk untouched.
    EXPECT_EQ(StoredTexts(), std::vector<std::string>{"By hand"});
}

} // namespace
