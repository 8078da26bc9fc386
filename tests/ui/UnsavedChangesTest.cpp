/*
 * Drives the main window TFormMultiDisplays the way an operator would, through the sources dialog,
 * the displays dialog and the row editors of a display page. The fixture writes a configuration
 * and opens the window on it. Each test first checks that leaving an unchanged form raises no
 * "UnsavedQuestion" box. It then changes a field, leaves again, answers with "Avbryt", "Kasta" or
 * "Spara" through AnswerUnsaved, and checks what the form shows and what was saved on disk.
 * Widgets are found by object name through Find, which throws when a name is missing, so a renamed
 * widget fails the test loudly.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Nothing typed is dropped without asking: a changed form in the dialogs, a changed row in the
// editor when the window closes.
class UnsavedChangesTest : public ::testing::Test {
protected:
    // Temp is added first, so the sources dialog opens on it; its description "Ute" is the value
    // the tests change to "Inne" and set back. The window is built only after Write and WriteRows,
    // so it reads these files when it starts.
    UnsavedChangesTest() {
        config
            .AddSource("Temp", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric, "21")
            .SetDescription("Ute");
        config.AddSource("Note", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Text, "x");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.AddDisplay("Kassa", DisplayType_Debug);
        config.Write();
        config.WriteRows("Hall", TextRows({"A"}));
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
    }

    QPushButton* Button(const QObject* parent, const char* name) const {
        return Find<QPushButton>(parent, QString::fromLatin1(name));
    }
    // Two clicks are needed: BtnDatasources shows the sources page, and BtnEditSources opens the
    // dialog as a child of the window. EXPECT is used rather than ASSERT because gtest's ASSERT
    // macros only work in functions returning void.
    QDialog* OpenSources() const {
        Button(window.get(), "BtnDatasources")->click();
        Button(window.get(), "BtnEditSources")->click();
        auto* dialog = Find<QDialog>(window.get(), QStringLiteral("SourcesDialog"));
        // Opened as an operator has it: active, its list with the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    static QListWidget* List(const QDialog* dialog) {
        return Find<QListWidget>(dialog, QStringLiteral("LstRecords"));
    }
    static void Select(const QDialog* dialog, const QString& name) {
        // The name must be in the list; front() of an empty result has no element to select.
        List(dialog)->setCurrentItem(List(dialog)->findItems(name, Qt::MatchExactly).front());
    }
    // Gives an empty string when no entry is current, which is how the "Lägg till" case recognises
    // a fresh, unselected form.
    static QString Current(const QDialog* dialog) {
        return List(dialog)->currentItem() != nullptr ? List(dialog)->currentItem()->text() : QString();
    }
    // Each dialog opened anew is a new one: the old one goes, however it was closed.
    static void Dispose(const QPointer<QDialog>& dialog) {
        // A dialog closed by the code under test may already be gone, in which case the QPointer
        // is null and nothing is closed.
        if (dialog) {
            dialog->close();
        }
        // This runs any deleteLater still pending, so the next OpenSources cannot find the old
        // dialog under the same object name. Deleting a null pointer afterwards does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dialog.data();
    }
    static QLineEdit* Field(const QDialog* dialog, const char* name) {
        return Find<QLineEdit>(dialog, QString::fromLatin1(name));
    }
    // The texts of the rows saved for "Hall".
    std::vector<std::string> StoredTexts() const {
        std::vector<std::string> texts;
        for (const auto& row : config.ReadRows("Hall")) {
            texts.push_back(row->Text);
        }
        return texts;
    }

    TestClock clock;
    ConfigurationDir config;
    // Held by unique_ptr so tests can replace the window by assigning a new one, which destroys
    // the old one.
    std::unique_ptr<TFormMultiDisplays> window;
};

// Each way of leaving a changed form, with each answer: "Avbryt" stays on the form as typed,
// "Kasta" leaves and drops it, "Spara" saves it and leaves.
TEST_F(UnsavedChangesTest, LeavingAChangedSourceFormAsksFirst) {
    // One way of leaving a form: `how` names it in the trace, `leave` does it, and `left` tells
    // from the dialog afterwards whether the form was really left.
    struct TLeave {
        const char* how;
        std::function<void(QDialog*)> leave;
        // Whether the dialog is left as it shows after leaving.
        std::function<bool(const QPointer<QDialog>&)> left;
    };
    // Selecting "Note" moves to another entry, and "Lägg till" clears the current entry. "Stäng"
    // and Esc close the dialog; it counts as left whether it was deleted or only hidden.
    const TLeave leaves[] = {
        {"another entry", [](QDialog* dialog) { Select(dialog, QStringLiteral("Note")); },
         [](const QPointer<QDialog>& dialog) { return Current(dialog) == QStringLiteral("Note"); }},
        {"Lägg till",
         [this](QDialog* dialog) { QTest::mouseClick(Button(dialog, "BtnAdd"), Qt::LeftButton); },
         [](const QPointer<QDialog>& dialog) { return Current(dialog).isEmpty(); }},
        {"Stäng", [this](QDialog* dialog) { Button(dialog, "BtnClose")->click(); },
         [](const QPointer<QDialog>& dialog) { return dialog.isNull() || !dialog->isVisible(); }},
        {"Esc", [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
         [](const QPointer<QDialog>& dialog) { return dialog.isNull() || !dialog->isVisible(); }},
    };
    struct TAnswer {
        const char* button;
        bool leaves;
        const char* stored;
    };
    // `leaves` is whether the dialog must have left the form, and `stored` is the description
    // found on reopening. Only "Spara" stores "Inne".
    const TAnswer answers[] = {{"Avbryt", false, "Ute"}, {"Kasta", true, "Ute"}, {"Spara", true, "Inne"}};
    // Four ways times three answers gives 12 runs, each traced as, for example, "Esc, Spara".
    for (const TLeave& leave : leaves) {
        for (const TAnswer& answer : answers) {
            SCOPED_TRACE(std::string(leave.how) + ", " + answer.button);
            QPointer<QDialog> dialog = OpenSources();
            ASSERT_EQ(Current(dialog), QStringLiteral("Temp"));
            leave.leave(dialog);
            EXPECT_EQ(UnsavedQuestion(window.get()), nullptr) << "nothing changed, nothing to ask";
            EXPECT_TRUE(leave.left(dialog));
            Dispose(dialog);

            // Second phase: change the description, then leave the same way. Now the question must
            // show and is answered.
            dialog = OpenSources();
            Field(dialog, "EdDescription")->setText(QStringLiteral("Inne"));
            leave.leave(dialog);
            ASSERT_TRUE(AnswerUnsaved(window.get(), QString::fromUtf8(answer.button)));
            EXPECT_EQ(leave.left(dialog), answer.leaves);
            // With "Avbryt" the form stays on Temp showing "Inne". Closing the dialog then asks
            // again, and "Kasta" drops the change so the run can go on.
            if (!answer.leaves) {
                EXPECT_EQ(Current(dialog), QStringLiteral("Temp"));
                EXPECT_EQ(Field(dialog, "EdDescription")->text(), QStringLiteral("Inne"));
                dialog->close();
                ASSERT_TRUE(AnswerUnsaved(window.get(), QStringLiteral("Kasta")));
            }
            Dispose(dialog);

            // Third phase: reopen to see what was stored, then save "Ute" again so the next run
            // starts from the same configuration.
            dialog = OpenSources();
            EXPECT_EQ(Field(dialog, "EdDescription")->text(), QString::fromUtf8(answer.stored));
            Field(dialog, "EdDescription")->setText(QStringLiteral("Ute"));
            Button(dialog, "BtnSave")->click();
            Dispose(dialog);
        }
    }
}

// "Skärmar" asks the same; "Ångra ändringar" puts the form back as saved and keeps the dialog.
TEST_F(UnsavedChangesTest, TheDisplaysDialogAsksAndÅngraÄndringarPutsTheFormBack) {
    // Unlike the sources dialog, the displays dialog opens straight from the main window, on
    // whichever display it lists first.
    Button(window.get(), "BtnDisplaysEdit")->click();
    auto* dialog = Find<QDialog>(window.get(), QStringLiteral("DisplaysDialog"));
    const QString first = Current(dialog);
    Field(dialog, "EdDisplayName")->setText(QStringLiteral("Entré"));
    Button(dialog, "BtnRevert")->click();
    EXPECT_EQ(Field(dialog, "EdDisplayName")->text(), first);
    EXPECT_EQ(Button(dialog, "BtnRevert")->text(), QStringLiteral("Ångra ändringar"));
    EXPECT_TRUE(dialog->isVisible());

    Field(dialog, "EdDisplayName")->setText(QStringLiteral("Entré"));
    // Picks the display that is not the first one, so the selection really moves and the change is
    // left.
    Select(dialog, first == QStringLiteral("Hall") ? QStringLiteral("Kassa") : QStringLiteral("Hall"));
    // The question is looked for among the dialog's own children here, since UnsavedQuestion
    // searches under the widget it is given.
    ASSERT_TRUE(AnswerUnsaved(dialog, QStringLiteral("Kasta")));
    EXPECT_NE(Current(dialog), first);
    // Going back shows the saved name, because "Kasta" dropped "Entré".
    Select(dialog, first);
    EXPECT_EQ(Field(dialog, "EdDisplayName")->text(), first);
}

// Opening another row ("Ändra", "+") over a changed one asks the same.
TEST_F(UnsavedChangesTest, OpeningAnotherRowOverAChangedOneAsksFirst) {
    // `shown` is the text in the editor after the answer, and `stored` is the rows read back from
    // disk.
    struct TCase {
        const char* answer;
        const char* shown;
        std::vector<std::string> stored;
    };
    const TCase cases[] = {
        {"Avbryt", "Ax", {"A", "B"}},
        {"Kasta", "B", {"A", "B"}},
        {"Spara", "B", {"Ax", "B"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case rewrites the rows A, B and opens a new window, so a row saved by the case
        // before does not carry over.
        config.WriteRows("Hall", TextRows({"A", "B"}));
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        QWidget* hall = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));
        // One CmbText editor serves whichever row is open, so its text shows which row is being
        // edited after the answer.
        auto* text = Find<QComboBox>(hall, QStringLiteral("CmbText"));
        // Opening row 0 and then row 1 with nothing typed must ask nothing.
        RowButton(hall, 0, "BtnChange")->click();
        RowButton(hall, 1, "BtnChange")->click();
        EXPECT_EQ(UnsavedQuestion(window.get()), nullptr) << "nothing changed";
        RowButton(hall, 0, "BtnChange")->click();
        // The key is typed after "A", so the changed row reads "Ax". With "Avbryt" the editor
        // keeps "Ax" and disk keeps A, B. With "Kasta" the editor shows B. With "Spara" disk holds
        // Ax, B.
        QTest::keyClicks(text->lineEdit(), QStringLiteral("x"));
        RowButton(hall, 1, "BtnChange")->click();
        ASSERT_TRUE(AnswerUnsaved(window.get(), QString::fromUtf8(c.answer)));
        EXPECT_EQ(text->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(StoredTexts(), c.stored);
    }
}

// Closing the window with a changed row in an editor shows its page and asks; an unchanged editor
// is closed with the window.
TEST_F(UnsavedChangesTest, ClosingTheWindowWithAChangedRowAsksFirst) {
    struct TCase {
        const char* answer;
        bool closes;
        std::vector<std::string> stored;
    };
    const TCase cases[] = {
        {"Avbryt", false, {"A"}},
        {"Kasta", true, {"A"}},
        {"Spara", true, {"A", "Ny"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.answer);
        config.WriteRows("Hall", TextRows({"A"}));
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        QWidget* hall = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));
        // A new row is added on Hall, then the Kassa page is shown, so the row's page is hidden
        // when the window closes.
        Button(hall, "CmdAddRow")->click();
        Button(window.get(), "Btn_Kassa")->click();
        window->close();
        // An added row with nothing typed is not a change, so closing neither asks nor stays open.
        EXPECT_EQ(UnsavedQuestion(window.get()), nullptr) << "a new row with nothing typed";
        EXPECT_FALSE(window->isVisible());

        // The window can be shown again after closing; the Hall page and its widgets are the same
        // objects as before.
        window->show();
        Button(hall, "CmdAddRow")->click();
        QTest::keyClicks(Find<QComboBox>(hall, QStringLiteral("CmbText"))->lineEdit(), QStringLiteral("Ny"));
        Button(window.get(), "Btn_Kassa")->click();
        window->close();
        ASSERT_NE(UnsavedQuestion(window.get()), nullptr);
        EXPECT_TRUE(hall->isVisible()) << "the page of the row is shown";
        // "Avbryt" keeps the window open with disk unchanged. "Kasta" closes it without saving.
        // "Spara" closes it after adding "Ny" after "A".
        ASSERT_TRUE(AnswerUnsaved(window.get(), QString::fromUtf8(c.answer)));
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(StoredTexts(), c.stored);
    }
}

} // namespace
