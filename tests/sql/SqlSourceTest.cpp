/*
 * Tests the SQL data source against a SQLite file made for each test. Each source is built through
 * the kind table from a configuration of connection string, "|" and query, and is then refreshed
 * until its value applies. The fixture's test clock decides when a refresh is due, so tests
 * advance it past the interval to start another query. The checks cover how rows become value
 * lines, how failures become an error value and log lines, which configurations are refused, the
 * row cap, what the model reports and the settings of the kind.
 */
#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDataSourceSQL.h"
#include "datasources/DriverThreads.h"
#include "datasources/RefreshUntilApplied.h"
#include "model/LocalViewModel.h"
#include "platform/RegionalSettings.h"

#include "SqlTestSupport.h"
#include "support/ConfigurationDir.h"
#include "support/LogRecorder.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using SourceLines = std::vector<std::string>;

// Two rows with a NULL in the first, and an empty table, so the cases below can show a missing
// field and an answer with no rows.
const std::string Visitors = R"(
CREATE TABLE besokare (dag TEXT, antal INTEGER, andel REAL, notis TEXT);
INSERT INTO besokare VALUES ('2026-03-14', 42, 0.5, NULL), ('2026-03-15', 7, 1.25, 'Stängt');
CREATE TABLE ingenting (x INTEGER);
)";

// The source as the kind table builds it for a record, its messages recorded.
std::unique_ptr<TDisplayDataSourceBase> NewSqlSource(const std::string& configuration, TLogRecorder& log,
                                                  std::int64_t intervalMsec = 1000) {
    // Built by kind and value type rather than as a TDisplayDataSourceSQL, so the tests go through
    // the same path a saved record takes.
    auto source = TDisplayDataSourceBase::CreateDerived("Besok", DisplayDataSourceType_SQL, configuration,
                                                        intervalMsec, TDisplayDataSourceBase::ValueType_Text);
    // Attached at once so that messages logged while the source is made, such as a refused
    // configuration, are recorded too.
    source->SetOnLogMessage(log.Handler());
    return source;
}

class SqlSource : public ::testing::Test {
protected:
    SqlSource() : Database(Visitors) {}
    // Queries run on driver threads; TearDown runs before the members are destroyed, so the
    // database file is still there until every thread has finished or 10 s have passed.
    void TearDown() override { EXPECT_TRUE(WaitForDriverThreads(10s)); }

    // The part before "|" is the ODBC connection string and the rest the query, as the refused
    // cases further down show.
    std::string Configuration(const std::string& query) const { return Database.Connection() + "|" + query; }

    // Refreshes fall due by this clock and not by real time, so a test starts a query only by
    // calling Advance.
    TestClock Clock{SomeMoment()};
    SqliteFile Database;
    TLogRecorder Log;
};

TEST_F(SqlSource, RowsBecomeValueLinesAndFailuresAnErrorValue) {
    // SQLite's message follows this prefix directly, with no space after the closing bracket.
    const std::string prefix = "Error Datasource Besok while querying:SQL query failed: [SQLite]";
    const struct {
        std::string query;
        SourceLines lines;
    } cases[] = {
        {"SELECT antal FROM besokare WHERE dag = '2026-03-14'", {"42"}},
        {"SELECT dag, antal, andel, notis FROM besokare ORDER BY dag",
         {"2026-03-14 42 0,5 ", "2026-03-15 7 1,25 Stängt"}},
        {"SELECT notis FROM besokare ORDER BY dag", {"", "Stängt"}},
        {"SELECT x FROM ingenting", {}},
        {"SELECT FROM WHERE", {prefix + "near \"FROM\": syntax error (1) (SQLSTATE HY000)"}},
        {"SELECT * FROM saknas", {prefix + "no such table: saknas (1) (SQLSTATE HY000)"}},
    };
    // With a comma as decimal separator, 0.5 shows as "0,5" and 1.25 as "1,25". Columns are joined
    // by one space, and NULL gives an empty field, hence the trailing space in "2026-03-14 42 0,5
    // ".
    const TScopedRegionalSettings comma({.DecimalSeparator = ','});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Each case has a fresh source, so no value or failure carries over from the case before.
        const auto source = NewSqlSource(Configuration(c.query), Log);
        EXPECT_TRUE(RefreshUntilApplied(*source));
        EXPECT_EQ(source->Value.Lines(), c.lines);
        // A case counts as failed when its single expected line is an error value; an empty answer
        // is not a failure.
        const bool failed = !c.lines.empty() && c.lines[0].starts_with("Error ");
        EXPECT_EQ(source->LastFailure().empty(), !failed);
    }
}

