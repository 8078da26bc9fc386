#pragma once

#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceType.h"
#include "rows/ConfigurationRow.h"
#include "session/ConfigurationDraft.h"
#include "support/ConfigurationDir.h"

#include <string>

// Drafts for the tests of what the window's editors do with them.

inline TVDataSource& AddSource(TConfigurationDraft& draft, const std::string& name, int kind,
                               const std::string& configuration) {
    auto record = std::make_unique<TVDataSource>();
    record->SetName(name);
    record->SetDataSourceType(kind);
    record->SetConfiguration(configuration);
    return draft.Sources.Add(std::move(record));
}

inline TVDisplay& AddDisplay(TConfigurationDraft& draft, const std::string& name, int kind,
                             const std::string& settings) {
    auto record = std::make_unique<TVDisplay>();
    record->SetName(name);
    record->SetDisplayType(kind);
    record->SetWidth(128);
    record->SetDisplaySettings(settings);
    return draft.Displays.Add(std::move(record));
}

// A draft with the sources Counter, Deadline and Total ([Counter]*2) and the display Hall, whose
// rows show Counter and Deadline.
inline TConfigurationDraft SampleDraft() {
    TConfigurationDraft draft;
    AddSource(draft, "Counter", DisplayDataSourceType_Static, "4");
    AddSource(draft, "Deadline", DisplayDataSourceType_Static, "2026-12-24");
    AddSource(draft, "Total", DisplayDataSourceType_Expression, "[Counter]*2");
    AddDisplay(draft, "Hall", DisplayType_Debug, "").SetConfigurationString("-x[Counter]");
    draft.Rows["Hall"].push_back(TextRow("Count [Counter] of [Counter]"));
    draft.Rows["Hall"].push_back(TextRow("Until [Deadline]"));
    return draft;
}
