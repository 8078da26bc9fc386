/*
 * Installs Qt's own translations for the chosen language. For English only, it also installs the
 * program's built-in English texts and sends the core's texts through QCoreApplication::translate.
 * The destructor undoes all three.
 */
#include "ui/WindowTranslation.h"

#include "platform/UiText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// Qt's own texts, when installed: in qtbase_<language>, or in the older qt_<language>.
bool LoadQtTexts(QTranslator& translator, const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
           translator.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
}

std::string TranslatedText(const char* context, const char* swedish) {
    return QCoreApplication::translate(context, swedish).toStdString();
}

} // namespace

TWindowTranslation::TWindowTranslation(TUiLanguage language) {
    const bool english = language == TUiLanguage::English;
    if (LoadQtTexts(FQtTexts, QLocale(english ? QLocale::English : QLocale::Swedish))) {
        // Installed only when a file loaded; without one, Qt keeps its built-in texts.
        QCoreApplication::installTranslator(&FQtTexts);
    }
    // Built into the program from translations/vorlix_en.ts.
    if (english && FWindowTexts.load(QStringLiteral(":/i18n/vorlix_en.qm"))) {
        QCoreApplication::installTranslator(&FWindowTexts);
        SetUiTranslator(TranslatedText);
    }
}

TWindowTranslation::~TWindowTranslation() {
    // The core's translator is cleared first, so no core text is looked up through translators
    // being removed. Removing one that was never installed does nothing.
    SetUiTranslator({});
    QCoreApplication::removeTranslator(&FWindowTexts);
    QCoreApplication::removeTranslator(&FQtTexts);
}
