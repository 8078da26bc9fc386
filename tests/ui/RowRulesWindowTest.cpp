/*
 * Checks the row rules on a display page: the editor's rule fields and their live check, the
 * greying and tips of rows at a set clock time, the week strip and the brightness windows dialog.
 * The fixture builds one display, Hall, with four text rows and a numeric static source Besokare
 * valued 150, which the rules' conditions read. Open may write a rules file first, then builds the
 * window and finds Hall's page; every later lookup goes through that page. Saved rules are read
 * back from Hall's rules file and turned into one JSON text line per row, so expectations compare
 * text, and rules refer to rows by index.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "datasources/DisplayDataSourceBase.h"
#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/RowTableModel.h"
#include "ui/WeekStripView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Lunch on weekdays, a night row, a row while there are many visitors and a fallback row.
const char* const FourRules = R"({"rows": [
    {"index": 0, "text": "Lunch", "days": ["mon", "tue", "wed", "thu", "fri"], "from": "11:00", "to": "14:00"},
    {"index": 1, "text": "Natt", "from": "22:00", "to": "06:00", "note": "kept"},
    {"index": 2, "text": "Fullt", "when": "[Besokare] > 100"},
    {"index": 3, "text": "Välkommen", "fallback": true}]})";

// The row rules as an operator meets them on a display page: the editor's group "Visas", the rows
// greyed by their rules, the coming week and the brightness windows. The test clock stands at noon on
// Wednesday 9 December 2026.
class RowRulesWindowTest : public ::testing::Test {
protected:
    // Besokare is numeric with value 150, so "[Besokare] > 100" holds and "[Besokare] > 200" does
    // not.
    RowRulesWindowTest() {
        config.AddSource("Besokare", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric, "150");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        // The row texts match the texts in FourRules, index for index.
        config.WriteRows("Hall", TextRows({"Lunch", "Natt", "Fullt", "Välkommen"}));
    }

    void Open(const char* rules = nullptr) {
        if (rules != nullptr) {
            // The rules file is written before the window is built so that the page loads it; with
            // no argument the file is left as it is.
            config.Dir().Write(RulesFile().filename(), rules);
        }
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        window->activateWindow();
        // An ASSERT failing here returns only from Open, leaving page as it was; the test itself
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Each Open builds a new window, so the page pointer is looked up again each time.
        page = Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"));
    }

    template <typename TWidget = QWidget> TWidget* Control(const char* name) const {
        return Find<TWidget>(page, QString::fromLatin1(name));
    }
    void Type(const char* field, const QString& text) const {
        // The field is cleared and then typed key by key, so its checks react to every key as they
        // do for an operator.
        auto* edit = Control<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    std::filesystem::path RulesFile() const { return RowRulesFilePath(config.Path(), "Hall"); }
    // The saved rules of the rows, one line each.
    std::vector<std::string> SavedRules() const {
        std::vector<std::string> rules;
        // RowRuleText turns each saved rule into one JSON line, in the key order the expectations
        // use.
        const TRowRules saved = ReadRowRulesFile(RulesFile()).value();
        for (const TRowRule& rule : saved.Rows) {
            rules.push_back(RowRuleText(rule));
        }
        return rules;
    }
    QVariant Cell(int row, int column, int role) const {
        const QTableView* table = RowTable(page);
        return table->model()->index(row, column).data(role);
    }
    // The model sets a foreground only for rows that may not show now, so any valid foreground
    // counts as grey.
    bool Grey(int row) const { return Cell(row, TRowTableModel::TextColumn, Qt::ForegroundRole).isValid(); }
    QString StatusTip(int row) const {
        return Cell(row, TRowTableModel::StatusColumn, Qt::ToolTipRole).toString();
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
    QWidget* page = nullptr;
};

TEST_F(RowRulesWindowTest, VisasSavesTheRuleWithTheRowsAndEmptyFieldsRemoveIt) {
    Open();
    // No rules file exists until a rule is saved.
    EXPECT_FALSE(std::filesystem::exists(RulesFile()));
    RowButton(page, 0, "BtnChange")->click();
    // A row without a rule starts with every day checked.
    for (const char* day : {"CbMon", "CbTue", "CbWed", "CbThu", "CbFri", "CbSat", "CbSun"}) {
        EXPECT_TRUE(Control<QCheckBox>(day)->isChecked()) << "every day: " << day;
    }
    Control<QCheckBox>("CbSat")->click();
    Control<QCheckBox>("CbSun")->click();
    Type("EdFrom", QStringLiteral("11:00"));
    Type("EdTo", QStringLiteral("14:00"));
    Type("EdFirstDate", QStringLiteral("2026-12-01"));
    Type("EdMaxAge", QStringLiteral("600"));
    Type("EdWhen", QStringLiteral("[Besokare] > 100"));
    // The condition is evaluated as it is typed: 150 > 100 gives "Värde: 1", and 150 > 200 gives
    // "Värde: 0".
    EXPECT_EQ(Control<QLabel>("LblWhenResult")->text(), QStringLiteral("Värde: 1")) << "its value as it is typed";
    Type("EdWhen", QStringLiteral("[Besokare] > 200"));
    EXPECT_EQ(Control<QLabel>("LblWhenResult")->text(), QStringLiteral("Värde: 0"));
    Control<QPushButton>("BtnSave")->click();
    EXPECT_FALSE(Control("PanEditRow")->isVisible());
    // The saved rule holds the last condition typed, and weekdays only, since Saturday and Sunday
    // were unchecked.
    EXPECT_EQ(SavedRules(), std::vector<std::string>{
                                R"({"index": 0, "text": "Lunch", "days": ["mon", "tue", "wed", "thu", "fri"], )"
                                R"("from": "11:00", "to": "14:00", "firstDate": "2026-12-01", )"
                                R"("when": "[Besokare] > 200", "maxAge": 600})"});

    // Reopening the editor shows the saved rule: Friday checked, Saturday not.
    RowButton(page, 0, "BtnChange")->click();
    EXPECT_EQ(Control<QLineEdit>("EdFrom")->text(), QStringLiteral("11:00")) << "the editor shows the saved rule";
    EXPECT_FALSE(Control<QCheckBox>("CbSat")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("CbFri")->isChecked());
    // Clicking the five checked weekdays unchecks them, so no day is left checked.
    for (const char* day : {"CbMon", "CbTue", "CbWed", "CbThu", "CbFri"}) {
        Control<QCheckBox>(day)->click();
    }
    for (const char* field : {"EdFrom", "EdTo", "EdFirstDate", "EdMaxAge", "EdWhen"}) {
        Control<QLineEdit>(field)->clear();
    }
    Control<QPushButton>("BtnSave")->click();
    // With no day checked and every field empty the rule holds no restriction, and the row's entry
    // disappears from the saved rules.
    EXPECT_EQ(SavedRules(), std::vector<std::string>{}) << "no restriction left: the rule is gone";
}

TEST_F(RowRulesWindowTest, SavingAnotherFieldOfTheRowKeepsItsRuleAndWhatTheProgramDoesNotKnow) {
    Open(FourRules);
    RowButton(page, 1, "BtnChange")->click();
    EXPECT_EQ(Control<QLineEdit>("EdFrom")->text(), QStringLiteral("22:00"));
    // Only the row's timeout is changed, not its rule.
    Control<QLineEdit>("TxtTimeout")->setText(QStringLiteral("2500"));
    Control<QPushButton>("BtnSave")->click();
    // The new timeout of 2500 reaches the rows file.
    EXPECT_EQ(config.ReadRows("Hall")[1]->Timeout, 2500u);
    // The rule is saved unchanged, including the "note" key that the editor does not show.
    EXPECT_EQ(SavedRules()[1], R"({"index": 1, "text": "Natt", "from": "22:00", "to": "06:00", "note": "kept"})");
}

TEST_F(RowRulesWindowTest, AFieldThatCannotBeReadTurnsRedAndSparaWaits) {
    const struct {
        const char* field;
        const char* typed;
        const char* said;
    } cases[] = {
        {"EdFrom", "25:00", "Från: ange en tid TT:MM, 00:00 till 23:59"},
        {"EdLastDate", "2026-02-30", "Till datum: ange ett datum ÅÅÅÅ-MM-DD"},
        {"EdMaxAge", "tio", "Max ålder (s): ange ett helt antal sekunder, 0 till 2147483647"},
        {"EdWhen", "[Besokare] >", "Villkor: Uttrycket är ofullständigt"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        RowButton(page, 0, "BtnChange")->click();
        Type(c.field, QString::fromUtf8(c.typed));
        EXPECT_TRUE(Control<QLabel>("LblRowCheck")->text().startsWith(QString::fromUtf8(c.said)))
            << Control<QLabel>("LblRowCheck")->text().toStdString();
        // Save stays disabled while any field cannot be read.
        EXPECT_FALSE(Control<QPushButton>("BtnSave")->isEnabled());
        // The faulty field gets a colour through its style sheet.
        EXPECT_TRUE(Control<QLineEdit>(c.field)->styleSheet().contains(QStringLiteral("color")));
        QTest::keyClick(Control<QLineEdit>(c.field), Qt::Key_Return);
        EXPECT_TRUE(Control("PanEditRow")->isVisible()) << "Enter saves nothing either";
        // Clearing the field makes it readable again: Save is enabled and the colour is gone.
        Control<QLineEdit>(c.field)->clear();
        EXPECT_TRUE(Control<QPushButton>("BtnSave")->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(c.field)->styleSheet().contains(QStringLiteral("color")));
        // Reset discards the edit, so each case starts from the saved, empty rule.
        Control<QPushButton>("BtnReset")->click();
    }
    // No case saved anything, so no rules file was written.
    EXPECT_FALSE(std::filesystem::exists(RulesFile()));
}

TEST_F(RowRulesWindowTest, RowsThatMayNotShowNowAreGreyWithTheReason) {
    Open(FourRules);
    const struct {
        TDateTime at;
        std::vector<bool> grey;
        std::vector<QString> tips;
    } moments[] = {
        {EncodeDateTime({2026, 12, 9, 12, 0, 0, 0}),
         {false, true, false, true},
         {QStringLiteral("Visas nu; regel: mån–fre 11:00–14:00"), QStringLiteral("Visas 22:00–06:00"),
          QStringLiteral("Visas nu"), QStringLiteral("Reserv: visas när ingen annan rad får visas")}},
        {EncodeDateTime({2026, 12, 12, 12, 0, 0, 0}),
         {true, true, false, true},
         {QStringLiteral("Visas mån–fre 11:00–14:00"), QStringLiteral("Visas 22:00–06:00"), QStringLiteral("Visas nu"),
          QStringLiteral("Reserv: visas när ingen annan rad får visas")}},
    };
    auto* live = Find<QTimer>(page, QStringLiteral("TimLiveValues"));
    for (const auto& moment : moments) {
        // The clock is set first and one tick of the live-values timer is awaited, so the table
        // recomputes its rows for that moment.
        clock.Set(moment.at);
        ASSERT_TRUE(WaitForTicks(live, 1));
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Grey(row), moment.grey[static_cast<std::size_t>(row)]);
            // Every row of FourRules has a rule, so every status cell reports one.
            EXPECT_TRUE(Cell(row, TRowTableModel::StatusColumn, TRowTableModel::HasRuleRole).toBool());
            EXPECT_EQ(StatusTip(row), moment.tips[static_cast<std::size_t>(row)]);
        }
    }
    // The text column's tooltip ends with the row's rule tip on a line of its own.
    EXPECT_TRUE(Cell(1, TRowTableModel::TextColumn, Qt::ToolTipRole)
                    .toString()
                    .endsWith(QStringLiteral("\nVisas 22:00–06:00")));

    // Rows without rules always may show, and so keep the fallback row waiting.
    config.Dir().Write(RulesFile().filename(), R"({"rows": [{"index": 3, "fallback": true}]})");
    Open();
    // Rows 0 to 2 have no rules and always may show, so the fallback row stays grey.
    EXPECT_TRUE(Grey(3));
    EXPECT_FALSE(Grey(0));
    EXPECT_FALSE(Cell(0, TRowTableModel::StatusColumn, TRowTableModel::HasRuleRole).toBool());
    // A row without a rule has no status tip.
    EXPECT_EQ(StatusTip(0), QString());
}

// Today is Wednesday: hour 12 is lunch time, hour 3 the end of Tuesday's night, hour 84 Saturday noon.
TEST_F(RowRulesWindowTest, TheWeekStripCountsTheRowsOfEveryHourAndListsThemOnHover) {
    Open(FourRules);
    auto* strip = Control<TWeekStripView>("WeekStrip");
    const struct {
        int hour;
        int rows;
        int depending;
    } hours[] = {
        {12, 2, 1}, {3, 2, 1}, {23, 2, 1}, {15, 2, 2}, {84, 2, 2}, {7 * 24 - 1, 2, 1},
    };
    for (const auto& hour : hours) {
        EXPECT_EQ(strip->RowCount(hour.hour), hour.rows) << hour.hour;
        EXPECT_EQ(strip->DependingCount(hour.hour), hour.depending) << hour.hour;
    }
    const struct {
        int hour;
        QString tip;
    } tips[] = {
        {12, QStringLiteral("ons 9/12 12:00–13:00\n• Lunch\n• Fullt (beror på värden)")},
        {84, QStringLiteral("lör 12/12 12:00–13:00\n• Fullt (beror på värden)\n• Välkommen (beror på värden)")},
    };
    for (const auto& tip : tips) {
        // The tip is checked both directly at the cell's centre and through a ToolTip help event,
        // as a hover would send it.
        const QPoint point = strip->CellRect(tip.hour).center();
        EXPECT_EQ(strip->TipAt(point), tip.tip);
        QHelpEvent hover(QEvent::ToolTip, point, strip->mapToGlobal(point));
        QApplication::sendEvent(strip, &hover);
        EXPECT_EQ(QToolTip::text(), tip.tip);
    }

    // Only row 0 has a rule now, limited to 08:00–09:00.
    config.Dir().Write(RulesFile().filename(), R"({"rows": [{"index": 0, "from": "08:00", "to": "09:00"}]})");
    Open();
    strip = Control<TWeekStripView>("WeekStrip");
    // At hour 8 all four rows may show; at hour 9 row 0 has ended, so its end time is not
    // included. No row depends on values.
    EXPECT_EQ(strip->RowCount(8), 4);
    EXPECT_EQ(strip->RowCount(9), 3);
    EXPECT_EQ(strip->DependingCount(8), 0);
}

// Nothing written would reach the file, which no save writes over until it loads.
TEST_F(RowRulesWindowTest, RulesCannotBeEditedWhileTheRulesFileDoesNotLoad) {
    // A "from" of 25:00 cannot be read, so the rules file does not load.
    Open(R"({"rows": [{"index": 0, "from": "25:00"}]})");
    RowButton(page, 0, "BtnChange")->click();
    // The rule group is disabled, and its tooltip names the place that failed, "rows[0].from".
    EXPECT_FALSE(Control("GrpRowRule")->isEnabled());
    EXPECT_TRUE(Control("GrpRowRule")->toolTip().startsWith(QStringLiteral("Reglerna kunde inte läsas in.")));
    EXPECT_TRUE(Control("GrpRowRule")->toolTip().contains(QStringLiteral("rows[0].from")));
    EXPECT_FALSE(Control("BtnBrightnessWindows")->isEnabled());
    Control<QLineEdit>("TxtTimeout")->setText(QStringLiteral("2500"));
    Control<QPushButton>("BtnSave")->click();
    // The row's own fields are still saved to the rows file.
    EXPECT_EQ(config.ReadRows("Hall")[0]->Timeout, 2500u) << "the row itself is saved";
    // The rules file keeps exactly the text it had.
    EXPECT_EQ(config.Dir().Read(RulesFile().filename()), R"({"rows": [{"index": 0, "from": "25:00"}]})");
}

TEST_F(RowRulesWindowTest, LjusstyrkaPerTidSavesTheWindowsWithTheRules) {
    Open(FourRules);
    Control<QPushButton>("BtnBrightnessWindows")->click();
    auto* dialog = Find<QDialog>(page, QStringLiteral("BrightnessWindowsDialog"));
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ljusstyrka per tid"));
    Find<QPushButton>(dialog, QStringLiteral("BtnAddWindow"))->click();
    auto* from = Find<QLineEdit>(dialog, QStringLiteral("EdWindowFrom"));
    // A minute of 60 is out of range, so the window row cannot be read.
    QTest::keyClicks(from, QStringLiteral("22:60"));
    auto* save = Find<QPushButton>(dialog, QStringLiteral("BtnSaveWindows"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("LblWindowProblems"))->text(),
              QStringLiteral("Rad 1: Från: ange en tid TT:MM, 00:00 till 23:59"));
    from->setText(QStringLiteral("22:00"));
    Find<QLineEdit>(dialog, QStringLiteral("EdWindowTo"))->setText(QStringLiteral("06:00"));
    // A window from 22:00 to 06:00 crosses midnight.
    Find<QSpinBox>(dialog, QStringLiteral("SpWindowValue"))->setValue(20);
    ASSERT_TRUE(save->isEnabled());
    save->click();
    EXPECT_FALSE(dialog->isVisible());

    const TRowRules saved = ReadRowRulesFile(RulesFile()).value();
    ASSERT_EQ(saved.Brightness.size(), 1u);
    // Times are stored as minutes after midnight: 22:00 is 1320 and 06:00 is 360.
    EXPECT_EQ(saved.Brightness[0].From, 22 * 60);
    EXPECT_EQ(saved.Brightness[0].To, 6 * 60);
    EXPECT_EQ(saved.Brightness[0].Value, 20);
    // Saving the brightness windows keeps all four row rules in the file.
    EXPECT_EQ(saved.Rows.size(), 4u) << "the rows' rules stay";
}

} // namespace
