/*
 * Serves the web console from the files compiled into the program, plus a generated labels.js.
 * Find takes only one-segment paths and maps an empty segment to index.html. It answers labels.js
 * with a JSON module built once from the program's option tables. Any other name is looked up
 * among the embedded files, and a file is refused when ContentTypeOf does not know its extension.
 */
#include "integration/ConsoleFiles.h"

#include "config/JsonText.h"
#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDataSourceBase.h"
#include "model/DatasourceTexts.h"
#include "platform/UiText.h"
#include "rows/ConfigurationTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using json = nlohmann::ordered_json;

// Each entry becomes a two-element array [code, label], in the table's order.
json LabelList(const TConfigurationTexts::TSettingList& list) {
    json labels = json::array();
    for (const auto& [code, label] : list) {
        labels.push_back({code, label});
    }
    return labels;
}

// A module the page imports: the tables' (code, label) pairs in the order the window lists them.
std::string LabelsScript() {
    // The page speaks Swedish whatever language the window speaks.
    const TSwedishUiTexts swedish;
    const TConfigurationTexts& texts = ConfigurationTexts();
    json kinds = json::array();
    for (const TDataSourceKind& kind : DataSourceKinds()) {
        kinds.push_back({static_cast<int>(kind.Code), kind.Label});
    }
    json valueTypes = json::array();
    // The value types are listed here in this order, and ValueTypeLabel gives each one its label.
    for (const int code : {TDisplayDataSourceBase::ValueType_Text, TDisplayDataSourceBase::ValueType_Numeric,
                           TDisplayDataSourceBase::ValueType_Date, TDisplayDataSourceBase::ValueType_Time}) {
        valueTypes.push_back({code, ValueTypeLabel(code)});
    }
    const json labels = {{"area", LabelList(texts.FontSize)}, {"align", LabelList(texts.FontAlign)},
                         {"colors", LabelList(texts.Colors)}, {"scroll", LabelList(texts.ScrollSpeed)},
                         {"sourceKinds", std::move(kinds)},   {"valueTypes", std::move(valueTypes)}};
    return "// The program's option tables: [code, label] in the order the window lists them.\n"
           "export default " +
           JsonText(labels) + ";\n";
}

} // namespace

std::string_view TConsoleFiles::ContentTypeOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> types{{
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
    }};
    const auto found =
        std::ranges::find_if(types, [name](const auto& type) { return name.ends_with(type.first); });
    // The first suffix that matches decides: "app.js" gives text/javascript, while "notes.txt"
    // gives an empty view.
    return found == types.end() ? std::string_view() : found->second;
}

std::optional<TConsoleFiles::TFile> TConsoleFiles::Find(const std::vector<std::string>& path) {
    if (path.size() != 1) {
        return std::nullopt;
    }
    // An empty segment, as the path "/" gives, stands for the page itself.
    const std::string_view name = path[0].empty() ? "index.html" : std::string_view(path[0]);
    if (name == "labels.js") {
        // Built on the first request, with the thread-safe initialisation of a static local, and
        // reused afterwards. The returned views point into it, which is why it has to live that
        // long.
        static const std::string labels = LabelsScript();
        return TFile{ContentTypeOf(name), labels};
    }
    const auto files = EmbeddedConsoleFiles();
    const auto found = std::ranges::find(files, name, &TEmbeddedFile::Name);
    // An embedded file with an extension the console has no type for is not served.
    if (found == files.end() || ContentTypeOf(name).empty()) {
        return std::nullopt;
    }
    return TFile{ContentTypeOf(name), found->Bytes};
}
