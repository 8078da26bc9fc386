/*
 * Builds data source and display records in memory and writes them, or rows, into a temporary
 * directory through the program's own file functions. The records are added first and Write is
 * called after, since each writes the whole list as it stands.
 */
#include "support/ConfigurationDir.h"

#include "config/ConfigurationFiles.h"
#include "rows/RowsFile.h"

TVDataSource& ConfigurationDir::AddSource(const std::string& name, int type, int valueType,
                                          const std::string& configuration) {
    // The list owns the record, and the reference it gives back lets callers set further fields
    // before Write.
    auto& source = FSources.Add(std::make_unique<TVDataSource>());
    source.SetName(name);
    source.SetDataSourceType(static_cast<std::uint16_t>(type));
    source.SetValueType(static_cast<std::uint16_t>(valueType));
    source.SetConfiguration(configuration);
    return source;
}

TVDisplay& ConfigurationDir::AddDisplay(const std::string& name, int type, const std::string& settings) {
    auto& display = FDisplays.Add(std::make_unique<TVDisplay>());
    display.SetName(name);
    display.SetDisplayType(static_cast<std::uint16_t>(type));
    // Fixed width and brightness so that displays need only a name, a type and settings.
    display.SetWidth(64);
    display.SetBrightness(50);
    display.SetDisplaySettings(settings);
    return display;
}

void ConfigurationDir::Write() const {
    // Both files go under the same directory that Path gives the program to load.
    WriteListFile(DataSourcesFilePath(Path()), FSources);
    WriteListFile(DisplaysFilePath(Path()), FDisplays);
}

void ConfigurationDir::WriteRows(const std::string& displayName, const TRowSendCycle::TRows& rows) const {
    WriteRowsFile(RowsFilePath(Path(), displayName), rows);
}

TRowSendCycle::TRows ConfigurationDir::ReadRows(const std::string& displayName) const {
    return ReadRowsFile(RowsFilePath(Path(), displayName));
}

std::unique_ptr<TConfigurationRow> TextRow(const std::string& text, std::uint32_t timeout) {
    // Large font, left aligned, red on no background, for `timeout` ms.
    return std::make_unique<TConfigurationRow>(text, TCBFontSize_Large, TCBFontAlign_Left, TCBColor_None,
                                               TCBColor_Red, timeout);
}

std::unique_ptr<TConfigurationRow> SourceRow(const std::string& source, std::uint32_t timeout) {
    auto row = TextRow(source, timeout);
    // With this set, the row's text is taken as a source name rather than shown as it stands.
    row->TextIsParameter = true;
    return row;
}

TRowSendCycle::TRows TextRows(const std::vector<std::string>& texts) {
    TRowSendCycle::TRows rows;
    for (const std::string& text : texts) {
        rows.push_back(TextRow(text));
    }
    return rows;
}
