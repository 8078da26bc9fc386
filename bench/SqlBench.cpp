// SQL sources: what 20 of them, due on every pass, cost the collection pass (their queries run on
// workers of their own), and how soon a row inserted in PostgreSQL shows as a count on a display.

#include "LoopbackDisplays.h"
#include "Samples.h"

#include "datasources/DisplayDataSourceType.h"
#include "datasources/DriverThreads.h"
#include "model/LocalViewModel.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/PostgresServer.h"
#include "support/RunningSession.h"
#include "support/TestClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The program's collection tick, and an interval below it: every source is due on every pass.
constexpr std::int64_t SqlTickMsec = 100;
constexpr std::uint16_t SqlDueMsec = 50;
constexpr int SqlSources = 20;

void SqlCollectionPass(benchmark::State& state) {
    ConfigurationDir config;
    const std::string database = (config.Dir().Path() / "besok.db").string();
    RunToEnd({"/usr/bin/sqlite3", database,
              "CREATE TABLE besok (dag TEXT, antal INTEGER); INSERT INTO besok VALUES ('2026-03-14', 42);"});
    for (int source = 1; source <= SqlSources; ++source) {
        config.AddSource("Q" + std::to_string(source), DisplayDataSourceType_SQL, 0,
                         "Driver=SQLite3;Database=" + database + "|SELECT antal, dag FROM besok")
            .SetTimeout(SqlDueMsec);
    }
    config.AddDisplay("Hall", DisplayType_Vorlix3Ip, "127.0.0.1:9");
    config.Write();
    TestClock clock;
    {
        TLocalViewModel model;
        model.LoadFromDictionary(config.Path());
        TSamples passes;
        for (auto _ : state) {
            clock.Advance(SqlTickMsec);
            const auto start = std::chrono::steady_clock::now();
            model.CollectData();
            passes.AddIteration(state, std::chrono::steady_clock::now() - start);
            // Time for the queries to answer, as the tick gives them, so that most passes take an
            // answer and start the next query.
            std::this_thread::sleep_for(2ms);
        }
        const std::string value = model.GetDatasourceFromCache("Q1")->Value.Text();
        if (value != "42 2026-03-14\r\n") {
            state.SkipWithError(("the SQL sources give " + value).c_str());
        }
        state.counters["median_ms"] = passes.Median();
        state.counters["p99_ms"] = passes.Percentile(0.99);
    }
    WaitForDriverThreads(10s);
}

BENCHMARK(SqlCollectionPass)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// vorlix-headless's session in this process, its source counting the rows of a PostgreSQL table
// every second; a row inserted at a random moment of the interval.
void SqlInsertToDisplay(benchmark::State& state) {
    PostgresServer server;
    server.Execute("CREATE TABLE entre (id serial)");
    TLoopbackDisplays displays(1);
    ConfigurationDir config;
    config.AddSource("Antal", DisplayDataSourceType_SQL, 0, server.OdbcConnection() + "|SELECT count(*) FROM entre")
        .SetTimeout(1000);
    config.AddDisplay("Hall", DisplayType_Vorlix3Ip, displays.Address(0));
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("Antal", 60000));
    rows.back()->TextIsParameter = true;
    config.WriteRows("Hall", rows);
    config.Write();
    TSamples arrivals;
    {
        TRunningSession running(config);
        const auto shows = [&](int count, std::size_t after, std::chrono::milliseconds wait) {
            const std::string text = "-t\"" + std::to_string(count) + "\"";
            return displays.WaitFor(
                0,
                [&](const std::string& received) { return received.find(text, after) != std::string::npos; },
                wait);
        };
        if (!shows(0, 0, 15s)) {
            state.SkipWithError("the display did not get the count");
            return;
        }
        int count = 0;
        for (auto _ : state) {
            // Somewhere in the interval, not in step with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(97 * count % 1000));
            const std::size_t before = displays.ByteCount(0);
            const auto start = std::chrono::steady_clock::now();
            server.Execute("INSERT INTO entre DEFAULT VALUES");
            if (!shows(++count, before, 5s)) {
                state.SkipWithError("an inserted row did not reach the display");
                return;
            }
            arrivals.AddIteration(state, std::chrono::steady_clock::now() - start);
        }
    }
    WaitForDriverThreads(10s);
    state.counters["median_ms"] = arrivals.Median();
    state.counters["p99_ms"] = arrivals.Percentile(0.99);
}

BENCHMARK(SqlInsertToDisplay)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
