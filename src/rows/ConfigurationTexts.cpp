/*
 * Builds the label tables that a row's options are shown with and hands out one table set per
 * language. Each label goes through UiText, so it comes out in the language UiText answers when
 * the set is first built. GetSettingIndex turns a stored code back into a table position.
 * ConfigurationTexts keeps two function-local instances, each built on its first use, and picks
 * one at each call.
 */
#include "rows/ConfigurationTexts.h"

#include "platform/SprintF.h"
#include "platform/UiText.h"
#include "rows/SettingLookup.h"

TConfigurationTexts::TConfigurationTexts() {
    // The table is in display order, not code order: codes 2 to 4 come before 0 and 1. A position
    // here is therefore not the code, and lookups must go through the pair's code.
    FontSize = {
        {2, UiText("ConfigurationTexts", "Stor, Hela Vorlix")},
        {3, UiText("ConfigurationTexts", "Stor, Höger Vorlix yta")},
        {4, UiText("ConfigurationTexts", "Stor, Vänster Vorlix yta")},
        {0, UiText("ConfigurationTexts", "Liten, Övre Vorlix yta")},
        {1, UiText("ConfigurationTexts", "Liten, Undre Vorlix yta ")},
        {5, UiText("ConfigurationTexts", "Liten, Vänster övre Vorlix yta")},
        {6, UiText("ConfigurationTexts", "Liten, Vänster under Vorlix yta")},
        {7, UiText("ConfigurationTexts", "Liten, Höger övre Vorlix yta")},
        {8, UiText("ConfigurationTexts", "Liten, Höger under Vorlix yta")},
    };
    FontAlign = {{0, UiText("ConfigurationTexts", "Vänster")},
                 {1, UiText("ConfigurationTexts", "Höger")},
                 {2, UiText("ConfigurationTexts", "Center")}};
    Colors = {{0, UiText("ConfigurationTexts", "Ingen")},
              {1, UiText("ConfigurationTexts", "Röd")},
              {2, UiText("ConfigurationTexts", "Grön")},
              {3, UiText("ConfigurationTexts", "Gul")}};
    ScrollSpeed.emplace_back(0, UiText("ConfigurationTexts", "Ingen"));
    // Codes 1 to 15 get a label formatted with their number. With 0 before them and 16 after,
    // ScrollSpeed has 18 entries, and each entry's position equals its code.
    for (std::uint8_t code = 1; code <= 15; ++code) {
        ScrollSpeed.emplace_back(code, SprintF(UiText("ConfigurationTexts", "Hast.%d"), code));
    }
    ScrollSpeed.emplace_back(16, UiText("ConfigurationTexts", "Högsta"));
}

std::size_t TConfigurationTexts::GetSettingIndex(std::uint8_t key, const TSettingList& list) {
    // A code absent from the list yields 0, which is the same answer as a real match at the first
    // position.
    return SettingPosition(key, list).value_or(0);
}

const TConfigurationTexts& ConfigurationTexts() {
    // The choice is made at every call, but each instance keeps the labels of the language that
    // answered when it was first built.
    if (UiTextIsSwedish()) {
        static const TConfigurationTexts swedish;
        return swedish;
    }
    static const TConfigurationTexts translated;
    return translated;
}
