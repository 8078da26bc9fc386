/*
 * Turns named benchmark results, each a set of counters, into a table whose rows give a figure,
 * its value, an optional target and a verdict, then prints it with a description of the machine.
 * The constructor builds every row once through BuildRows, which calls the Add groups in a fixed
 * order and appends one row per failure; Print and Missed only read those rows afterwards. A
 * counter absent from the results shows as "—" with the verdict "not run", so a benchmark that did
 * not run never counts as missed. BuildRows reads FResults, so FResults must be declared before
 * FRows for the constructor's initializers to see it filled.
 */
#include "Summary.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Each target is in the unit its name ends with; this one bounds the collection pass with rules
// and the SQL pass as well as the plain 100 × 10 pass.
constexpr double PassTargetMsec = 1;
// 100 × 10 to 1000 × 50 is 50 times the source × client pairs; near-linear growth allows half as
// much again.
constexpr double PairGrowth = 50;
// 1.5 × 50 = 75: the 1000 × 50 median may be at most 75 times the 100 × 10 median.
constexpr double GrowthTarget = 1.5 * PairGrowth;
constexpr double EvaluatorSpeedupTarget = 10;
constexpr double SendTargetMsec = 1;
constexpr double RowChoiceTargetUsec = 50;
constexpr double MqttTargetMsec = 10;
constexpr double IdleTargetPercent = 0.1;
// The bound for 100 displays, looser than the 0.1 % allowed for 10.
constexpr double IdleTargetPercent100 = 0.3;
constexpr double StartUpTargetMsec = 150;
constexpr double PushTargetMsec = 5;
constexpr double EventTargetMsec = 20;
constexpr double IsolationDifferenceTargetMsec = 10;
constexpr double PassIntervalTargetMsec = 110;
constexpr double ManySourcesStartUpTargetMsec = 1000;
constexpr double StopTargetMsec = 1000;
constexpr double LongExpressionPassTargetMsec = 20;
constexpr double SqlArrivalTargetMsec = 1200;

#ifdef __clang__
// String literals joined at compile time with the compiler's own version macro; shown at the end
// of the machine line.
constexpr const char* Compiler = "Clang " __clang_version__;
#else
constexpr const char* Compiler = "GCC " __VERSION__;
#endif

// Evaluator results pair up by their tail: "Evaluator/ours/X" is compared with
// "Evaluator/muparser/X".
const std::string EvaluatorOurs = "Evaluator/ours/";
const std::string EvaluatorMuParser = "Evaluator/muparser/";

// Absence is checked first, so a missing value reads "not run" whatever `met` says; callers pass
// false for `met` when the value is missing.
std::string Verdict(const std::optional<double>& value, bool met) {
    if (!value) {
        return "not run";
    }
    return met ? "met" : "MISSED";
}

// For example, 0.4567 with "ms" and 3 decimals gives "0.457 ms"; a missing value gives a dash and
// no unit.
std::string Shown(const std::optional<double>& value, const std::string& unit, int decimals = 3) {
    return value ? fmt::format("{:.{}f} {}", *value, decimals, unit) : "—";
}

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
std::size_t Width(const std::string& text) {
    // Counts every byte except those of the form 10xxxxxx, so "µs" (three bytes) has width 2 and
    // "—" (three bytes) has width 1.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
    // The min keeps the subtraction from wrapping when the text is already wider than the column;
    // such text gets no padding.
    return text + std::string(width - std::min(width, Width(text)), ' ');
}

