/*
 * Checks that a JSON source's configuration joins a URL and a member name with a bar. A part
 * holding a bar or a quote is quoted, with its inner quotes doubled. Splitting gives back the same
 * parts, both directly and through a TDisplayDataSourceJSON.
 */
#include "datasources/JsonConfiguration.h"

#include "datasources/DisplayDataSourceJSON.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonConfiguration, GivesBackATextThatReadsAsTheSameParts) {
    const struct {
        std::string source, attribute, configuration;
    } cases[] = {
        {"http://h/x", "temp", "http://h/x|temp"},
        {"http://h/x", "", "http://h/x|"},
        {"http://h/x?a|b", "temp", R"("http://h/x?a|b"|temp)"},
        {"http://h/x", R"("odd")", R"(http://h/x|"""odd""")"},
        {"", "a|b", R"(|"a|b")"},
    };
    for (const auto& c : cases) {
        const std::string joined = JoinJsonConfiguration({.Url = c.source, .Member = c.attribute});
        EXPECT_EQ(joined, c.configuration);
        EXPECT_EQ(SplitJsonConfiguration(joined), (TJsonConfiguration{c.source, c.attribute})) << joined;
        const TDisplayDataSourceJSON reread("j", joined);
        EXPECT_EQ(reread.Source(), c.source);
        EXPECT_EQ(reread.Attribute(), c.attribute);
        EXPECT_EQ(reread.GetConfiguration(), c.configuration);
    }
}

TEST(JsonConfiguration, APartLeftOutKeepsItsPreviousValue) {
    const TJsonConfiguration previous{"http://h/x", "temp"};
    const struct {
        std::string text;
        TJsonConfiguration expected;
    } cases[] = {
        {"", {"http://h/x", "temp"}},        {"http://h/y", {"http://h/y", "temp"}},
        {"http://h/y|", {"http://h/y", ""}}, {"|", {"", ""}},
        {"|other|more", {"", "other"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitJsonConfiguration(c.text, previous), c.expected) << c.text;
    }
}

} // namespace
