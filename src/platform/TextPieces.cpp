/*
 * Trims, splits and joins text. Trim and SplitAt answer views into the caller's text, so their
 * results stay valid only while that text lives; Joined builds a new string.
 */
#include "platform/TextPieces.h"

std::string_view Trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot fail once a kept character was found: "  ab " trimmed of ' ' gives
    // substr(2, 2), "ab".
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    // The piece after the last separator is always added, so "a," gives "a" and "".
    pieces.push_back(text.substr(begin));
    return pieces;
}

std::string Joined(std::span<const std::string> parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += parts[i];
    }
    return joined;
}