TEST_F(SqlSource, OnlyADueRefreshStartsAQueryAndTheValueStaysMeanwhile) {
    // A table of its own, so that changing it leaves the shared rows alone.
    Database.Execute("CREATE TABLE raknare (n INTEGER); INSERT INTO raknare VALUES (1);");
    const auto source = NewSqlSource(Configuration("SELECT n FROM raknare"), Log, 1000);
    EXPECT_TRUE(RefreshUntilApplied(*source));
    EXPECT_EQ(source->Value.Lines(), SourceLines{"1"});
    Database.Execute("UPDATE raknare SET n = 2");
    // Not due: no query, however long the pass waits.
    Clock.Advance(999);
    // Real time passes too, yet the test clock is still 1 ms short of the 1000 ms interval.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(source->RefreshData());
    EXPECT_EQ(source->Value.Lines(), SourceLines{"1"});
    // Advance(1) reaches exactly 1000 ms after the last query, and that is enough to make the
    // refresh due.
    Clock.Advance(1);
    EXPECT_FALSE(source->RefreshData()) << "the due refresh only starts the query";
    EXPECT_EQ(source->Value.Lines(), SourceLines{"1"}) << "the value is kept while the query runs";
    // Polls until a refresh reports a new value, that is, until the started query has been
    // applied.
    EXPECT_TRUE(RefreshUntilTrue(*source));
    EXPECT_EQ(source->Value.Lines(), SourceLines{"2"});
}

TEST_F(SqlSource, EachChangeOfFailureIsLoggedOnce) {
    const auto source = NewSqlSource(Configuration("SELECT count(*) FROM senare"), Log, 1000);
    const std::string missing = "Error Datasource Besok while querying:SQL query failed: [SQLite]no such table: "
                                "senare (1) (SQLSTATE HY000)";
    // Three due refreshes that fail the same way; each Advance(1001) passes the 1000 ms interval.
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_TRUE(RefreshUntilApplied(*source));
        EXPECT_EQ(source->Value.Lines(), SourceLines{missing});
        Clock.Advance(1001);
    }
    // The repeated failure must appear in the log only once.
    EXPECT_EQ(Log.Count(" ERROR: " + missing), 1u) << Log.All();
    Database.Execute("CREATE TABLE senare (x INTEGER);");
    EXPECT_TRUE(RefreshUntilApplied(*source));
    EXPECT_EQ(source->Value.Lines(), SourceLines{"0"});
    EXPECT_EQ(source->LastFailure(), "");
    // Success clears the failure, so failing the same way again counts as a change and is logged a
    // second time.
    Database.Execute("DROP TABLE senare;");
    Clock.Advance(1001);
    EXPECT_TRUE(RefreshUntilApplied(*source));
    EXPECT_EQ(Log.Count(" ERROR: " + missing), 2u) << "the failure came back: " << Log.All();
}

