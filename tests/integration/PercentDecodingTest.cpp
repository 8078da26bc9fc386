/*
 * Checks two request helpers with tables of input and expected output. PercentDecoded turns %XX
 * and %uXXXX escapes into what they stand for, drops a lone surrogate and leaves any malformed
 * escape as written. ApiPathSegments cuts a request target into path segments before decoding each
 * one.
 */
#include "integration/PercentDecoding.h"
#include "integration/ApiServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A malformed escape stays as text and scanning goes on at the next '%'. In "%G0%%41", "%G" and
// "%%4" are kept and "%41" becomes "A". The s suffix keeps the embedded "\0" in the expected
// string.
TEST(PercentDecoding, EscapesBecomeWhatTheyStandForAndAnythingElseStays) {
    const struct {
        std::string Text;
        std::string Decoded;
    } cases[] = {
        {"Entr%C3%A9%20Norr", "Entré Norr"},
        {"%2f%2F%7e%00x", "//~\0x"s},
        // A character as escape() writes it, of any case; a lone surrogate is dropped.
        {"Entr%u00e9 %u00C9%u20AC", "Entré É€"},
        {"a%uD800b", "ab"},
        // Not escapes: too few or no hex digits, and '+'.
        {"%", "%"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%G0%%41", "%G0%A"},
        {"%u00e", "%u00e"},
        {"%u00eg", "%u00eg"},
        {"%uFF", "%uFF"},
        {"a+b", "a+b"},
        {"", ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PercentDecoded(entry.Text), entry.Decoded) << entry.Text;
    }
}

// Because splitting comes first, "A%2FB" stays one segment, "A/B". The query is left out. "/"
// gives one empty segment, and a target that does not start with '/' gives none.
TEST(PercentDecoding, PathSegmentsAreSplitBeforeTheyAreDecoded) {
    const struct {
        std::string Target;
        std::vector<std::string> Segments;
    } cases[] = {
        {"/api/v1/sources/Entr%C3%A9%20Norr?x=%41", {"api", "v1", "sources", "Entré Norr"}},
        {"/api/v1/sources/A%2FB", {"api", "v1", "sources", "A/B"}},
        {"/api/v1/sources/", {"api", "v1", "sources", ""}},
        {"/", {""}},
        {"*", {}},
        {"api/v1", {}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ApiPathSegments(entry.Target), entry.Segments) << entry.Target;
    }
}

} // namespace
