/*
 * Drives the multi-display window as an operator would: it opens the window on a ConfigurationDir,
 * clicks buttons and fills dialogs found by object name, answers the "Question" message boxes, and
 * then checks the session's model, its row cycles and the files on disk. The fixture installs a
 * TestClock before the directory and the window exist, and the window is destroyed first. Most
 * tests write the configuration before Open, because the window is built on what the directory
 * holds when it opens. ExpectFilesAsRunning compares a fresh load of the files with the running
 * draft through ConfigurationText.
 */
#include "WindowProbe.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "config/ListDocument.h"
#include "datasources/DisplayDataSourceBase.h"
#include "platform/DateTime.h"
#include "platform/DateTimeText.h"
#include "rows/RowsFile.h"
#include "session/ConfigurationLoad.h"
#include "session/DisplaySession.h"
#include "support/LocalHttpServer.h"
#include "support/LoopbackDisplay.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// A configuration as text, for comparing one with another; the sources' last values, which follow
// the sources and are saved with the next change, are left out.
std::string ConfigurationText(const TBaseObjectList<TVDataSource>& sources,
                              const TBaseObjectList<TVDisplay>& displays,
                              const std::map<std::string, TRowSendCycle::TRows>& rowsByDisplay) {
    // FValue is blanked in every non-null item, so two configurations that differ only in the
    // sources' last values compare equal.
    nlohmann::ordered_json document = ListToJson(sources);
    // A null document, as ListToJson gives here when nothing is listed, has no items to blank and
    // is dumped as it is.
    if (!document.is_null()) {
        for (auto& item : document["fields"]["FItems"]) {
            if (!item.is_null()) {
                item["fields"]["FValue"] = "";
            }
        }
    }
    std::string text = document.dump() + "\n" + ListToJson(displays).dump();
    // The map is ordered by display name, so the same rows always give the same text; each display
    // adds "Name:" and then the text of each row in order.
    for (const auto& [display, rows] : rowsByDisplay) {
        text += "\n" + display + ":";
        for (const auto& row : rows) {
            text += " " + row->Text;
        }
    }
    return text;
}

