/*
 * Cuts a configuration string into pieces at its separators, reading a piece that starts with a
 * double quote through ReadDoubleQuoted and any other through ReadPlain, which stops on the
 * separator or at the end.
 */
#include "protocol/ConfigString.h"

#include "platform/QuotedText.h"

#include <algorithm>

namespace {

constexpr char Quote = '"';

// Reads up to the next separator and leaves `pos` on it (or at the end).
std::string ReadPlain(std::string_view text, std::size_t& pos) {
    const std::size_t end = std::min(text.find(ConfigStringSeparator, pos), text.size());
    std::string piece(text.substr(pos, end - pos));
    pos = end;
    return piece;
}

} // namespace

std::vector<std::string> SplitConfigString(std::string_view configString) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos < configString.size()) {
        pieces.push_back(configString[pos] == Quote ? ReadDoubleQuoted(configString, pos)
                                                    : ReadPlain(configString, pos));
        // Adjacent separators give an empty piece between them, and a separator at the very end
        // adds one empty last piece; an empty string gives no pieces at all.
        if (pos < configString.size() && configString[pos] == ConfigStringSeparator) {
            ++pos;
            if (pos == configString.size()) {
                pieces.emplace_back();
            }
        }
    }
    return pieces;
}
