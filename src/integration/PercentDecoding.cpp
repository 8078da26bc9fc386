#include "integration/PercentDecoding.h"

#include "platform/Encoding.h"

#include <cstddef>
#include <optional>

namespace {

// The value of the `count` hex digits at `pos`, or nothing when fewer stand there.
std::optional<char32_t> HexValue(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) {
        return {};
    }
    char32_t value = 0;
    for (const char c : text.substr(pos, count)) {
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<char32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<char32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value = value * 16 + static_cast<char32_t>(c - 'A' + 10);
        } else {
            return {};
        }
    }
    return value;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Appends what the escape whose '%' is at `pos` stands for and moves `pos` to its last character;
// false when no escape begins there.
bool TakeEscape(std::string_view text, std::size_t& pos, std::string& decoded) {
    const bool character = pos + 1 < text.size() && text[pos + 1] == 'u';
    const std::size_t first = character ? pos + 2 : pos + 1;
    const std::size_t digits = character ? 4 : 2;
    const std::optional<char32_t> value = HexValue(text, first, digits);
    if (!value) {
        return false;
    }
    if (!character) {
        decoded += static_cast<char>(*value);
    } else if (!IsSurrogate(*value)) {
        AppendUtf8(decoded, *value);
    }
    pos = first + digits - 1;
    return true;
}

} // namespace

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '%' || !TakeEscape(text, pos, decoded)) {
            decoded += text[pos];
        }
    }
    return decoded;
}
