/*
 * Tests the text helpers: Trim strips any of a set of characters from both ends, SpaceAndControls
 * is the set of bytes 0 to 32, SplitAt cuts at every separator, and Joined puts a separator
 * between parts.
 */
#include "platform/TextPieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

TEST(TextPieces, TrimRemovesTheGivenCharactersAtBothEndsOnly) {
    const struct {
        std::string_view text;
        std::string_view characters;
        std::string_view expected;
    } cases[] = {
        {"  a b  ", " ", "a b"},
        {"\t a\tb \t", " \t", "a\tb"},
        {"\ta ", " ", "\ta"},
        {"   ", " ", ""},
        {"", " ", ""},
        {"x", " ", "x"},
        {"[[name]]", "[]", "name"},
        {"[a]b]", "[]", "a]b"},
        {": message : ", ": ", "message"},
        {"\0\x1f x\ty \x7f\n"sv, SpaceAndControls, "x\ty \x7f"},
        {"\xc3\xa5 ", SpaceAndControls, "\xc3\xa5"},
    };
    // Characters are single bytes: DEL (0x7f) and UTF-8 lead bytes are not in SpaceAndControls, so
    // they stay whether inside the text or at an end.
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text, c.characters), c.expected) << c.text;
    }
    // The one-character form removes a whole run of that character: the two quotes at the end go
    // together.
    EXPECT_EQ(Trim("\"quoted\"\"", '"'), "quoted");
    EXPECT_EQ(Trim("||a|b||", '|'), "a|b");
}

TEST(TextPieces, SpaceAndControlsAreTheBytesUpToTheSpace) {
    for (int byte = 0; byte < 256; ++byte) {
        // The byte is compared as an int, so 128 to 255 must be absent even though the cast to
        // char may make them negative.
        EXPECT_EQ(SpaceAndControls.find(static_cast<char>(byte)) != std::string_view::npos, byte <= ' ')
            << byte;
    }
}

TEST(TextPieces, SplitAtKeepsEveryPieceEmptyOnesToo) {
    const struct {
        std::string_view text;
        std::vector<std::string_view> expected;
    } cases[] = {
        {"1,2,3", {"1", "2", "3"}},         {"", {""}}, {",", {"", ""}}, {",a,,b,", {"", "a", "", "b", ""}},
        {"no separator", {"no separator"}},
    };
    for (const auto& c : cases) {
        // n separators always give n+1 pieces: "" gives one empty piece and "," gives two.
        EXPECT_EQ(SplitAt(c.text, ','), c.expected) << c.text;
    }
    EXPECT_EQ(SplitAt("host:3027", ':'), (std::vector<std::string_view>{"host", "3027"}));
}

TEST(TextPieces, JoinedPutsTheSeparatorBetweenPartsOnly) {
    EXPECT_EQ(Joined(std::vector<std::string>{}, ", "), "");
    EXPECT_EQ(Joined(std::vector<std::string>{"a"}, ", "), "a");
    EXPECT_EQ(Joined(std::vector<std::string>{"a", "", "c"}, ", "), "a, , c");
}

} // namespace
