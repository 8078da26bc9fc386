// The one file that uses nlohmann's parser: it streams a text through the parser's public event
// interface, and the parser's errors and their texts are known here only. The tree is built from
// those events here too, and numbers are never left to the parser: each arrives as the text it was
// written with.
#include "config/JsonText.h"

#include "config/JsonTokens.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <vector>

namespace {

using TJson = nlohmann::ordered_json;

struct TNumberToken {
    std::size_t Start;
    std::size_t Length; // 0: no number left
};

// The first number at or after `pos` that is not inside a string.
TNumberToken NextNumberToken(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        if (text[pos] == '"') {
            pos = JsonStringEnd(text, pos);
        } else if (const std::size_t length = JsonNumberLength(text, pos)) {
            return {pos, length};
        } else {
            ++pos;
        }
    }
    return {text.size(), 0};
}

// `text` with each number replaced by a zero padded with blanks to the same width, so that the
// parser never meets a number it cannot hold and every other token keeps its position. The
// numbers themselves are taken from `text` in the same order (TakeWrittenNumber).
std::string ZeroedNumbers(std::string_view text) {
    std::string zeroed(text);
    for (TNumberToken number = NextNumberToken(text, 0); number.Length > 0;
         number = NextNumberToken(text, number.Start + number.Length)) {
        zeroed.replace(number.Start, number.Length, number.Length, ' ');
        zeroed[number.Start] = '0';
    }
    return zeroed;
}

// The text of the next number in `text` from `from`, which moves past it.
std::string TakeWrittenNumber(std::string_view text, std::size_t& from) {
    const TNumberToken number = NextNumberToken(text, from);
    from = number.Start + number.Length;
    return std::string(text.substr(number.Start, number.Length));
}

// A number as the tree holds it: its value when that gives back the written text, otherwise
// the text itself.
TJson NumberValue(const std::string& written) {
    TJson value = TJson::parse(written, nullptr, false);
    if (!value.is_discarded() && JsonText(value) == written) {
        return value;
    }
    return written;
}

// The parser's events passed on to a reader, each number as the text it was written with.
class TParserEvents final : public nlohmann::json_sax<TJson> {
public:
    TParserEvents(TJsonEventReader& reader, std::string_view text) : FReader(reader), FText(text) {}

    bool null() override { return FReader.Null(); }
    bool boolean(bool value) override { return FReader.Boolean(value); }
    bool number_integer(number_integer_t) override { return NextNumber(); }
    bool number_unsigned(number_unsigned_t) override { return NextNumber(); }
    bool number_float(number_float_t, const string_t&) override { return NextNumber(); }
    bool string(string_t& value) override { return FReader.String(value); }
    // Only binary formats have these, never a JSON text.
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return FReader.StartObject(); }
    bool key(string_t& name) override { return FReader.Key(name); }
    bool end_object() override { return FReader.EndObject(); }
    bool start_array(std::size_t) override { return FReader.StartArray(); }
    bool end_array() override { return FReader.EndArray(); }

    bool parse_error(std::size_t, const std::string&, const TJson::exception& error) override {
        FError = error.what();
        return false;
    }

    const std::string& Error() const { return FError; }

private:
    bool NextNumber() { return FReader.Number(TakeWrittenNumber(FText, FNumbersFrom)); }

    TJsonEventReader& FReader;
    const std::string_view FText;
    std::size_t FNumbersFrom = 0;
    std::string FError;
};

// Builds the tree with the open containers on a stack of their own, each value put where it
// belongs at once, so that the time taken grows with the text and deep nesting stops at the bound.
// Of equal member names the last value counts, in the place of the first.
class TTreeBuilder final : public TJsonEventReader {
public:
    explicit TTreeBuilder(TJson& root) : FRoot(root) {}

    bool Null() override { return Add(nullptr); }
    bool Boolean(bool value) override { return Add(value); }
    bool Number(std::string written) override { return Add(NumberValue(written)); }
    bool String(std::string& value) override { return Add(std::move(value)); }
    bool Key(std::string& name) override {
        FKey = std::move(name);
        return true;
    }
    bool StartObject() override { return Open(TJson::object()); }
    bool EndObject() override { return Close(); }
    bool StartArray() override { return Open(TJson::array()); }
    bool EndArray() override { return Close(); }

private:
    // Where `value` now is: the root, the last element of the open array, or the member of the
    // open object named by the last key.
    TJson& Place(TJson value) {
        if (FOpen.empty()) {
            FRoot = std::move(value);
            return FRoot;
        }
        TJson& container = *FOpen.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return container.back();
        }
        return container[FKey] = std::move(value);
    }
    bool Add(TJson value) {
        Place(std::move(value));
        return true;
    }
    bool Open(TJson container) {
        if (FOpen.size() >= MaxJsonDepth) {
            throw EVorlixError(SprintF("The input value is nested deeper than %d levels", MaxJsonDepth));
        }
        // A container is filled only while it is the innermost one open, so its place stays put.
        FOpen.push_back(&Place(std::move(container)));
        return true;
    }
    bool Close() {
        FOpen.pop_back();
        return true;
    }

    TJson& FRoot;
    std::vector<TJson*> FOpen;
    std::string FKey;
};

// The parser's message without its code: "[json.exception.parse_error.101] parse error at line 1,
// column 5: ..." becomes "parse error at line 1, column 5: ...".
std::string WithoutLibraryCode(std::string_view message) {
    const std::size_t code = message.starts_with('[') ? message.find("] ") : std::string_view::npos;
    return std::string(code == std::string_view::npos ? message : message.substr(code + 2));
}

} // namespace

std::string JsonText(const TJson& value) {
    return value.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

TJson ParseJsonText(std::string_view text) {
    TJson result;
    TTreeBuilder builder(result);
    if (!builder.Read(text)) {
        throw EVorlixError(std::string(InvalidObjectMessage));
    }
    return result;
}

void CheckJsonSyntax(std::string_view text) {
    TJsonEventReader check;
    if (!check.Read(text)) {
        throw EVorlixError(WithoutLibraryCode(check.SyntaxError()));
    }
}

bool TJsonEventReader::Read(std::string_view text) {
    TParserEvents events(*this, text);
    const bool read = TJson::sax_parse(ZeroedNumbers(text), &events);
    FSyntaxError = events.Error();
    return read;
}
