/*
 * Checks that TRegionalSettings::FromUserLocale turns a locale's decimal point, thousands
 * separator, d_fmt and t_fmt into the program's separator and format strings. It also checks that
 * TScopedRegionalSettings installs settings for the length of a scope. Each case compiles a small
 * Latin-1 locale with localedef into a temporary directory, then reads it in a forked child whose
 * LOCPATH and LC_* variables select that locale. The child sends the four values back over a pipe
 * as lines, and the parent rebuilds a TRegionalSettings from them, so the test process's own
 * locale and environment are never changed.
 */
#include "platform/RegionalSettings.h"
#include "platform/SprintF.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using TVariables = std::initializer_list<std::pair<const char*, const char*>>;

// The user's settings as a process with these environment variables (nullptr removes one) reads
// them. A child process does the reading, so that neither the variables nor what glibc keeps of a
// locale loaded through LOCPATH outlive it.
TRegionalSettings FromUserLocaleWith(TVariables environment) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        const TRegionalSettings settings = TRegionalSettings::FromUserLocale();
        // The decimal separator goes first as a single character, then the three strings, each on
        // a line of its own; the parent reads them back in that same order.
        const std::string answer =
            settings.DecimalSeparator + ("\n" + settings.ShortDateFormat + "\n" + settings.LongTimeFormat +
                                         "\n" + settings.ThousandSeparator);
        const bool written =
            write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the test process; the exit status tells the parent whether the whole answer was written.
        _exit(written ? 0 : 1);
    }
    // The parent must close its copy of the write end, or the read loop below would never see end
    // of file after the child exits.
    close(channel[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reading process failed";
    // Skips the separator character and the newline after it: for ",\nyyyy-mm-dd\nhh:nn:ss\n." the
    // lines read are the two formats and ".". The min keeps substr from throwing on an empty or
    // one-byte answer.
    std::istringstream lines(answer.substr(std::min<std::size_t>(answer.size(), 2)));
    TRegionalSettings settings{.DecimalSeparator = answer.empty() ? '\0' : answer[0]};
    std::getline(lines, settings.ShortDateFormat);
    std::getline(lines, settings.LongTimeFormat);
    std::getline(lines, settings.ThousandSeparator);
    return settings;
}

// Spells each code point as a <Uxxxx> symbol, a form localedef accepts, so the source file stays
// ASCII whatever the locale holds; U"," becomes "<U002C>", and an empty text gives an empty
// string.
std::string Symbols(std::u32string_view text) {
    std::string symbols;
    for (const char32_t c : text) {
        symbols += SprintF("<U%04X>", static_cast<unsigned>(c));
    }
    return symbols;
}

struct TLocaleDefinition {
    std::u32string DecimalPoint;
    std::u32string DateFormat; // strftime form, as the locale's d_fmt
    std::u32string TimeFormat; // strftime form, as the locale's t_fmt
    std::u32string ThousandsSeparator = U"";
};

// Compiles a locale with the given number and time formats into `directory`/`name`, so that it can
// be selected with LOCPATH=`directory`. Latin-1 keeps compiling fast (UTF-8 takes seconds).
void CompileLocale(const std::filesystem::path& directory, const std::string& name,
                   const TLocaleDefinition& def) {
    const std::filesystem::path source = directory / (name + ".src");
    std::FILE* file = std::fopen(source.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(SprintF("LC_NUMERIC\ndecimal_point \"%s\"\nthousands_sep \"%s\"\ngrouping -1\nEND LC_NUMERIC\n"
                       "LC_TIME\nd_fmt \"%s\"\nt_fmt \"%s\"\nEND LC_TIME\n",
                       Symbols(def.DecimalPoint), Symbols(def.ThousandsSeparator), Symbols(def.DateFormat),
                       Symbols(def.TimeFormat))
                   .c_str(),
               file);
    std::fclose(file);
    // -c: the definition leaves out what we do not read, which localedef only warns about.
    const std::string command = SprintF("localedef -c -i '%s' -f ISO-8859-1 '%s' >/dev/null 2>&1",
                                        source.string(), (directory / name).string());
    // The exit status is not checked; whether the compiled LC_TIME file exists is what decides
    // success.
    [[maybe_unused]] const int status = std::system(command.c_str());
    // ASSERT only returns from this function, so the caller still goes on to read the locale when
    // compiling failed.
    ASSERT_TRUE(std::filesystem::exists(directory / name / "LC_TIME"))
        << "localedef (glibc, package locales) could not compile " << name;
}

// Compares only the decimal separator and the two formats; the thousands separator is checked by a
// test of its own.
void ExpectSettings(const TRegionalSettings& settings, const TRegionalSettings& expected,
                    const std::string& what) {
    EXPECT_EQ(settings.DecimalSeparator, expected.DecimalSeparator) << what;
    EXPECT_EQ(settings.ShortDateFormat, expected.ShortDateFormat) << what;
    EXPECT_EQ(settings.LongTimeFormat, expected.LongTimeFormat) << what;
}

TEST(RegionalSettings, ReadsTheSeparatorAndFormatsOfTheUserLocale) {
    const TRegionalSettings defaults{'.', "yyyy-mm-dd", "hh:nn:ss"};
    // Each strftime conversion becomes a run of letters: %d.%m.%Y gives dd.mm.yyyy, %T gives
    // hh:nn:ss, %r adds AM/PM, %e gives a single d, and %% becomes a plain %. Literal text such as
    // " de " is wrapped in double quotes.
    const struct {
        TLocaleDefinition locale;
        TRegionalSettings expected;
    } cases[] = {
        {{U",", U"%Y-%m-%d", U"%H:%M:%S"}, {',', "yyyy-mm-dd", "hh:nn:ss"}},
        {{U",", U"%d.%m.%Y", U"%T"}, {',', "dd.mm.yyyy", "hh:nn:ss"}},
        {{U".", U"%m/%d/%Y", U"%r"}, {'.', "mm/dd/yyyy", "hh:nn:ss AM/PM"}},
        {{U".", U"%D", U"%R"}, {'.', "mm/dd/yy", "hh:nn"}},
        {{U".", U"%F", U"%Hh%M"}, {'.', "yyyy-mm-dd", "hh\"h\"nn"}},
        {{U".", U"%e/%m %y", U"%I:%M %p"}, {'.', "d/mm yy", "hh:nn AM/PM"}},
        {{U".", U"%d de %m de %Y", U"%H%%%M"}, {'.', "dd\" de \"mm\" de \"yyyy", "hh%nn"}},
        // Conversions without a format letter, a stray '%', quote characters and a separator that
        // is not ASCII fall back to the defaults.
        {{U",", U"%a %d", U"%H:%M:%S %Z"}, {',', defaults.ShortDateFormat, defaults.LongTimeFormat}},
        {{U".", U"%Y-%m-%", U"'%H'"}, defaults},
        {{U"\u00b7", U"%Y-%m-%d", U"%H:%M:%S"}, defaults},
    };
    // One directory serves every case; each case compiles under its own name, case0, case1 and so
    // on, so the locales do not overwrite one another.
    const TempDir locales;
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(index++);
        CompileLocale(locales.Path(), name, c.locale);
        ExpectSettings(FromUserLocaleWith({{"LOCPATH", locales.Path().c_str()}, {"LC_ALL", name.c_str()}}),
                       c.expected, name);
    }
}

// A separator the digits cannot be told from falls back to the usual one that differs from the
// decimal separator.
TEST(RegionalSettings, ReadsTheThousandsSeparatorOfTheUserLocale) {
    // Traced from the table: an empty separator, or one equal to the decimal point, gives "." when
    // the decimal point is "," and "," otherwise. The same happens to "x" and "1", while ".", "'"
    // and a space are kept.
    const struct {
        std::u32string decimalPoint;
        std::u32string thousands;
        std::string expected;
    } cases[] = {
        {U",", U".", "."}, {U".", U"'", "'"}, {U",", U" ", " "}, {U".", U"", ","},
        {U",", U"", "."},  {U",", U",", "."}, {U".", U"x", ","}, {U".", U"1", ","},
    };
    const TempDir locales;
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "thousands" + std::to_string(index++);
        CompileLocale(locales.Path(), name, {c.decimalPoint, U"%Y-%m-%d", U"%H:%M:%S", c.thousands});
        const TRegionalSettings settings =
            FromUserLocaleWith({{"LOCPATH", locales.Path().c_str()}, {"LC_ALL", name.c_str()}});
        EXPECT_EQ(settings.ThousandSeparator, c.expected) << name;
    }
}

