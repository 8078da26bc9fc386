/*
 * Fetches a JSON document over HTTP in the background and shows one of its members as the value.
 * RefreshData either collects a finished fetch or, when the base says the source is due, starts a
 * new one. While a fetch is held, the due check is not consulted.
 */
#include "datasources/DisplayDataSourceJSON.h"

#include "datasources/JsonDocumentFetch.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool IsPlainInteger(const std::string& written) {
    // Skips a leading minus, so "-" alone and "" are not integers.
    const std::size_t digits = written.starts_with('-') ? 1 : 0;
    return written.size() > digits &&
           std::all_of(written.begin() + static_cast<std::ptrdiff_t>(digits), written.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Long integers are copied digit for digit; everything else becomes the general number text.
std::string NumberText(const std::string& written) {
    // Twelve or more plain digits are kept verbatim, so a long identifier loses no digits in long
    // double. Shorter numbers, fractions and exponents are reformatted, and text that does not
    // parse is kept as written.
    if (written.size() >= 12 && IsPlainInteger(written)) {
        return written;
    }
    long double value = 0;
    return TryTextToFloat(written, '.', value) ? FloatToText(value) : written;
}

} // namespace

TDisplayDataSourceJSON::TDisplayDataSourceJSON(const std::string& name, const std::string& configuration)
    : TDisplayDataSourceBase("TDisplayDataSourceJSON", name) {
    SetTimeoutMsec(1000);
    Value.SetLineBreak({});
    Value.SetStrictDelimiter(true);
    TDisplayDataSourceJSON::Reinitialize(configuration);
}

TDisplayDataSourceJSON::~TDisplayDataSourceJSON() = default;

std::string TDisplayDataSourceJSON::GetConfiguration() const {
    return JoinJsonConfiguration(FConfiguration);
}

void TDisplayDataSourceJSON::Reinitialize(const std::string& configuration) {
    FFetch.reset();
    FConfiguration = SplitJsonConfiguration(configuration, FConfiguration);
}

bool TDisplayDataSourceJSON::RefreshData() {
    if (FFetch) {
        if (!FFetch->Finished()) {
            return false;
        }
        // The fetch is moved into a local first, so it is gone even if TakeDocument throws. The
        // next refresh then goes back to the due check.
        const auto fetch = std::move(FFetch);
        TJsonDocument document = fetch->TakeDocument();
        Value.SetText(ValueText(document));
        FLastRetrievedData = std::move(document.Text);
        return true;
    }
    if (!TDisplayDataSourceBase::RefreshData()) {
        return false;
    }
    // The base's due check has already emptied the value. The answer stays false until this fetch
    // finishes.
    FFetch = std::make_unique<TJsonDocumentFetch>(FConfiguration.Url, FCaFile);
    return false;
}

std::string TDisplayDataSourceJSON::ValueText(const TJsonDocument& document) const {
    if (FConfiguration.Member.empty()) {
        return "No JSON attribute defined";
    }
    const auto member = document.Members.find(FConfiguration.Member);
    if (member == document.Members.end()) {
        return SprintF("JSON attribute %s not found in request", FConfiguration.Member);
    }
    switch (member->second.Kind) {
    case TJsonMember::Kind_String:
        return member->second.Text;
    case TJsonMember::Kind_Number:
        return NumberText(member->second.Text);
    // A member that is neither a string nor a number shows as an empty value.
    case TJsonMember::Kind_Other:
        break;
    }
    return {};
}