// Member order matters: the clock is installed before the directory and the window are made, and
// the window, declared last, is destroyed first.
class ConfigurationEditTest : public ::testing::Test {
protected:
    void Open() {
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
    }
    QPushButton* Button(const QObject* parent, const char* name) const {
        return Find<QPushButton>(parent, QString::fromLatin1(name));
    }
    // The sources dialog is reached through two clicks, and Find then looks it up by object name
    // among the window's children.
    QDialog* OpenSources() {
        Button(window.get(), "BtnDatasources")->click();
        Button(window.get(), "BtnEditSources")->click();
        return Active(Find<QDialog>(window.get(), QStringLiteral("SourcesDialog")));
    }
    QDialog* OpenDisplays() {
        Button(window.get(), "BtnDisplaysEdit")->click();
        return Active(Find<QDialog>(window.get(), QStringLiteral("DisplaysDialog")));
    }
    // The dialog with the keyboard, as it has on a desktop once it opens.
    static QDialog* Active(QDialog* dialog) {
        // Without activation the dialog may not have keyboard focus, and the key clicks and Tab
        // that Type sends would then not reach its fields.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    // Types into the field and leaves it, as an operator does before reading what it says.
    static void Type(const QDialog* dialog, const char* field, const QString& text) {
        auto* edit = Find<QLineEdit>(dialog, QString::fromLatin1(field));
        edit->setFocus();
        // Clearing first makes the typed text the field's whole content, whatever a selected
        // record had put there.
        edit->clear();
        QTest::keyClicks(edit, text);
        // Tab leaves the field, which is when the dialog shows what is wrong with it (see
        // AFieldSaysWhatIsWrongBesideItOnceLeftAndNothingMoves).
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    static void Choose(const QDialog* dialog, const char* box, const QString& label) {
        auto* choice = Find<QComboBox>(dialog, QString::fromLatin1(box));
        const int index = choice->findText(label);
        // A label missing from the combo box fails the test with that label; the ASSERT returns
        // only from this helper.
        ASSERT_GE(index, 0) << label.toStdString();
        choice->setCurrentIndex(index);
    }
    static QString Label(const QDialog* dialog, const char* name) {
        return Find<QLabel>(dialog, QString::fromLatin1(name))->text();
    }
    static void Select(const QDialog* dialog, const QString& name) {
        auto* list = Find<QListWidget>(dialog, QStringLiteral("LstRecords"));
        const auto items = list->findItems(name, Qt::MatchExactly);
        // Exactly one list item must carry the name, so a duplicate or a missing record fails here
        // instead of selecting the wrong one.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.front());
    }
    // The sources dialog on a new expression "Twice", with a numeric source "Counter" of 21.
    QDialog* OpenNewExpression() {
        // Counter is numeric with value 21, so the expression tests below can expect "[Counter]*2"
        // to give 42.
        config.AddSource("Counter", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric,
                         "21");
        config.Write();
        Open();
        QDialog* dialog = OpenSources();
        Button(dialog, "BtnAdd")->click();
        Type(dialog, "EdName", "Twice");
        Choose(dialog, "CbKind", "Uttryck");
        return dialog;
    }
    // Adds a source through the form; `fill` sets what its kind needs.
    void AddSource(QDialog* dialog, const QString& name, const QString& kind,
                   const std::function<void()>& fill) {
        Button(dialog, "BtnAdd")->click();
        Type(dialog, "EdName", name);
        Choose(dialog, "CbKind", kind);
        fill();
        // When Save is disabled, the configuration problem label is printed so that the failure
        // says why.
        ASSERT_TRUE(Button(dialog, "BtnSave")->isEnabled())
            << Label(dialog, "LblConfigurationProblem").toStdString();
        Button(dialog, "BtnSave")->click();
    }
    // The question asked last, answered.
    void Answer(bool yes, QString* question = nullptr) {
        QMessageBox* box = nullptr;
        // Waits until some visible message box named "Question" exists; when several are visible,
        // the last one found is the one answered.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (auto* candidate : window->findChildren<QMessageBox*>(QStringLiteral("Question"))) {
                if (candidate->isVisible()) {
                    box = candidate;
                }
            }
            return box != nullptr;
        }));
        if (question != nullptr) {
            *question = box->text();
        }
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        // Lets the window act on the answer before the test goes on to check its effects.
        QApplication::processEvents();
    }
    // What is on disk loads back as the configuration the window runs.
    void ExpectFilesAsRunning() {
        const TConfigurationDraft running = window->Session().Draft();
        const TLoadedConfiguration loaded = LoadConfiguration(config.Path());
        // Loading the saved files must report no problems and give the same text as the window's
        // running draft.
        EXPECT_TRUE(loaded.Problems.empty());
        EXPECT_EQ(ConfigurationText(loaded.Sources, loaded.Displays, loaded.Rows),
                  ConfigurationText(running.Sources, running.Displays, running.Rows));
    }
    std::vector<std::string> SourceNames() const {
        std::vector<std::string> names;
        // The names come in model order, which for sources added through the form is the order in
        // which they were saved.
        for (const TVDataSource& source : window->Session().Model().DataSourceRecords()) {
            names.push_back(source.Name());
        }
        return names;
    }

    // The display Hall with one row of `text`, beside the sources configured.
    void OpenOnHall(const std::string& text) {
        // Written together with any sources the test added before this call, so one Write stores
        // both.
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        // The row text may name sources in brackets, which is what the rename and remove tests
        // look for in their questions.
        config.WriteRows("Hall", TextRows({text}));
        Open();
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
};

