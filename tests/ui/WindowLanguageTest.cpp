#include "WindowProbe.h"
#include "WindowTexts.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "rows/RowRulesFile.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The texts of every page and dialog of the window, on a configuration whose own names hold no
// Swedish letters, so that every Swedish letter shown comes from the window itself.
class WindowLanguageTest : public ::testing::Test {
protected:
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
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
};

TEST_F(WindowLanguageTest, TheSwedishWindowShowsTheSameTextsAsBefore) {
    const QString expectedPath = QStringLiteral(VORLIX_SOURCE_DIR "/tests/ui/swedish-window-texts.txt");
    QFile expectedFile(expectedPath);
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << expectedPath.toStdString();
    const QStringList expected =
        QString::fromUtf8(expectedFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList shown = AllTexts();
    if (shown != expected) {
        // What the window shows now, to compare with the list by eye.
        QFile actual(QStringLiteral("swedish-window-texts.actual.txt"));
        if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            actual.write(shown.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
    }
    EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
