// The one place that talks to unixODBC.
#include "datasources/OdbcConnection.h"

#include "datasources/OdbcConnectionString.h"
#include "datasources/SqlConfiguration.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <optional>

namespace {

// Enough to say what went wrong; drivers may stack many records for one failure.
constexpr SQLSMALLINT MaxDiagnostics = 4;
// Column texts are read in pieces of this size, so that no column is read whole before its size is
// known to fit.
constexpr std::size_t ChunkSize = 64 * 1024;
// Rows beyond the limit are asked for too, to know that the result was cut.
constexpr std::size_t MaxRowsAsked = TOdbcConnection::MaxRows + 1;
constexpr std::size_t MaxDataSources = 1000;

SQLPOINTER IntegerAttribute(std::uintptr_t value) {
    return reinterpret_cast<SQLPOINTER>(value);
}

// A driver's message on one line: line breaks and other control characters become blanks, and runs of
// blanks one.
std::string OneLine(const std::string& message) {
    std::string line;
    for (const char c : message) {
        const bool blank = std::iscntrl(static_cast<unsigned char>(c)) != 0 || c == ' ';
        if (!blank) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (line.ends_with(' ')) {
        line.pop_back();
    }
    return line;
}

std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const std::vector<std::string>& passwords) {
    std::string text;
    for (SQLSMALLINT record = 1; record <= MaxDiagnostics; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(type, handle, record, state, &native, message, sizeof(message), &length))) {
            break;
        }
        // Wiped before anything else changes the message, so that a password shows nowhere.
        const std::string said = WithoutPasswords(reinterpret_cast<char*>(message), passwords);
        text += (text.empty() ? "" : "; ") +
                SprintF("%s (SQLSTATE %s)", OneLine(said), reinterpret_cast<char*>(state));
    }
    return text.empty() ? "the driver gave no reason" : text;
}

[[noreturn]] void QueryFailed(SQLSMALLINT type, SQLHANDLE handle, const std::vector<std::string>& passwords) {
    throw EVorlixError(SprintF("SQL query failed: %s", Diagnostics(type, handle, passwords)));
}

// unixODBC writes process-wide buffers, unguarded, while it makes or frees an environment, so
// the workers of several sources take turns at it. Both are quick: no connection is made under it.
std::mutex& EnvironmentLock() {
    static std::mutex lock;
    return lock;
}

// An ODBC 3 environment for its lifetime.
class TEnvironment {
public:
    TEnvironment() {
        const std::lock_guard lock(EnvironmentLock());
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &FHandle))) {
            throw EVorlixError("unixODBC cannot be used: no environment");
        }
        SQLSetEnvAttr(FHandle, SQL_ATTR_ODBC_VERSION, IntegerAttribute(SQL_OV_ODBC3), 0);
    }
    ~TEnvironment() {
        const std::lock_guard lock(EnvironmentLock());
        SQLFreeHandle(SQL_HANDLE_ENV, FHandle);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    SQLHENV Handle() const { return FHandle; }

private:
    SQLHENV FHandle = SQL_NULL_HENV;
};

bool IsDecimalType(SQLLEN type) {
    return type == SQL_NUMERIC || type == SQL_DECIMAL || type == SQL_FLOAT || type == SQL_REAL ||
           type == SQL_DOUBLE;
}

// Reads the result of an executed statement into value lines.
class TResultReader {
public:
    TResultReader(SQLHSTMT statement, const std::vector<std::string>& passwords, char decimalSeparator)
        : FStatement(statement), FPasswords(passwords), FDecimalSeparator(decimalSeparator),
          FChunk(ChunkSize) {}

    TSqlRows Read() {
        TSqlRows rows;
        const std::vector<bool> decimal = DecimalColumns();
        if (decimal.empty()) {
            return rows;
        }
        std::size_t size = 0;
        for (;;) {
            const SQLRETURN fetched = SQLFetch(FStatement);
            if (fetched == SQL_NO_DATA) {
                return rows;
            }
            Check(fetched);
            if (rows.Lines.size() == TOdbcConnection::MaxRows) {
                rows.Cut = true;
                return rows;
            }
            std::optional<std::string> line = ReadLine(decimal, TOdbcConnection::MaxTextSize - size);
            if (!line) {
                rows.Cut = true;
                return rows;
            }
            size += line->size();
            rows.Lines.push_back(std::move(*line));
        }
    }

private:
    void Check(SQLRETURN result) const {
        if (!SQL_SUCCEEDED(result)) {
            QueryFailed(SQL_HANDLE_STMT, FStatement, FPasswords);
        }
    }

