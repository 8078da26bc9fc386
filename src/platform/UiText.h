#pragma once

#include <functional>
#include <string>

// The texts of the core that the window shows are written in Swedish, and looked up here for the
// window's language. The window installs a translator at start; without one, and for every
// outside request (the HTTP API, MQTT: their answers never change with the window's language),
// each text is its Swedish self.
//
// Qt's lupdate collects the texts for the translation file: it reads UiText(context, text) as
// QCoreApplication::translate, and VORLIX_UI_TEXT(context, text) as QT_TRANSLATE_NOOP, which marks
// a text in a table that is looked up later, by the same context.

#define VORLIX_UI_TEXT(context, text) text

// The translation of `swedish`; `swedish` itself when there is none.
std::string UiText(const char* context, const char* swedish);

// Answers the translation of a Swedish text, or an empty text when it has none.
using TUiTranslator = std::function<std::string(const char* context, const char* swedish)>;

// Installs the window's translator (an empty one for Swedish). Called before the window asks for
// any text and before other threads start; one translation per run, since tables of labels keep
// the texts they were first built with.
void SetUiTranslator(TUiTranslator translator);

// Whether UiText answers the Swedish texts on this thread.
bool UiTextIsSwedish();

// While one lives, UiText answers the Swedish texts on this thread.
class TSwedishUiTexts {
public:
    TSwedishUiTexts();
    ~TSwedishUiTexts();
    TSwedishUiTexts(const TSwedishUiTexts&) = delete;
    TSwedishUiTexts& operator=(const TSwedishUiTexts&) = delete;

private:
    bool FOuter;
};
