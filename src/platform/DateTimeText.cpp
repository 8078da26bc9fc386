/*
 * Formats and reads local date-times with format strings of field letters (d, m, yy, h, n, s, z,
 * am/pm) and quoted literals. TFormatParser turns a format into tokens on each call.
 * FormatDateTime writes each token from the decoded parts. TryTextToDateTime tries a list of
 * formats in turn: TDateTimeReader matches the text against the tokens, and ToDateTime checks
 * ranges and encodes the result. IsoDateTimeText writes ISO 8601 with the local UTC offset that
 * LocalUtcOffsetSeconds works out for that wall-clock reading.
 */
#include "platform/DateTimeText.h"

#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "platform/SprintF.h"
#include "platform/TextPieces.h"

#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The plain form writes no padding and the 2 or 3 form pads with zeros. On reading, both forms of
// a field accept the same digits.
enum class TField {
    Literal,
    Day,
    Day2,
    Month,
    Month2,
    MonthShortName,
    MonthLongName,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Millisecond,
    Millisecond3,
    AmPm,
};

struct TFormatToken {
    TField Field = TField::Literal;
    std::string Text; // the literal text, or the AM/PM marker as written (its case is kept)
};

// TwelveHour is set by an am/pm token anywhere in the format and then applies to every hour token.
struct TFormat {
    std::vector<TFormatToken> Tokens;
    bool TwelveHour = false;
};

// Longest first, so that "mm" is not read as two "m".
constexpr std::array<std::pair<std::string_view, TField>, 17> FieldPatterns{{
    {"am/pm", TField::AmPm},
    {"yyyy", TField::Year4},
    {"yy", TField::Year2},
    {"mmmm", TField::MonthLongName},
    {"mmm", TField::MonthShortName},
    {"mm", TField::Month2},
    {"m", TField::Month},
    {"dd", TField::Day2},
    {"d", TField::Day},
    {"hh", TField::Hour2},
    {"h", TField::Hour},
    {"nn", TField::Minute2},
    {"n", TField::Minute},
    {"ss", TField::Second2},
    {"s", TField::Second},
    {"zzz", TField::Millisecond3},
    {"z", TField::Millisecond},
}};

// English names only, whatever the regional settings. A short name is the first three letters.
constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// ASCII only, so bytes outside A-Z, UTF-8 among them, compare exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

class TFormatParser {
public:
    explicit TFormatParser(std::string_view format) : FFormat(format) {}

    // Each position is a quote, a field pattern or else one literal character, which merges into a
    // literal just before it.
    TFormat Parse() {
        while (FPos < FFormat.size()) {
            const char c = FFormat[FPos];
            // Either quote kind opens a literal that runs to the next quote of the same kind.
            if (c == '"' || c == '\'') {
                AddQuoted(c);
            } else if (!AddField()) {
                AddLiteral(std::string(1, c));
                ++FPos;
            }
        }
        return std::move(FResult);
    }

private:
    void AddQuoted(char quote) {
        // An unclosed quote takes the rest of the format as literal: "yy'x" gives Year2 and then
        // the literal "x".
        const std::size_t closing = FFormat.find(quote, FPos + 1);
        const std::size_t end = closing == std::string_view::npos ? FFormat.size() : closing;
        AddLiteral(std::string(FFormat.substr(FPos + 1, end - FPos - 1)));
        FPos = closing == std::string_view::npos ? end : closing + 1;
    }

    bool AddField() {
        for (const auto& [pattern, field] : FieldPatterns) {
            // Patterns are tried in table order and matched ignoring case, so "YYYY" reads as
            // Year4 and "Mm" as Month2.
            if (StartsWithNoCase(FFormat.substr(FPos), pattern)) {
                FResult.Tokens.push_back(
                    {MinutesAfterHour(field), std::string(FFormat.substr(FPos, pattern.size()))});
                FResult.TwelveHour = FResult.TwelveHour || field == TField::AmPm;
                // Holds the field after minute rewriting. Only field tokens update it, so literals
                // between an hour and an m leave the link intact.
                FLastField = FResult.Tokens.back().Field;
                FPos += pattern.size();
                return true;
            }
        }
        return false;
    }

    // An m or mm right after an hour, literals between them aside, means minutes.
    TField MinutesAfterHour(TField field) const {
        // Only the field just before counts. In "hh:mm" the mm is minutes; in "hh dd mm" the last
        // field before mm is a day, so it stays a month.
        const bool afterHour = FLastField == TField::Hour || FLastField == TField::Hour2;
        if (afterHour && field == TField::Month) {
            return TField::Minute;
        }
        if (afterHour && field == TField::Month2) {
            return TField::Minute2;
        }
        return field;
    }