    // For each column whether it holds decimal numbers; no columns when the statement gave no result.
    std::vector<bool> DecimalColumns() const {
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(FStatement, &count));
        std::vector<bool> decimal;
        for (SQLUSMALLINT column = 1; column <= count; ++column) {
            SQLLEN type = 0;
            SQLColAttribute(FStatement, column, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
            decimal.push_back(IsDecimalType(type));
        }
        return decimal;
    }

    // The current row as a line of at most `room` bytes; nothing when it is longer.
    std::optional<std::string> ReadLine(const std::vector<bool>& decimal, std::size_t room) {
        std::string line;
        for (std::size_t column = 0; column < decimal.size(); ++column) {
            if (column > 0) {
                line += ' ';
            }
            const std::size_t start = line.size();
            if (!AppendColumn(static_cast<SQLUSMALLINT>(column + 1), line, room)) {
                return std::nullopt;
            }
            if (decimal[column]) {
                std::replace(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), '.',
                             FDecimalSeparator);
            }
        }
        return line;
    }

    // Appends the column's text, NULL as nothing, piece by piece; false as soon as `line` would
    // grow beyond `room` bytes.
    bool AppendColumn(SQLUSMALLINT column, std::string& line, std::size_t room) {
        for (;;) {
            SQLLEN available = 0;
            const SQLRETURN result = SQLGetData(FStatement, column, SQL_C_CHAR, FChunk.data(),
                                                static_cast<SQLLEN>(FChunk.size()), &available);
            if (result == SQL_NO_DATA || (SQL_SUCCEEDED(result) && available == SQL_NULL_DATA)) {
                return true;
            }
            Check(result);
            // A piece that filled the buffer holds its size less the closing zero, and more follows.
            const bool more = available == SQL_NO_TOTAL || available >= static_cast<SQLLEN>(FChunk.size());
            const std::size_t piece = more ? FChunk.size() - 1 : static_cast<std::size_t>(available);
            if (line.size() + piece > room) {
                return false;
            }
            line.append(FChunk.data(), piece);
            if (!more) {
                return true;
            }
        }
    }

    SQLHSTMT FStatement;
    const std::vector<std::string>& FPasswords;
    char FDecimalSeparator;
    std::vector<char> FChunk;
};

void SetStatementLimit(SQLHSTMT statement, SQLINTEGER attribute, std::size_t value) {
    // A driver that does not know a limit is still bound by the reading above.
    SQLSetStmtAttr(statement, attribute, IntegerAttribute(value), 0);
}

} // namespace

// The environment and the connection handle of an open connection.
struct TOdbcConnection::THandles {
    TEnvironment Environment;
    SQLHDBC Connection = SQL_NULL_HDBC;
    bool Connected = false;
    bool ManualCommit = false;

    ~THandles() {
        if (Connected) {
            if (ManualCommit) {
                SQLEndTran(SQL_HANDLE_DBC, Connection, SQL_ROLLBACK);
            }
            SQLDisconnect(Connection);
        }
        if (Connection != SQL_NULL_HDBC) {
            SQLFreeHandle(SQL_HANDLE_DBC, Connection);
        }
    }
};

TOdbcConnection::TOdbcConnection() = default;

TOdbcConnection::~TOdbcConnection() = default;

