/*
 * Walks a value one character at a time, treating a line break of one or two bytes as one step, so
 * that the value's lines become blanks and its control characters vanish before it goes into a
 * command line.
 */
#include "protocol/CommandLineValue.h"

#include "platform/Encoding.h"

namespace {

// The length of the line break (CR LF, CR or LF) at `value[pos]`, 0 when there is none.
std::size_t LineBreakAt(std::string_view value, std::size_t pos) {
    if (value[pos] == '\r') {
        // substr stops at the end, so a lone CR as the last byte counts as a break of 1.
        return value.substr(pos, 2) == "\r\n" ? 2 : 1;
    }
    return value[pos] == '\n' ? 1 : 0;
}

} // namespace

std::string CommandLineValue(std::string_view value) {
    std::string line;
    line.reserve(value.size());
    for (std::size_t pos = 0; pos < value.size();) {
        if (const std::size_t lineBreak = LineBreakAt(value, pos); lineBreak > 0) {
            pos += lineBreak;
            // A break at the very end adds no blank: "a\r\nb\n" gives "a b".
            if (pos < value.size()) {
                line += ' ';
            }
            continue;
        }
        // A character of several bytes is copied whole, by the length TextCharacterAt gives.
        const auto [character, length] = TextCharacterAt(value, pos);
        if (character == '|') {
            line += '/';
        } else if (!IsControlCharacter(character)) {
            line.append(value, pos, length);
        }
        pos += length;
    }
    return line;
}