// Returns what follows the colon of the first line that begins with `key`, with spaces and tabs
// skipped, or "" when nothing follows; "unknown" when no line matches or the file cannot be read.
std::string FirstValue(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        // rfind from position 0 is a starts-with test, so "MemTotal" matches only at the start of
        // a line.
        if (line.rfind(key, 0) == 0 && colon != std::string::npos) {
            const std::size_t value = line.find_first_not_of(" \t", colon + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "unknown";
}

} // namespace

// A row whose target is an upper bound: met when the value is at most the target. The target is
// printed with plain {}, so 1 gives "≤ 1 ms" and 0.1 gives "≤ 0.1 %".
TSummary::TRow TSummary::AtMost(const std::string& figure, const std::optional<double>& value,
                                const std::string& unit, int decimals, double target,
                                const std::string& targetUnit) {
    return {figure, Shown(value, unit, decimals), fmt::format("≤ {} {}", target, targetUnit),
            Verdict(value, value && *value <= target)};
}

TSummary::TSummary(TBenchResults results) : FResults(std::move(results)), FRows(BuildRows()) {}

// Empty when the benchmark has no results or has results without this counter, e.g. when it
// skipped with an error before setting its counters.
std::optional<double> TSummary::Value(const std::string& benchmark, const std::string& counter) const {
    const auto found = FResults.Values.find(benchmark);
    if (found == FResults.Values.end() || !found->second.contains(counter)) {
        return std::nullopt;
    }
    return found->second.at(counter);
}

// The order of these calls is the order of the printed rows; failures come last with the verdict
// "FAILED", which Missed does not count.
std::vector<TSummary::TRow> TSummary::BuildRows() const {
    std::vector<TRow> rows;
    AddCollectionPass(rows);
    AddEvaluators(rows);
    AddAsciiReduction(rows);
    AddSendPath(rows);
    AddRowChoice(rows);
    AddMqtt(rows);
    AddHeadless(rows);
    AddApi(rows);
    AddIsolation(rows);
    AddScale(rows);
    AddSql(rows);
    for (const auto& [benchmark, failure] : FResults.Failures) {
        rows.push_back({benchmark, failure, "", "FAILED"});
    }
    return rows;
}

void TSummary::AddCollectionPass(std::vector<TRow>& rows) const {
    const auto small = Value("CollectionPass/100x10", "median_ms");
    const auto large = Value("CollectionPass/1000x50", "median_ms");
    rows.push_back(
        AtMost("Collection pass, 100 sources × 10 clients, median", small, "ms", 3, PassTargetMsec, "ms"));
    rows.push_back({"Collection pass, 1000 sources × 50 clients, median", Shown(large, "ms"), "", ""});
    rows.push_back(AtMost("Collection pass, 100 × 10, a rule on each of 20 rows per display, median",
                          Value("CollectionPassWithRules", "median_ms"), "ms", 3, PassTargetMsec, "ms"));
    rows.push_back({"The same, 99th percentile", Shown(Value("CollectionPassWithRules", "p99_ms"), "ms"), "", ""});
    rows.push_back({"The same pass with the send cycles' turn, median",
                    Shown(Value("CollectionPassWithRules", "tick_median_ms"), "ms"), "", ""});
    std::optional<double> growth;
    // Growth needs both medians and a non-zero small one; e.g. 0.2 ms and 12 ms give 60.0×, within
    // 75×, so met.
    if (small && large && *small > 0) {
        growth = *large / *small;
    }
    rows.push_back({fmt::format("Growth of the pass for {:.0f}× the source × client pairs", PairGrowth),
                    growth ? fmt::format("{:.1f}×", *growth) : "—", fmt::format("≤ {:.0f}×", GrowthTarget),
                    Verdict(growth, growth && *growth <= GrowthTarget)});
}

void TSummary::AddEvaluators(std::vector<TRow>& rows) const {
    // One row for each result named with our prefix; when the muparser counterpart is missing, the
    // row shows a dash and "not run".
    for (const auto& [benchmark, values] : FResults.Values) {
        if (benchmark.rfind(EvaluatorOurs, 0) != 0) {
            continue;
        }
        const std::string text = benchmark.substr(EvaluatorOurs.size());
        const auto ours = Value(benchmark, "ms_per_iteration");
        const auto theirs = Value(EvaluatorMuParser + text, "ms_per_iteration");
        std::optional<double> speedup;
        std::string value = "—";
        // Speedup is their time over ours: ours 0.002 ms and theirs 0.03 ms give "15.0× (ours 2.00
        // µs, muparser 30.00 µs)", met since 15 ≥ 10.
        if (ours && theirs && *ours > 0) {
            speedup = *theirs / *ours;
            value = fmt::format("{:.1f}× (ours {:.2f} µs, muparser {:.2f} µs)", *speedup, 1000 * *ours,
                                1000 * *theirs);
        }
        rows.push_back({"Evaluator against muparser, " + text, value,
                        fmt::format("≥ {:.0f}× faster", EvaluatorSpeedupTarget),
                        Verdict(speedup, speedup && *speedup >= EvaluatorSpeedupTarget)});
    }
}

void TSummary::AddAsciiReduction(std::vector<TRow>& rows) const {
    rows.push_back({"JSON body of 8 MiB reduced to ASCII",
                    Shown(Value("AsciiReduction", "ms_per_iteration"), "ms", 1), "", ""});
}

void TSummary::AddSendPath(std::vector<TRow>& rows) const {
    const auto median = Value("SendPath", "median_ms");
    const auto p99 = Value("SendPath", "p99_ms");
    rows.push_back({"Send path over TCP, median of 10,000", Shown(median, "ms"), "", ""});
    rows.push_back(AtMost("Send path over TCP, 99th percentile", p99, "ms", 3, SendTargetMsec, "ms"));
}

void TSummary::AddRowChoice(std::vector<TRow>& rows) const {
    // RowChoice already stores its counters in microseconds, so they are shown as they are, with
    // one decimal.
    const auto median = Value("RowChoice", "median_us");
    const auto p99 = Value("RowChoice", "p99_us");
    rows.push_back({"Next row of 1000 with rules, median of 10,000", Shown(median, "µs", 1), "", ""});
    rows.push_back(
        AtMost("Next row of 1000 with rules, 99th percentile", p99, "µs", 1, RowChoiceTargetUsec, "µs"));
}

void TSummary::AddMqtt(std::vector<TRow>& rows) const {
    const auto median = Value("MqttPublishToPixels", "median_ms");
    const auto p99 = Value("MqttPublishToPixels", "p99_ms");
    rows.push_back({"MQTT publish to pixels, median of 1000", Shown(median, "ms"), "", ""});
    rows.push_back(AtMost("MQTT publish to pixels, 99th percentile", p99, "ms", 3, MqttTargetMsec, "ms"));
}

void TSummary::AddHeadless(std::vector<TRow>& rows) const {
    const auto idle = Value("HeadlessIdle/10", "cpu_percent");
    rows.push_back(AtMost("Idle processor use, 10 displays, vorlix-headless", idle, "% of a core", 2,
                          IdleTargetPercent, "%"));
    rows.push_back(AtMost("The same with the API on and 4 event streams open",
                          Value("HeadlessIdle/10_with_4_event_streams", "cpu_percent"), "% of a core", 2,
                          IdleTargetPercent, "%"));
    const auto idle100 = Value("HeadlessIdle/100", "cpu_percent");
    rows.push_back(AtMost("Idle processor use, 100 displays, vorlix-headless", idle100, "% of a core", 2,
                          IdleTargetPercent100, "%"));
    // A reference figure with no target, shown beside the idle figures for comparison.
    const auto floor = Value("WakeUpFloor", "cpu_percent");
    rows.push_back(
        {"The same machine waking one thread every 100 ms", Shown(floor, "% of a core", 2), "", ""});
    const auto median = Value("HeadlessStartUp", "median_ms");
    const auto worst = Value("HeadlessStartUp", "worst_ms");
    rows.push_back(
        {"Start-up to the first row, 20 displays × 50 rows, median", Shown(median, "ms", 0), "", ""});
    rows.push_back(AtMost("Start-up to the first row, 20 displays × 50 rows, worst of 10", worst, "ms", 0,
                          StartUpTargetMsec, "ms"));
}

void TSummary::AddIsolation(std::vector<TRow>& rows) const {
    const auto alone = Value("HeadlessIsolation", "alone_row_p99_ms");
    const auto beside = Value("HeadlessIsolation", "beside_row_p99_ms");
    const auto difference = Value("HeadlessIsolation", "row_p99_difference_ms");
    rows.push_back({"Interval between rows of 250 ms, 10 healthy displays alone, 99th percentile",
                    Shown(alone, "ms", 1), "", ""});
    rows.push_back(
        {"The same beside a TCP and a serial display that never read", Shown(beside, "ms", 1), "", ""});
    const auto stalls = Value("HeadlessIsolation", "beside_stalls");
    // A count, so it is shown with no decimals and no unit.
    rows.push_back({"Writes to those two that failed after 2 s without progress, meanwhile",
                    stalls ? fmt::format("{:.0f}", *stalls) : "—", "", ""});
    rows.push_back(AtMost("Difference of the two 99th percentiles", difference, "ms", 1,
                          IsolationDifferenceTargetMsec, "ms"));
    // Both pass-interval rows share the 110 ms target and differ only in counter and wording.
    for (const auto& [counter, figure] :
         {std::pair{"alone_pass_p99_ms", "Collection pass interval, healthy displays alone, 99th percentile"},
          std::pair{"beside_pass_p99_ms",
                    "Collection pass interval beside the displays that never read, 99th percentile"}}) {
        rows.push_back(
            AtMost(figure, Value("HeadlessIsolation", counter), "ms", 1, PassIntervalTargetMsec, "ms"));
    }
}

bool TSummary::Missed() const {
    // Only "MISSED" counts; "not run", "FAILED" and rows without a target do not.
    return std::any_of(FRows.begin(), FRows.end(), [](const TRow& row) { return row.Verdict == "MISSED"; });
}

void TSummary::Print(std::ostream& out) const {
    // The header row goes in first so that the column widths also cover the headings.
    std::vector<TRow> table{{"Figure", "Value", "Target", "Verdict"}};
    table.insert(table.end(), FRows.begin(), FRows.end());
    // Each column is as wide as its widest cell in terminal characters, so padding lines up even
    // with "µ", "×" and "—".
    std::size_t widths[4] = {};
    for (const TRow& row : table) {
        widths[0] = std::max(widths[0], Width(row.Figure));
        widths[1] = std::max(widths[1], Width(row.Value));
        widths[2] = std::max(widths[2], Width(row.Target));
        widths[3] = std::max(widths[3], Width(row.Verdict));
    }
    const auto print = [&](const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d) {
        out << "| " << Padded(a, widths[0]) << " | " << Padded(b, widths[1]) << " | " << Padded(c, widths[2])
            << " | " << Padded(d, widths[3]) << " |\n";
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        print(table[i].Figure, table[i].Value, table[i].Target, table[i].Verdict);
        // The dashed separator follows only the header row.
        if (i == 0) {
            print(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
                  std::string(widths[3], '-'));
        }
    }
    out << "\nMachine: " << MachineDescription() << "\n";
}

std::string MachineDescription() {
    utsname system{};
    uname(&system);
    // In kB; an unreadable value reads as 0.
    const double gibibytes =
        std::strtod(FirstValue("/proc/meminfo", "MemTotal").c_str(), nullptr) / (1024.0 * 1024.0);
    // MemTotal of 16318464 kB gives 15.56, printed as "16 GiB"; hardware_concurrency may report 0
    // when the count is unknown.
    return fmt::format("{}, {} cores, {:.0f} GiB, {} {}, {}", FirstValue("/proc/cpuinfo", "model name"),
                       std::thread::hardware_concurrency(), gibibytes, system.sysname, system.release,
                       Compiler);
}

void TSummary::AddApi(std::vector<TRow>& rows) const {
    const auto median = Value("PushToPixels", "median_ms");
    const auto p99 = Value("PushToPixels", "p99_ms");
    rows.push_back({"Push to pixels over the HTTP API, median of 1000", Shown(median, "ms"), "", ""});
    rows.push_back(
        AtMost("Push to pixels over the HTTP API, 99th percentile", p99, "ms", 3, PushTargetMsec, "ms"));
    rows.push_back({"Source PUT to its event on the stream, median of 1000",
                    Shown(Value("PutToEvent", "median_ms"), "ms"), "", ""});
    rows.push_back(AtMost("Source PUT to its event on the stream, 99th percentile",
                          Value("PutToEvent", "p99_ms"), "ms", 3, EventTargetMsec, "ms"));
    // The request rates have no target; the rows per second beside them show whether the displays
    // kept their pace meanwhile.
    const auto reports = Value("DisplayReports", "requests_per_second");
    rows.push_back({"GET /api/v1/displays, 10 displays, 4 clients", Shown(reports, "requests/s", 0), "", ""});
    const auto pace = Value("DisplayReports", "fewest_rows_per_second");
    rows.push_back(
        {"Rows a display got meanwhile (5/s when the ticks keep up)", Shown(pace, "rows/s", 1), "", ""});
    const auto frames = Value("FramePictures", "requests_per_second");
    rows.push_back(
        {"GET …/frame.png of 10 displays in turn, 4 clients", Shown(frames, "requests/s", 0), "", ""});
    rows.push_back({"Rows a display got meanwhile (5/s when the ticks keep up)",
                    Shown(Value("FramePictures", "fewest_rows_per_second"), "rows/s", 1), "", ""});
}

void TSummary::AddScale(std::vector<TRow>& rows) const {
    // Scale figures, each the worst or median of its benchmark against its own bound.
    rows.push_back(AtMost("Start-up to the first log line, 40,000 sources, worst of 3",
                          Value("StartUpManySources", "worst_ms"), "ms", 0, ManySourcesStartUpTargetMsec,
                          "ms"));
    rows.push_back(AtMost("SIGTERM during that start-up until the end, worst of 3",
                          Value("StopDuringStartUp", "worst_ms"), "ms", 0, StopTargetMsec, "ms"));
    rows.push_back(AtMost("Collection pass, 10 expressions × 65,000 characters × 9,000 references, median",
                          Value("LongExpressionPass", "median_ms"), "ms", 1, LongExpressionPassTargetMsec,
                          "ms"));
}

void TSummary::AddSql(std::vector<TRow>& rows) const {
    // The SQL pass is held to the same 1 ms bound as the plain collection pass.
    rows.push_back(AtMost("Collection pass, 20 SQL sources (SQLite) due on every pass, median",
                          Value("SqlCollectionPass", "median_ms"), "ms", 3, PassTargetMsec, "ms"));
    rows.push_back({"The same, 99th percentile", Shown(Value("SqlCollectionPass", "p99_ms"), "ms", 3), "", ""});
    rows.push_back({"Row inserted in PostgreSQL to its count on the display, 1 s interval, median",
                    Shown(Value("SqlInsertToDisplay", "median_ms"), "ms", 0), "", ""});
    rows.push_back(AtMost("The same, 99th percentile", Value("SqlInsertToDisplay", "p99_ms"), "ms", 0,
                          SqlArrivalTargetMsec, "ms"));
}
