/*
 * Tests how an SQL source's configuration text splits into a connection string and a query at a
 * bar, and which queries are accepted. The split takes the first bar that a query follows, so a
 * bar inside a password or inside the query stays in its own part, and the look-ahead has to stay
 * linear. CheckSqlQuery accepts one SELECT or WITH statement, looking past whitespace, comments
 * and quoted text, and refuses others with a reason. CheckSqlConfiguration also requires a
 * non-blank connection string.
 */
#include "datasources/SqlConfiguration.h"

#include "platform/VorlixError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the refusal message, or "accepted" when CheckSqlQuery does not throw.
std::string QueryRefusal(const std::string& query) {
    try {
        CheckSqlQuery(query);
    } catch (const EVorlixError& error) {
        return error.what();
    }
    return "accepted";
}

struct TSplitCase {
    std::string Text;
    TSqlConfiguration Expected;
};

// "selection" starts with the letters of select but is not the word, so the bar before it does not
// split. Leading comments may come before the query's first word.
TEST(SqlConfiguration, SplitsAtTheFirstBarFollowedByAQuery) {
    const std::vector<TSplitCase> cases = {
        {"Driver=SQLite3;Database=/srv/entre/besok.db|SELECT count(*) FROM besok WHERE dag = date('now')",
         {"Driver=SQLite3;Database=/srv/entre/besok.db",
          "SELECT count(*) FROM besok WHERE dag = date('now')"}},
        // A bar in the password stays in the connection string, a bar in the query in the query.
        {"DSN=entre;UID=skylt;PWD=a|b|SELECT namn || '|' || tid FROM bokningar",
         {"DSN=entre;UID=skylt;PWD=a|b", "SELECT namn || '|' || tid FROM bokningar"}},
        {"DSN=entre;PWD=x|selection|select 1", {"DSN=entre;PWD=x|selection", "select 1"}},
        {"DSN=entre| -- visitors\n  WITH v AS (SELECT 1) SELECT * FROM v",
         {"DSN=entre", " -- visitors\n  WITH v AS (SELECT 1) SELECT * FROM v"}},
        {"DSN=entre|/* a|b */ SELECT 1", {"DSN=entre", "/* a|b */ SELECT 1"}},
        // Without a query after any bar, the first bar splits, so that the check can say why.
        {"DSN=entre|DELETE FROM besok|x", {"DSN=entre", "DELETE FROM besok|x"}},
        {"DSN=entre|", {"DSN=entre", ""}},
        {"DSN=entre", {"DSN=entre", ""}},
        {"", {"", ""}},
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SplitSqlConfiguration(c.Text), c.Expected);
    }
}

TEST(SqlConfiguration, JoinedPartsSplitBackIntoTheSameParts) {
    const std::vector<TSqlConfiguration> configurations = {
        {"Driver={PostgreSQL Unicode};Server=db;PWD={p|w}", "SELECT a || b FROM t"},
        {"DSN=entre", "  with x as (select 1) select * from x"},
        {"", "SELECT 1"},
    };
    for (const TSqlConfiguration& configuration : configurations) {
        // Joining puts one bar between the parts, and splitting must find that same bar even when
        // the connection string and the query hold bars of their own.
        const std::string joined = JoinSqlConfiguration(configuration);
        SCOPED_TRACE(joined);
        EXPECT_EQ(SplitSqlConfiguration(joined), configuration);
    }
    EXPECT_EQ(JoinSqlConfiguration({"DSN=entre", "SELECT 1"}), "DSN=entre|SELECT 1");
}

TEST(SqlConfiguration, SplitLooksAheadFromManyBarsInLinearTime) {
    // Every bar opens a comment that never closes: looking ahead from each bar anew would take hours.
    std::string connection = "DSN=entre";
    // Each added piece is a bar followed by an unclosed block comment and a line comment, 200000
    // times over.
    for (int i = 0; i < 200000; ++i) {
        connection += "|/* |-- ";
    }
    const TSqlConfiguration split = SplitSqlConfiguration(connection + "|SELECT 1");
    // None of these bars is followed by a query, so all of them stay in the connection string.
    EXPECT_EQ(split.Connection, connection);
    EXPECT_EQ(split.Query, "SELECT 1");
}

// The first word is matched without regard to case and may be followed at once by a parenthesis.
// One closing semicolon is allowed, with only comments after it. Semicolons inside quotes or
// comments do not count.
TEST(SqlConfiguration, AcceptsOneSelectOrWithStatement) {
    const std::vector<std::string> accepted = {
        "SELECT 1",
        "select count(*) from besok",
        " \r\n\tSeLeCt 1",
        "-- visitors today\nSELECT 1",
        "/* visitors; all */ WITH v AS (SELECT 1) SELECT * FROM v",
        "SELECT(1)",
        "SELECT 1;",
        "SELECT 1; -- done\n /* really */ ",
        "SELECT 'a;b', \"c;d\", `e;f` FROM t",
        "SELECT 'it''s; fine' /* ; DELETE FROM t */",
    };
    for (const std::string& query : accepted) {
        EXPECT_EQ(QueryRefusal(query), "accepted") << query;
    }
}

// What is left after comments must be non-empty, and an unclosed comment leaves nothing. The first
// word is quoted as written, whole up to whitespace, so "SELECTED" and "(SELECT" are refused. A
// semicolon in a line comment does not end the statement, but any real second semicolon does.
TEST(SqlConfiguration, RefusesAnythingElseSayingWhy) {
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "The SQL query is empty"},
        {"  -- nothing but a comment", "The SQL query is empty"},
        {"/* unclosed", "The SQL query is empty"},
        {"DELETE FROM besok", "The SQL query must start with SELECT or WITH, not \"DELETE\""},
        {" insert into besok values (1)", "The SQL query must start with SELECT or WITH, not \"insert\""},
        {"SELECTED FROM t", "The SQL query must start with SELECT or WITH, not \"SELECTED\""},
        {"(SELECT 1)", "The SQL query must start with SELECT or WITH, not \"(SELECT\""},
        {"SELECT 1; DELETE FROM besok", "The SQL query must be a single statement"},
        {"SELECT ';'; UPDATE t SET a = 1", "The SQL query must be a single statement"},
        {"SELECT 1 -- a;\n; DROP TABLE t", "The SQL query must be a single statement"},
        {"SELECT 1;;", "The SQL query must be a single statement"},
    };
    for (const auto& [query, message] : refused) {
        EXPECT_EQ(QueryRefusal(query), message) << query;
    }
}

TEST(SqlConfiguration, ConfigurationNeedsAConnectionStringAndAQuery) {
    const auto refusal = [](const TSqlConfiguration& configuration) -> std::string {
        try {
            CheckSqlConfiguration(configuration);
        } catch (const EVorlixError& error) {
            return error.what();
        }
        return "accepted";
    };
    EXPECT_EQ(refusal({"DSN=entre", "SELECT 1"}), "accepted");
    // A connection string of spaces only counts as empty. The query is checked with the same rules
    // as CheckSqlQuery, and a text without a bar splits into an empty query.
    EXPECT_EQ(refusal({" ", "SELECT 1"}), "The SQL connection string is empty");
    EXPECT_EQ(refusal({"DSN=entre", "DROP TABLE t"}),
              "The SQL query must start with SELECT or WITH, not \"DROP\"");
    EXPECT_EQ(refusal(SplitSqlConfiguration("DSN=entre")), "The SQL query is empty");
}

} // namespace
