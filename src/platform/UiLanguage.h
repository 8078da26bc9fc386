#pragma once

#include "platform/Environment.h"
#include "platform/ProgramOptions.h"

#include <optional>

// The language of the window: Swedish, its own, unless the user's locale or --lang asks for
// English. Only the window's texts change with it; logs, files and the API do not.
enum class TUiLanguage { Swedish, English };

// The language the user's locale asks for, as the C library picks the messages' locale (LC_ALL,
// then LC_MESSAGES, then LANG; an empty one does not count): English for a value starting with
// "en", Swedish otherwise.
TUiLanguage UiLanguageOfEnvironment(const TEnvironment& environment);

// The option "--lang sv|en", which overrides the locale.
TProgramOption UiLanguageOption(std::optional<TUiLanguage>& language);
