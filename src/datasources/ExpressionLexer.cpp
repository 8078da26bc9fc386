/*
 * Next skips blanks, then picks a reader by the first character: a digit starts a number, an ASCII
 * letter or underscore an identifier, a double quote a text, and anything else a symbol. Each
 * reader moves FPos past its token and ends in SetToken, which slices the token out of the
 * expression and, for numbers and identifiers, keeps it as LastSymbol. Tokens are views into the
 * expression text, so that text must outlive the lexer and every token taken from it.
 */
#include "datasources/ExpressionLexer.h"

#include "platform/Encoding.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <string>
#include <utility>

namespace {

// Inclusive ranges of code points an identifier may continue with; ReadIdentifier consults them
// only for bytes of 0x80 and up.
constexpr std::pair<char32_t, char32_t> IdentifierRanges[] = {
    {'0', '9'},       {'A', 'Z'},       {'a', 'z'},       {'_', '_'},
    {0xB7, 0xB7},     {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x203F, 0x2040}, {0x2070, 0x218F},
    {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};

bool IsIdentifierCharacter(char32_t c) {
    for (const auto& [first, last] : IdentifierRanges) {
        if (c >= first && c <= last) {
            return true;
        }
    }
    return false;
}

// A leading non-ASCII character never starts an identifier; Next hands it to ReadSymbol.
bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Space and the controls from tab to carriage return.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

TExpressionLexer::TExpressionLexer(std::string_view text, char decimalSeparator)
    : FText(text), FDecimalSeparator(decimalSeparator) {}

void TExpressionLexer::Next() {
    SkipBlanks();
    // Once at the end, every further call gives another End token with empty text.
    if (FPos == FText.size()) {
        SetToken(TTokenKind::End, FPos);
    } else if (IsDigit(Peek())) {
        ReadNumber();
    } else if (IsIdentifierStart(Peek())) {
        ReadIdentifier();
    } else if (Peek() == '"') {
        ReadText();
    } else {
        ReadSymbol();
    }
}

void TExpressionLexer::SkipBlanks() {
    while (FPos < FText.size() && IsBlank(FText[FPos])) {
        ++FPos;
    }
}

void TExpressionLexer::SkipDigits() {
    while (IsDigit(Peek())) {
        ++FPos;
    }
}

// Both '.' and the separator end the integer part, so with ',' the text "1.5+2" gives the token
// "1.5", which TryTextToFloat then reads with ','.
void TExpressionLexer::ReadNumber() {
    const std::size_t start = FPos;
    SkipDigits();
    if (Peek() == '.' || Peek() == FDecimalSeparator) {
        ++FPos;
        SkipDigits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
        ++FPos;
        if (Peek() == '+' || Peek() == '-') {
            ++FPos;
        }
        SkipDigits();
    }
    // SetToken comes first because it fills FToken.Text for the parse and resets Value to 0, which
    // the parse then overwrites.
    SetToken(TTokenKind::Number, start);
    if (!TryTextToFloat(FToken.Text, FDecimalSeparator, FToken.Value)) {
        throw EVorlixError(SprintF("'%s' is not a valid floating point value", std::string(FToken.Text)));
    }
}

void TExpressionLexer::ReadIdentifier() {
    const std::size_t start = FPos;
    while (FPos < FText.size()) {
        // ASCII bytes continue only as letters, digits or underscore; other bytes are decoded as
        // one UTF-8 sequence and checked against IdentifierRanges.
        if (const char c = FText[FPos]; static_cast<unsigned char>(c) < 0x80) {
            if (!IsIdentifierStart(c) && !IsDigit(c)) {
                break;
            }
            ++FPos;
            continue;
        }
        const auto sequence = Utf8SequenceAt(FText, FPos);
        // An undecodable sequence ends the identifier and is left for the next token.
        if (!sequence || !IsIdentifierCharacter(sequence->first)) {
            break;
        }
        FPos += sequence->second;
    }
    SetToken(TTokenKind::Identifier, start);
}

void TExpressionLexer::ReadSymbol() {
    const std::size_t start = FPos;
    // Two-character operators are tried first; at the last character substr gives one character,
    // which matches none of them.
    const std::string_view pair = FText.substr(FPos, 2);
    if (pair == "<=" || pair == "<>" || pair == ">=") {
        FPos += 2;
    } else {
        const auto sequence = Utf8SequenceAt(FText, FPos);
        // A non-ASCII symbol takes its whole UTF-8 sequence; an undecodable byte is taken alone,
        // so the lexer always advances.
        FPos += sequence ? sequence->second : 1;
    }
    SetToken(TTokenKind::Symbol, start);
}

void TExpressionLexer::ReadText() {
    // Starts after the opening quote; a quote followed by another is a doubled quote and both are
    // passed, any other quote closes. For "a""b" the token ends after the fourth quote; without a
    // closing quote it runs to the end.
    const std::size_t start = FPos++;
    while (FPos < FText.size()) {
        if (FText[FPos++] == '"') {
            if (Peek() != '"') {
                break;
            }
            ++FPos;
        }
    }
    SetToken(TTokenKind::Text, start);
}

// Index 0 is the opening quote; a quote at the last index closes and returns, any other quote
// consumes the next character as its double. "a""b" in quotes gives a"b; a lone quote, or one
// whose last quote is the second of a pair, gives nothing.
std::optional<std::string> TExpressionLexer::Unquoted(std::string_view token) {
    std::string text;
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (token[i] != '"') {
            text += token[i];
        } else if (i + 1 == token.size()) {
            return text;
        } else {
            ++i;
            text += '"';
        }
    }
    return std::nullopt;
}

// '\0' past the end fails every character test, so loops such as SkipDigits stop without checking
// bounds themselves.
char TExpressionLexer::Peek() const {
    return FPos < FText.size() ? FText[FPos] : '\0';
}

void TExpressionLexer::SetToken(TTokenKind kind, std::size_t start) {
    FToken = {kind, FText.substr(start, FPos - start), 0};
    if (kind == TTokenKind::Number || kind == TTokenKind::Identifier) {
        FLastSymbol = FToken.Text;
    }
}
