/*
 * Tests how the UI language is chosen from locale variables and from a --lang option.
 * UiLanguageOfEnvironment takes a lookup function rather than the process environment, so each
 * case supplies its variables as a map. The chosen variable gives English for en values and
 * Swedish for anything else, including C.UTF-8 or no variables at all.
 */
#include "platform/UiLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct TLocaleCase {
    std::map<std::string, std::string> Environment;
    TUiLanguage Expected;
};

class UiLanguageTest : public ::testing::TestWithParam<TLocaleCase> {};

TEST_P(UiLanguageTest, TheLocaleChoosesEnglishOnlyForEn) {
    const TLocaleCase& locale = GetParam();
    // Unset variables answer nullptr, as getenv does, so the empty map stands for an environment
    // without any of them.
    const auto environment = [&locale](const char* name) -> const char* {
        const auto found = locale.Environment.find(name);
        return found == locale.Environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(UiLanguageOfEnvironment(environment), locale.Expected);
}

// The variable that counts decides alone: LC_MESSAGES set to de_DE gives Swedish rather than
// falling through to LANG's en_US, while an empty LC_ALL is passed over for LANG.
INSTANTIATE_TEST_SUITE_P(
    Locales, UiLanguageTest,
    ::testing::Values(
        TLocaleCase{{}, TUiLanguage::Swedish}, TLocaleCase{{{"LANG", "en_US.UTF-8"}}, TUiLanguage::English},
        TLocaleCase{{{"LANG", "en"}}, TUiLanguage::English},
        TLocaleCase{{{"LANG", "sv_SE.UTF-8"}}, TUiLanguage::Swedish},
        TLocaleCase{{{"LANG", "C.UTF-8"}}, TUiLanguage::Swedish},
        // LC_ALL, then LC_MESSAGES, then LANG; an empty one does not count.
        TLocaleCase{{{"LANG", "sv_SE.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, TUiLanguage::English},
        TLocaleCase{{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, TUiLanguage::Swedish},
        TLocaleCase{{{"LC_ALL", "en_IE.UTF-8"}, {"LC_MESSAGES", "sv_SE.UTF-8"}}, TUiLanguage::English},
        TLocaleCase{{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, TUiLanguage::English}));

TEST(UiLanguageOptionTest, TakesSvOrEnAndRefusesAnythingElse) {
    std::optional<TUiLanguage> language;
    // The option writes into `language`, which keeps the last accepted value across the parses
    // below; both the separate and the "=" forms are accepted.
    const TProgramOptions options{"vorlix-client", "", {}, {UiLanguageOption(language)}};
    EXPECT_EQ(ParseProgramArguments(options, {"--lang", "en"}).Request, TProgramRequest::Run);
    EXPECT_EQ(language, TUiLanguage::English);
    EXPECT_EQ(ParseProgramArguments(options, {"--lang=sv"}).Request, TProgramRequest::Run);
    EXPECT_EQ(language, TUiLanguage::Swedish);

    // A refused value makes parsing report Wrong with a message naming the value, rather than
    // throwing.
    const TParsedArguments wrong = ParseProgramArguments(options, {"--lang", "de"});
    EXPECT_EQ(wrong.Request, TProgramRequest::Wrong);
    EXPECT_EQ(wrong.Problem, "--lang takes sv (Swedish) or en (English), not \"de\"");
}

} // namespace
