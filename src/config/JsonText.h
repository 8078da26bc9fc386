#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

inline constexpr std::string_view InvalidObjectMessage = "The input value is not a valid Object";

// Configuration documents are five levels deep; anything far deeper is not one of ours.
inline constexpr int MaxJsonDepth = 64;

// The one-line text of a JSON value: no white space, control characters escaped, characters
// outside ASCII written as they are.
std::string JsonText(const nlohmann::ordered_json& value);

// The JSON value of `text`. A number is held as its value where that gives back the text it was
// written with, otherwise as that text (1e2, -0, 123456789012345678901234567890, 1E400), so no
// digit is lost and no number is too large. Fails with InvalidObjectMessage when the text is not
// JSON, and with a message of its own when it nests deeper than MaxJsonDepth.
nlohmann::ordered_json ParseJsonText(std::string_view text);

// Fails with the parser's reason, which says where (line and column), when `text` is not one JSON
// value. Nesting is not limited: no tree is built.
void CheckJsonSyntax(std::string_view text);

// The events of a JSON document as it streams past, without a tree. Each number arrives as the
// text it was written with, whatever its size, instead of as a parsed value. An event returns false
// to stop the reading; the events a reader does not override are passed over.
class TJsonEventReader {
public:
    virtual ~TJsonEventReader() = default;

    // Streams `text` through the events; false when an event stops it early or when the text is
    // not JSON, which SyntaxError then explains.
    bool Read(std::string_view text);
    // Why the text read last is not JSON, in the parser's words with its code in front
    // ("[json.exception.parse_error.101] parse error at line 1, column 2: ..."); empty when it is.
    const std::string& SyntaxError() const { return FSyntaxError; }

    virtual bool Null() { return true; }
    virtual bool Boolean(bool) { return true; }
    virtual bool Number(std::string /*written*/) { return true; }
    virtual bool String(std::string& /*value*/) { return true; }
    virtual bool Key(std::string& /*name*/) { return true; }
    virtual bool StartObject() { return true; }
    virtual bool EndObject() { return true; }
    virtual bool StartArray() { return true; }
    virtual bool EndArray() { return true; }

private:
    std::string FSyntaxError;
};