void TOdbcConnection::Open(const std::string& connection, int loginTimeoutSeconds) {
    Close();
    std::string resolved = WithPasswordFromFile(connection);
    FPasswords = ConnectionPasswords(resolved);
    auto handles = std::make_unique<THandles>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, handles->Environment.Handle(), &handles->Connection))) {
        throw EVorlixError("unixODBC cannot be used: no connection handle");
    }
    const auto timeout = static_cast<std::uintptr_t>(std::max(loginTimeoutSeconds, 1));
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_LOGIN_TIMEOUT, IntegerAttribute(timeout), 0);
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_CONNECTION_TIMEOUT, IntegerAttribute(timeout), 0);
    const SQLRETURN result =
        SQLDriverConnect(handles->Connection, nullptr, reinterpret_cast<SQLCHAR*>(resolved.data()), SQL_NTS,
                         nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        throw EVorlixError(SprintF("Cannot connect to %s: %s", ShownConnectionString(connection),
                                   Diagnostics(SQL_HANDLE_DBC, handles->Connection, FPasswords)));
    }
    handles->Connected = true;
    // Drivers that cannot open read-only answer with an error or a changed value; the rollback after
    // every query is the guard that remains.
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_ACCESS_MODE, IntegerAttribute(SQL_MODE_READ_ONLY), 0);
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_AUTOCOMMIT, IntegerAttribute(SQL_AUTOCOMMIT_OFF), 0);
    // Asked rather than assumed: a driver may answer that it changed the value to another.
    SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
    handles->ManualCommit =
        SQL_SUCCEEDED(SQLGetConnectAttr(handles->Connection, SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr)) &&
        autocommit == SQL_AUTOCOMMIT_OFF;
    FHandles = std::move(handles);
}

void TOdbcConnection::Close() {
    FHandles.reset();
}

TSqlRows TOdbcConnection::Query(const std::string& query, int timeoutSeconds, char decimalSeparator) {
    CheckSqlQuery(query);
    if (!FHandles) {
        throw EVorlixError("SQL query failed: not connected");
    }
    const auto statement = static_cast<SQLHSTMT>(BeginStatement());
    TSqlRows rows;
    try {
        SetStatementLimit(statement, SQL_ATTR_QUERY_TIMEOUT,
                          static_cast<std::size_t>(std::max(timeoutSeconds, 1)));
        SetStatementLimit(statement, SQL_ATTR_MAX_ROWS, MaxRowsAsked);
        SetStatementLimit(statement, SQL_ATTR_MAX_LENGTH, MaxTextSize);
        std::string text = query;
        const SQLRETURN executed = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
        if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA) {
            QueryFailed(SQL_HANDLE_STMT, statement, FPasswords);
        }
        rows = TResultReader(statement, FPasswords, decimalSeparator).Read();
    } catch (...) {
        EndStatement(statement);
        // The query's failure is the one to report; a connection that cannot roll back fails the next.
        RollBack();
        throw;
    }
    EndStatement(statement);
    if (!RollBack()) {
        QueryFailed(SQL_HANDLE_DBC, FHandles->Connection, FPasswords);
    }
    return rows;
}

void TOdbcConnection::Cancel() {
    std::lock_guard lock(FStatementLock);
    FCancelled = true;
    if (FStatement != nullptr) {
        SQLCancel(static_cast<SQLHSTMT>(FStatement));
    }
}

void* TOdbcConnection::BeginStatement() {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, FHandles->Connection, &statement))) {
        QueryFailed(SQL_HANDLE_DBC, FHandles->Connection, FPasswords);
    }
    std::lock_guard lock(FStatementLock);
    if (FCancelled) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw EVorlixError("SQL query failed: cancelled");
    }
    FStatement = statement;
    return statement;
}

void TOdbcConnection::EndStatement(void* statement) {
    {
        std::lock_guard lock(FStatementLock);
        FStatement = nullptr;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statement));
}

bool TOdbcConnection::RollBack() {
    return !FHandles->ManualCommit ||
           SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, FHandles->Connection, SQL_ROLLBACK));
}

std::vector<TOdbcDataSource> OdbcDataSources() {
    std::vector<TOdbcDataSource> sources;
    try {
        const TEnvironment environment;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        SQLCHAR name[256];
        SQLCHAR driver[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT driverLength = 0;
        while (sources.size() < MaxDataSources &&
               SQL_SUCCEEDED(SQLDataSources(environment.Handle(), direction, name, sizeof(name), &nameLength,
                                            driver, sizeof(driver), &driverLength))) {
            sources.push_back({reinterpret_cast<char*>(name), reinterpret_cast<char*>(driver)});
            direction = SQL_FETCH_NEXT;
        }
    } catch (const EVorlixError&) {
        // Without unixODBC there is nothing to offer.
    }
    return sources;
}