TEST_F(SqlSource, ARefusedConfigurationIsLoggedWhenMadeAndNeverRun) {
    const struct {
        std::string configuration;
        std::string problem;
    } cases[] = {
        {Database.Connection() + "|DELETE FROM besokare",
         "The SQL query must start with SELECT or WITH, not \"DELETE\""},
        {Database.Connection() + "|SELECT 1; DELETE FROM besokare", "The SQL query must be a single statement"},
        {Database.Connection(), "The SQL query is empty"},
        {"|SELECT 1", "The SQL connection string is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        // A log of its own for each case, since the message is expected while the source is made.
        TLogRecorder log;
        const auto source = NewSqlSource(c.configuration, log);
        EXPECT_EQ(log.Messages(), SourceLines{" ERROR: Datasource Besok: " + c.problem});
        // A refused configuration never starts a query, so the first refresh already has a value
        // to apply.
        EXPECT_TRUE(source->RefreshData()) << "the failure is the value at once";
        EXPECT_EQ(source->Value.Lines(), SourceLines{"Error Datasource Besok while querying:" + c.problem});
        // Refreshing adds no log line beyond the one written when the source was made.
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    // Neither DELETE case touched the table: both rows are still there.
    EXPECT_EQ(Database.Execute("SELECT count(*) FROM besokare"), "2\n");
}

TEST_F(SqlSource, TooManyRowsAreCutAndLoggedOnce) {
    // A recursive query counting 1 to 1500; the value keeps the first 1000 rows, so its last line
    // is "1000".
    const auto source = NewSqlSource(Configuration("WITH RECURSIVE m(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM m "
                                                "WHERE x < 1500) SELECT x FROM m"),
                                  Log, 1000);
    for (int refresh = 0; refresh < 2; ++refresh) {
        EXPECT_TRUE(RefreshUntilApplied(*source));
        EXPECT_EQ(source->Value.Count(), 1000u);
        EXPECT_EQ(source->Value.Lines().back(), "1000");
        Clock.Advance(1001);
    }
    // Two refreshes each cut the rows, yet the cut is logged only once.
    EXPECT_EQ(Log.CountHolding("the rest is left out"), 1u) << Log.All();
}

// What the API and MQTT report: the failure shown as the value is the source's last error.
TEST_F(SqlSource, TheModelNotesTheFailureTheValueShows) {
    // The source goes through the written configuration files and the model, as a saved setup
    // would.
    ConfigurationDir config;
    config.AddSource("Besok", DisplayDataSourceType_SQL, 0, Configuration("SELECT count(*) FROM sena"))
        .SetTimeout(1000);
    config.Write();
    TLocalViewModel model;
    model.LoadFromDictionary(config.Path());
    const std::string missing = "SQL query failed: [SQLite]no such table: sena (1) (SQLSTATE HY000)";
    // ValuesVersion changes when collected values change, so this polls CollectData until a new
    // value has been applied.
    const auto collectUntilChanged = [&] {
        const std::uint64_t before = model.ValuesVersion();
        return WaitUntil([&] {
            model.CollectData();
            return model.ValuesVersion() != before;
        });
    };
    ASSERT_TRUE(collectUntilChanged());
    EXPECT_EQ(model.SourceStatus("Besok").LastError, missing);
    EXPECT_EQ(model.SourceStatus("Besok").ErrorCount, 1u);
    // The model quotes the error value, while a plain number such as "0" below is shown without
    // quotes.
    EXPECT_EQ(model.DataSourceRecords()[0].Value(), "\"Error Datasource Besok while querying:" + missing + "\"");
    Database.Execute("CREATE TABLE sena (x INTEGER);");
    // Exactly the 1000 ms set with SetTimeout, which makes the next refresh due.
    Clock.Advance(1000);
    ASSERT_TRUE(collectUntilChanged());
    EXPECT_EQ(model.SourceStatus("Besok").LastError, "");
    EXPECT_EQ(model.DataSourceRecords()[0].Value(), "0");
}

TEST(SqlSourceSettings, KindTableBuildsItAndThePasswordIsNeverShown) {
    const TDataSourceKind* kind = DataSourceKindOf(DisplayDataSourceType_SQL);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->Label, "SQL Databas");
    EXPECT_TRUE(kind->Offered());
    EXPECT_TRUE(kind->RefreshesOnInterval());
    // The password is in braces and holds a "|", which must not be taken as the divider before the
    // query.
    const std::string configuration = "DSN=entre;UID=skylt;PWD={hemligt|x}|SELECT namn FROM bokningar";
    const TDisplayDataSourceSQL source("Bokning", configuration);
    EXPECT_EQ(source.GetConfiguration(), configuration) << "saved as written";
    // The braced value is masked along with its "|", and the query after the real divider is shown
    // unchanged.
    EXPECT_EQ(source.ShownConfiguration(), "DSN=entre;UID=skylt;PWD=***|SELECT namn FROM bokningar");
}

TEST(SqlSourceSettings, QueryTimeOutIsTheIntervalHeldToOneToFifteenSeconds) {
    // Pairs of interval in ms and expected seconds: rounded up to whole seconds, so 1001 gives 2,
    // and held between 1 and 15, so 0 gives 1 and 65535 gives 15.
    const std::pair<std::int64_t, int> cases[] = {{0, 1},     {500, 1},    {1000, 1},  {1001, 2},
                                                  {5000, 5},  {15000, 15}, {15001, 15}, {65535, 15}};
    for (const auto& [interval, seconds] : cases) {
        EXPECT_EQ(TDisplayDataSourceSQL::QueryTimeoutSeconds(interval), seconds) << interval;
    }
}

} // namespace
