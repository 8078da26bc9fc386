// vorlix-headless as a process: its processor time while idle, alone and with readers of its
// event stream, and its start-up.

#include "BenchConfiguration.h"
#include "LoopbackDisplays.h"
#include "MeasuringWindow.h"
#include "ProcessorTime.h"
#include "Samples.h"

#include "support/ChildProcess.h"
#include "support/EventStreamClient.h"
#include "support/HeadlessApi.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int SourcesOfEachKind = 5;
constexpr std::uint16_t FileTimeoutMsec = 5000;

// A configuration directory whose displays are `displays`, each with `rows` rows.
void WriteConfiguration(const TempDir& directory, const TLoopbackDisplays& displays, int rows,
                        std::uint32_t displayTimeMsec) {
    TBenchConfiguration configuration(directory.Path());
    configuration.AddStaticSources(SourcesOfEachKind);
    configuration.AddFileSources(SourcesOfEachKind, FileTimeoutMsec);
    for (std::size_t display = 0; display < displays.Count(); ++display) {
        configuration.AddDisplay(displays.Address(display), rows, displayTimeMsec);
    }
    configuration.Write();
}

// Whether `received` holds the whole line of the display's first row.
bool HoldsFirstRow(std::size_t display, const std::string& received) {
    const std::size_t text = received.find(TBenchConfiguration::RowText(static_cast<int>(display) + 1, 1));
    return text != std::string::npos && received.find("\r\n", text) != std::string::npos;
}

// `displays` displays, each with two rows of 60 s; once every display shows its first row, the
// processor time over the measuring window. With `streams`, the API is on and so many readers
// hold its event stream open meanwhile.
void HeadlessIdle(benchmark::State& state, std::size_t displayCount, std::size_t streams = 0) {
    const auto window = MeasuringWindow(state);
    TLoopbackDisplays displays(displayCount);
    TempDir directory;
    WriteConfiguration(directory, displays, 2, 60000);
    std::vector<std::string> arguments{VORLIX_HEADLESS_PROGRAM, directory.Path().string()};
    if (streams > 0) {
        arguments.insert(arguments.begin() + 1, {"--api", "127.0.0.1:0"});
    }
    for (auto _ : state) {
        ChildProcess headless(arguments);
        std::vector<std::unique_ptr<TEventStreamClient>> readers;
        if (streams > 0) {
            const std::string url = HeadlessApiUrl(headless);
            if (url.empty()) {
                state.SkipWithError(("the API did not start: " + headless.Output()).c_str());
                return;
            }
            const auto port = static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
            while (readers.size() < streams) {
                readers.push_back(std::make_unique<TEventStreamClient>(port));
                if (!readers.back()->Head().starts_with("HTTP/1.1 200")) {
                    state.SkipWithError("an event stream did not open");
                    return;
                }
            }
        }
        for (std::size_t display = 0; display < displays.Count(); ++display) {
            if (!displays.WaitFor(
                    display,
                    [display](const std::string& received) { return HoldsFirstRow(display, received); },
                    10s)) {
                state.SkipWithError(("a display never showed its first row: " + headless.Output()).c_str());
                return;
            }
        }
        const double processorBefore = ProcessorSeconds(headless.Pid());
        const auto start = SteadyClock::now();
        headless.DrainOutput(window);
        const double processor = ProcessorSeconds(headless.Pid()) - processorBefore;
        const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100 * processor / elapsed;
    }
}

// Twenty displays of 50 rows each; from starting the process until the first row of any
// display has arrived whole.
void HeadlessStartUp(benchmark::State& state) {
    TSamples starts;
    for (auto _ : state) {
        TLoopbackDisplays displays(20);
        TempDir directory;
        WriteConfiguration(directory, displays, 50, 5000);
        const auto start = SteadyClock::now();
        ChildProcess headless({VORLIX_HEADLESS_PROGRAM, directory.Path().string()});
        if (!displays.WaitForAny(HoldsFirstRow, 10s)) {
            state.SkipWithError(("no display showed its first row: " + headless.Output()).c_str());
            return;
        }
        const auto elapsed = SteadyClock::now() - start;
        starts.AddIteration(state, elapsed);
    }
    state.counters["median_ms"] = starts.Median();
    state.counters["worst_ms"] = starts.Worst();
}

// 60 s, so that the 0.1 % of the target (60 ms) is six of the system's 10 ms accounting steps.
BENCHMARK_CAPTURE(HeadlessIdle, 10, 10)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(HeadlessIdle, 10_with_4_event_streams, 10, 4)
    ->Arg(60)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(HeadlessIdle, 100, 100)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(HeadlessStartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