// One source of each kind the form offers, each filled by the lambda with only what that kind
// needs.
TEST_F(ConfigurationEditTest, AddsASourceOfEveryKind) {
    config.Write();
    const auto file = config.Dir().Write("visitors.txt", "17");
    Open();
    QDialog* dialog = OpenSources();
    AddSource(dialog, "Greeting", "Statiskt värde", [&] { Type(dialog, "EdStaticValue", "Hej"); });
    AddSource(dialog, "Today", "Statiskt värde", [&] {
        Choose(dialog, "CbValueType", "Datum");
        // BtnNow stores the expression "now()" and not a fixed date, as the check on sources[1]
        // shows.
        Button(dialog, "BtnNow")->click();
    });
    AddSource(dialog, "Opening", "Statiskt värde", [&] {
        Choose(dialog, "CbValueType", "Datum");
        Find<QDateEdit>(dialog, QStringLiteral("DtStaticDate"))->setDate(QDate(2026, 3, 14));
    });
    AddSource(dialog, "Visitors", "Fil", [&] {
        Type(dialog, "EdFilePath", QString::fromStdString(file.string()));
        Type(dialog, "EdInterval", "500");
    });
    AddSource(dialog, "Pushed", "R/E/S/T", [] {});
    AddSource(dialog, "Weather", "JSON källa", [&] {
        Type(dialog, "EdUrl", "http://127.0.0.1:1/weather");
        Type(dialog, "EdMember", "temp");
        Type(dialog, "EdInterval", "60000");
    });
    AddSource(dialog, "Twice", "Uttryck", [&] { Type(dialog, "EdExpression", "[Visitors]*2"); });

    EXPECT_EQ(SourceNames(), (std::vector<std::string>{"Greeting", "Today", "Opening", "Visitors", "Pushed",
                                                       "Weather", "Twice"}));
    const auto& sources = window->Session().Model().DataSourceRecords();
    // The indices follow the order of the AddSource calls: 1 is Today, 2 Opening, 3 Visitors, 5
    // Weather and 6 Twice.
    EXPECT_EQ(sources[1].Configuration(), "now()");
    EXPECT_EQ(sources[1].ValueType(), TDisplayDataSourceBase::ValueType_Date);
    EXPECT_EQ(sources[2].Configuration(), DateToText(EncodeDateTime({2026, 3, 14})));
    EXPECT_EQ(sources[3].Timeout(), 500);
    // A JSON source stores its URL and member in one configuration string, joined by "|".
    EXPECT_EQ(sources[5].Configuration(), "http://127.0.0.1:1/weather|temp");
    EXPECT_EQ(sources[6].DataSourceType(), DisplayDataSourceType_Expression);
    // Running at once: the file source has its value without a restart.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* source = window->Session().Model().GetDatasourceFromCache("Visitors");
        return source != nullptr && source->Value.Text() == "17\r\n";
    }));
    ExpectFilesAsRunning();
}

TEST_F(ConfigurationEditTest, RefusesWhatIsWrongAndSaysWhyBesideTheField) {
    config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
    config.Write();
    Open();
    QDialog* dialog = OpenSources();
    Button(dialog, "BtnAdd")->click();
    // A new record starts with an empty static value rather than a date filled in.
    EXPECT_TRUE(Find<QLineEdit>(dialog, QStringLiteral("EdStaticValue"))->text().isEmpty())
        << "no date until one is picked";
    Type(dialog, "EdName", "Greeting");
    // A name that is already taken is refused with a message beside the field, and Save stays
    // disabled.
    EXPECT_EQ(Label(dialog, "LblNameProblem"), "Det finns redan en källa som heter Greeting");
    EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());
    Type(dialog, "EdName", "[x]");
    EXPECT_EQ(Label(dialog, "LblNameProblem"), "Namnet får inte innehålla [ eller ]");
    Type(dialog, "EdName", "Other");
    Type(dialog, "EdInterval", "70000");
    // 70000 is above the allowed 0 to 65535 ms, while 0, the lower bound, is accepted below.
    EXPECT_EQ(Label(dialog, "LblIntervalProblem"), "Intervallet ska vara ett heltal från 0 till 65535 ms");
    EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());
    Type(dialog, "EdInterval", "0");
    EXPECT_TRUE(Button(dialog, "BtnSave")->isEnabled());
    // Moving on to a valid name clears the earlier name problem.
    EXPECT_TRUE(Label(dialog, "LblNameProblem").isEmpty());
}

