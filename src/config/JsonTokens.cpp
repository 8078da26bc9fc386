/*
 * Finds token ends from characters alone. JsonStringEnd jumps over a string, escapes included, and
 * JsonNumberLength measures a number by JSON's grammar, taking only as much as forms a valid
 * number.
 */
#include "config/JsonTokens.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t DigitsEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace

std::size_t JsonStringEnd(std::string_view text, std::size_t pos) {
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '\\') {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            ++pos;
        } else if (text[pos] == '"') {
            return pos + 1;
        }
    }
    return text.size();
}

std::size_t JsonNumberLength(std::string_view text, std::size_t pos) {
    std::size_t end = pos < text.size() && text[pos] == '-' ? pos + 1 : pos;
    if (end == text.size() || !IsDigit(text[end])) {
        return 0;
    }
    // A leading 0 takes only itself: in 012 the number is 0, length 1.
    end = text[end] == '0' ? end + 1 : DigitsEnd(text, end);
    // A fraction or exponent counts only when a digit follows, so "1." and "1e" give length 1.
    // Example "-0.5e10": minus, 0, .5, then e10, length 7.
    if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1])) {
        end = DigitsEnd(text, end + 1);
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent])) {
            end = DigitsEnd(text, exponent);
        }
    }
    return end - pos;
}
