#pragma once

#include <string>
#include <string_view>

// `text` between `open` and `close`, each `close` inside doubled, so that it reads back whole.
inline std::string Enclosed(std::string_view text, char open, char close) {
    std::string enclosed(1, open);
    for (const char c : text) {
        enclosed += c;
        if (c == close) {
            enclosed += close;
        }
    }
    return enclosed + close;
}

// What Enclosed wrote: the content of the enclosed text that opens at `position`, a doubled
// `close` read as one; without a closing one the rest of the text. Leaves `position` just past the
// closing one (or at the end).
inline std::string ReadEnclosed(std::string_view text, std::size_t& position, char close) {
    std::string content;
    for (++position; position < text.size(); ++position) {
        if (text[position] != close) {
            content += text[position];
        } else if (position + 1 < text.size() && text[position + 1] == close) {
            content += close;
            ++position;
        } else {
            ++position;
            break;
        }
    }
    return content;
}

// `text` in double quotes, each double quote inside doubled.
inline std::string DoubleQuoted(std::string_view text) {
    return Enclosed(text, '"', '"');
}

// What DoubleQuoted wrote, read as ReadEnclosed reads it.
inline std::string ReadDoubleQuoted(std::string_view text, std::size_t& position) {
    return ReadEnclosed(text, position, '"');
}
