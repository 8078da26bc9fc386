/*
 * Tests the ODBC connection-string helpers that keep passwords out of sight. A shown string hides
 * each password value as ***. That shown string can be edited and then merged with the original,
 * so that a *** still in place gets its real value back. Password values, both as written and as
 * meant, can be wiped out of other texts such as error messages. A PWDFILE key is replaced by a
 * PWD key read from the named file.
 */
#include "datasources/OdbcConnectionString.h"

#include "platform/VorlixError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys match without regard to case, and a braced value may hold ; and a doubled }. Spaces around
// a key are kept, and its value up to the next ; is hidden. An unclosed brace hides the rest of
// the string. PWDFILE is not a password key.
TEST(OdbcConnectionString, ShowsEveryPasswordAsStars) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DSN=entre;UID=skylt;PWD=hemligt", "DSN=entre;UID=skylt;PWD=***"},
        {"Driver={PostgreSQL Unicode};pwd={he;mli}}gt};Server=db",
         "Driver={PostgreSQL Unicode};pwd=***;Server=db"},
        {"Server=db; Password = hemligt ;", "Server=db; Password =***;"},
        {"PWD=a;PWD=b", "PWD=***;PWD=***"},
        {"PWD={unclosed;Server=db", "PWD=***"},
        {"DSN=entre;PWDFILE=/etc/vorlix/pw;UID=skylt", "DSN=entre;PWDFILE=/etc/vorlix/pw;UID=skylt"},
        {"Driver=SQLite3;Database=/srv/a.db", "Driver=SQLite3;Database=/srv/a.db"},
        {"", ""},
    };
    for (const auto& [connection, shown] : cases) {
        EXPECT_EQ(ShownConnectionString(connection), shown) << connection;
    }
}

// What the window edits is the shown string; saving it keeps the passwords it still hides.
TEST(OdbcConnectionString, HiddenPasswordsAreGivenBackTheirValues) {
    const struct {
        std::string original;
        std::string edited;
        std::string restored;
    } cases[] = {
        {"DSN=entre;UID=skylt;PWD=hemligt", "DSN=entre;UID=skylt;PWD=***", "DSN=entre;UID=skylt;PWD=hemligt"},
        {"DSN=entre;PWD=hemligt", "DSN=utgang;UID=ny;PWD=***", "DSN=utgang;UID=ny;PWD=hemligt"},
        {"DSN=entre;PWD=hemligt", "DSN=entre;PWD=nytt", "DSN=entre;PWD=nytt"},
        {"DSN=entre;PWD=hemligt", "DSN=entre", "DSN=entre"},
        {"pwd={he;mli}}gt};Server=db", "pwd=***;Server=db", "pwd={he;mli}}gt};Server=db"},
        {"PWD=a;PWD=b", "PWD=***;PWD=***", "PWD=a;PWD=b"},
        {"PWD={unclosed;Server=db", "PWD=***", "PWD={unclosed;Server=db"},
        {"Password=x2", "PWD=***", "PWD=***"},
        {"DSN=entre", "DSN=entre;PWD=***", "DSN=entre;PWD=***"},
    };
    // A *** is filled only from a password of the same key in the original, so Password=x2 leaves
    // PWD=*** unfilled. A changed value is kept as typed, and a key the edit removed stays
    // removed.
    for (const auto& c : cases) {
        EXPECT_EQ(WithPasswordsOf(c.edited, c.original), c.restored) << c.original << " / " << c.edited;
    }
}

TEST(OdbcConnectionString, PasswordsAreWipedFromTextsAsWrittenAndAsMeant) {
    // The braced value is listed as written and as meant, with the braces removed and }} made }.
    // The empty PWD= adds nothing.
    const auto passwords = ConnectionPasswords("DSN=entre;PWD={he;mli}}gt};Password=x2;UID=skylt;PWD=");
    EXPECT_EQ(passwords, (std::vector<std::string>{"{he;mli}}gt}", "he;mli}gt", "x2"}));
    EXPECT_EQ(WithoutPasswords("login {he;mli}}gt} failed: he;mli}gt, he;mli}gt and x2", passwords),
              "login *** failed: ***, *** and ***");
    // The hidden text "*" is itself replaced by ***, and an empty list leaves the text as it is.
    EXPECT_EQ(WithoutPasswords("a*b", {"*"}), "a***b");
    EXPECT_EQ(WithoutPasswords("nothing to hide", {}), "nothing to hide");
}

// The file's value takes the place of PWDFILE, and every other PWD or Password key is dropped.
// Only one final \n or \r\n is cut. Braces are added when the value holds ; or } or has spaces at
// its ends, and an empty file gives an empty PWD.
TEST(OdbcConnectionString, PasswordFileBecomesAPasswordInItsPlace) {
    TempDir dir;
    const struct {
        std::string Content;
        std::string Connection;
        std::string Resolved;
    } cases[] = {
        {"hemligt\n", "DSN=entre;PWDFILE=%;UID=skylt", "DSN=entre;PWD=hemligt;UID=skylt"},
        {"hemligt\r\n", "DSN=entre;pwdfile = {%}", "DSN=entre;PWD=hemligt"},
        {"hemligt", "PWD=old;DSN=entre;PWDFILE=%;Password=older", "DSN=entre;PWD=hemligt"},
        // Only the final line break goes; a value that needs braces gets them.
        {"two\nlines\n\n", "PWDFILE=%", "PWD=two\nlines\n"},
        {"he;mli}gt\n", "PWDFILE=%", "PWD={he;mli}}gt}"},
        {" spaced ", "PWDFILE=%", "PWD={ spaced }"},
        {"", "PWDFILE=%;DSN=entre", "PWD=;DSN=entre"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Write("pw", c.Content).string();
        std::string connection = c.Connection;
        // Puts the temporary file's path where % stands in the case's connection string.
        connection.replace(connection.find('%'), 1, path);
        EXPECT_EQ(WithPasswordFromFile(connection), c.Resolved) << c.Connection;
    }
    // Without PWDFILE the string comes back unchanged.
    EXPECT_EQ(WithPasswordFromFile("DSN=entre;PWD=x"), "DSN=entre;PWD=x");
}

TEST(OdbcConnectionString, UnreadablePasswordFileFailsNamingIt) {
    TempDir dir;
    // Both a path that does not exist and a directory must fail with a message that names the
    // path.
    const std::vector<std::string> paths = {(dir / "missing").string(), dir.Path().string()};
    for (const std::string& path : paths) {
        try {
            WithPasswordFromFile("DSN=entre;PWDFILE=" + path);
            ADD_FAILURE() << "read " << path;
        } catch (const EVorlixError& error) {
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("Cannot read the password file: Cannot open file \"" + path + "\"."))
                << error.what();
        }
    }
}

} // namespace
