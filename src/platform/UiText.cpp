/*
 * Keeps one translator for the whole program and a flag for each thread that TSwedishUiTexts
 * raises; UiText answers the Swedish text whenever the flag is up or no translator is installed.
 */
#include "platform/UiText.h"

namespace {

TUiTranslator& Translator() {
    static TUiTranslator translator;
    return translator;
}

thread_local bool SwedishOnThisThread = false;

} // namespace

std::string UiText(const char* context, const char* swedish) {
    if (UiTextIsSwedish()) {
        return swedish;
    }
    std::string translated = Translator()(context, swedish);
    // An empty answer means no translation, so the Swedish text stands.
    return translated.empty() ? std::string(swedish) : translated;
}

void SetUiTranslator(TUiTranslator translator) {
    Translator() = std::move(translator);
}

bool UiTextIsSwedish() {
    return SwedishOnThisThread || !Translator();
}

TSwedishUiTexts::TSwedishUiTexts() : FOuter(SwedishOnThisThread) {
    SwedishOnThisThread = true;
}

TSwedishUiTexts::~TSwedishUiTexts() {
    SwedishOnThisThread = FOuter;
}
