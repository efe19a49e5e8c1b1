// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Each benchmark handles one input per iteration, going round the same set
// of inputs, so the figures are nanoseconds per input. After the runs the
// program prints how many times slower (above 1) or faster (below 1) the
// exact path is than the naive one, stage by stage.

#include "sorvane/core/DecimalParsing.h"

#include "sorvane/core/ElementCalculation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Values a designer types: E-series resistances in kilo-ohms across the
// range, a few written the way people do write them.
const std::vector<std::string> kInputs = {"100",  "47",   "4.7", "2.2",  "10",  "1",   "0.47",
                                          "220",  "1000", "15",  "68",   "3.3", "33",  "150",
                                          "4700", "0.22", "1e2", " 47 ", "6.8", "12.5"};

using Texts = std::array<std::string, sorvane::core::kElementCount>;

// The path written with the C library: strtod, a float cast, the same
// formulas in float and double, and printf formatting.
double NaiveParse(const std::string& text) {
    // strtod skips leading blanks and stops at the first character it can't use, so " 47 " gives
    // 47 and "1e2" gives 100. Text with no number gives 0, which NaiveCalculate then turns away.
    return std::strtod(text.c_str(), nullptr);
}

// Takes R1 in kilo-ohms and rounds it to float first, so each later result starts from that
// rounded value. For 100 it gives R2 = 10, R4 = 1, R5 = 6, C1 = 1, C2 = 0.015, C3 = 0.022 and C4 =
// 0.22.
sorvane::core::ElementOutcome NaiveCalculate(double number) {
    sorvane::core::ElementOutcome outcome;
    const float r1 = static_cast<float>(number);
    // Both limits are exclusive, and the negated form also turns away NaN, for which each
    // comparison is false. The lower limit is a double: 0.1 rounded to float lies just above it,
    // so an input of "0.1" passes.
    if (!(r1 > 0.1 && r1 < 15000.0f)) {
        return outcome;
    }
    outcome.OutOfRange = false;
    sorvane::core::ElementValues& v = outcome.values;
    v.C1 = 100.0f / r1;
    // The double constant makes this product a double one, rounded once on the way back to float;
    // the quotient for C1 above stays in float throughout.
    v.R2 = static_cast<float>(0.1 * r1);
    v.R4 = static_cast<float>(0.01 * r1);
    v.R5 = static_cast<float>(0.06 * r1);
    // C1 is in nanofarads and the other capacitors are in microfarads, so m is C1 in the unit of
    // C2 to C4.
    const float m = static_cast<float>(0.001 * v.C1);
    v.C2 = 15.0f * m;
    v.C3 = 22.0f * m;
    v.C4 = 220.0f * m;
    return outcome;
}

Texts NaiveFormat(const sorvane::core::ElementValues& v) {
    // The order has to match kElementPlaces, which the loop below reads by the same index.
    const std::array<float, sorvane::core::kElementCount> values = {v.R2, v.R4, v.R5, v.C1,
                                                                    v.C2, v.C3, v.C4};
    Texts texts;
    char buffer[64];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%.*f", sorvane::core::kElementPlaces[i],
                      static_cast<double>(values[i]));
        texts[i] = buffer;
    }
    return texts;
}

// Runs one step over kInputs ahead of the timing, keeping the order, so index i means the same
// input in each prepared vector. Prepared appears only in the result, so callers have to name it.
template <typename Prepared, typename Make> std::vector<Prepared> Prepare(Make make) {
    std::vector<Prepared> prepared;
    for (const std::string& input : kInputs) {
        prepared.push_back(make(input));
    }
    return prepared;
}

// These vectors are filled before main starts, and need kInputs defined above them: within one
// source file, such objects are initialised in order of definition.
const std::vector<sorvane::core::Extended> kExactNumbers = Prepare<sorvane::core::Extended>(
    [](const std::string& s) { return sorvane::core::ParseDecimal(s, '.'); });
const std::vector<double> kNaiveNumbers = Prepare<double>(NaiveParse);
const std::vector<sorvane::core::ElementValues> kExactValues =
    Prepare<sorvane::core::ElementValues>([](const std::string& s) {
        return sorvane::core::CalculateElements(sorvane::core::ParseDecimal(s, '.')).values;
    });
// The inputs run from 0.22 to 4700, inside NaiveCalculate's limits, so each entry holds calculated
// values and the outcome's flag can be dropped.
const std::vector<sorvane::core::ElementValues> kNaiveValues =
    Prepare<sorvane::core::ElementValues>(
        [](const std::string& s) { return NaiveCalculate(NaiveParse(s)).values; });