TEST(RegionalSettings, TakesNumbersAndTimesFromTheirOwnCategories) {
    const TempDir locales;
    CompileLocale(locales.Path(), "numbers", {U",", U"%d.%m.%Y", U"%H:%M:%S"});
    CompileLocale(locales.Path(), "times", {U".", U"%m/%d/%Y", U"%r"});
    // LC_ALL is removed and LANG set to C, so only LC_NUMERIC and LC_TIME select the compiled
    // locales: the decimal comma comes from one, the date and 12-hour time from the other.
    const TRegionalSettings settings = FromUserLocaleWith({{"LOCPATH", locales.Path().c_str()},
                                                           {"LC_ALL", nullptr},
                                                           {"LANG", "C"},
                                                           {"LC_NUMERIC", "numbers"},
                                                           {"LC_TIME", "times"}});
    ExpectSettings(settings, {',', "mm/dd/yyyy", "hh:nn:ss AM/PM"}, "mixed");
}

TEST(RegionalSettings, TheCLocaleAndAMissingLocale) {
    ExpectSettings(FromUserLocaleWith({{"LC_ALL", "C"}}), {'.', "mm/dd/yy", "hh:nn:ss"}, "C");
    // A locale name that cannot be loaded yields the same yyyy-mm-dd and hh:nn:ss as the fallback
    // cases of the first test.
    ExpectSettings(FromUserLocaleWith({{"LC_ALL", "xx_NOWHERE.UTF-8"}}), {'.', "yyyy-mm-dd", "hh:nn:ss"},
                   "missing");
}

TEST(RegionalSettings, InstalledSettingsApplyForTheirLifetimeAndNest) {
    // Taken before any scope is installed, so it is what the scopes must restore at the end.
    const TRegionalSettings user = RegionalSettings();
    {
        const TScopedRegionalSettings comma(
            TRegionalSettings{.DecimalSeparator = ',', .ShortDateFormat = "dd.mm.yyyy"});
        EXPECT_EQ(RegionalSettings().DecimalSeparator, ',');
        EXPECT_EQ(RegionalSettings().ShortDateFormat, "dd.mm.yyyy");
        {
            // The inner scope replaces the whole settings, not only the field it names: its date
            // format is the struct's own yyyy-mm-dd, not the outer dd.mm.yyyy.
            const TScopedRegionalSettings dot(TRegionalSettings{.DecimalSeparator = '.'});
            EXPECT_EQ(RegionalSettings().DecimalSeparator, '.');
            EXPECT_EQ(RegionalSettings().ShortDateFormat, "yyyy-mm-dd");
        }
        EXPECT_EQ(RegionalSettings().DecimalSeparator, ',');
    }
    ExpectSettings(RegionalSettings(), user, "restored");
    // With no scope installed, RegionalSettings() answers what FromUserLocale reads.
    ExpectSettings(user, TRegionalSettings::FromUserLocale(), "the user's locale");
}

} // namespace