// "Lägg till" puts the cursor in "Namn" and says nothing yet; what is wrong with a field shows
// beside it once the field is left, in a place of its own, so that no field moves.
TEST_F(ConfigurationEditTest, AFieldSaysWhatIsWrongBesideItOnceLeftAndNothingMoves) {
    config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
    OpenOnHall("Welcome");
    struct TDialogCase {
        std::function<QDialog*()> Open;
        const char* Name;
        const char* Next;
        const char* Taken;
        QString Message;
    };
    // The same checks run on the sources dialog and on the displays dialog, each with a name
    // already present in the configuration.
    const TDialogCase cases[] = {
        {[&] { return OpenSources(); }, "EdName", "EdDescription", "Greeting",
         QStringLiteral("Det finns redan en källa som heter Greeting")},
        {[&] { return OpenDisplays(); }, "EdDisplayName", "CbDisplayKind", "Hall",
         QStringLiteral("Det finns redan en skärm som heter Hall")},
    };
    for (const TDialogCase& test : cases) {
        SCOPED_TRACE(test.Name);
        QDialog* dialog = test.Open();
        Button(dialog, "BtnAdd")->click();
        auto* name = Find<QLineEdit>(dialog, QString::fromLatin1(test.Name));
        // Add leaves the keyboard focus in the name field.
        EXPECT_EQ(QApplication::focusWidget(), name);
        EXPECT_TRUE(Label(dialog, "LblNameProblem").isEmpty()) << "nothing typed yet, nothing said";
        const QWidget* next = Find<QWidget>(dialog, QString::fromLatin1(test.Next));
        // The position of the next field is taken before any message shows, so the checks below
        // can prove that the message moves nothing.
        const QPoint nextAt = next->mapTo(dialog, QPoint());

        QTest::keyClicks(name, QString::fromLatin1(test.Taken));
        EXPECT_TRUE(Label(dialog, "LblNameProblem").isEmpty()) << "not while typing";
        EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(Label(dialog, "LblNameProblem"), test.Message);
        const auto* message = Find<QLabel>(dialog, QStringLiteral("LblNameProblem"));
        const QRect nameAt(name->mapTo(dialog, QPoint()), name->size());
        const QRect messageAt(message->mapTo(dialog, QPoint()), message->size());
        // The message starts at or right of the name field's right edge and begins above its
        // bottom, that is, it sits on the same row.
        EXPECT_GE(messageAt.left(), nameAt.right()) << "beside the field";
        EXPECT_LT(messageAt.top(), nameAt.bottom());
        EXPECT_EQ(next->mapTo(dialog, QPoint()), nextAt) << "the next field stays where it was";

        name->setFocus();
        // Appending "2" makes the name unique (for example "Greeting2"); the message clears while
        // the operator is still typing, even though it only appeared on leaving the field.
        QTest::keyClicks(name, QStringLiteral("2"));
        EXPECT_TRUE(Label(dialog, "LblNameProblem").isEmpty()) << "put right, the message goes at once";
        EXPECT_EQ(next->mapTo(dialog, QPoint()), nextAt);
        // Revert throws the unsaved record away, so the next case starts from the configuration as
        // written.
        Button(dialog, "BtnRevert")->click();
        dialog->close();
    }
}

TEST_F(ConfigurationEditTest, TheExpressionShowsItsResultAsItIsTyped) {
    QDialog* dialog = OpenNewExpression();
    Type(dialog, "EdExpression", "[Counter]*2");
    // 21 from Counter times 2 gives the 42 shown.
    EXPECT_EQ(Label(dialog, "LblExpressionResult"), "Värde: 42");
    EXPECT_TRUE(Label(dialog, "LblConfigurationProblem").isEmpty());
    Type(dialog, "EdExpression", "[Counter]*[Nope]");
    EXPECT_EQ(Label(dialog, "LblConfigurationProblem"), "Okänd källa: [Nope]");
    // A reference to a source that does not exist is reported but still saved, unlike a parse
    // error.
    EXPECT_TRUE(Button(dialog, "BtnSave")->isEnabled()) << "an unknown source is flagged, not refused";
    Type(dialog, "EdExpression", "[Counter]*(");
    // A trailing "(" leaves the expression incomplete, so the earlier result must no longer show.
    EXPECT_NE(Label(dialog, "LblExpressionResult"), "Värde: 42");
    EXPECT_TRUE(Find<QLabel>(window.get(), QStringLiteral("LblExpressionResult"))->text() != QString());
}

TEST_F(ConfigurationEditTest, AnExpressionThatDoesNotParseIsRefusedInRed) {
    QDialog* dialog = OpenNewExpression();
    const auto colorOf = [dialog](const char* name) {
        return Find<QLabel>(dialog, QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    };
    // The red used for refusals, compared with the label's WindowText palette colour.
    const QColor red(176, 0, 32);
    Type(dialog, "EdExpression", "[Counter]*");
    EXPECT_EQ(Label(dialog, "LblConfigurationProblem"),
              "Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en (");
    EXPECT_EQ(colorOf("LblConfigurationProblem"), red);
    EXPECT_EQ(Label(dialog, "LblExpressionResult"), "Fel: inget värde förrän uttrycket är rätt");
    EXPECT_EQ(colorOf("LblExpressionResult"), red);
    // An expression that does not parse cannot be saved.
    EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());

    Type(dialog, "EdExpression", "[Counter]/0");
    EXPECT_EQ(Label(dialog, "LblExpressionResult").toStdString(),
              "Fel: Uttrycket kan inte räknas ut: division med noll");
    EXPECT_EQ(colorOf("LblExpressionResult"), red);
    // Division by zero parses, so it can be saved; only its value is an error.
    EXPECT_TRUE(Button(dialog, "BtnSave")->isEnabled()) << "it parses; the values decide";

    Type(dialog, "EdExpression", "[Counter]*[Nope]");
    EXPECT_EQ(Label(dialog, "LblConfigurationProblem"), "Okänd källa: [Nope]");
    // The unknown-source message is shown in a colour other than the red of a refusal.
    EXPECT_NE(colorOf("LblConfigurationProblem"), red);
    EXPECT_TRUE(Button(dialog, "BtnSave")->isEnabled());
    Type(dialog, "EdExpression", "[Counter]*2");
    EXPECT_EQ(Label(dialog, "LblExpressionResult"), "Värde: 42");
    EXPECT_TRUE(Button(dialog, "BtnSave")->isEnabled());
}