// The stage gets an index rather than a text, so it can read whichever prepared vector it needs
// and leave the earlier stages out of its time.
template <typename Stage> void RoundTheInputs(benchmark::State& state, Stage stage) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage(i));
        // Wraps by comparison, 19 going back to 0 for the 20 inputs, which keeps a division out of
        // the timed loop.
        i = i + 1 == kInputs.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void Exact_Parse(benchmark::State& state) {
    RoundTheInputs(state,
                   [](std::size_t i) { return sorvane::core::ParseDecimal(kInputs[i], '.'); });
}
void Naive_Parse(benchmark::State& state) {
    RoundTheInputs(state, [](std::size_t i) { return NaiveParse(kInputs[i]); });
}
void Exact_Calculate(benchmark::State& state) {
    RoundTheInputs(
        state, [](std::size_t i) { return sorvane::core::CalculateElements(kExactNumbers[i]); });
}
void Naive_Calculate(benchmark::State& state) {
    RoundTheInputs(state, [](std::size_t i) { return NaiveCalculate(kNaiveNumbers[i]); });
}
void Exact_Format(benchmark::State& state) {
    RoundTheInputs(
        state, [](std::size_t i) { return sorvane::core::FormatElements(kExactValues[i], '.'); });
}
void Naive_Format(benchmark::State& state) {
    RoundTheInputs(state, [](std::size_t i) { return NaiveFormat(kNaiveValues[i]); });
}
void Exact_WholePath(benchmark::State& state) {
    RoundTheInputs(state, [](std::size_t i) {
        const sorvane::core::ElementOutcome outcome =
            sorvane::core::CalculateElements(sorvane::core::ParseDecimal(kInputs[i], '.'));
        // Both whole paths make this same check, so its cost falls on either side of the ratio.
        return outcome.OutOfRange ? Texts{} : sorvane::core::FormatElements(outcome.values, '.');
    });
}
void Naive_WholePath(benchmark::State& state) {
    RoundTheInputs(state, [](std::size_t i) {
        const sorvane::core::ElementOutcome outcome = NaiveCalculate(NaiveParse(kInputs[i]));
        return outcome.OutOfRange ? Texts{} : NaiveFormat(outcome.values);
    });
}

// Each benchmark is registered under its function's name, and PrintRatios finds it by "Exact_" or
// "Naive_" plus the stage. A renamed function, or an argument that adds a suffix, would drop its
// stage from the table.
BENCHMARK(Exact_Parse);
BENCHMARK(Naive_Parse);
BENCHMARK(Exact_Calculate);
BENCHMARK(Naive_Calculate);
BENCHMARK(Exact_Format);
BENCHMARK(Naive_Format);
BENCHMARK(Exact_WholePath);
BENCHMARK(Naive_WholePath);

// Keeps the console output and remembers the times per input of each run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out failed runs and the aggregate rows (mean, median) that repetitions add.
            // Repetitions share a name, so the last one's times stay.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The multipliers are units per second: for a run in microseconds, 1e9 / 1e6 =
                // 1000.
                const double toNanoseconds =
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
                times_[run.benchmark_name()] = {run.GetAdjustedRealTime() * toNanoseconds,
                                                run.GetAdjustedCPUTime() * toNanoseconds};
            }
        }
    }

    // CPU time is the steadier figure on a machine shared with other work.
    void PrintRatios(std::ostream& out) const {
        out << "\nexact / naive, per input (" << kInputs.size() << " inputs in turn)\n"
            << "  stage        exact cpu   naive cpu   ratio cpu   ratio wall\n";
        for (const char* stage : {"Parse", "Calculate", "Format", "WholePath"}) {
            const auto exact = times_.find(std::string("Exact_") + stage);
            const auto naive = times_.find(std::string("Naive_") + stage);
            // A benchmark filter on the command line may leave out one half of a pair; that stage
            // then gets no row.
            if (exact == times_.end() || naive == times_.end()) {
                continue;
            }
            char line[160];
            std::snprintf(line, sizeof line, "  %-10s %9.1f ns %9.1f ns %11.2f %12.2f\n", stage,
                          exact->second.cpu, naive->second.cpu,
                          exact->second.cpu / naive->second.cpu,
                          exact->second.real / naive->second.real);
            out << line;
        }
    }

private:
    struct Times {
        // ReportRuns fills this by position, real time first.
        double real;
        double cpu;
    };
    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv by now, so what remains is unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(std::cout);
    benchmark::Shutdown();
    return 0;
}
