/*
 * Deep-copies a display's rows in order, each through CopyRecord.
 */
#include "session/ConfigurationDraft.h"

TRowSendCycle::TRows CopyRows(const TRowSendCycle::TRows& rows) {
    TRowSendCycle::TRows copies;
    for (const auto& row : rows) {
        copies.push_back(CopyRecord(*row));
    }
    return copies;
}
