/*
 * Tests the command-line parser on a probe program with one operand, FILE, a switch --quiet, an
 * option --name that needs a value, and --tag whose value may be left out. ProbeOptions binds each
 * argument to a setter that writes into a TProbe, so a parse is checked by reading the probe back.
 * ParseProgramArguments returns a request with a problem text, and ExitStatus maps it to 0 or 2.
 * ProgramUsage and ProgramVersion build the help and version texts. AnswerProgramArguments writes
 * them to the out or error stream and returns a status only when the program should stop instead
 * of running.
 */
#include "platform/ProgramOptions.h"

#include "platform/VorlixError.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// What a program with one operand, a switch, an option with a value and one whose value may be left
// out was given.
struct TProbe {
    std::string File;
    bool Quiet = false;
    std::string Name;
    std::string Tag;
};

// The last member of --tag, true, makes its value optional. That value is taken only after "=",
// and an empty one becomes "plain". The --name setter throws EVorlixError on an empty value, and
// the parser reports that message as the problem.
TProgramOptions ProbeOptions(TProbe& probe) {
    return {"probe",
            "Probes FILE.",
            {{"FILE", SetText(probe.File)}},
            {{"--quiet", "", "Say nothing", SetFlag(probe.Quiet)},
             {"--name", "NAME", "Call it NAME\nand nothing else",
              [&probe](const std::string& value) {
                  if (value.empty()) {
                      throw EVorlixError("--name must not be empty");
                  }
                  probe.Name = value;
              }},
             {"--tag", "TAG", "Tag it (plain)",
              [&probe](const std::string& value) { probe.Tag = value.empty() ? "plain" : value; }, true}}};
}

struct ParseCase {
    std::vector<std::string> Arguments;
    TProgramRequest Request;
    int ExitStatus;
    std::string Problem;
    // What the program runs with, for TProgramRequest::Run.
    std::string File;
    bool Quiet;
    std::string Name;
    // Tag defaults to empty, so cases that do not use --tag can leave it out.
    std::string Tag = "";
};

class ProgramOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ProgramOptionsTest, ReadsTheArguments) {
    const ParseCase& expected = GetParam();
    TProbe probe;
    const TParsedArguments parsed = ParseProgramArguments(ProbeOptions(probe), expected.Arguments);
    EXPECT_EQ(parsed.Request, expected.Request);
    EXPECT_EQ(ExitStatus(parsed.Request), expected.ExitStatus);
    EXPECT_EQ(parsed.Problem, expected.Problem);
    // The probe's fields are compared only for Run, because the other cases give no expected
    // values for them.
    if (expected.Request == TProgramRequest::Run) {
        EXPECT_EQ(probe.File, expected.File);
        EXPECT_EQ(probe.Quiet, expected.Quiet);
        EXPECT_EQ(probe.Name, expected.Name);
        EXPECT_EQ(probe.Tag, expected.Tag);
    }
}

constexpr auto Run = TProgramRequest::Run;
constexpr auto Help = TProgramRequest::Help;
constexpr auto Version = TProgramRequest::Version;
constexpr auto Wrong = TProgramRequest::Wrong;

