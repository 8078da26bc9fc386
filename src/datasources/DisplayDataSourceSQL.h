#pragma once

#include "datasources/DisplayDataSourceBase.h"
#include "datasources/SqlConfiguration.h"

#include <memory>
#include <string>

class TSqlQueryWorker;

// The rows of an SQL query through ODBC, each row one value line. The query runs on a worker of
// its own: a due refresh (the interval has passed) starts it, when none is running, and answers
// false; the first refresh after it has finished takes its rows as the value and answers true. A failure (one that the database
// answers, a connection that cannot be opened, no answer in time) becomes the value "Error
// Datasource NAME while querying:WHY" and is logged when it differs from the one before; the
// connection is opened again by the next due query. The password of the connection string never
// leaves the source: ShownConfiguration and every message write it as ***.
class TDisplayDataSourceSQL : public TDisplayDataSourceBase {
public:
    TDisplayDataSourceSQL(const std::string& name, const std::string& configuration);
    ~TDisplayDataSourceSQL() override;

    int GetDataSourceType() const override { return DisplayDataSourceType_SQL; }
    std::string GetConfiguration() const override;
    std::string ShownConfiguration() const override;
    const std::string& LastFailure() const override { return FLastFailure; }
    // Takes the new configuration, giving up a query in flight; the due time is left alone.
    void Reinitialize(const std::string& configuration) override;
    bool RefreshData() override;

    // The query's time-out for a source refreshed every `intervalMsec`: the interval in whole
    // seconds, rounded up, held to 1..15.
    static int QueryTimeoutSeconds(std::int64_t intervalMsec);

private:
    // Whether the interval has passed since the last due query; the value stays as it is.
    bool Due();
    void StartQuery();
    void TakeAnswer();
    void ShowFailure(const std::string& why);

    TSqlConfiguration FConfiguration;
    // What is wrong with the configuration, for which no query is run; empty when nothing.
    std::string FProblem;
    std::unique_ptr<TSqlQueryWorker> FWorker;
    std::string FLastFailure;
    bool FCutLogged = false;
};
