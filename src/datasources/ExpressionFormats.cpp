/*
 * Rounds numbers to a number of decimals, writes them as decimal text, and checks a date pattern
 * and a date serial before formatting. RoundedDecimal takes the significant decimal digits of a
 * double, cuts them at the wanted decimals, rounding half up on the first digit dropped, and pads
 * them so every digit up to the decimals is present. DecimalText then writes those digits with the
 * chosen separators. RoundToDecimals reads that text back as a number, FixedNumberText returns it
 * with the user's separators, and both check the count of decimals first.
 */
#include "datasources/ExpressionFormats.h"

#include "platform/DateTimeText.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <cmath>

namespace {

// A rounded number in decimal digits: Digits with the decimal point after the first Point of them.
struct TRoundedDecimal {
    bool Negative = false;
    std::string Digits;
    int Point = 0;
};

int CheckedDecimals(double decimals) {
    // NaN fails the range test because every comparison with it is false; 2.5 fails the
    // whole-number test.
    if (!(decimals >= 0 && decimals <= MaxDecimals) || decimals != std::floor(decimals)) {
        throw EVorlixError(
            SprintF("'%s' is not a valid number of decimals (0 to %d)", FloatToText(decimals), MaxDecimals));
    }
    return static_cast<int>(decimals);
}

// Adds one to the last digit, carrying; a carry out of the first digit adds a digit in front.
void RoundUpLastDigit(TRoundedDecimal& decimal) {
    // "199" becomes "200". An empty digit string, left when every digit was dropped, becomes "1"
    // with Point one higher: 0.6 to 0 decimals gives "1".
    auto digit = decimal.Digits.rbegin();
    for (; digit != decimal.Digits.rend() && *digit == '9'; ++digit) {
        *digit = '0';
    }
    if (digit == decimal.Digits.rend()) {
        decimal.Digits.insert(decimal.Digits.begin(), '1');
        ++decimal.Point;
    } else {
        ++*digit;
    }
}

// `value` rounded to `decimals` decimals, with every digit up to them (at least "0" before the point).
TRoundedDecimal RoundedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) {
        throw EVorlixError("Invalid floating point operation");
    }
    TDecimalDigits significant = RoundToSignificantDigits(std::fabs(value));
    // Point = Exponent + 1 digits before the point: 123.45 has digits "12345", exponent 2 and
    // Point 3.
    TRoundedDecimal decimal{std::signbit(value), std::move(significant.Digits), significant.Exponent + 1};
    // The digits to keep: those before the point plus the decimals.
    const int kept = decimal.Point + decimals;
    // Every digit lies below the last kept place, so the value rounds to zero: 0.0004 to 2
    // decimals has Point -3 and kept -1.
    if (kept < 0) {
        decimal.Digits.clear();
    } else if (static_cast<std::size_t>(kept) < decimal.Digits.size()) {
        // Rounds half up on the first digit dropped: "125" with Point 1 to 1 decimal keeps "12",
        // then sees '5' and gives "13", that is 1.3.
        const bool up = decimal.Digits[static_cast<std::size_t>(kept)] >= '5';
        decimal.Digits.resize(static_cast<std::size_t>(kept));
        if (up) {
            RoundUpLastDigit(decimal);
        }
    }
    if (decimal.Point < 1) {
        // A leading "0" before the point, and zeros after it up to the first digit: 0.0042 to 2
        // decimals ends with Digits "" and Point -2, which becomes "000" with Point 1.
        decimal.Digits.insert(0, static_cast<std::size_t>(1 - decimal.Point), '0');
        decimal.Point = 1;
    }
    // Only pads with trailing zeros: "000" with Point 1 and 2 decimals stays "000", that is
    // "0.00".
    decimal.Digits.resize(static_cast<std::size_t>(decimal.Point + decimals), '0');
    // A negative value that rounds to all zeros loses its sign, so -0.0042 gives "0.00", not
    // "-0.00".
    decimal.Negative = decimal.Negative && decimal.Digits.find_first_not_of('0') != std::string::npos;
    return decimal;
}

// The digits before the point, a separator between groups of three.
std::string GroupedDigits(std::string_view digits, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits from it to the
        // end: "1234567" with "," gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += separator;
        }
        text += digits[i];
    }
    return text;
}

std::string DecimalText(const TRoundedDecimal& decimal, char decimalSeparator,
                        const std::string& thousandSeparator) {
    const auto point = static_cast<std::size_t>(decimal.Point);
    std::string text = decimal.Negative ? "-" : "";
    text += GroupedDigits(std::string_view(decimal.Digits).substr(0, point), thousandSeparator);
    // With 0 decimals there are no digits after the point, and no separator is written.
    if (point < decimal.Digits.size()) {
        text += decimalSeparator;
        text += decimal.Digits.substr(point);
    }
    return text;
}

bool PatternQuotesClosed(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '"' || pattern[i] == '\'') {
            // A quote of either kind runs to the next quote of the same kind; a quote with no
            // partner makes the pattern invalid, as in dd"x.
            i = pattern.find(pattern[i], i + 1);
            if (i == std::string_view::npos) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

long double RoundToDecimals(double value, double decimals) {
    long double rounded = 0;
    // Written with '.' and no thousands separator, so reading it back does not depend on the
    // user's settings.
    TryTextToFloat(DecimalText(RoundedDecimal(value, CheckedDecimals(decimals)), '.', ""), '.', rounded);
    return rounded;
}

std::string FixedNumberText(double value, double decimals, const TRegionalSettings& settings) {
    return DecimalText(RoundedDecimal(value, CheckedDecimals(decimals)), settings.DecimalSeparator,
                       settings.ThousandSeparator);
}

std::string DateText(double serial, std::string_view pattern) {
    // The length is checked in bytes before anything else.
    if (pattern.size() > MaxDatePatternLength) {
        throw EVorlixError(
            SprintF("Date format longer than %d characters", static_cast<int>(MaxDatePatternLength)));
    }
    if (pattern.empty() || !PatternQuotesClosed(pattern)) {
        throw EVorlixError(SprintF("'%s' is not a valid date format", std::string(pattern)));
    }
    // The earliest and latest supported moments are encoded once, on the first call.
    static const TDateTime first = EncodeDateTime({1, 1, 1});
    static const TDateTime last = EncodeDateTime({9999, 12, 31, 23, 59, 59, 999});
    // NaN fails this test as well, because its comparisons are false.
    if (!(serial >= first && serial <= last)) {
        throw EVorlixError(SprintF("'%s' is not a valid date and time", FloatToText(serial)));
    }
    return FormatDateTime(pattern, serial);
}
