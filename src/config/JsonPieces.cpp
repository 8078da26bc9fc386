#include "config/JsonPieces.h"

#include "config/JsonText.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"

namespace {

// Streams a text through the parser only to learn whether it is JSON.
class TSyntaxCheck : public TJsonEventReader {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool Number(std::string) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::ordered_json::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ...": the reason without
        // the library's code.
        const std::string_view reason = error.what();
        const std::size_t code = reason.starts_with('[') ? reason.find("] ") : std::string_view::npos;
        FError = code == std::string_view::npos ? reason : reason.substr(code + 2);
        return false;
    }

    const std::string& Error() const { return FError; }

private:
    std::string FError;
};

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

// Just past the string that opens at `pos`.
std::size_t StringEnd(std::string_view text, std::size_t pos) {
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '\\') {
            ++pos;
        } else if (text[pos] == '"') {
            return pos + 1;
        }
    }
    return text.size();
}

// Just past the value that starts at `pos`.
std::size_t ValueEnd(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return pos;
    }
    if (text[pos] == '"') {
        return StringEnd(text, pos);
    }
    if (text[pos] != '{' && text[pos] != '[') {
        while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ',' && text[pos] != ']' &&
               text[pos] != '}') {
            ++pos;
        }
        return pos;
    }
    std::size_t depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            pos = StringEnd(text, pos);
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
    std::size_t pos = SkipBlanks(text, 1);
    while (pos < text.size() && text[pos] != '}' && text[pos] != ']') {
        pos = SkipBlanks(text, each(text, pos));
        if (pos < text.size() && text[pos] == ',') {
            pos = SkipBlanks(text, pos + 1);
        }
    }
}

} // namespace

void CheckJsonSyntax(std::string_view text) {
    TSyntaxCheck check;
    if (!check.Read(text)) {
        throw EVorlixError(check.Error());
    }
}

TJsonKind JsonKindOf(std::string_view piece) {
    piece = Trim(piece, Blanks);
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
        const std::size_t nameEnd = StringEnd(text, pos);
        std::string name = StringOfPiece(text.substr(pos, nameEnd - pos));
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
