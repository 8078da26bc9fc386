/*
 * Parses a command line against a TProgramOptions description, handing each operand and option
 * value to its taker, and builds the usage and version texts. ParseProgramArguments walks the
 * words once, in order, and stops early with a Help, Version or Wrong request.
 * AnswerProgramArguments wraps it for main: it prints the text the request calls for and gives the
 * exit status, or nothing when the program should run. Help and version are matched by name before
 * the declared options and listed after them in the usage. An EVorlixError thrown by a taker
 * becomes a Wrong request carrying its message.
 */
#include "platform/ProgramOptions.h"

#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <ostream>

namespace {

// Shown in the usage only; the parser recognises these names itself, so their takers are empty and
// never called.
const TProgramOption HelpOption{"-h, --help", "", "Show this help and exit", {}};
const TProgramOption VersionOption{"--version", "", "Show the version and exit", {}};

TParsedArguments Wrong(const std::string& problem) {
    return {TProgramRequest::Wrong, problem};
}

// A lone "-" is an operand, as it names standard input by custom.
bool IsOption(const std::string& word) {
    return word.size() > 1 && word.front() == '-';
}

const TProgramOption* FindOption(const TProgramOptions& options, const std::string& name) {
    const auto found = std::find_if(options.Options.begin(), options.Options.end(),
                                    [&name](const TProgramOption& option) { return option.Name == name; });
    return found == options.Options.end() ? nullptr : &*found;
}

// For example "--port" with argument "PORT" gives "--port PORT", and an optional value gives
// "--discovery[=PREFIX]".
std::string OptionColumn(const TProgramOption& option) {
    if (option.ValueOptional) {
        return option.Name + "[=" + option.Argument + "]";
    }
    return option.Argument.empty() ? option.Name : option.Name + " " + option.Argument;
}

// The option's help beside its name, further help lines under the first.
std::string OptionLines(const TProgramOption& option, std::size_t width) {
    std::string lines = "  " + OptionColumn(option);
    // ProgramUsage passes a width of at least column size plus two, so this never underflows;
    // "--port PORT" (11) at width 14 pads three blanks.
    lines.append(width - OptionColumn(option).size(), ' ');
    for (const char c : option.Help) {
        lines += c;
        if (c == '\n') {
            // Two leading blanks plus the column width put each continuation line under the first
            // help line.
            lines.append(2 + width, ' ');
        }
    }
    return lines + "\n";
}

} // namespace

TTakeArgument SetFlag(bool& flag) {
    return [&flag](const std::string&) { flag = true; };
}

TTakeArgument SetText(std::string& text) {
    return [&text](const std::string& value) { text = value; };
}

TParsedArguments ParseProgramArguments(const TProgramOptions& options,
                                       const std::vector<std::string>& arguments) {
    std::size_t operand = 0;
    bool optionsEnded = false;
    try {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& word = arguments[i];
            // A word after "--", or any word that is not an option, goes to the next operand; one
            // more word than there are operands is an error.
            if (optionsEnded || !IsOption(word)) {
                if (operand == options.Operands.size()) {
                    return Wrong(SprintF("Unexpected argument %s", word));
                }
                options.Operands[operand++].Take(word);
                continue;
            }
            const std::size_t equals = word.find('=');
            // Without '=' the name is the whole word; "--port=80" gives "--port".
            const std::string name = word.substr(0, equals);
            if (name == "--") {
                optionsEnded = true;
            } else if (name == "--help" || name == "-h") {
                return {TProgramRequest::Help, {}};
            } else if (name == "--version") {
                return {TProgramRequest::Version, {}};
            } else if (const TProgramOption* option = FindOption(options, name); !option) {
                return Wrong(SprintF("Unknown option %s", name));
            } else if (option->Argument.empty()) {
                if (equals != std::string::npos) {
                    return Wrong(SprintF("%s takes no value", name));
                }
                option->Take({});
            } else if (equals != std::string::npos) {
                // The value is whatever follows '=', possibly empty ("--port=").
                option->Take(word.substr(equals + 1));
            } else if (option->ValueOptional) {
                option->Take({});
            } else if (i + 1 < arguments.size()) {
                // The next word is taken as the value even when it starts with '-', and is skipped
                // as a word.
                option->Take(arguments[++i]);
            } else {
                return Wrong(SprintF("%s needs a value", name));
            }
        }
    } catch (const EVorlixError& error) {
        return Wrong(error.what());
    }
    // All operands are required; the first one left untaken is reported.
    if (operand < options.Operands.size()) {
        return Wrong(SprintF("%s is missing", options.Operands[operand].Name));
    }
    return {};
}

std::string ProgramUsage(const TProgramOptions& options) {
    std::string usage = "Usage: " + options.Program + " [OPTION]...";
    for (const TProgramOperand& operand : options.Operands) {
        usage += " " + operand.Name;
    }
    usage += "\n" + options.Summary + "\n\nOptions:\n";
    // A copy, so the built-in options come after the program's own.
    std::vector<TProgramOption> listed = options.Options;
    listed.push_back(HelpOption);
    listed.push_back(VersionOption);
    std::size_t width = 0;
    for (const TProgramOption& option : listed) {
        // Two blanks wider than the widest column, so help text never touches a name.
        width = std::max(width, OptionColumn(option).size() + 2);
    }
    for (const TProgramOption& option : listed) {
        usage += OptionLines(option, width);
    }
    return usage;
}

std::string ProgramVersion(const TProgramOptions& options) {
    return options.Program + " " VORLIX_VERSION "\n";
}

int ExitStatus(TProgramRequest request) {
    return request == TProgramRequest::Wrong ? 2 : 0;
}

std::optional<int> AnswerProgramArguments(const TProgramOptions& options, int argc, const char* const* argv,
                                          std::ostream& out, std::ostream& error) {
    const TParsedArguments parsed =
        ParseProgramArguments(options, std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.Request) {
    case TProgramRequest::Run:
        return std::nullopt;
    case TProgramRequest::Help:
        out << ProgramUsage(options);
        break;
    case TProgramRequest::Version:
        out << ProgramVersion(options);
        break;
    case TProgramRequest::Wrong:
        error << options.Program << ": " << parsed.Problem << "\n" << ProgramUsage(options);
        break;
    }
    // Both are flushed so the text is out before the caller exits with the status.
    out.flush();
    error.flush();
    return ExitStatus(parsed.Request);
}