TEST_F(ConfigurationEditTest, BrowseNamesAFileInsideTheDirectoryRelativeToIt) {
    config.Write();
    const TempDir elsewhere;
    // A file inside the configuration directory is stored by its name alone, while one elsewhere
    // keeps its absolute path.
    const struct {
        std::filesystem::path chosen;
        QString stored;
    } cases[] = {
        {config.Dir().Write("besokare.txt", "12\n"), QStringLiteral("besokare.txt")},
        {elsewhere.Write("antal.txt", "3\n"), QString::fromStdString((elsewhere / "antal.txt").string())},
    };
    Open();
    QDialog* dialog = OpenSources();
    Button(dialog, "BtnAdd")->click();
    Choose(dialog, "CbKind", "Fil");
    for (const auto& c : cases) {
        // The file dialog is modal: it is answered once it shows.
        QTimer::singleShot(0, [&c] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(c.chosen.string()));
            // accept is invoked as a slot, so the dialog closes as if the operator had confirmed
            // the choice.
            QMetaObject::invokeMethod(files, "accept");
        });
        Button(dialog, "BtnBrowse")->click();
        EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("EdFilePath"))->text(), c.stored);
    }
}

TEST_F(ConfigurationEditTest, TheTestButtonFetchesInTheBackground) {
    TLocalHttpServer server;
    // Only /weather is served; the second test below asks for /missing, which has no handler and
    // so gives an error.
    server.Server().Get("/weather", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"temp":21.5,"wind":3})", "application/json");
    });
    server.Start();
    config.Write();
    Open();
    QDialog* dialog = OpenSources();
    Button(dialog, "BtnAdd")->click();
    Type(dialog, "EdName", "Weather");
    Choose(dialog, "CbKind", "JSON källa");
    Type(dialog, "EdUrl", QString::fromStdString(server.Url("/weather")));
    Type(dialog, "EdMember", "temp");
    Button(dialog, "BtnTest")->click();
    // The label says it is fetching right after the click, which shows the fetch does not block
    // the window's event loop.
    EXPECT_EQ(Label(dialog, "LblTestResult"), "Hämtar …") << "the window goes on while it fetches";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Label(dialog, "LblTestResult") != "Hämtar …"; }, 10000));
    EXPECT_TRUE(Label(dialog, "LblTestResult").startsWith("Värde: 21"))
        << Label(dialog, "LblTestResult").toStdString();

    Type(dialog, "EdUrl", QString::fromStdString(server.Url("/missing")));
    Button(dialog, "BtnTest")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Label(dialog, "LblTestResult") != "Hämtar …"; }, 10000));
    EXPECT_TRUE(Label(dialog, "LblTestResult").startsWith("Fel: "))
        << Label(dialog, "LblTestResult").toStdString();
    // Both test fetches leave the model without any source.
    EXPECT_TRUE(SourceNames().empty()) << "trying saves nothing";
}

