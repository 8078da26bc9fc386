/*
 * Collects every text of the main window and its dialogs with WindowTexts and checks them in three
 * ways. In Swedish they must match a stored list line for line. With English chosen through --lang
 * or the locale variables, sample lines must appear in English and no Swedish letter may remain. A
 * third test reads the English translation file and checks that each translation keeps the
 * placeholders of its source text. The fixture's configuration uses only ASCII names, so any å, ä
 * or ö found must come from the window's own texts.
 */
#include "WindowProbe.h"
#include "WindowTexts.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "platform/UiLanguage.h"
#include "rows/RowRulesFile.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/WindowTranslation.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

// The texts of every page and dialog of the window, on a configuration whose own names hold no
// Swedish letters, so that every Swedish letter shown comes from the window itself.
class WindowLanguageTest : public ::testing::Test {
protected:
    // Covers text, date, numeric and expression sources, and two sources marked as
    // public-changeable, so the dialogs show the texts for each of these kinds.
    WindowLanguageTest() {
        config.AddSource("Greeting", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Text,
                         "Hello");
        config
            .AddSource("Opening", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Date,
                       "2024-06-06")
            .SetPublicChangeable(true);
        config
            .AddSource("Visitors", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric,
                       "150")
            .SetPublicChangeable(true);
        config.AddSource("Twice", DisplayDataSourceType_Expression, TDisplayDataSourceBase::ValueType_Numeric,
                         "[Visitors]*2");
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        config.WriteRows("Hall", TextRows({"Lunch", "Night"}));
        // The night row waits, at noon, for its hours and days.
        config.Dir().Write(
            RowRulesFilePath(config.Path(), "Hall").filename(),
            R"({"rows": [{"index": 1, "days": ["sat", "sun"], "from": "22:00", "to": "06:00"}]})");
    }

    // Builds a new window on each call so its texts follow the language in force at that moment.
    // qWait(0) lets queued startup work run before reading. The order matters because the lists
    // are compared line by line: window, then the displays dialog, then the sources dialog reached
    // from the data sources page, then the brightness dialog from the Hall page.
    QStringList AllTexts() {
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        QTest::qWait(0);
        Click(window.get(), "BtnDatasources");
        Click(window.get(), "Btn_Hall");
        QStringList texts = WindowTexts(window.get());
        texts << DialogTexts(window.get(), "BtnDisplaysEdit", "DisplaysDialog");
        Click(window.get(), "BtnDatasources");
        texts << DialogTexts(window.get(), "BtnEditSources", "SourcesDialog");
        Click(window.get(), "Btn_Hall");
        texts << DialogTexts(window.get(), "BtnBrightnessWindows", "BrightnessWindowsDialog");
        return texts;
    }

