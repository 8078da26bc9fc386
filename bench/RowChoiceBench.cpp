// Choosing the next row to show on a display of 1000 rows, each with a rule of every member: one
// send cycle turn from the end of a row's display time until the next row is chosen and handed on.

#include "Samples.h"

#include "platform/Clock.h"
#include "rows/RowRulesJson.h"
#include "rows/RowSendCycle.h"
#include "support/TestClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int Rows = 1000;

// Every source produced a value just now, and each is 5: the worst case, in which every condition
// is evaluated again at every turn.
class TFreshSources : public TSourceReadings {
public:
    explicit TFreshSources(const TClock& clock) : FClock(clock) {}
    std::uint64_t ValuesVersion() const override {
        return static_cast<std::uint64_t>(FClock.MonotonicMsecs());
    }
    std::optional<std::int64_t> ProducedAtMs(const std::string&) const override {
        return FClock.MonotonicMsecs();
    }
    std::string Substituted(const std::string& expression) const override {
        std::string substituted = expression;
        for (std::size_t open = substituted.find('['); open != std::string::npos;
             open = substituted.find('[')) {
            substituted.replace(open, substituted.find(']', open) - open + 1, "5");
        }
        return substituted;
    }

private:
    const TClock& FClock;
};

// Half of the rows may show at noon on a Wednesday, in turn with those that may not.
std::string RulesFile() {
    std::string rows;
    for (int row = 0; row < Rows; ++row) {
        const bool shows = row % 2 == 0;
        rows += (row == 0 ? "" : ",") + std::string(R"({"index": )") + std::to_string(row) +
                R"(, "days": ["mon", "tue", "wed", "thu", "fri"], "from": ")" + (shows ? "11:00" : "13:00") +
                R"(", "to": "14:00", "firstDate": "2026-01-01", "lastDate": "2026-12-31",)" +
                R"( "when": "[Besokare] > 1", "maxAge": 600, "fallback": )" +
                (row == Rows - 1 ? "true" : "false") + "}";
    }
    return R"({"rows": [)" + rows + "]}";
}

void RowChoice(benchmark::State& state) {
    // Noon on Wednesday 9 December 2026 on the wall clock, whatever time passes on the monotonic one.
    TestClock clock;
    TFreshSources sources(clock);
    TRowSendCycle cycle(
        "Hall", [] { return nullptr; }, [] { return nullptr; }, clock);
    for (int row = 0; row < Rows; ++row) {
        cycle.AddRow(std::make_unique<TConfigurationRow>("Rad " + std::to_string(row) + " [Besokare]",
                                                         TCBFontSize_Large, 0, 0, 1, 1000));
    }
    cycle.SetRules(ParseRowRules(RulesFile()));
    cycle.SetSourceReadings(&sources);
    cycle.SetPause(false);
    cycle.TimSenddataTimer();
    TSamples turns;
    for (auto _ : state) {
        clock.Advance(1100);
        clock.StepWallClock(-1100);
        const auto start = std::chrono::steady_clock::now();
        cycle.TimSenddataTimer();
        turns.AddIteration(state, std::chrono::steady_clock::now() - start);
    }
    if (!cycle.State().RowIndex || *cycle.State().RowIndex % 2 != 0) {
        state.SkipWithError("a row that may not show was chosen");
        return;
    }
    state.counters["median_us"] = turns.Median() * 1000;
    state.counters["p99_us"] = turns.Percentile(0.99) * 1000;
}

BENCHMARK(RowChoice)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