TEST_F(ConfigurationEditTest, AnSqlSourceOffersTheDataSourcesOfOdbcIniAndIsTestedInTheBackground) {
    const std::string database = (config.Dir().Path() / "entre.db").string();
    // The sqlite3 command line tool creates a table with one row holding 42 for the query tests.
    RunToEnd({"/usr/bin/sqlite3", database, "CREATE TABLE besok (antal INTEGER); INSERT INTO besok VALUES (42);"});
    const auto ini = config.Dir().Write("odbc.ini", "[vorlix-entre]\nDriver=SQLite3\nDatabase=" + database + "\n");
    // ODBCINI points unixODBC at the data source file written above, so the connection completer
    // can list vorlix-entre.
    setenv("ODBCINI", ini.c_str(), 1);
    config.Write();
    Open();
    QDialog* dialog = OpenSources();
    Button(dialog, "BtnAdd")->click();
    Type(dialog, "EdName", "Entre");
    Choose(dialog, "CbKind", "SQL Databas");
    auto* connection = Find<QLineEdit>(dialog, QStringLiteral("EdConnection"));
    ASSERT_NE(connection->completer(), nullptr);
    EXPECT_TRUE(qobject_cast<QStringListModel*>(connection->completer()->model())
                    ->stringList()
                    .contains(QStringLiteral("DSN=vorlix-entre")));
    // setText and not Type: the field is not left, so no problem shows for it yet.
    connection->setText(QStringLiteral("DSN=vorlix-entre"));
    Type(dialog, "EdQuery", "DELETE FROM besok");
    // Only queries starting with SELECT or WITH are accepted, and the message names the first word
    // it found.
    EXPECT_EQ(Label(dialog, "LblConfigurationProblem"),
              "Frågan för källan Entre ska börja med SELECT eller WITH, inte \"DELETE\"");
    EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());

    const struct {
        QString query;
        QString shown;
    } cases[] = {
        {"SELECT antal FROM besok", "Värde: 42"},
        {"SELECT antal FROM saknas",
         "Fel: Källan Entre kan inte läsa databasen: SQL query failed: [SQLite]no such table: saknas (1) "
         "(SQLSTATE HY000)"},
    };
    for (const auto& c : cases) {
        Type(dialog, "EdQuery", c.query);
        Button(dialog, "BtnSqlTest")->click();
        EXPECT_EQ(Label(dialog, "LblSqlTestResult"), "Hämtar …") << "the window goes on while it asks";
        EXPECT_TRUE(QTest::qWaitFor([&] { return Label(dialog, "LblSqlTestResult") != "Hämtar …"; }, 10000));
        EXPECT_EQ(Label(dialog, "LblSqlTestResult"), c.shown);
    }
    EXPECT_TRUE(SourceNames().empty()) << "trying saves nothing";
    Type(dialog, "EdQuery", "SELECT antal FROM besok");
    Button(dialog, "BtnSave")->click();
    // Unset only after saving, so the completer and the tests above all saw the data source file.
    unsetenv("ODBCINI");
    ASSERT_EQ(SourceNames(), std::vector<std::string>{"Entre"});
    const auto& source = window->Session().Model().DataSourceRecords()[0];
    EXPECT_EQ(source.DataSourceType(), DisplayDataSourceType_SQL);
    EXPECT_EQ(source.Configuration(), "DSN=vorlix-entre|SELECT antal FROM besok");
    // An SQL source saved through the form gets a timeout of 5000 ms without the test setting one.
    EXPECT_EQ(source.Timeout(), 5000);
}

TEST_F(ConfigurationEditTest, AnSqlSourcesPasswordStaysHiddenAndIsKeptOnSaving) {
    // The password is wrapped in braces because it contains a ";", which would otherwise end the
    // connection attribute.
    config.AddSource("Bokning", DisplayDataSourceType_SQL, 0, "DSN=entre;UID=skylt;PWD={hem;ligt}|SELECT 1");
    config.Write();
    Open();
    QDialog* dialog = OpenSources();
    Select(dialog, "Bokning");
    // The field shows the password as *** and not its value.
    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("EdConnection"))->text(), "DSN=entre;UID=skylt;PWD=***");
    Type(dialog, "EdQuery", "SELECT 2");
    Button(dialog, "BtnSave")->click();
    // Saving with the masked field unchanged keeps the stored password, braces included, and only
    // the query changes.
    EXPECT_EQ(window->Session().Model().DataSourceRecords()[0].Configuration(),
              "DSN=entre;UID=skylt;PWD={hem;ligt}|SELECT 2");
}

