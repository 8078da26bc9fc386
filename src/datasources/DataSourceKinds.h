#pragma once

#include "datasources/DisplayDataSourceType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TDisplayDataSourceBase;

// What the window edits a source's configuration text with; it keeps one form for each.
enum class TSourceEditor {
    // The window does not offer the kind.
    None,
    // A value, or a date picked for it.
    Value,
    // The file the value is read from.
    FilePath,
    // Nothing: the value comes from outside.
    Pushed,
    // Address and member, joined by JoinJsonConfiguration.
    UrlAndMember,
    // An expression of other sources.
    Expression,
    // An ODBC connection string and a query, joined by JoinSqlConfiguration.
    ConnectionAndQuery,
};

// Everything that differs by kind of data source. A new kind is one more entry in the table, its
// runtime class, and a form for its editor in the window.
struct TDataSourceKind {
    TDisplayDataSource Code;
    // As the window and the data-source page name it.
    const char* Label;
    // How often a new source of the kind is fetched, in ms; 0 for a kind not fetched on an interval.
    std::uint16_t SuggestedInterval = 0;
    TSourceEditor Editor = TSourceEditor::None;
    // The runtime source; nullptr for a kind that has none.
    std::unique_ptr<TDisplayDataSourceBase> (*Create)(const std::string& name,
                                                      const std::string& configuration) = nullptr;
    // What a configuration text lacks, a message each; nullptr for a kind that takes any text.
    std::vector<std::string> (*ConfigurationProblems)(const std::string& configuration) = nullptr;
    // The names of the sources a configuration text reads; nullptr for a kind that reads none.
    std::vector<std::string> (*References)(const std::string& configuration) = nullptr;

    bool RefreshesOnInterval() const { return SuggestedInterval > 0; }
    bool Offered() const { return Editor != TSourceEditor::None; }
    bool ReadsOtherSources() const { return References != nullptr; }
};

// Every kind a record may name, in the order the window offers them.
std::span<const TDataSourceKind> DataSourceKinds();
// The kind of `code`; nullptr for a code outside the table.
const TDataSourceKind* DataSourceKindOf(int code);
// The interval a new source of kind `code` starts with; 0 for a code outside the table.
std::uint16_t SuggestedInterval(int code);
