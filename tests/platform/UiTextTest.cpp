/*
 * Tests UiText, which asks the installed translator for a text by context and Swedish wording and
 * falls back to the Swedish text. It also tests TSwedishUiTexts, which forces Swedish on its own
 * thread while any instance lives there. The fixture's translator returns an empty string for
 * unknown texts, which UiText treats as no translation.
 */
#include "platform/UiText.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A translation that knows one text, installed while the test runs.
class UiTextTest : public ::testing::Test {
protected:
    UiTextTest() {
        SetUiTranslator([](const char* context, const char* swedish) {
            return std::string(context) == "Test" && std::string(swedish) == "Visas nu" ? "Shows now" : "";
        });
    }
    // Removing the translator keeps it from reaching other tests in the same process.
    ~UiTextTest() override { SetUiTranslator({}); }
};

TEST_F(UiTextTest, ATextIsItsTranslationOrElseItself) {
    EXPECT_EQ(UiText("Test", "Visas nu"), "Shows now");
    EXPECT_EQ(UiText("Other", "Visas nu"), "Visas nu") << "another context";
    EXPECT_EQ(UiText("Test", "Villkor"), "Villkor") << "no translation";
    SetUiTranslator({});
    EXPECT_EQ(UiText("Test", "Visas nu"), "Visas nu") << "no translator: Swedish";
}

TEST_F(UiTextTest, SwedishTextsHoldOnTheirThreadUntilTheLastOneEnds) {
    {
        const TSwedishUiTexts outer;
        {
            const TSwedishUiTexts inner;
            EXPECT_EQ(UiText("Test", "Visas nu"), "Visas nu");
        }
        EXPECT_EQ(UiText("Test", "Visas nu"), "Visas nu");
        std::string elsewhere;
        // The thread runs and is joined while `outer` still lives, so its translated answer shows
        // that the forcing holds per thread.
        std::thread([&elsewhere] { elsewhere = UiText("Test", "Visas nu"); }).join();
        EXPECT_EQ(elsewhere, "Shows now") << "another thread keeps the window's language";
    }
    EXPECT_EQ(UiText("Test", "Visas nu"), "Shows now");
}

} // namespace
