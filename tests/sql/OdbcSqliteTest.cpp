/*
 * Tests TOdbcConnection against a SQLite database file built for each test from Visits. The
 * fixture opens the connection in its constructor, and Query always passes a 5 s time-out. The
 * tests cover how rows and NULLs become lines, the decimal separator, the limits on rows and on
 * text with the Cut flag, the driver's failure messages, refused write statements, and Cancel. The
 * tests outside the fixture cover Open failures, which mask the password, and data sources listed
 * from the file named by ODBCINI.
 */
#include "datasources/OdbcConnection.h"

#include "SqlTestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const std::string Visits = R"(
CREATE TABLE besok (dag TEXT, antal INTEGER, andel REAL, notis TEXT);
INSERT INTO besok VALUES ('2026-03-14', 42, 0.5, NULL), ('2026-03-15', 7, 1.25, 'å ö');
CREATE TABLE tom (x INTEGER);
)";

// A query for the numbers 1 to `count`, one a row.
std::string Numbers(int count) {
    // The query yields the rows 1 to count in order. With count 3 it gives "1", "2", "3".
    return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
           std::to_string(count) + ") SELECT x FROM n";
}

class OdbcSqlite : public ::testing::Test {
protected:
    // Database is declared before Connection, so the file exists before Open runs.
    OdbcSqlite() : Database(Visits) { Connection.Open(Database.Connection(), 5); }

    TSqlRows Query(const std::string& query, char decimalSeparator = '.') {
        return Connection.Query(query, 5, decimalSeparator);
    }

    SqliteFile Database;
    TOdbcConnection Connection;
};

TEST_F(OdbcSqlite, EveryRowBecomesAValueLine) {
    // NULL becomes an empty value, so two NULLs give a single space. A leading comment and a
    // trailing semicolon still pass the check.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"SELECT antal FROM besok WHERE dag = '2026-03-14'", {"42"}},
        {"SELECT dag, antal, andel, notis FROM besok ORDER BY dag",
         {"2026-03-14 42 0.5 ", "2026-03-15 7 1.25 å ö"}},
        {"SELECT notis FROM besok ORDER BY dag", {"", "å ö"}},
        {"SELECT NULL, NULL", {" "}},
        {"SELECT x FROM tom", {}},
        {"-- how many\nselect count(*) from besok;", {"2"}},
    };
    for (const auto& [query, lines] : cases) {
        SCOPED_TRACE(query);
        const TSqlRows rows = Query(query);
        EXPECT_EQ(rows.Lines, lines);
        EXPECT_FALSE(rows.Cut);
    }
}

TEST_F(OdbcSqlite, DecimalColumnsTakeTheDecimalSeparator) {
    // Only the REAL column takes the separator. The integer and the text 'v1.2' are unchanged.
    EXPECT_EQ(Query("SELECT andel, antal, 'v1.2' FROM besok ORDER BY dag", ',').Lines,
              (std::vector<std::string>{"0,5 42 v1.2", "1,25 7 v1.2"}));
}

TEST_F(OdbcSqlite, AtMostAThousandRowsAndCutSaysSo) {
    const struct {
        int Count;
        bool Cut;
    } cases[] = {{999, false}, {1000, false}, {1001, true}, {20000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        const TSqlRows rows = Query(Numbers(c.Count));
        ASSERT_EQ(rows.Lines.size(), std::min<std::size_t>(c.Count, TOdbcConnection::MaxRows));
        EXPECT_EQ(rows.Lines.front(), "1");
        // The last line equals the count of lines, so the rows kept are the first ones, in order.
        EXPECT_EQ(rows.Lines.back(), std::to_string(rows.Lines.size()));
        EXPECT_EQ(rows.Cut, c.Cut);
    }
}

TEST_F(OdbcSqlite, AtMostEightMebibytesOfTextInWholeRows) {
    // Rows of 10000 characters: as many whole rows as fit.
    const TSqlRows wide = Query("SELECT hex(zeroblob(5000)) FROM (" + Numbers(900) + ")");
    EXPECT_TRUE(wide.Cut);
    EXPECT_EQ(wide.Lines.size(), TOdbcConnection::MaxTextSize / 10000);
    EXPECT_EQ(wide.Lines.back(), std::string(10000, '0'));

    // A long column comes in pieces and whole.
    const TSqlRows longColumn = Query("SELECT hex(zeroblob(100000)) || 'end', 'next'");
    EXPECT_FALSE(longColumn.Cut);
    ASSERT_EQ(longColumn.Lines.size(), 1U);
    EXPECT_EQ(longColumn.Lines[0], std::string(200000, '0') + "end next");

    // A column larger than the limit is not read to its end.
    const TSqlRows tooLong = Query("SELECT 'first' UNION ALL SELECT hex(zeroblob(4200000))");
    EXPECT_TRUE(tooLong.Cut);
    EXPECT_EQ(tooLong.Lines, std::vector<std::string>{"first"});
}

TEST_F(OdbcSqlite, FailuresCarryTheDriversMessageAndTheConnectionGoesOn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SELECT FROM WHERE", "SQL query failed: [SQLite]near \"FROM\": syntax error (1) (SQLSTATE HY000)"},
        {"SELECT * FROM saknas", "SQL query failed: [SQLite]no such table: saknas (1) (SQLSTATE HY000)"},
    };
    for (const auto& [query, message] : cases) {
        EXPECT_EQ(Failure([&] { Query(query); }), message);
        // After each failure the same connection still answers.
        EXPECT_EQ(Query("SELECT 1").Lines, std::vector<std::string>{"1"});
    }
}

