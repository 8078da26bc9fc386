/*
 * SplitJsonConfiguration reads the URL part from the start and, when a bar follows, the member
 * part after it, both through ReadPart. JoinJsonConfiguration writes each part through
 * WrittenPart, which quotes only where a bare part would split differently.
 */
#include "datasources/JsonConfiguration.h"

#include "platform/QuotedText.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The part starting at `position`, and where it ends: at the next bar or at the end of the text.
std::pair<std::string, std::size_t> ReadPart(std::string_view text, std::size_t position) {
    std::string part;
    if (position < text.size() && text[position] == '"') {
        part = ReadDoubleQuoted(text, position);
    }
    // Without a bar find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find('|', position), text.size());
    part += text.substr(position, end - position);
    return {std::move(part), end};
}

std::string WrittenPart(const std::string& part) {
    // "a|b" and "\"x" are written quoted, "abc" as it is.
    if (part.find('|') == std::string::npos && !part.starts_with('"')) {
        return part;
    }
    return DoubleQuoted(part);
}

} // namespace

TJsonConfiguration SplitJsonConfiguration(const std::string& text, const TJsonConfiguration& previous) {
    TJsonConfiguration configuration = previous;
    if (text.empty()) {
        return configuration;
    }
    auto [url, end] = ReadPart(text, 0);
    configuration.Url = std::move(url);
    if (end < text.size()) {
        // Only the text up to the next bar is kept, so a third part is dropped.
        configuration.Member = ReadPart(text, end + 1).first;
    }
    return configuration;
}

std::string JoinJsonConfiguration(const TJsonConfiguration& configuration) {
    return WrittenPart(configuration.Url) + "|" + WrittenPart(configuration.Member);
}
