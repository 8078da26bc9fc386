#include "protocol/CommandLineValue.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineValueTest, NoValueCanEndSplitOrAddACommandLine) {
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        // A value's text ends every line with a break: one line stays as it is.
        {"21\r\n", "21"},
        {"21", "21"},
        {"HELLO\r\n-i0\r\n", "HELLO -i0"},
        {"a\rb\nc\r\n", "a b c"},
        // An empty line between two is a blank of its own.
        {"a\r\n\r\nb", "a  b"},
        {"\r\n", ""},
        {"\n\n", " "},
        {"", ""},
        {"a|-dac|b", "a/-dac/b"},
        // C0 (tab and escape among them), DEL and C1 (NEL, CSI) are dropped.
        {"tab\there\x1b[2J", "tabhere[2J"},
        {"del\x7f!", "del!"},
        {"\x1f \xc2\x80\xc2\x9f~", " ~"},
        {"next\xc2\x85line\xc2\x9b[0m", "nextline[0m"},
        // Letters, a no-break space and quotes are shown as they are.
        {"Gr\xc3\xb6n\xc2\xa0v\xc3\xa4g \"x\" [y]", "Gr\xc3\xb6n\xc2\xa0v\xc3\xa4g \"x\" [y]"},
        // A byte that is no UTF-8 is read as the wire reads it, as Windows-1252: 0x80 is the euro
        // sign and stays, 0x8D stands for a C1 control and goes.
        {"\x80 5\x8d", "\x80 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineValue(c.value), c.expected) << c.value;
    }
}

} // namespace
