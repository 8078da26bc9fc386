/*
 * Converts between long double and decimal text with a given decimal separator. Writing rounds to
 * 15 significant digits, then lays them out in fixed form for decimal exponents -5 to 14 and in
 * scientific form otherwise. Reading first tries PlainDecimal, a fast path for bare digit strings.
 * Anything else is checked and normalized by TNumberScanner and parsed with std::from_chars, and
 * the scanner's leading-digit exponent decides whether an out-of-range result is underflow to zero
 * or a failure. The one-argument FloatToText takes its separator from RegionalSettings.
 */
#include "platform/NumberText.h"

#include "platform/RegionalSettings.h"
#include "platform/TextPieces.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int SignificantDigits = 15;
// Decimal exponents written in fixed form: magnitudes from 1E-5 up to, not including, 1E15.
constexpr int MinFixedExponent = -5;
constexpr int MaxFixedExponent = 14;

// One for each width: the extended one takes several times as long to write.
template <typename TFloat> TDecimalDigits SignificantDigitsOf(TFloat magnitude) {
    // Precision 14 in scientific form gives 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03", which gives digits "12345" after dropping the point and trailing
    // zeros, and exponent 3.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t exponentMark = text.find('e');
    TDecimalDigits decimal;
    for (const char c : text.substr(0, exponentMark)) {
        if (c != '.') {
            decimal.Digits += c;
        }
    }
    decimal.Digits.erase(decimal.Digits.find_last_not_of('0') + 1);
    std::string_view exponent = text.substr(exponentMark + 1);
    // std::from_chars rejects a leading '+', so it is removed here; an exponent of "-05" parses to
    // -5.
    if (exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.Exponent);
    return decimal;
}

} // namespace

TDecimalDigits RoundToSignificantDigits(long double magnitude) {
    return SignificantDigitsOf(magnitude);
}

TDecimalDigits RoundToSignificantDigits(double magnitude) {
    return SignificantDigitsOf(magnitude);
}