    static void Click(const QWidget* parent, const char* button) {
        Find<QPushButton>(parent, QString::fromLatin1(button))->click();
    }
    static QStringList DialogTexts(const QWidget* window, const char* button, const char* name) {
        Click(window, button);
        auto* dialog = Find<QDialog>(window, QString::fromLatin1(name));
        const QStringList texts = WindowTexts(dialog);
        // The dialog is closed and pending deletions are run, so the next dialog opened is not
        // confused with this one.
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
};

// Today's texts of the Swedish window, captured before it could speak English.
QStringList SwedishTexts() {
    QFile file(QStringLiteral(VORLIX_SOURCE_DIR "/tests/ui/swedish-window-texts.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The locale's variables as the program reads them, for one test.
class TLocaleVariables {
public:
    explicit TLocaleVariables(const char* lang)
        : FSaved{Saved("LC_ALL"), Saved("LC_MESSAGES"), Saved("LANG")} {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", lang);
    }
    ~TLocaleVariables() {
        for (const auto& [name, value] : FSaved) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }

private:
    using TSaved = std::pair<const char*, std::optional<QByteArray>>;
    // The optional tells an unset variable apart from one set to an empty value, so both can be
    // restored as they were.
    static TSaved Saved(const char* name) {
        return {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt};
    }
    std::array<TSaved, 3> FSaved;
};

TEST_F(WindowLanguageTest, TheSwedishWindowShowsTheSameTextsAsBefore) {
    const QStringList expected = SwedishTexts();
    const QStringList shown = AllTexts();
    // The actual file is written to the working directory only on a mismatch, so it can be
    // compared with the stored list or copied over it.
    if (shown != expected) {
        // What the window shows now, to compare with the list by eye.
        QFile actual(QStringLiteral("swedish-window-texts.actual.txt"));
        if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            actual.write(shown.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
    }
    // Comparing two joined std::string values makes gtest print a line-by-line difference rather
    // than two opaque lists.
    EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The language is chosen as the desktop program chooses it: --lang, or else the locale.
TEST_F(WindowLanguageTest, TheLocaleOrTheLangOptionPutsTheWindowInEnglish) {
    struct TCase {
        const char* Lang;
        std::vector<std::string> Arguments;
        bool English;
    };
    // --lang wins over the locale in both directions (sv locale with "--lang en" gives English,
    // en_GB with "--lang=sv" gives Swedish). A de_DE locale with no option is expected to give
    // Swedish.
    const TCase cases[] = {{"en_US.UTF-8", {}, true},
                           {"sv_SE.UTF-8", {"--lang", "en"}, true},
                           {"en_GB.UTF-8", {"--lang=sv"}, false},
                           {"de_DE.UTF-8", {}, false}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Lang);
        const TLocaleVariables locale(test.Lang);
        std::optional<TUiLanguage> language;
        const TProgramOptions options{"vorlix-client", "", {}, {UiLanguageOption(language)}};
        ASSERT_EQ(ParseProgramArguments(options, test.Arguments).Request, TProgramRequest::Run);
        // `language` is filled only when --lang was given; otherwise the environment decides. The
        // translation stays in scope while AllTexts builds the window and the file dialog below.
        const TWindowTranslation translation(language.value_or(UiLanguageOfEnvironment(std::getenv)));
        const QStringList shown = AllTexts();
        window.reset();
        // Qt's own dialogs speak the window's language: those the program opens, such as "Bläddra…".
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(Find<QLabel>(&files, QStringLiteral("fileTypeLabel"))->text(),
                  test.English ? "Files of type:" : "Filer av typen:");
        if (!test.English) {
            EXPECT_EQ(shown, SwedishTexts());
            continue;
        }
        // Each line is "path", tab, kind of text, tab, text, as WindowTexts writes it.
        for (const char* line :
             {"PanDisplayButtons/BtnDatasources\ttext\t&Data sources",
              "PanDisplayButtons/PanConnected/CbConnected\ttext\t&Connected",
              "SplitLog/PanMain/Frame_Hall/LblStatus\ttext\tNot connected",
              "SplitLog/PanMain/Frame_Hall/PanFrames\tcell\tLarge, whole Vorlix",
              "SplitLog/PanMain/Frame_Hall/PanFrames\tcell tip\tShows Sat, Sun 22:00–06:00",
              "SourcesDialog/CbKind\titem\tExpression"}) {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line;
        }
        // The configuration's names have no Swedish letters: any left would be a text not translated.
        for (const QString& text : shown) {
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[åäöÅÄÖ]")))) << text.toStdString();
        }
    }
}

// The placeholders of a text: printf's (%s, %d) in their order, Qt's (%1, %2) in any order.
QStringList Placeholders(const QString& text) {
    QStringList printf;
    QStringList numbered;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("%[sd]|%[1-9]")).globalMatch(text)) {
        (match.captured().at(1).isDigit() ? numbered : printf) << match.captured();
    }
    numbered.sort();
    return printf + numbered;
}

// A translation that lost or swapped a placeholder would fill in the wrong value, or fail.
TEST(TranslationFileTest, EveryTranslationKeepsThePlaceholdersOfItsSource) {
    QFile file(QStringLiteral(VORLIX_SOURCE_DIR "/src/ui/translations/vorlix_en.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    int translations = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText();
            EXPECT_EQ(Placeholders(translation), Placeholders(source)) << source.toStdString();
            ++translations;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // More than 300 translations are required, so a file that was found but read almost nothing
    // still fails.
    EXPECT_GT(translations, 300);
}

} // namespace