    void AddLiteral(const std::string& text) {
        // Adjacent literal pieces join into one token, so quoted "a" followed by "b" gives "ab",
        // and reading matches them as one run.
        if (!FResult.Tokens.empty() && FResult.Tokens.back().Field == TField::Literal) {
            FResult.Tokens.back().Text += text;
        } else {
            FResult.Tokens.push_back({TField::Literal, text});
        }
    }

    std::string_view FFormat;
    std::size_t FPos = 0;
    TField FLastField = TField::Literal;
    TFormat FResult;
};

// Zero-pads to width but never truncates: 5 at width 2 gives "05", and 123 at width 2 stays "123".
std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

int TwelveHourClock(int hour) {
    // Maps 0 and 12 to 12, and 13 to 1.
    return hour % 12 == 0 ? 12 : hour % 12;
}

std::string AmPmMarker(const std::string& written, bool pm) {
    // Only a lowercase first letter gives lowercase, so "am/pm" writes "pm" while "Am/Pm" writes
    // "PM".
    const bool lowerCase = written.front() == 'a';
    if (pm) {
        return lowerCase ? "pm" : "PM";
    }
    return lowerCase ? "am" : "AM";
}

std::string FieldText(const TFormatToken& token, const TDateTimeParts& parts, bool twelveHour) {
    // The twelve-hour conversion applies to hour tokens only; AmPm decides from the 24-hour value.
    const int hour = twelveHour ? TwelveHourClock(parts.Hour) : parts.Hour;
    switch (token.Field) {
    case TField::Literal:
        return token.Text;
    case TField::Day:
    case TField::Day2:
        return Padded(parts.Day, token.Field == TField::Day2 ? 2 : 1);
    case TField::Month:
    case TField::Month2:
        return Padded(parts.Month, token.Field == TField::Month2 ? 2 : 1);
    case TField::MonthShortName:
        return std::string(MonthNames[static_cast<std::size_t>(parts.Month - 1)].substr(0, 3));
    case TField::MonthLongName:
        return std::string(MonthNames[static_cast<std::size_t>(parts.Month - 1)]);
    case TField::Year2:
        // Keeps the last two digits: 2024 gives "24" and 2005 gives "05".
        return Padded(parts.Year % 100, 2);
    case TField::Year4:
        // Pads to four digits, so year 999 gives "0999".
        return Padded(parts.Year, 4);
    case TField::Hour:
    case TField::Hour2:
        return Padded(hour, token.Field == TField::Hour2 ? 2 : 1);
    case TField::Minute:
    case TField::Minute2:
        return Padded(parts.Minute, token.Field == TField::Minute2 ? 2 : 1);
    case TField::Second:
    case TField::Second2:
        return Padded(parts.Second, token.Field == TField::Second2 ? 2 : 1);
    case TField::Millisecond:
    case TField::Millisecond3:
        return Padded(parts.Millisecond, token.Field == TField::Millisecond3 ? 3 : 1);
    case TField::AmPm:
        return AmPmMarker(token.Text, parts.Hour >= 12);
    }
    return {};
}

// The fields read from a text; a field the format does not have stays empty.
struct TReadFields {
    std::optional<int> Year, Month, Day, Hour, Minute, Second, Millisecond;
    std::optional<bool> Pm;
};

