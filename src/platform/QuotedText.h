#pragma once

#include <string>
#include <string_view>

// `text` in double quotes, each double quote inside doubled, so that it reads back whole.
inline std::string DoubleQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// What DoubleQuoted wrote: the content of the quoted text that opens at `position`, a doubled quote
// read as one; without a closing quote the rest of the text. Leaves `position` just past the
// closing quote (or at the end).
inline std::string ReadDoubleQuoted(std::string_view text, std::size_t& position) {
    std::string content;
    for (++position; position < text.size(); ++position) {
        if (text[position] != '"') {
            content += text[position];
        } else if (position + 1 < text.size() && text[position + 1] == '"') {
            content += '"';
            ++position;
        } else {
            ++position;
            break;
        }
    }
    return content;
}
