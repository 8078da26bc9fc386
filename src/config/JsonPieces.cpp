/*
 * Takes a valid JSON text apart by scanning its characters. ForEachEntry walks the top-level
 * entries of one object or array, and ValueEnd finds where each value ends. ObjectPieces and
 * ArrayPieces therefore return views into the caller's text, which must outlive them. Nested
 * containers are passed over by counting brackets, with no recursion. Names and string pieces go
 * through ParseJsonText, which resolves their escapes.
 */
#include "config/JsonPieces.h"

#include "config/JsonText.h"
#include "config/JsonTokens.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"

namespace {

// JSON's four white-space characters.
constexpr std::string_view Blanks = " \t\n\r";

bool IsBlank(char c) {
    return Blanks.find(c) != std::string_view::npos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// Just past the value that starts at `pos`.
std::size_t ValueEnd(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return pos;
    }
    if (text[pos] == '"') {
        return JsonStringEnd(text, pos);
    }
    // A number or literal ends at the first blank, comma or closing bracket: in [12,true] the
    // piece 12 ends at the comma.
    if (text[pos] != '{' && text[pos] != '[') {
        while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ',' && text[pos] != ']' &&
               text[pos] != '}') {
            ++pos;
        }
        return pos;
    }
    // Strings are jumped over whole, so a bracket inside one is not counted, and the scan stops
    // just past the bracket that brings the depth back to zero. Example: {"a":[1,"]"]} ends after
    // its last }.
    std::size_t depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            pos = JsonStringEnd(text, pos);
            continue;
        }
        ++pos;
        if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            break;
        }
    }
    return pos;
}

// Calls `each(pos)` at the start of every entry of the object or array `text` opened by `open`;
// `each` returns where its entry ends.
template <typename TEach> void ForEachEntry(std::string_view text, char open, TEach each) {
    text = Trim(text, Blanks);
    if (text.empty() || text.front() != open) {
        throw EVorlixError(std::string("Internal: the JSON piece is not an ") +
                           (open == '{' ? "object" : "array"));
    }
    // Reading starts after the opening bracket, and the loop ends at a closing bracket of either
    // kind, so the text is relied on to be valid JSON.
    std::size_t pos = SkipBlanks(text, 1);
    while (pos < text.size() && text[pos] != '}' && text[pos] != ']') {
        pos = SkipBlanks(text, each(text, pos));
        if (pos < text.size() && text[pos] == ',') {
            pos = SkipBlanks(text, pos + 1);
        }
    }
}

} // namespace

TJsonKind JsonKindOf(std::string_view piece) {
    piece = Trim(piece, Blanks);
    // An empty or blank piece falls through to Number, as does any first character not listed.
    switch (piece.empty() ? ' ' : piece.front()) {
    case '{':
        return TJsonKind::Object;
    case '[':
        return TJsonKind::Array;
    case '"':
        return TJsonKind::String;
    case 't':
    case 'f':
    case 'n':
        return TJsonKind::Literal;
    default:
        return TJsonKind::Number;
    }
}

std::vector<TJsonMemberPiece> ObjectPieces(std::string_view object) {
    std::vector<TJsonMemberPiece> members;
    ForEachEntry(object, '{', [&](std::string_view text, std::size_t pos) {
        const std::size_t nameEnd = JsonStringEnd(text, pos);
        std::string name = StringOfPiece(text.substr(pos, nameEnd - pos));
        // The inner SkipBlanks passes the blanks after the name, the + 1 passes the colon, and the
        // outer one passes the blanks before the value.
        const std::size_t valueStart = SkipBlanks(text, SkipBlanks(text, nameEnd) + 1);
        const std::size_t valueEnd = ValueEnd(text, valueStart);
        members.push_back({std::move(name), text.substr(valueStart, valueEnd - valueStart)});
        return valueEnd;
    });
    return members;
}

std::vector<std::string_view> ArrayPieces(std::string_view array) {
    std::vector<std::string_view> elements;
    ForEachEntry(array, '[', [&](std::string_view text, std::size_t pos) {
        const std::size_t end = ValueEnd(text, pos);
        elements.push_back(text.substr(pos, end - pos));
        return end;
    });
    return elements;
}

std::string StringOfPiece(std::string_view piece) {
    return ParseJsonText(piece).get<std::string>();
}
