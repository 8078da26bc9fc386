// One collection pass of the model: every source refreshed, fresh values handed to every client.

#include "BenchConfiguration.h"
#include "Samples.h"

#include "model/LocalViewModel.h"
#include "rows/RowRulesFile.h"
#include "rows/RowRulesJson.h"
#include "session/DisplaySession.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The program's collection tick.
constexpr std::int64_t TickMsec = 100;
// Below the tick, so that every file and expression source is due on every pass: the heaviest
// steady state, in which every file source takes the read it started on the pass before and starts
// another.
constexpr std::uint16_t SourceTimeoutMsec = 50;

// `sources` sources (half static, 30 % file, 20 % expression) and `clients` TCP display clients.
// The clients are not connected: the pass only hands them values.
void CollectionPass(benchmark::State& state, int sources, int clients) {
    TempDir directory;
    TBenchConfiguration configuration(directory.Path());
    configuration.AddStaticSources(sources / 2);
    configuration.AddFileSources(sources * 3 / 10, SourceTimeoutMsec);
    configuration.AddExpressionSources(sources / 5, SourceTimeoutMsec);
    for (int client = 0; client < clients; ++client) {
        configuration.AddDisplay("127.0.0.1:9", 0, 0);
    }
    configuration.Write();

    TestClock clock;
    TLocalViewModel model;
    model.LoadFromDictionary(directory.Path().string());
    // The files are read in the background: until then the expressions have nothing to compute.
    const auto readBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        model.CollectData();
        clock.Advance(TickMsec);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (model.GetDatasourceFromCache("F1")->Value.Count() == 0 &&
             std::chrono::steady_clock::now() < readBy);
    model.CollectData();
    const std::string computed = model.GetDatasourceFromCache("E1")->Value.DelimitedText();
    if (computed.find("Error") != std::string::npos) {
        state.SkipWithError(("the expression sources fail: " + computed).c_str());
        return;
    }

    TSamples passes;
    for (auto _ : state) {
        clock.Advance(TickMsec);
        const auto start = std::chrono::steady_clock::now();
        model.CollectData();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        passes.AddIteration(state, elapsed);
    }
    state.counters["median_ms"] = passes.Median();
    state.counters["p99_ms"] = passes.Percentile(0.99);
}

constexpr int RowsPerDisplay = 20;

// A rule of every member for each of `rows` rows: half of them may show at the test clock's noon on
// a Wednesday, every condition reads two sources and every age watches the row's sources.
TRowRules RulesOnEveryRow(int rows) {
    TRowRules rules;
    for (int row = 0; row < rows; ++row) {
        rules.Rows.push_back(ParseRowRule(
            R"({"index": )" + std::to_string(row) +
            R"(, "days": ["mon", "tue", "wed", "thu", "fri"], "from": ")" + (row % 2 == 0 ? "11:00" : "13:00") +
            R"(", "to": "14:00", "firstDate": "2026-01-01", "lastDate": "2026-12-31", "when": "[S1] + [S2] > 1",)"
            R"( "maxAge": 600, "fallback": )" +
            (row == rows - 1 ? "true" : "false") + "}"));
    }
    return rules;
}

// The same pass as a running session makes it, its 10 displays with 20 rows each and a rule of
// every member on every row, the send cycles running: the pass of the collection tick, and the
// tick's whole work (the pass and a turn of every send cycle, which checks the rules).
void CollectionPassWithRules(benchmark::State& state) {
    TempDir directory;
    TBenchConfiguration configuration(directory.Path());
    configuration.AddStaticSources(50);
    configuration.AddFileSources(30, SourceTimeoutMsec);
    configuration.AddExpressionSources(20, SourceTimeoutMsec);
    for (int display = 1; display <= 10; ++display) {
        configuration.AddDisplay("127.0.0.1:9", RowsPerDisplay, 1000);
    }
    configuration.Write();
    for (int display = 1; display <= 10; ++display) {
        directory.Write(RowRulesFilePath(directory.Path().string(), TBenchConfiguration::DisplayName(display))
                            .filename()
                            .string(),
                        RowRulesText(RulesOnEveryRow(RowsPerDisplay)));
    }

    TestClock clock;
    TDisplaySession session(directory.Path().string(), [](const std::string&, const std::string&) {}, clock);
    session.Start();
    session.SetPaused(false);
    const auto readBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        session.CollectTick();
        clock.Advance(TickMsec);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (session.Model().GetDatasourceFromCache("F1")->Value.Count() == 0 &&
             std::chrono::steady_clock::now() < readBy);
    if (!session.Cycle(TBenchConfiguration::DisplayName(1))->Rows().front()->Rule) {
        state.SkipWithError("the rules did not load");
        return;
    }

    TSamples passes;
    TSamples ticks;
    for (auto _ : state) {
        clock.Advance(TickMsec);
        const auto start = std::chrono::steady_clock::now();
        session.CollectTick();
        const auto collected = std::chrono::steady_clock::now();
        session.SendTick();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        passes.AddIteration(state, collected - start);
        ticks.Add(elapsed);
    }
    state.counters["median_ms"] = passes.Median();
    state.counters["p99_ms"] = passes.Percentile(0.99);
    state.counters["tick_median_ms"] = ticks.Median();
    state.counters["tick_p99_ms"] = ticks.Percentile(0.99);
}

BENCHMARK(CollectionPassWithRules)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(CollectionPass, 100x10, 100, 10)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CollectionPass, 1000x50, 1000, 50)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
