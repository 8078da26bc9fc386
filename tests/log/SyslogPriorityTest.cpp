/*
 * Tests SyslogPriorityPrefix, which chooses a syslog priority prefix for a log line from its level
 * prefix. Errors give <3>, warnings <4>, info and unlevelled text <6>, trace and debug <7>. Some
 * unlevelled failure texts that the session writes also give <3>. WritingToJournal is tested
 * separately by setting JOURNAL_STREAM.
 */
#include "log/SyslogPriority.h"

#include "log/DLogObject.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct PriorityCase {
    std::string Message;
    const char* Prefix;
};

class SyslogPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(SyslogPriorityTest, FollowsTheLevel) {
    EXPECT_EQ(SyslogPriorityPrefix(GetParam().Message), GetParam().Prefix);
}

// The levelled cases come from FormatLogText, so they follow the real prefix format. The last case
// shows that failure wording inside a display command's quoted text keeps the priority at <6>.
INSTANTIATE_TEST_SUITE_P(Levels, SyslogPriorityTest,
                         ::testing::Values(PriorityCase{FormatLogText(LogType_Error, "e"), "<3>"},
                                           PriorityCase{FormatLogText(LogType_Warning, "w"), "<4>"},
                                           PriorityCase{FormatLogText(LogType_Info, "i"), "<6>"},
                                           PriorityCase{FormatLogText(LogType_Trace, "t"), "<7>"},
                                           PriorityCase{FormatLogText(LogType_Debug, "d"), "<7>"},
                                           PriorityCase{"(200)-sc0 -t\"x\"", "<6>"},
                                           // The failures that the session logs without a level.
                                           PriorityCase{"Error while saving current model:disk full", "<3>"},
                                           PriorityCase{"Error while reading configurationrows from file "
                                                        "\"Frame_Hall-definedrows.json\": x",
                                                        "<3>"},
                                           PriorityCase{"Exception during collectdata:boom", "<3>"},
                                           PriorityCase{"(200)-sc0 -t\"Error while\"", "<6>"}));

// Saves JOURNAL_STREAM and restores it at the end. An empty value counts the same as an unset one.
TEST(SyslogPriorityTest, WritesToTheJournalWhenSystemdSaysSo) {
    const char* const before = std::getenv("JOURNAL_STREAM");
    const std::string saved = before != nullptr ? before : "";
    const bool wasSet = before != nullptr;
    setenv("JOURNAL_STREAM", "8:12345", 1);
    EXPECT_TRUE(WritingToJournal());
    setenv("JOURNAL_STREAM", "", 1);
    EXPECT_FALSE(WritingToJournal());
    unsetenv("JOURNAL_STREAM");
    EXPECT_FALSE(WritingToJournal());
    if (wasSet) {
        setenv("JOURNAL_STREAM", saved.c_str(), 1);
    }
}

} // namespace