namespace {

std::string FixedText(const TDecimalDigits& decimal, char decimalSeparator) {
    // A negative exponent puts -Exponent - 1 zeros after the separator, so digits "12345" with
    // exponent -3 give "0.0012345".
    if (decimal.Exponent < 0) {
        return "0" + std::string(1, decimalSeparator) +
               std::string(static_cast<std::size_t>(-decimal.Exponent - 1), '0') + decimal.Digits;
    }
    const auto integerDigits = static_cast<std::size_t>(decimal.Exponent) + 1;
    // Digits that end before the separator are padded with zeros, so "12" with exponent 5 gives
    // "120000"; otherwise "12345" with exponent 3 splits into "1234" and "5".
    if (decimal.Digits.size() <= integerDigits) {
        return decimal.Digits + std::string(integerDigits - decimal.Digits.size(), '0');
    }
    return decimal.Digits.substr(0, integerDigits) + decimalSeparator + decimal.Digits.substr(integerDigits);
}

std::string ScientificText(const TDecimalDigits& decimal, char decimalSeparator) {
    std::string text = decimal.Digits.substr(0, 1);
    if (decimal.Digits.size() > 1) {
        text += decimalSeparator + decimal.Digits.substr(1);
    }
    // A single digit gets no separator, so "1" with exponent -7 gives "1E-7", while "12345" with
    // exponent 20 gives "1.2345E+20".
    return text + (decimal.Exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(decimal.Exponent));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with at most one separator, 19 digits at most: the digits and the power of ten are
// exact in the extended type, so one division gives the correctly rounded value, the same as
// the general reader's, at a fraction of its cost. Expressions are full of such numbers.
std::optional<long double> PlainDecimal(std::string_view text, char decimalSeparator) {
    // Nineteen nines stay below 2^64, so the accumulation cannot overflow; leading zeros still
    // count towards the limit.
    constexpr int MaxDigits = 19;
    std::uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            if (++digitCount > MaxDigits) {
                return std::nullopt;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            fractionDigits += inFraction ? 1 : 0;
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0) {
        return std::nullopt;
    }
    long double scale = 1;
    for (int i = 0; i < fractionDigits; ++i) {
        scale *= 10;
    }
    return static_cast<long double>(digits) / scale;
}

// A number checked against the grammar and rewritten for std::from_chars ('.' as separator, no '+'
// sign), with the decimal exponent of its first non-zero digit (to tell underflow from overflow).
struct TNumberSyntax {
    std::string Normalized;
    long LeadingExponent = 0;
    bool Negative = false;
};

class TNumberScanner {
public:
    TNumberScanner(std::string_view text, char decimalSeparator)
        : FText(text), FDecimalSeparator(decimalSeparator) {}

    bool Scan(TNumberSyntax& syntax) {
        // For example, "-1,5E+3" with ',' normalizes to "-1.5e+3". A '+' sign is dropped, and the
        // '.' is always written, even when the integer or fraction part is empty.
        syntax.Negative = Peek() == '-';
        if (Peek() == '+' || Peek() == '-') {
            ++FPos;
        }
        syntax.Normalized = syntax.Negative ? "-" : "";
        const std::string_view integerDigits = Digits();
        std::string_view fractionDigits;
        if (Peek() == FDecimalSeparator) {
            ++FPos;
            fractionDigits = Digits();
        }
        if (integerDigits.empty() && fractionDigits.empty()) {
            return false;
        }
        syntax.Normalized += std::string(integerDigits) + "." + std::string(fractionDigits);
        long exponent = 0;
        if (Peek() == 'e' || Peek() == 'E') {
            ++FPos;
            const std::size_t exponentStart = FPos;
            if (Peek() == '+' || Peek() == '-') {
                ++FPos;
            }
            const std::string_view exponentDigits = Digits();
            if (exponentDigits.empty()) {
                return false;
            }
            syntax.Normalized += "e" + std::string(FText.substr(exponentStart, FPos - exponentStart));
            // FText[exponentStart] is the exponent's sign when it has one.
            exponent = SaturatedExponent(FText[exponentStart] == '-', exponentDigits);
        }
        syntax.LeadingExponent = exponent + LeadingDigitExponent(integerDigits, fractionDigits);
        // Any trailing characters make the whole text invalid.
        return FPos == FText.size();
    }

private:
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    std::string_view Digits() {
        const std::size_t start = FPos;
        while (IsDigit(Peek())) {
            ++FPos;
        }
        return FText.substr(start, FPos - start);
    }

    static long SaturatedExponent(bool negative, std::string_view digits) {
        // Clamped at one million so that huge exponents cannot overflow long; the leading-digit
        // exponent only needs their sign and rough size.
        constexpr long Limit = 1'000'000;
        long value = 0;
        for (const char c : digits) {
            value = std::min(Limit, value * 10 + (c - '0'));
        }
        return negative ? -value : value;
    }

    static long LeadingDigitExponent(std::string_view integerDigits, std::string_view fractionDigits) {
        // Gives the decimal exponent of the first non-zero digit: integer "00120" gives 2,
        // fraction "0034" gives -3, and all zeros give 0.
        const std::size_t inInteger = integerDigits.find_first_not_of('0');
        if (inInteger != std::string_view::npos) {
            return static_cast<long>(integerDigits.size() - inInteger) - 1;
        }
        const std::size_t inFraction = fractionDigits.find_first_not_of('0');
        return inFraction == std::string_view::npos ? 0 : -static_cast<long>(inFraction) - 1;
    }

    std::string_view FText;
    char FDecimalSeparator;
    std::size_t FPos = 0;
};

} // namespace

std::string FloatToText(long double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const TDecimalDigits decimal = RoundToSignificantDigits(std::fabs(value));
    // The test uses the rounded exponent, so 999999999999999.9 rounds up to exponent 15 and is
    // written as "1E+15".
    const bool fixed = decimal.Exponent >= MinFixedExponent && decimal.Exponent <= MaxFixedExponent;
    return (value < 0 ? "-" : "") +
           (fixed ? FixedText(decimal, decimalSeparator) : ScientificText(decimal, decimalSeparator));
}

std::string FloatToText(long double value) {
    return FloatToText(value, RegionalSettings().DecimalSeparator);
}

bool TryTextToFloat(std::string_view text, char decimalSeparator, long double& value) {
    // The fast path sees the untrimmed text; anything it rejects, including text with blanks, goes
    // on to the scanner.
    if (const auto plain = PlainDecimal(text, decimalSeparator)) {
        value = *plain;
        return true;
    }
    TNumberSyntax syntax;
    if (!TNumberScanner(Trim(text, ' '), decimalSeparator).Scan(syntax)) {
        return false;
    }
    long double parsed = 0;
    const char* end = syntax.Normalized.data() + syntax.Normalized.size();
    const auto result = std::from_chars(syntax.Normalized.data(), end, parsed);
    // Out of range with a leading exponent of zero or more is overflow, which fails below;
    // "1e-99999" gives zero, while "1e99999" fails.
    if (result.ec == std::errc::result_out_of_range && syntax.LeadingExponent < 0) {
        // Too small for the extended range: it becomes zero, as arithmetic underflow does.
        value = syntax.Negative ? -0.0L : 0.0L;
        return true;
    }
    // On failure, value is left as it was.
    if (result.ec != std::errc{} || result.ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}
