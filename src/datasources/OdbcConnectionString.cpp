/*
 * Reads, rewrites and hides the attributes of ODBC connection strings. ReadAttributes cuts a
 * string into its written attributes, and TAttribute gives each one's key and value. The public
 * functions rebuild the string by joining those pieces with semicolons, so anything they do not
 * touch keeps its exact spelling. Passwords are found by key (PWD or PASSWORD), and a PWDFILE is
 * turned into a PWD attribute.
 */
#include "datasources/OdbcConnectionString.h"

#include "platform/QuotedText.h"
#include "platform/SprintF.h"
#include "platform/TextFile.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <cctype>

namespace {

// A password longer than this is no password but a mistaken path.
constexpr std::size_t MaxPasswordFileSize = 4096;

// Where the attribute starting at `start` ends: at the semicolon after it, or at the end.
std::size_t AttributeEnd(const std::string& text, std::size_t start) {
    const std::size_t equals = text.find_first_of("=;", start);
    if (equals == std::string::npos || text[equals] == ';') {
        // With no equals sign before the next semicolon, the attribute is a bare key and ends at
        // that semicolon; npos becomes the text's size.
        return std::min(equals, text.size());
    }
    // Skipping the braced value first keeps a semicolon inside it from ending the attribute. For
    // example, in "DSN=x;PWD={a;b}" from 6, the value's braces are passed and the attribute runs
    // to 15, the end. When only blanks follow the equals sign, valueEnd is npos and the attribute
    // runs to the end.
    std::size_t valueEnd = text.find_first_not_of(' ', equals + 1);
    if (valueEnd != std::string::npos && text[valueEnd] == '{') {
        ReadEnclosed(text, valueEnd, '}');
    }
    return std::min(text.find(';', valueEnd), text.size());
}

// One attribute as written: its key and, after the equals sign, its value.
struct TAttribute {
    explicit TAttribute(std::string written) : Written(std::move(written)) {}

    std::string Key() const {
        // With no equals sign the whole attribute is the key; blanks are trimmed so " pwd =" still
        // compares as PWD.
        std::string upper(Trim(std::string_view(Written).substr(0, Written.find('=')), ' '));
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return upper;
    }
    bool IsPassword() const {
        const std::string key = Key();
        return key == "PWD" || key == "PASSWORD";
    }
    std::string WrittenValue() const {
        const std::size_t equals = Written.find('=');
        return equals == std::string::npos ? std::string() : Written.substr(equals + 1);
    }
    // The value without its braces, a doubled closing brace inside them read as one.
    std::string MeantValue() const {
        const std::string written = WrittenValue();
        std::size_t start = written.find_first_not_of(' ');
        if (start == std::string::npos || written[start] != '{') {
            return written;
        }
        return ReadEnclosed(written, start, '}');
    }
    std::string WithValue(const std::string& value) const {
        return Written.substr(0, Written.find('=')) + "=" + value;
    }

    std::string Written;
};

// Always yields at least one attribute: an empty string gives one empty attribute, and "a;" gives
// "a" and "", so joining with ";" reproduces the input exactly.
std::vector<TAttribute> ReadAttributes(const std::string& connection) {
    std::vector<TAttribute> attributes;
    for (std::size_t start = 0;;) {
        const std::size_t end = AttributeEnd(connection, start);
        attributes.emplace_back(connection.substr(start, end - start));
        if (end >= connection.size()) {
            return attributes;
        }
        start = end + 1;
    }
}

// A value as an attribute must be written to read back as itself.
std::string WrittenValue(const std::string& value) {
    // Blanks at either end are braced too, since a reader would otherwise lose them when it trims.
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    return needsBraces ? Enclosed(value, '{', '}') : value;
}

std::string ReadPasswordFile(const std::string& path) {
    std::string password;
    try {
        password = ReadFileBytes(path, MaxPasswordFileSize);
    } catch (const EVorlixError& error) {
        throw EVorlixError(SprintF("Cannot read the password file: %s", error.what()));
    }
    // Only one final LF or CRLF is removed; any other line breaks stay part of the password.
    if (password.ends_with('\n')) {
        password.pop_back();
        if (password.ends_with('\r')) {
            password.pop_back();
        }
    }
    return password;
}

} // namespace

