/*
 * Chooses the window's language from the locale variables in the environment, and builds the
 * --lang option, whose handler writes into the caller's optional.
 */
#include "platform/UiLanguage.h"

#include "platform/VorlixError.h"

#include <array>
#include <string_view>

TUiLanguage UiLanguageOfEnvironment(const TEnvironment& environment) {
    for (const char* name : std::array{"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') {
            // Only the first variable that is set and not empty decides, even when it names
            // neither language: "en_US.UTF-8" gives English, "C" or "de_DE" gives Swedish.
            return std::string_view(value).starts_with("en") ? TUiLanguage::English : TUiLanguage::Swedish;
        }
    }
    return TUiLanguage::Swedish;
}

TProgramOption UiLanguageOption(std::optional<TUiLanguage>& language) {
    return {"--lang", "sv|en",
            "The window's language: sv (Swedish) or en (English); otherwise English\n"
            "when LC_ALL, LC_MESSAGES or LANG starts with \"en\", Swedish else.",
            [&language](const std::string& value) {
                if (value == "sv") {
                    language = TUiLanguage::Swedish;
                } else if (value == "en") {
                    language = TUiLanguage::English;
                } else {
                    // Any other value, "EN" or an empty one too, stops with an error that names
                    // it.
                    throw EVorlixError("--lang takes sv (Swedish) or en (English), not \"" + value + "\"");
                }
            }};
}
