/*
 * Reads the user's decimal and thousand separators and date and time formats from the
 * environment's locale through POSIX newlocale and nl_langinfo_l, and keeps them process-wide.
 * Each value the locale gives is checked or converted, and the TRegionalSettings default stays
 * when it does not fit: the decimal separator must be one printable non-alphanumeric character,
 * and strftime formats are translated to format letters by TStrftimeConverter. RegionalSettings
 * answers the settings a TScopedRegionalSettings installed, else the user's, read once on first
 * use. Scopes nest: each restores the settings it replaced, so they must end in reverse order of
 * creation.
 */
#include "platform/RegionalSettings.h"

#include "platform/Encoding.h"

#include <algorithm>
#include <atomic>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace {

struct TLocaleRelease {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using TLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, TLocaleRelease>;

// The locale the environment selects for one category (LC_ALL, then the category's own variable,
// then LANG); empty when that locale is not installed.
TLocale UserLocale(int categoryMask) {
    // newlocale gives a null locale_t on failure, which leaves the TLocale empty and false.
    return TLocale(newlocale(categoryMask, "", locale_t{}));
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only a single punctuation character can separate digits unambiguously.
std::optional<char> DecimalSeparatorOf(std::string_view radix) {
    // Only '!' to '~' minus letters and digits pass, such as "," or "."; an empty or longer text
    // is refused.
    if (radix.size() != 1 || radix[0] < '!' || radix[0] > '~' || IsAsciiLetter(radix[0]) ||
        (radix[0] >= '0' && radix[0] <= '9')) {
        return std::nullopt;
    }
    return radix[0];
}

bool IsWideSpace(char32_t c) {
    // No-break, figure, thin and narrow no-break spaces (U+00A0, U+2007, U+2009, U+202F).
    return c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F;
}

bool IsAsciiPunctuation(char32_t c) {
    return c >= ' ' && c <= '~' && !IsAsciiLetter(static_cast<char>(c)) && !(c >= '0' && c <= '9');
}

// The locale's separator when it is one character that is neither a letter, a digit nor the
// decimal separator; otherwise the usual one that differs from the decimal separator.
std::string ThousandSeparatorOf(std::string_view thousands, char decimalSeparator) {
    const auto character = Utf8SequenceAt(thousands, 0);
    // Only a text that is exactly one UTF-8 character is considered.
    if (character && character->second == thousands.size()) {
        const char32_t c = character->first;
        if (IsWideSpace(c)) {
            return " ";
        }
        if ((c >= 0xA0 || IsAsciiPunctuation(c)) && c != static_cast<unsigned char>(decimalSeparator)) {
            return std::string(thousands);
        }
    }
    // For example an empty thousands text with '.' as decimal separator gives ",".
    return decimalSeparator == ',' ? "." : ",";
}

// Converts a strftime format to our format letters; nothing for a conversion we have no letter for.
class TStrftimeConverter {
public:
    std::optional<std::string> Convert(std::string_view format) {
        if (!Append(format)) {
            return std::nullopt;
        }
        // Literal text after the last conversion is kept too; a format without any conversion
        // letter gives nothing.
        FlushLiteral();
        if (FLetters.empty()) {
            return std::nullopt;
        }
        return FLetters;
    }

private:
    bool Append(std::string_view format) {
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') {
                // A quote in literal text refuses the whole format rather than being escaped.
                if (format[i] == '"' || format[i] == '\'') {
                    return false;
                }
                FLiteral += format[i];
            } else if (++i == format.size() || !AppendConversion(format[i])) {
                return false;
            }
        }
        return true;
    }

    bool AppendConversion(char conversion) {
        switch (conversion) {
        case 'D':
            // Composite conversions expand through Append again, so "%D" gives mm/dd/yy with "/"
            // as literals.
            return Append("%m/%d/%y");
        case 'T':
            return Append("%H:%M:%S");
        case 'R':
            return Append("%H:%M");
        case 'F':
            return Append("%Y-%m-%d");
        case 'r':
            return Append("%I:%M:%S %p");
        case '%':
            FLiteral += '%';
            return true;
        }
        const std::optional<std::string_view> letters = LettersOf(conversion);
        if (!letters) {
            return false;
        }
        // Pending literal text goes first so it keeps its place before these letters.
        FlushLiteral();
        FLetters += *letters;
        return true;
    }

    static std::optional<std::string_view> LettersOf(char conversion) {
        switch (conversion) {
        case 'd':
            return "dd";
        case 'e':
            return "d";
        case 'm':
            return "mm";
        case 'Y':
            return "yyyy";
        case 'y':
            return "yy";
        case 'H':
        // Both hour conversions give "hh"; a 12-hour clock shows through the AM/PM that %p adds.
        case 'I':
            return "hh";
        case 'M':
            // Minutes are "nn" so they are not read as the month's "mm".
            return "nn";
        case 'S':
            return "ss";
        case 'p':
            return "AM/PM";
        default:
            return std::nullopt;
        }
    }

    // Literal text holding letters is quoted so that its letters are not read as format letters.
    void FlushLiteral() {
        // For example "%Hh%M" gives hh"h"nn, while ":" between them stays unquoted.
        const bool hasLetters = std::any_of(FLiteral.begin(), FLiteral.end(), IsAsciiLetter);
        FLetters += hasLetters ? '"' + FLiteral + '"' : FLiteral;
        FLiteral.clear();
    }

    std::string FLetters;
    std::string FLiteral;
};

std::optional<std::string> LetterFormat(const char* strftimeFormat) {
    return TStrftimeConverter().Convert(strftimeFormat);
}

const TRegionalSettings& UserSettings() {
    // A function-local static: the locale is read on the first call only, and that initialisation
    // is thread-safe.
    static const TRegionalSettings settings = TRegionalSettings::FromUserLocale();
    return settings;
}

// Null while no TScopedRegionalSettings is alive.
std::atomic<const TRegionalSettings*> InstalledSettings{nullptr};

} // namespace

TRegionalSettings TRegionalSettings::FromUserLocale() {
    TRegionalSettings settings;
    // The decimal separator is settled first because the thousand separator must differ from it.
    if (const TLocale numeric = UserLocale(LC_NUMERIC_MASK)) {
        settings.DecimalSeparator =
            DecimalSeparatorOf(nl_langinfo_l(RADIXCHAR, numeric.get())).value_or(settings.DecimalSeparator);
        settings.ThousandSeparator =
            ThousandSeparatorOf(nl_langinfo_l(THOUSEP, numeric.get()), settings.DecimalSeparator);
    }
    if (const TLocale time = UserLocale(LC_TIME_MASK)) {
        settings.ShortDateFormat =
            LetterFormat(nl_langinfo_l(D_FMT, time.get())).value_or(settings.ShortDateFormat);
        settings.LongTimeFormat =
            LetterFormat(nl_langinfo_l(T_FMT, time.get())).value_or(settings.LongTimeFormat);
    }
    return settings;
}

const TRegionalSettings& RegionalSettings() {
    const TRegionalSettings* installed = InstalledSettings.load();
    return installed != nullptr ? *installed : UserSettings();
}

TScopedRegionalSettings::TScopedRegionalSettings(const TRegionalSettings& settings)
    : FSettings(settings), FPrevious(InstalledSettings.exchange(&FSettings)) {}

TScopedRegionalSettings::~TScopedRegionalSettings() {
    // Puts back the pointer this scope replaced, so an inner scope must end before its outer one.
    InstalledSettings.store(FPrevious);
}
