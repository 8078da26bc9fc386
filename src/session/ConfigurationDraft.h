#pragma once

#include "config/BaseObjectList.h"
#include "config/VDataSource.h"
#include "config/VDisplay.h"
#include "rows/RowSendCycle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The configuration as the operator edits it in the window: copies of the records and of every
// display's rows, changed freely and then run and saved as a whole.
struct TConfigurationDraft {
    TBaseObjectList<TVDataSource> Sources;
    TBaseObjectList<TVDisplay> Displays;
    // By display name.
    std::map<std::string, TRowSendCycle::TRows> Rows;
    // Displays renamed in this draft: old name to new, so that their rows files follow them.
    std::map<std::string, std::string> RenamedDisplays;
};

// Copies of records, in order.
template <typename T> std::unique_ptr<T> CopyRecord(const T& record) {
    auto copy = std::make_unique<T>();
    copy->Assign(record);
    return copy;
}
template <typename T> TBaseObjectList<T> CopyRecords(const TBaseObjectList<T>& records) {
    TBaseObjectList<T> copies;
    for (const T& record : records) {
        copies.Add(CopyRecord(record));
    }
    return copies;
}
TRowSendCycle::TRows CopyRows(const TRowSendCycle::TRows& rows);

// The records' names, in order.
template <typename T> std::vector<std::string> RecordNames(const TBaseObjectList<T>& records) {
    std::vector<std::string> names;
    for (const T& record : records) {
        names.push_back(record.Name());
    }
    return names;
}
// The place of the record named `name`, if there is one.
template <typename T>
std::optional<std::size_t> RecordPlace(const TBaseObjectList<T>& records, const std::string& name) {
    for (std::size_t index = 0; index < records.Count(); ++index) {
        if (records[index].Name() == name) {
            return index;
        }
    }
    return std::nullopt;
}