TEST_F(OdbcSqlite, WriteStatementsAreRefusedBeforeTheyReachTheDatabase) {
    EXPECT_EQ(Failure([&] { Query("DELETE FROM besok"); }),
              "The SQL query must start with SELECT or WITH, not \"DELETE\"");
    EXPECT_EQ(Failure([&] { Query("SELECT 1; DELETE FROM besok"); }),
              "The SQL query must be a single statement");
    // The table still has its two rows. This Execute returns output that ends in a newline.
    EXPECT_EQ(Database.Execute("SELECT count(*) FROM besok"), "2\n");
}

TEST_F(OdbcSqlite, CancelEndsARunningQueryAndEveryLaterOne) {
    std::string failure;
    // Cancel may come before or during the runaway query. It stays in force either way, so the
    // runaway fails and the join always returns.
    std::thread runaway([&] {
        failure = Failure([&] {
            Query("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                  "SELECT count(*) FROM n");
        });
    });
    Connection.Cancel();
    runaway.join();
    EXPECT_TRUE(failure.starts_with("SQL query failed: ")) << failure;
    // Every query after Cancel fails at once.
    EXPECT_EQ(Failure([&] { Query("SELECT 1"); }), "SQL query failed: cancelled");
}

TEST(OdbcConnect, FailuresNameTheConnectionButNeverItsPassword) {
    TOdbcConnection connection;
    EXPECT_EQ(
        Failure([&] { connection.Open("Driver=NoSuchDriver;UID=skylt;PWD=Hemligt-1", 5); }),
        "Cannot connect to Driver=NoSuchDriver;UID=skylt;PWD=***: [unixODBC][Driver Manager]Can't open lib "
        "'NoSuchDriver' : file not found (SQLSTATE 01000)");
    // A braced value is masked whole, including the semicolon inside the braces.
    EXPECT_EQ(
        Failure([&] { connection.Open("DSN=saknas;PWD={Hemligt;1}", 5); }),
        "Cannot connect to DSN=saknas;PWD=***: [unixODBC][Driver Manager]Data source name not found and no "
        "default driver specified (SQLSTATE IM002)");
    // A password file is read when connecting, and the connection string shown as configured.
    const TempDir dir;
    const std::string passwordFile = dir.Write("pw", "Hemligt-2\n").string();
    // A PWDFILE entry is shown as written, and the file's content is never shown.
    EXPECT_EQ(
        Failure([&] { connection.Open("Driver=NoSuchDriver;PWDFILE=" + passwordFile, 5); }),
        "Cannot connect to Driver=NoSuchDriver;PWDFILE=" + passwordFile +
            ": [unixODBC][Driver Manager]Can't open lib 'NoSuchDriver' : file not found (SQLSTATE 01000)");
    const std::string missing = (dir / "saknas").string();
    // A missing password file fails before any connection attempt.
    EXPECT_EQ(Failure([&] { connection.Open("Driver=NoSuchDriver;PWDFILE=" + missing, 5); }),
              "Cannot read the password file: Cannot open file \"" + missing +
                  "\". No such file or directory");
    EXPECT_FALSE(connection.IsOpen());
    // Querying a connection that never opened fails with "not connected".
    EXPECT_EQ(Failure([&] { connection.Query("SELECT 1", 5); }), "SQL query failed: not connected");
}

TEST(OdbcConnect, DataSourcesOfOdbcIniAreListedAndReached) {
    const SqliteFile database(Visits);
    const std::string ini = database.Dir().Write(
        "odbc.ini", "[vorlix-besok]\nDriver=SQLite3\nDatabase=" + database.Path() + "\n");
    // The driver manager finds odbc.ini through ODBCINI. It is set for the listing and again for
    // Open, which reads the data source while connecting.
    setenv("ODBCINI", ini.c_str(), 1);
    const std::vector<TOdbcDataSource> sources = OdbcDataSources();
    unsetenv("ODBCINI");
    ASSERT_EQ(std::count_if(sources.begin(), sources.end(),
                            [](const TOdbcDataSource& source) {
                                return source.Name == "vorlix-besok" && source.Driver == "SQLite3";
                            }),
              1);
    setenv("ODBCINI", ini.c_str(), 1);
    TOdbcConnection connection;
    connection.Open("DSN=vorlix-besok", 5);
    unsetenv("ODBCINI");
    EXPECT_EQ(connection.Query("SELECT count(*) FROM besok", 5).Lines, std::vector<std::string>{"2"});
}

} // namespace