// Two-digit years 69-99 are 1969-1999, 00-68 are 2000-2068, as POSIX reads them.
int FullYear(int twoDigitYear) {
    return twoDigitYear < 69 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

class TDateTimeReader {
public:
    explicit TDateTimeReader(std::string_view text) : FText(text) {}

    // Every token must match in order, and the whole text must be used. Trailing text fails the
    // read.
    std::optional<TReadFields> Read(const TFormat& format) {
        TReadFields fields;
        for (const TFormatToken& token : format.Tokens) {
            if (!ReadToken(token, fields)) {
                return std::nullopt;
            }
        }
        if (FPos != FText.size()) {
            return std::nullopt;
        }
        return fields;
    }

private:
    bool ReadToken(const TFormatToken& token, TReadFields& fields) {
        switch (token.Field) {
        case TField::Literal:
            return ReadLiteral(token.Text);
        case TField::Day:
        case TField::Day2:
            // Both day forms accept one or two digits, so "d" reads "07" and "dd" reads "7".
            return ReadNumber(2, fields.Day);
        case TField::Month:
        case TField::Month2:
            return ReadNumber(2, fields.Month);
        case TField::MonthShortName:
        case TField::MonthLongName:
            return ReadMonthName(token.Field == TField::MonthLongName, fields.Month);
        case TField::Year2:
        case TField::Year4:
            return ReadYear(fields.Year);
        case TField::Hour:
        case TField::Hour2:
            return ReadNumber(2, fields.Hour);
        case TField::Minute:
        case TField::Minute2:
            return ReadNumber(2, fields.Minute);
        case TField::Second:
        case TField::Second2:
            return ReadNumber(2, fields.Second);
        case TField::Millisecond:
        case TField::Millisecond3:
            // Up to three digits, taken as a count: "5" reads as 5 ms, not 500.
            return ReadNumber(3, fields.Millisecond);
        case TField::AmPm:
            return ReadAmPm(fields.Pm);
        }
        return false;
    }

    bool ReadLiteral(std::string_view literal) {
        // Literals match exactly, case included.
        if (FText.substr(FPos, literal.size()) != literal) {
            return false;
        }
        FPos += literal.size();
        return true;
    }

    // Takes at most maxDigits, greedily. With "1230" and a limit of 2 it reads 12 and leaves "30"
    // for the next token.
    std::size_t ReadDigits(std::size_t maxDigits, int& value) {
        std::size_t count = 0;
        value = 0;
        while (count < maxDigits && FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
            value = value * 10 + (FText[FPos++] - '0');
            ++count;
        }
        return count;
    }

    bool ReadNumber(std::size_t maxDigits, std::optional<int>& field) {
        int value = 0;
        if (ReadDigits(maxDigits, value) == 0) {
            return false;
        }
        field = value;
        return true;
    }

    bool ReadYear(std::optional<int>& year) {
        int value = 0;
        const std::size_t digits = ReadDigits(4, value);
        // Exactly two or four digits are accepted: "24" gives 2024, "1999" stays 1999 and "199"
        // fails.
        if (digits != 2 && digits != 4) {
            return false;
        }
        year = digits == 2 ? FullYear(value) : value;
        return true;
    }

    bool ReadMonthName(bool longName, std::optional<int>& month) {
        // Names are tried from January on. A short name consumes only three letters, so "Sept"
        // under mmm leaves "t" for the next token.
        for (std::size_t i = 0; i < MonthNames.size(); ++i) {
            const std::string_view name = longName ? MonthNames[i] : MonthNames[i].substr(0, 3);
            if (StartsWithNoCase(FText.substr(FPos), name)) {
                FPos += name.size();
                month = static_cast<int>(i) + 1;
                return true;
            }
        }
        return false;
    }

    bool ReadAmPm(std::optional<bool>& pm) {
        // Case is ignored, so "PM", "pm" and "Pm" all read as pm.
        for (const std::string_view marker : {"am", "pm"}) {
            if (StartsWithNoCase(FText.substr(FPos), marker)) {
                FPos += marker.size();
                pm = marker == "pm";
                return true;
            }
        }
        return false;
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

bool InRange(const std::optional<int>& value, int low, int high) {
    // A field that was not read passes any range.
    return !value || (*value >= low && *value <= high);
}

int CurrentYear() {
    // The year comes from the installed clock, so tests can fix it.
    return DecodeDateTime(Now()).Year;
}

// The date-time of the fields read; a text without date fields is a time of day on day 0.
std::optional<TDateTime> ToDateTime(const TReadFields& fields, bool twelveHour) {
    TDateTimeParts parts;
    if (fields.Year || fields.Month || fields.Day) {
        // A missing year falls back to the current one, and a missing month or day to 1. So
        // "03/15" under "mm/dd" gives 15 March of this year.
        parts.Year = fields.Year.value_or(CurrentYear());
        parts.Month = fields.Month.value_or(1);
        parts.Day = fields.Day.value_or(1);
        using namespace std::chrono;
        const year_month_day date{year{parts.Year}, month{static_cast<unsigned>(parts.Month)},
                                  day{static_cast<unsigned>(parts.Day)}};
        // year_month_day::ok rejects days past the month's end, such as 31 April, or 29 February
        // outside a leap year.
        if (parts.Year < 1 || parts.Year > 9999 || !date.ok()) {
            return std::nullopt;
        }
    }
    // Twelve-hour formats accept hours 1-12 only, so "0 am" fails while "00:30" under "hh:nn"
    // reads.
    if (twelveHour ? !InRange(fields.Hour, 1, 12) : !InRange(fields.Hour, 0, 23)) {
        return std::nullopt;
    }
    if (!InRange(fields.Minute, 0, 59) || !InRange(fields.Second, 0, 59) ||
        !InRange(fields.Millisecond, 0, 999)) {
        return std::nullopt;
    }
    const int hour = fields.Hour.value_or(0);
    // 12 am gives 0, 12 pm gives 12 and 1 pm gives 13. Where no marker was read, the hour counts
    // as am.
    parts.Hour = twelveHour ? hour % 12 + (fields.Pm.value_or(false) ? 12 : 0) : hour;
    parts.Minute = fields.Minute.value_or(0);
    parts.Second = fields.Second.value_or(0);
    parts.Millisecond = fields.Millisecond.value_or(0);
    return EncodeDateTime(parts);
}

std::optional<TDateTime> ReadWithFormat(std::string_view text, std::string_view format) {
    // The format is parsed anew on every call; nothing is cached.
    const TFormat parsed = TFormatParser(format).Parse();
    const std::optional<TReadFields> fields = TDateTimeReader(text).Read(parsed);
    return fields ? ToDateTime(*fields, parsed.TwelveHour) : std::nullopt;
}

// The local time zone's offset from UTC, in seconds, at the moment the wall clock reads so.
long LocalUtcOffsetSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm asUtc{};
    asUtc.tm_year = year - 1900;
    asUtc.tm_mon = month - 1;
    asUtc.tm_mday = day;
    asUtc.tm_hour = hour;
    asUtc.tm_min = minute;
    asUtc.tm_sec = second;
    // The wall-clock reading taken as if it were UTC; the moment it names lies one offset away.
    // localtime_r reads the time-zone settings once, where mktime reads them anew (a file looked
    // up) on every call. A few steps settle the offset: each takes the offset of the moment the
    // last one gave. An hour that a summer-time change repeats gets the offset of one of its
    // passes; one that it skips, which no clock shows, one of the offsets around it.
    const std::time_t wall = timegm(&asUtc);
    long offset = 0;
    // At most three steps. At UTC+1 and a wall reading of 12:00, the first step finds 3600, and
    // the second, at wall − 3600, finds 3600 again and stops.
    for (int step = 0; step < 3; ++step) {
        const std::time_t moment = wall - offset;
        std::tm local{};
        // A failed conversion keeps the offset found so far.
        if (localtime_r(&moment, &local) == nullptr || local.tm_gmtoff == offset) {
            break;
        }
        offset = local.tm_gmtoff;
    }
    return offset;
}

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
    const TFormat parsed = TFormatParser(format).Parse();
    const TDateTimeParts parts = DecodeDateTime(value);
    std::string text;
    // Each token writes its text. For 5 March 2024, "yyyy-mm-dd" gives "2024-03-05" and "d mmm"
    // gives "5 Mar".
    for (const TFormatToken& token : parsed.Tokens) {
        text += FieldText(token, parts, parsed.TwelveHour);
    }
    return text;
}

std::string DateToText(TDateTime value) {
    // The short date format and the long time format come from RegionalSettings, read on each
    // call.
    return FormatDateTime(RegionalSettings().ShortDateFormat, value);
}

std::string TimeToText(TDateTime value) {
    return FormatDateTime(RegionalSettings().LongTimeFormat, value);
}

bool TryTextToDateTime(std::string_view text, TDateTime& value) {
    const TRegionalSettings& settings = RegionalSettings();
    // Regional formats come first, so a date reads the local way before the ISO forms are tried.
    // The ISO forms quote T as a literal.
    const std::string formats[] = {
        settings.ShortDateFormat,
        settings.LongTimeFormat,
        settings.ShortDateFormat + " " + settings.LongTimeFormat,
        "yyyy-mm-dd",
        "yyyy-mm-dd hh:nn",
        "yyyy-mm-dd hh:nn:ss",
        "yyyy-mm-dd\"T\"hh:nn",
        "yyyy-mm-dd\"T\"hh:nn:ss",
    };
    const std::string_view trimmed = Trim(text, " \t");
    for (const std::string& format : formats) {
        // The first format that reads the whole text wins. `value` is written only on success.
        if (const std::optional<TDateTime> read = ReadWithFormat(trimmed, format)) {
            value = *read;
            return true;
        }
    }
    return false;
}

std::string IsoDateTimeText(TDateTime value) {
    const TDateTimeParts parts = DecodeDateTime(value);
    // The offset is found for this wall-clock reading, not for now, so a winter date gets the
    // winter offset.
    const long offset =
        LocalUtcOffsetSeconds(parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second);
    // The magnitude is in whole minutes and the sign is written apart: −19800 s gives 330 minutes
    // and "-05:30".
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    // For example, 5 March 2024 14:07:09.042 at UTC+1 gives "2024-03-05T14:07:09.042+01:00".
    return SprintF("%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", parts.Year, parts.Month, parts.Day,
                   parts.Hour, parts.Minute, parts.Second, parts.Millisecond, offset < 0 ? '-' : '+',
                   minutes / 60, minutes % 60);
}
