// The API's event stream: how soon a source's value set over the API reaches a reader of the
// stream, as the web console's page reads it.

#include "Samples.h"

#include "support/ConfigurationDir.h"
#include "support/EventStreamClient.h"
#include "support/HttpClient.h"
#include "support/RunningSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// Whether the stream brings the source "Counter" with the one line `text` within 5 s.
bool StreamBrings(TEventStreamClient& stream, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
        const auto event = stream.Next(5s);
        if (!event) {
            return false;
        }
        if (event->Type == "source" && event->Data["name"] == "Counter" &&
            event->Data["lines"] == nlohmann::ordered_json::array({text})) {
            return true;
        }
    }
    return false;
}

// One display showing the REST source "Counter"; from the PUT of a new value until the stream
// has delivered the source's changed document.
void PutToEvent(benchmark::State& state) {
    ConfigurationDir config;
    config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
    config.AddDisplay("Skylt", DisplayType_Debug);
    config.Write();
    TRowSendCycle::TRows rows;
    rows.push_back(SourceRow("Counter"));
    config.WriteRows("Skylt", rows);
    TRunningSession running(config);
    TEventStreamClient stream(running.Port());
    if (!stream.Head().starts_with("HTTP/1.1 200")) {
        state.SkipWithError("the event stream did not open");
        return;
    }
    THttpClient client;
    const std::string url = running.Url("/api/v1/sources/Counter");
    TSamples deliveries;
    int value = 0;
    for (auto _ : state) {
        const std::string text = "v" + std::to_string(++value);
        const auto start = std::chrono::steady_clock::now();
        const long status = client.Send("PUT", url, R"({"value": ")" + text + R"("})").Status;
        const bool delivered = StreamBrings(stream, text);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (status != 200 || !delivered) {
            state.SkipWithError("a value set did not come on the event stream");
            return;
        }
        deliveries.AddIteration(state, elapsed);
    }
    state.counters["median_ms"] = deliveries.Median();
    state.counters["p99_ms"] = deliveries.Percentile(0.99);
}

BENCHMARK(PutToEvent)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
