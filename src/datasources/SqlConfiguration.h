#pragma once

#include <string>

// The configuration text of an SQL source, CONNECTION|QUERY: an ODBC connection string (which may
// name a DSN of odbc.ini) and the query whose rows make the value.
struct TSqlConfiguration {
    std::string Connection;
    std::string Query;

    bool operator==(const TSqlConfiguration&) const = default;
};

// Splits at the first bar that is followed by a query (SELECT or WITH after blanks and comments), so
// that a bar in a password or in the query stays where it belongs; without such a bar at the first
// bar. A text without a bar is all connection string.
TSqlConfiguration SplitSqlConfiguration(const std::string& text);
// The two parts joined by a bar; splits back into the same parts whenever the query is a query and
// the connection string holds no bar followed by one.
std::string JoinSqlConfiguration(const TSqlConfiguration& configuration);

// Fails with a message saying what is wrong unless `query` is one statement that starts, after
// blanks and comments, with SELECT or WITH (in any case). A final semicolon is allowed.
void CheckSqlQuery(const std::string& query);
// CheckSqlQuery, and fails when the connection string is empty.
void CheckSqlConfiguration(const TSqlConfiguration& configuration);
