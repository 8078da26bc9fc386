#include "datasources/SqlConfiguration.h"

#include "platform/QuotedText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace {

constexpr auto npos = std::string_view::npos;

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The first occurrence of a text at or after a position, remembered: looking again from a later
// position up to the one found costs nothing, so that looking ahead from every bar of a text full of
// unclosed comments stays linear.
class TNextOccurrence {
public:
    TNextOccurrence(std::string_view text, std::string_view what) : FText(text), FWhat(what) {}

    std::size_t From(std::size_t position) {
        if (!FFound || position < FSearchedFrom || position > *FFound) {
            FSearchedFrom = position;
            FFound = FText.find(FWhat, position);
        }
        return *FFound;
    }

private:
    std::string_view FText;
    std::string_view FWhat;
    std::size_t FSearchedFrom = 0;
    std::optional<std::size_t> FFound;
};

// Reads SQL text as far as this file needs: blanks, comments, quoted texts and statement ends.
class TSqlScanner {
public:
    explicit TSqlScanner(std::string_view text)
        : FText(text), FLineEnds(text, "\n"), FCommentEnds(text, "*/") {}

    // Where the text goes on after the blanks and comments (-- to the end of the line, /* to */)
    // at `position`.
    std::size_t SkipBlanksAndComments(std::size_t position) {
        while (position < FText.size()) {
            if (IsBlank(FText[position])) {
                ++position;
            } else if (FText.substr(position, 2) == "--") {
                position = Beyond(FLineEnds.From(position + 2), 1);
            } else if (FText.substr(position, 2) == "/*") {
                position = Beyond(FCommentEnds.From(position + 2), 2);
            } else {
                break;
            }
        }
        return position;
    }

    // Whether SELECT or WITH, as a whole word in any case, follows the blanks and comments at
    // `position`.
    bool QueryFollows(std::size_t position) {
        const std::string_view rest = FText.substr(SkipBlanksAndComments(position));
        return StartsWithWord(rest, "SELECT") || StartsWithWord(rest, "WITH");
    }

    // Where the first statement ends: at its semicolon outside quoted texts and comments, or at the
    // end of the text.
    std::size_t StatementEnd() {
        std::size_t position = 0;
        while (position < FText.size()) {
            const char c = FText[position];
            if (c == ';') {
                return position;
            }
            if (c == '\'' || c == '"' || c == '`') {
                // A doubled quote stands for one inside the quoted text.
                ReadEnclosed(FText, position, c);
            } else {
                const std::size_t next = SkipBlanksAndComments(position);
                position = next > position ? next : position + 1;
            }
        }
        return FText.size();
    }

private:
    std::size_t Beyond(std::size_t found, std::size_t length) const {
        return found == npos ? FText.size() : found + length;
    }

    static bool StartsWithWord(std::string_view text, std::string_view word) {
        if (text.size() < word.size() || (text.size() > word.size() && IsWordCharacter(text[word.size()]))) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) {
                return false;
            }
        }
        return true;
    }

    std::string_view FText;
    TNextOccurrence FLineEnds;
    TNextOccurrence FCommentEnds;
};

// The first word of the query as written, shortened, for saying what it starts with.
std::string FirstWord(std::string_view text) {
    constexpr std::size_t MaxShown = 20;
    std::size_t end = 0;
    while (end < text.size() && end < MaxShown && !IsBlank(text[end])) {
        ++end;
    }
    return std::string(text.substr(0, end));
}

} // namespace

TSqlConfiguration SplitSqlConfiguration(const std::string& text) {
    TSqlScanner scanner(text);
    const std::size_t firstBar = text.find('|');
    std::size_t bar = firstBar;
    while (bar != npos && !scanner.QueryFollows(bar + 1)) {
        bar = text.find('|', bar + 1);
    }
    if (bar == npos) {
        bar = firstBar;
    }
    if (bar == npos) {
        return {text, {}};
    }
    return {text.substr(0, bar), text.substr(bar + 1)};
}

std::string JoinSqlConfiguration(const TSqlConfiguration& configuration) {
    return configuration.Connection + "|" + configuration.Query;
}

void CheckSqlQuery(const std::string& query) {
    TSqlScanner scanner(query);
    const std::size_t start = scanner.SkipBlanksAndComments(0);
    if (start == query.size()) {
        throw EVorlixError("The SQL query is empty");
    }
    if (!scanner.QueryFollows(start)) {
        throw EVorlixError(SprintF("The SQL query must start with SELECT or WITH, not \"%s\"",
                                   FirstWord(std::string_view(query).substr(start))));
    }
    const std::size_t end = scanner.StatementEnd();
    if (end < query.size() && scanner.SkipBlanksAndComments(end + 1) < query.size()) {
        throw EVorlixError("The SQL query must be a single statement");
    }
}

void CheckSqlConfiguration(const TSqlConfiguration& configuration) {
    if (configuration.Connection.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw EVorlixError("The SQL connection string is empty");
    }
    CheckSqlQuery(configuration.Query);
}
