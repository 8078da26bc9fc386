#include "datasources/DisplayDataSourceSQL.h"

#include "datasources/OdbcConnectionString.h"
#include "datasources/SqlQueryWorker.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <chrono>

namespace {

std::chrono::steady_clock::time_point MonotonicNow() {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(MonotonicMsecs()));
}

} // namespace

TDisplayDataSourceSQL::TDisplayDataSourceSQL(const std::string& name, const std::string& configuration)
    : TDisplayDataSourceBase("TDisplayDataSourceSQL", name) {
    SetTimeoutMsec(5000);
    TDisplayDataSourceSQL::Reinitialize(configuration);
}

TDisplayDataSourceSQL::~TDisplayDataSourceSQL() = default;

std::string TDisplayDataSourceSQL::GetConfiguration() const {
    return JoinSqlConfiguration(FConfiguration);
}

std::string TDisplayDataSourceSQL::ShownConfiguration() const {
    return JoinSqlConfiguration({ShownConnectionString(FConfiguration.Connection), FConfiguration.Query});
}

void TDisplayDataSourceSQL::Reinitialize(const std::string& configuration) {
    TSqlConfiguration split = SplitSqlConfiguration(configuration);
    if (FWorker && split == FConfiguration) {
        return;
    }
    FConfiguration = std::move(split);
    // A worker given up goes at once; its run ends on its own.
    FWorker = std::make_unique<TSqlQueryWorker>();
    // Whatever the new configuration gives is news for the log.
    FProblem.clear();
    FLastFailure.clear();
    FCutLogged = false;
    try {
        CheckSqlConfiguration(FConfiguration);
    } catch (const EVorlixError& error) {
        FProblem = error.what();
        LogErrorFmt("Datasource %s: %s", Name(), FProblem);
        // Shown as the value at each due refresh, logged only here.
        FLastFailure = FProblem;
    }
}

int TDisplayDataSourceSQL::QueryTimeoutSeconds(std::int64_t intervalMsec) {
    const std::int64_t seconds = (std::max<std::int64_t>(intervalMsec, 0) + 999) / 1000;
    return static_cast<int>(std::clamp<std::int64_t>(seconds, 1, TSqlQueryWorker::MaxTimeoutSeconds));
}

bool TDisplayDataSourceSQL::RefreshData() {
    if (FWorker->Running()) {
        if (!FWorker->Finished(MonotonicNow())) {
            return false;
        }
        TakeAnswer();
        return true;
    }
    if (!Due()) {
        return false;
    }
    if (!FProblem.empty()) {
        ShowFailure(FProblem);
        return true;
    }
    StartQuery();
    return false;
}

bool TDisplayDataSourceSQL::Due() {
    if (TimeoutMsec() <= 0) {
        return false;
    }
    // Due once the whole interval has passed, not only after it: on the pass's 100 ms ticks a
    // source of 1000 ms then asks every second rather than every 1.1 s, and a row inserted shows
    // within the interval, the query and a tick.
    const std::int64_t now = MonotonicMsecs();
    if (LastTimeout != 0 && now - LastTimeout < TimeoutMsec()) {
        return false;
    }
    LastTimeout = now;
    return true;
}

void TDisplayDataSourceSQL::StartQuery() {
    FWorker->Start({.Connection = FConfiguration.Connection,
                    .Query = FConfiguration.Query,
                    .TimeoutSeconds = QueryTimeoutSeconds(TimeoutMsec()),
                    .DecimalSeparator = RegionalSettings().DecimalSeparator},
                   MonotonicNow());
}

void TDisplayDataSourceSQL::TakeAnswer() {
    TSqlRows rows;
    try {
        rows = FWorker->TakeRows();
    } catch (const EVorlixError& error) {
        ShowFailure(error.what());
        return;
    }
    FLastFailure.clear();
    Value.Clear();
    for (std::string& line : rows.Lines) {
        Value.Add(std::move(line));
    }
    if (rows.Cut && !FCutLogged) {
        LogWarningFmt("Datasource %s: the query gave more than %d rows or %d bytes; the rest is left out",
                      Name(), TOdbcConnection::MaxRows, TOdbcConnection::MaxTextSize);
    }
    FCutLogged = rows.Cut;
}

void TDisplayDataSourceSQL::ShowFailure(const std::string& why) {
    const std::string text = SprintF("Error Datasource %s while querying:%s", Name(), why);
    if (why != FLastFailure) {
        LogError(text);
        FLastFailure = why;
    }
    Value.SetText(text);
}
