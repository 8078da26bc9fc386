/*
 * Tests the helpers that take JSON text apart without building a tree. CheckJsonSyntax accepts or
 * refuses the whole text. ObjectPieces and ArrayPieces return each member or element as the exact
 * slice of text it was written with. Any such piece can be handed back to the same functions, so
 * nested values are split one level at a time. StringOfPiece turns a string piece into its value,
 * and JsonKindOf classifies a piece even with leading blanks.
 */
#include "config/JsonPieces.h"

#include "config/JsonText.h"
#include "platform/VorlixError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(JsonPieces, MembersAndElementsAreTheTextTheyWereWrittenWith) {
    // The text mixes odd spacing, an escaped name, a string that holds closing brackets and an
    // escaped quote, an empty array, an out-of-range number and a trailing CRLF, so only a scanner
    // that tracks strings and nesting splits it correctly.
    const std::string text = " {\"a\" : 1.50 , \"b\\u0041\":{ \"x\" : [1,\n 2] },\"c\":\"}]\\\"\",\"d\":[],"
                             "\"e\":-1e400,\"f\":true, \"g\" :null}\r\n";
    // The syntax is checked first, so the splitting below runs on text the checker has accepted.
    CheckJsonSyntax(text);
    const std::vector<TJsonMemberPiece> members = ObjectPieces(text);
    ASSERT_EQ(members.size(), 7u);
    const std::pair<std::string, std::string> expected[] = {
        {"a", "1.50"},       {"bA", "{ \"x\" : [1,\n 2] }"},
        {"c", "\"}]\\\"\""}, {"d", "[]"},
        {"e", "-1e400"},     {"f", "true"},
        {"g", "null"},
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].Name, expected[i].first);
        EXPECT_EQ(members[i].Value, expected[i].second);
    }
    // Only StringOfPiece strips the quotes and resolves the escapes of a string piece.
    EXPECT_EQ(StringOfPiece(members[2].Value), "}]\"");
    EXPECT_EQ(ObjectPieces(members[1].Value).front().Value, "[1,\n 2]");
    // Commas and brackets inside strings or nested values do not end an element.
    EXPECT_EQ(ArrayPieces(" [ \"x,]\" ,{\"y\":[]} , 3 ,[[]]]"),
              (std::vector<std::string_view>{"\"x,]\"", "{\"y\":[]}", "3", "[[]]"}));
    EXPECT_TRUE(ObjectPieces("{ }").empty());
    EXPECT_TRUE(ArrayPieces("[\n]").empty());
}

TEST(JsonPieces, KindsOfPieces) {
    EXPECT_EQ(JsonKindOf(" {}"), TJsonKind::Object);
    EXPECT_EQ(JsonKindOf("[1]"), TJsonKind::Array);
    EXPECT_EQ(JsonKindOf("\"x\""), TJsonKind::String);
    EXPECT_EQ(JsonKindOf("-5"), TJsonKind::Number);
    EXPECT_EQ(JsonKindOf("false"), TJsonKind::Literal);
    EXPECT_EQ(JsonKindOf("null"), TJsonKind::Literal);
}

TEST(JsonPieces, SyntaxErrorsSayWhereWithoutTheLibrarysCode) {
    const struct {
        std::string Text;
        std::string Where;
    } cases[] = {
        {"{\"a\": 1,\n  \"b\": tru}", "line 2, column"},
        {"", "line 1, column 1"},
        {"{\"a\": \"K\xF6r\"}", "ill-formed UTF-8"},
        {"{} {}", "line 1, column 4"},
    };
    for (const auto& entry : cases) {
        try {
            CheckJsonSyntax(entry.Text);
            ADD_FAILURE() << entry.Text << " is no JSON";
        } catch (const EVorlixError& error) {
            EXPECT_THAT(error.what(), HasSubstr(entry.Where)) << entry.Text;
            // The test asks for no library code in front of the message, which is checked here as
            // the absence of a leading '['.
            EXPECT_NE(std::string(error.what()).front(), '[') << error.what();
        }
    }
    // Deep nesting is no danger: nothing is taken apart on the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    CheckJsonSyntax(deep);
    // The outermost array has one element, the 99999-deep rest, which comes back as a single
    // piece.
    EXPECT_EQ(ArrayPieces(deep).size(), 1u);
}

TEST(JsonPieces, APieceOfAnotherKindIsRefused) {
    // A piece of the wrong kind throws instead of giving an empty list.
    EXPECT_THROW(ObjectPieces("[1]"), EVorlixError);
    EXPECT_THROW(ArrayPieces("{}"), EVorlixError);
}

} // namespace
