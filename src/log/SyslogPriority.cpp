/*
 * Maps the level that LogTextLevel reads from a message to a syslog priority prefix. It also tells
 * from JOURNAL_STREAM whether output goes to journald.
 */
#include "log/SyslogPriority.h"

#include "log/DLogObject.h"

#include <cstdlib>

namespace {

int Priority(TDLogType level) {
    switch (level) {
    case LogType_Error:
        return 3;
    case LogType_Warning:
        return 4;
    case LogType_Info:
        return 6;
    case LogType_Trace:
    case LogType_Debug:
        return 7;
    }
    // A level the switch does not list gets informational priority 6.
    return 6;
}

} // namespace

std::string SyslogPriorityPrefix(std::string_view message) {
    return "<" + std::to_string(Priority(LogTextLevel(message))) + ">";
}

bool WritingToJournal() {
    const char* const stream = std::getenv("JOURNAL_STREAM");
    // A set but empty JOURNAL_STREAM counts as not writing to the journal.
    return stream != nullptr && *stream != '\0';
}