TEST_F(ConfigurationEditTest, RenamingOffersToRenameTheReferences) {
    config.AddSource("Counter", DisplayDataSourceType_Static, 0, "4");
    config.AddSource("Total", DisplayDataSourceType_Expression, 0, "[Counter]*2");
    OpenOnHall("Count [Counter]");
    QDialog* dialog = OpenSources();
    Select(dialog, "Counter");
    Type(dialog, "EdName", "Count");
    Button(dialog, "BtnSave")->click();
    QString question;
    Answer(true, &question);
    // The question lists each use: the display row and the expression that name Counter.
    EXPECT_TRUE(question.contains("Skärm Hall, rad 1: Count [Counter]")) << question.toStdString();
    EXPECT_TRUE(question.contains("Uttrycket Total: [Counter]*2")) << question.toStdString();

    EXPECT_EQ(SourceNames(), (std::vector<std::string>{"Count", "Total"}));
    // Saying yes rewrites the expression and the row, both in the running cycle and in Hall's rows
    // file.
    EXPECT_EQ(window->Session().Model().DataSourceRecords()[1].Configuration(), "[Count]*2");
    EXPECT_EQ(window->Session().Cycle("Hall")->Rows()[0]->Text, "Count [Count]");
    EXPECT_EQ(config.ReadRows("Hall")[0]->Text, "Count [Count]");
    ExpectFilesAsRunning();

    // Declining renames the source alone.
    Select(dialog, "Count");
    Type(dialog, "EdName", "Number");
    Button(dialog, "BtnSave")->click();
    Answer(false);
    EXPECT_EQ(SourceNames(), (std::vector<std::string>{"Number", "Total"}));
    // Declining leaves the row naming [Count], a source that no longer exists, in the file as it
    // was.
    EXPECT_EQ(config.ReadRows("Hall")[0]->Text, "Count [Count]");
    ExpectFilesAsRunning();
}

TEST_F(ConfigurationEditTest, RemovingAUsedSourceAsksAndListsTheUses) {
    config.AddSource("Counter", DisplayDataSourceType_Static, 0, "4");
    OpenOnHall("Count [Counter]");
    QDialog* dialog = OpenSources();
    Select(dialog, "Counter");
    Button(dialog, "BtnRemove")->click();
    QString question;
    // Declining keeps the source, so it is still listed afterwards.
    Answer(false, &question);
    EXPECT_TRUE(question.contains("Skärm Hall, rad 1: Count [Counter]")) << question.toStdString();
    EXPECT_EQ(SourceNames(), std::vector<std::string>{"Counter"});

    Button(dialog, "BtnRemove")->click();
    Answer(true);
    EXPECT_TRUE(SourceNames().empty());
    // After removal the dialog's list is empty as well as the model.
    EXPECT_EQ(Find<QListWidget>(dialog, QStringLiteral("LstRecords"))->count(), 0);
    ExpectFilesAsRunning();
}

TEST_F(ConfigurationEditTest, DisplaysAreAddedChangedAndRemoved) {
    OpenOnHall("Welcome");
    QDialog* dialog = OpenDisplays();
    Button(dialog, "BtnAdd")->click();
    Type(dialog, "EdDisplayName", "Entrance");
    Choose(dialog, "CbDisplayKind", "Vorlix3 via TCP/IP");
    // A TCP/IP display with no address yet cannot be saved.
    EXPECT_FALSE(Button(dialog, "BtnSave")->isEnabled());
    Type(dialog, "EdAddress", "");
    // An empty address is reported with a hint on the form address and port must take.
    EXPECT_TRUE(
        Label(dialog, "LblSettingsProblem").endsWith("går inte att använda; skriv [IP-adress]:[portnummer]"))
        << Label(dialog, "LblSettingsProblem").toStdString();
    Type(dialog, "EdAddress", "127.0.0.1");
    Find<QSpinBox>(dialog, QStringLiteral("SpPort"))->setValue(4000);
    Choose(dialog, "CbWidth", "64");
    Button(dialog, "BtnSave")->click();
    ASSERT_NE(window->Session().Model().GetDisplay("Entrance"), nullptr);
    EXPECT_EQ(window->Session().Model().GetDisplay("Entrance")->DisplaySettings(), "127.0.0.1:4000");
    EXPECT_EQ(window->Session().Model().GetDisplay("Entrance")->Width(), 64);
    // The new display gets its own button on the main window straight away.
    EXPECT_NO_THROW(Find<QPushButton>(window.get(), QStringLiteral("Btn_Entrance")));
    ExpectFilesAsRunning();

    Button(window.get(), "Btn_Hall")->click();
    Select(dialog, "Hall");
    Type(dialog, "EdDisplayName", "Big Hall");
    Button(dialog, "BtnSave")->click();
    // The page's object name uses "_" where the display name has a space, so "Big Hall" gives
    // Frame_Big_Hall.
    EXPECT_TRUE(Find<QWidget>(window.get(), QStringLiteral("Frame_Big_Hall"))->isVisible())
        << "its page stays shown";
    EXPECT_EQ(window->Session().Cycle("Big Hall")->Rows().size(), 1u) << "the rows go along";
    // The rows follow the display to its new name, and no file for the old name is left.
    EXPECT_FALSE(std::filesystem::exists(RowsFilePath(config.Path(), "Hall")));
    EXPECT_NO_THROW(Find<QWidget>(window.get(), QStringLiteral("Frame_Big_Hall")));
    ExpectFilesAsRunning();

    Select(dialog, "Big Hall");
    Button(dialog, "BtnRemove")->click();
    Answer(true);
    EXPECT_EQ(window->Session().Cycle("Big Hall"), nullptr);
    // Removing a display keeps its rows file under the same name with ".removed" appended.
    EXPECT_TRUE(std::filesystem::exists(RowsFilePath(config.Path(), "Big Hall").string() + ".removed"));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Frame_Big_Hall")), nullptr);
    ExpectFilesAsRunning();
}

