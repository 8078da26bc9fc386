#pragma once

#include "platform/UiLanguage.h"

#include <QTranslator>

// Puts the window in `language` while it lives: its own texts, Qt's dialogs and buttons, and the
// core's texts (platform/UiText.h). Swedish is the source language of the window's texts. Made
// after the application object and before the first window.
class TWindowTranslation {
public:
    explicit TWindowTranslation(TUiLanguage language);
    ~TWindowTranslation();
    TWindowTranslation(const TWindowTranslation&) = delete;
    TWindowTranslation& operator=(const TWindowTranslation&) = delete;

private:
    QTranslator FQtTexts;
    QTranslator FWindowTexts;
};