// Options and the operand may come in any order. --name takes the next word even if it starts with
// dashes. After "--" every word is an operand, and a lone "-" is one too. -h followed by an
// unknown option still gives help, and --version after an operand still gives the version.
// "--help=x" asks for help, but "--quiet=yes" is wrong. "--name=x=y" splits at the first "=", and
// "--tag b.txt" does not take b.txt as its value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramOptionsTest,
    ::testing::Values(
        ParseCase{{"a.txt"}, Run, 0, "", "a.txt", false, ""},
        ParseCase{{"--quiet", "a.txt", "--name", "x"}, Run, 0, "", "a.txt", true, "x"},
        ParseCase{{"a.txt", "--quiet"}, Run, 0, "", "a.txt", true, ""},
        ParseCase{{"--name=x=y", "a.txt"}, Run, 0, "", "a.txt", false, "x=y"},
        ParseCase{{"--name", "--quiet", "a.txt"}, Run, 0, "", "a.txt", false, "--quiet"},
        ParseCase{{"--", "--quiet"}, Run, 0, "", "--quiet", false, ""},
        ParseCase{{"-"}, Run, 0, "", "-", false, ""}, ParseCase{{"--help"}, Help, 0, "", "", false, ""},
        ParseCase{{"-h", "--bogus"}, Help, 0, "", "", false, ""},
        ParseCase{{"a.txt", "--version"}, Version, 0, "", "", false, ""},
        ParseCase{{"--bogus", "a.txt"}, Wrong, 2, "Unknown option --bogus", "", false, ""},
        ParseCase{{"-q", "a.txt"}, Wrong, 2, "Unknown option -q", "", false, ""},
        ParseCase{{"a.txt", "--help=x"}, Help, 0, "", "", false, ""},
        ParseCase{{"a.txt", "--quiet=yes"}, Wrong, 2, "--quiet takes no value", "", false, ""},
        ParseCase{{"a.txt", "--name"}, Wrong, 2, "--name needs a value", "", false, ""},
        ParseCase{{"a.txt", "--name="}, Wrong, 2, "--name must not be empty", "", false, ""},
        ParseCase{{}, Wrong, 2, "FILE is missing", "", false, ""},
        ParseCase{{"--quiet"}, Wrong, 2, "FILE is missing", "", false, ""},
        ParseCase{{"a.txt", "b.txt"}, Wrong, 2, "Unexpected argument b.txt", "", false, ""},
        ParseCase{{"--tag", "a.txt"}, Run, 0, "", "a.txt", false, "", "plain"},
        ParseCase{{"a.txt", "--tag=red"}, Run, 0, "", "a.txt", false, "", "red"},
        ParseCase{{"--tag", "a.txt", "b.txt"}, Wrong, 2, "Unexpected argument b.txt", "", false, ""}));

TEST(ProgramUsageTest, ListsTheOperandsAndEveryOptionInColumns) {
    TProbe probe;
    // Descriptions start in one column: two spaces of indent, then the widest entry ("--name NAME"
    // and "--tag[=TAG]" are both 11 characters), then two spaces, so column 15. A newline in a
    // description continues under that column. The optional value shows as [=TAG], and the help
    // and version entries follow the program's own options.
    EXPECT_EQ(ProgramUsage(ProbeOptions(probe)), "Usage: probe [OPTION]... FILE\n"
                                                 "Probes FILE.\n"
                                                 "\n"
                                                 "Options:\n"
                                                 "  --quiet      Say nothing\n"
                                                 "  --name NAME  Call it NAME\n"
                                                 "               and nothing else\n"
                                                 "  --tag[=TAG]  Tag it (plain)\n"
                                                 "  -h, --help   Show this help and exit\n"
                                                 "  --version    Show the version and exit\n");
    // The version text is the program name and the build's version macro on one line.
    EXPECT_EQ(ProgramVersion(ProbeOptions(probe)), "probe " VORLIX_VERSION "\n");
}

struct AnswerCase {
    std::vector<const char*> Arguments;
    std::optional<int> Status;
    bool UsageOnOut;
    bool VersionOnOut;
    bool ProblemAndUsageOnError;
};

class ProgramAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProgramAnswerTest, WritesTheAnswerToItsStream) {
    TProbe probe;
    const TProgramOptions options = ProbeOptions(probe);
    // argv[0] holds the program name as in main, and the error line is prefixed with it as "probe:
    // ".
    std::vector<const char*> argv{"probe"};
    argv.insert(argv.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    std::ostringstream out;
    std::ostringstream error;
    EXPECT_EQ(AnswerProgramArguments(options, static_cast<int>(argv.size()), argv.data(), out, error),
              GetParam().Status);
    // Help and version go to out. An unknown option writes the problem and then the full usage to
    // error. A plain run writes nothing to either stream.
    EXPECT_EQ(out.str(), GetParam().UsageOnOut     ? ProgramUsage(options)
                         : GetParam().VersionOnOut ? ProgramVersion(options)
                                                   : "");
    EXPECT_EQ(error.str(), GetParam().ProblemAndUsageOnError
                               ? "probe: Unknown option --bogus\n" + ProgramUsage(options)
                               : "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, ProgramAnswerTest,
                         ::testing::Values(AnswerCase{{"a.txt"}, std::nullopt, false, false, false},
                                           AnswerCase{{"--help"}, 0, true, false, false},
                                           AnswerCase{{"--version"}, 0, false, true, false},
                                           AnswerCase{{"--bogus"}, 2, false, false, true}));

} // namespace