std::string ShownConnectionString(const std::string& connection) {
    std::vector<std::string> shown;
    for (const TAttribute& attribute : ReadAttributes(connection)) {
        shown.push_back(attribute.IsPassword() ? attribute.WithValue("***") : attribute.Written);
    }
    return Joined(shown, ";");
}

std::string WithPasswordsOf(const std::string& shown, const std::string& original) {
    std::vector<TAttribute> passwords = ReadAttributes(original);
    // Only the original's password attributes remain as candidates. Each one is removed once
    // matched, so "PWD=***;PWD=***" against "PWD=a;PWD=b" restores a and then b.
    std::erase_if(passwords, [](const TAttribute& attribute) { return !attribute.IsPassword(); });
    std::vector<std::string> restored;
    for (const TAttribute& attribute : ReadAttributes(shown)) {
        // Each hidden one takes the first of the original's with its key not taken yet.
        const auto same = std::find_if(passwords.begin(), passwords.end(), [&](const TAttribute& candidate) {
            return candidate.Key() == attribute.Key();
        });
        // A shown *** with no remaining original of its key stays ***.
        const bool hidden = attribute.IsPassword() && Trim(attribute.WrittenValue(), " ") == "***";
        if (hidden && same != passwords.end()) {
            restored.push_back(attribute.WithValue(same->WrittenValue()));
            passwords.erase(same);
        } else {
            restored.push_back(attribute.Written);
        }
    }
    return Joined(restored, ";");
}

std::vector<std::string> ConnectionPasswords(const std::string& connection) {
    std::vector<std::string> passwords;
    for (const TAttribute& attribute : ReadAttributes(connection)) {
        if (!attribute.IsPassword() || attribute.WrittenValue().empty()) {
            continue;
        }
        // Both forms are kept because a driver may echo either. For PWD={a}}b}, the written form
        // is "{a}}b}" and the meant form is "a}b".
        passwords.push_back(attribute.WrittenValue());
        if (!attribute.MeantValue().empty() && attribute.MeantValue() != attribute.WrittenValue()) {
            passwords.push_back(attribute.MeantValue());
        }
    }
    return passwords;
}

std::string WithoutPasswords(std::string text, const std::vector<std::string>& passwords) {
    static const std::string Hidden = "***";
    for (const std::string& password : passwords) {
        if (password.empty()) {
            continue;
        }
        // The search resumes after the inserted ***, so a password that is part of *** (such as
        // "*") cannot match its own replacement again.
        for (std::size_t found = text.find(password); found != std::string::npos;
             found = text.find(password, found + Hidden.size())) {
            text.replace(found, password.size(), Hidden);
        }
    }
    return text;
}

std::string WithPasswordFromFile(const std::string& connection) {
    const std::vector<TAttribute> attributes = ReadAttributes(connection);
    const auto passwordFile =
        std::find_if(attributes.begin(), attributes.end(),
                     [](const TAttribute& attribute) { return attribute.Key() == "PWDFILE"; });
    if (passwordFile == attributes.end()) {
        return connection;
    }
    // MeantValue lets a braced path hold semicolons.
    const std::string password = ReadPasswordFile(passwordFile->MeantValue());
    std::vector<std::string> resolved;
    for (auto attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        if (attribute == passwordFile) {
            // The new PWD takes the PWDFILE's place in the attribute order.
            resolved.push_back("PWD=" + WrittenValue(password));
        } else if (!attribute->IsPassword() && attribute->Key() != "PWDFILE") {
            resolved.push_back(attribute->Written);
        }
    }
    return Joined(resolved, ";");
}