TEST_F(ConfigurationEditTest, OneFileWithoutTheOtherIsStillAnError) {
    config.Write();
    // Only the sources file is left, so the directory holds one configuration file without the
    // other.
    std::filesystem::remove(DisplaysFilePath(config.Path()));
    Open();
    // Unlike an empty directory, this case asks no question about creating a configuration; it
    // shows an error starting with the file's name.
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("Question")), nullptr);
    EXPECT_TRUE(Find<QMessageBox>(window.get(), QString())->text().startsWith("Filen \""));
    EXPECT_FALSE(Button(window.get(), "BtnDisplaysEdit")->isEnabled());
    // The window does not write the missing file back.
    EXPECT_FALSE(std::filesystem::exists(DisplaysFilePath(config.Path())));
}

// From an empty directory to a display showing its row, all through the window.
TEST_F(ConfigurationEditTest, ANewInstallationIsBuiltInTheWindow) {
    // A loopback display on a local port, answering as "VSIM 1.0", that records what it receives.
    TLoopbackDisplay display("VSIM 1.0");
    Open();
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("Question"));
    ASSERT_NE(box, nullptr);
    // Yes is the default button, so Return accepts creating the configuration.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes)) << "Enter accepts";
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    // Accepting writes exactly two files, each holding an empty list as "null" followed by "\r\n".
    EXPECT_EQ(config.Dir().Contents(),
              (std::map<std::string, std::string>{{"local-datasources.json", "null\r\n"},
                                                  {"local-displays.json", "null\r\n"}}));

    QDialog* sources = OpenSources();
    AddSource(sources, "Place", "Statiskt värde", [&] { Type(sources, "EdStaticValue", "Hall"); });
    AddSource(sources, "Count", "Statiskt värde", [&] {
        Choose(sources, "CbValueType", "Numreriskt värde");
        Type(sources, "EdStaticValue", "21");
    });
    AddSource(sources, "Twice", "Uttryck", [&] {
        // A new expression source starts with an interval of 1000 ms.
        EXPECT_EQ(Find<QLineEdit>(sources, QStringLiteral("EdInterval"))->text(), "1000")
            << "as its kind usually is";
        Type(sources, "EdExpression", "[Count]*2");
    });
    sources->close();
    QDialog* displays = OpenDisplays();
    Button(displays, "BtnAdd")->click();
    Type(displays, "EdDisplayName", "Entrance");
    Type(displays, "EdAddress", "127.0.0.1");
    // The display's address is the loopback display's own port, so the session talks to it.
    Find<QSpinBox>(displays, QStringLiteral("SpPort"))->setValue(display.Port());
    Button(displays, "BtnSave")->click();
    displays->close();

    // A row, as the operator adds one on the display's page.
    QWidget* page = Find<QWidget>(window.get(), QStringLiteral("Frame_Entrance"));
    Button(page, "CmdAddRow")->click();
    QTest::keyClicks(Find<QComboBox>(page, QStringLiteral("CmbText"))->lineEdit(),
                     QStringLiteral("[Twice] [Place]"));
    Button(page, "BtnSave")->click();
    // Unpausing and connecting start sending; the row's text then becomes 21*2 followed by the
    // place, "42 Hall".
    Find<QCheckBox>(window.get(), QStringLiteral("cbPause"))->click();
    Find<QCheckBox>(window.get(), QStringLiteral("CbConnected"))->click();
    // Waits for the resolved row in what the display received, which proves that sources, display
    // and row all work through the window.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return display.Received(0).find("-t\"42 Hall") != std::string::npos; }, 10000))
        << display.Received(0);
    // What the window built from an empty directory also loads back from disk unchanged.
    ExpectFilesAsRunning();
}

} // namespace
