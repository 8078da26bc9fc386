/*
 * Builds the texts shown for data sources. Source-kind and value-type codes become labels through
 * UiText, falling back to the bare number. A value becomes CRLF-terminated lines, and a source
 * becomes a name|description entry or its column set. DatasourceQueryText looks a name up in the
 * model's cache and answers its value or a not-found text.
 */
#include "model/DatasourceTexts.h"

#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDataSourceBase.h"
#include "model/LocalViewModel.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"

#include <map>

std::string DatasourceTypeLabel(int code) {
    const TDataSourceKind* kind = DataSourceKindOf(code);
    // A code with no registered kind shows as its number, so 42 gives "42".
    return kind != nullptr ? UiText("DataSourceKinds", kind->Label) : std::to_string(code);
}

std::string ValueTypeLabel(int code) {
    // This is a function-local static, so it is built once on the first call and its
    // initialisation is thread-safe.
    static const std::map<int, const char*> labels = {
        {TDisplayDataSourceBase::ValueType_Text, VORLIX_UI_TEXT("DatasourceTexts", "Fritext")},
        {TDisplayDataSourceBase::ValueType_Numeric, VORLIX_UI_TEXT("DatasourceTexts", "Numreriskt värde")},
        {TDisplayDataSourceBase::ValueType_Date, VORLIX_UI_TEXT("DatasourceTexts", "Datum")},
        {TDisplayDataSourceBase::ValueType_Time, VORLIX_UI_TEXT("DatasourceTexts", "Tid")},
    };
    const auto found = labels.find(code);
    return found == labels.end() ? std::to_string(code) : UiText("DatasourceTexts", found->second);
}

std::string DatasourceValueText(const TDisplayDataSourceBase& source) {
    std::string text;
    for (const std::string& line : source.Value.Lines()) {
        // Every line ends in CRLF, the last one included: one line "a" gives "a\r\n".
        text += line + "\r\n";
    }
    return text;
}

std::string DatasourceEntryText(const TDisplayDataSourceBase& source) {
    // The bar appears only with a description: "Temp|Outdoor", or just "Temp".
    return source.Description().empty() ? source.Name() : source.Name() + "|" + source.Description();
}

std::string DatasourceQueryText(const TLocalViewModel& model, const std::string& name) {
    const TDisplayDataSourceBase* source = model.GetDatasourceFromCache(name);
    return source != nullptr ? DatasourceValueText(*source)
                             : SprintF(UiText("DatasourceTexts", "Hittar ej %s"), name);
}

std::vector<TDisplayDataSourceBase*> ChangeableDatasources(const TLocalViewModel& model) {
    std::vector<TDisplayDataSourceBase*> sources = model.GetDatasources();
    // The model's order is kept, and only sources whose PublicChangable answers true remain.
    std::erase_if(sources, [](const TDisplayDataSourceBase* source) { return !source->PublicChangable(); });
    return sources;
}

TDatasourceColumns DatasourceColumns(const TDisplayDataSourceBase& source) {
    return {source.Name(), source.Description(), DatasourceTypeLabel(source.GetDataSourceType()),
            ValueTypeLabel(source.ValueType()), DatasourceValueText(source)};
}
