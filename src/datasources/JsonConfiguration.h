#pragma once

#include <string>

// The configuration text of a JSON source, URL|MEMBER: the address of a JSON object document and
// the name of its top-level member that is the value.
struct TJsonConfiguration {
    std::string Url;
    std::string Member;

    bool operator==(const TJsonConfiguration&) const = default;
};

// Splits at vertical bars. A part that begins with a double quote is quoted: its content up to the
// closing quote ("" standing for one quote, bars included) and whatever follows that up to the next
// bar make the part. Parts after the second are ignored; a part the text leaves out (an empty text
// has none, one without a bar only the URL) keeps its value in `previous`.
TJsonConfiguration SplitJsonConfiguration(const std::string& text, const TJsonConfiguration& previous = {});
// The two parts joined by a bar, a part holding a bar or beginning with a double quote quoted, so
// that the text splits back into the same parts.
std::string JoinJsonConfiguration(const TJsonConfiguration& configuration);
