// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Times one 151-point sweep (50 per decade) of the 100 kOhm design, the
// nine-setting standard-value check, the advice's R1 search, the impedance
// extremes over all knobs, the whole summary, the tolerance study (samples,
// envelope, sensitivities) and, when ngspice is installed, one
// ngspice batch run of the same sweep, and a design to targets (which the
// windows redo as the user types: it should stay under 200 ms); then prints how many times faster
// the library is than ngspice.

#include "sorvane/analysis/FastResponse.h"
#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/KnobSquare.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/SourceLoadFit.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/analysis/ToleranceBand.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::Network;

Network Design100k() {
    Network n;
    n.R1 = n.R3 = 100e3;
    n.R2 = 10e3;
    n.R4 = 1e3;
    n.R5 = 6e3;
    n.C1 = 1e-9;
    n.C2 = 15e-9;
    n.C3 = 22e-9;
    n.C4 = 220e-9;
    return n;
}

double g_sweepSeconds = 0;

void BM_Sweep151Points(benchmark::State& state) {
    const sorvane::analysis::Response response(Design100k(), Conditions{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(response.sweep(50));
    }
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRuns = 200;
    for (int i = 0; i < kRuns; ++i) {
        benchmark::DoNotOptimize(response.sweep(50));
    }
    g_sweepSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}
BENCHMARK(BM_Sweep151Points)->Unit(benchmark::kMicrosecond);

void BM_StandardValuesNineSettings(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            sorvane::analysis::ChooseStandardValues(Design100k(), Conditions{}));
    }
}
BENCHMARK(BM_StandardValuesNineSettings)->Unit(benchmark::kMillisecond);

// The R1 search of the advice, whole: the two-port figures at the nine
// settings and 151 frequencies, then the scan and the bisections. The target
// is under 20 ms. Three cases: a range up to the top (600 Ohm source), one
// from the bottom (1 nF of cable) and none at all (both).
Conditions SourceAndLoad(int which) {
    Conditions c;
    if (which != 1) {
        c.sourceOhms = 600;
    }
    if (which != 0) {
        c.loadFarads = 1e-9;
    }
    return c;
}

void BM_SuitableR1Search(benchmark::State& state) {
    const Conditions c = SourceAndLoad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const sorvane::analysis::SourceLoadFit fit(Design100k(), c);
        benchmark::DoNotOptimize(fit.suitableR1());
    }
}
BENCHMARK(BM_SuitableR1Search)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The extremes of the port impedances over every knob position.
void BM_KnobSquareExtremes(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            sorvane::analysis::FindKnobSquareExtremes(Design100k(), Conditions{}));
    }
}
BENCHMARK(BM_KnobSquareExtremes)->Unit(benchmark::kMillisecond);

// The whole summary, as the window computes it on a new design or new conditions.
void BM_Summary(benchmark::State& state) {
    const Conditions c = SourceAndLoad(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::Summarize(Design100k(), c));
    }
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond);

// The tolerance study at one knob setting, as a window redraws it while a
// knob is dragged: 1,000 samples over the 151-point sweep (target: under
// 20 ms on one core), the worst case over the tolerance box, its 2048
// corners and the search inside (under 20 ms) and the sensitivities of the eleven parts (under 5
// ms).
void BM_ToleranceSamples1000(benchmark::State& state) {
    const std::vector<double> frequencies = sorvane::analysis::SweepFrequencies(50);
    const sorvane::analysis::PartTolerances tolerances;
    const auto percents = sorvane::analysis::PartPercentsOf(tolerances, Conditions{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::SampleBand(Design100k(), Conditions{},
                                                               tolerances, percents, frequencies));
    }
}
BENCHMARK(BM_ToleranceSamples1000)->Unit(benchmark::kMillisecond);

// The command line's whole study: the nominal curve, the band with and
// without the taper spread and the worst case.
void BM_AnalyseTolerance(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::AnalyseTolerance(
            Design100k(), Conditions{}, sorvane::analysis::PartTolerances{}, 50));
    }
}
BENCHMARK(BM_AnalyseTolerance)->Unit(benchmark::kMillisecond);

void BM_WorstCaseEnvelope(benchmark::State& state) {
    const std::vector<double> frequencies = sorvane::analysis::SweepFrequencies(50);
    const auto percents =
        sorvane::analysis::PartPercentsOf(sorvane::analysis::PartTolerances{}, Conditions{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::WorstCaseEnvelope(Design100k(), Conditions{},
                                                                      percents, frequencies));
    }
}
BENCHMARK(BM_WorstCaseEnvelope)->Unit(benchmark::kMillisecond);

// The stereo difference of two channels of a real build, 1,000 samples.
void BM_StereoOfARealBuild(benchmark::State& state) {
    const std::vector<double> frequencies = sorvane::analysis::SweepFrequencies(50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::AnalyseStereo(
            Design100k(), Conditions{}, sorvane::analysis::PartTolerances{}, frequencies));
    }
}
BENCHMARK(BM_StereoOfARealBuild)->Unit(benchmark::kMillisecond);

void BM_Sensitivities(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::AnalyseSensitivity(
            Design100k(), Conditions{}, sorvane::analysis::PartTolerances{}));
    }
}
BENCHMARK(BM_Sensitivities)->Unit(benchmark::kMillisecond);

// One 151-point sweep of the closed form, beside BM_Sweep151Points.
void BM_FastSweep151Points(benchmark::State& state) {
    const std::vector<double> frequencies = sorvane::analysis::SweepFrequencies(50);
    std::vector<double> norms(frequencies.size());
    const sorvane::analysis::FastResponse response(Design100k(), Conditions{});
    for (auto _ : state) {
        response.gainNorms(frequencies, norms);
        benchmark::DoNotOptimize(norms.data());
    }
}
BENCHMARK(BM_FastSweep151Points)->Unit(benchmark::kMicrosecond);

// The same sweep as a hand-written netlist (log pots at centre: t = 0.1).
constexpr const char* kNetlist = R"(* tone-control network, 100 kOhm pots at centre
V1 in 0 AC 1
C1 in a 1n
R1a a out 90k
R1b out b 10k
C2 b 0 15n
R2 in d 10k
R3a d w 90k
R3b w e 10k
R4 e 0 1k
C3 d w 22n
C4 w e 220n
R5 w out 6k
.ac dec 50 20 20k
.print ac vdb(out)
.end
)";

void RunNgspiceOnce() {
    char path[] = "/tmp/sorvane-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return;
    }
    close(fd);
    std::ofstream(path) << kNetlist;
    const auto start = std::chrono::steady_clock::now();
    // The path is ours (mkstemp); nothing from outside reaches the command.
    const std::string command = std::string("ngspice -b ") + path + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path);
    if (status != 0) {
        std::printf("ngspice did not run (status %d); no ratio\n", status);
        return;
    }
    std::printf("ngspice batch run of the same sweep: %.1f ms (process start included)\n",
                seconds * 1e3);
    if (g_sweepSeconds > 0) {
        std::printf("the library's sweep: %.1f us, %.0f times faster\n", g_sweepSeconds * 1e6,
                    seconds / g_sweepSeconds);
    }
}

// Arg 0: both knobs at centre (one set of totals); 1: treble at 80 % (two).
void BM_NoiseFigures(benchmark::State& state) {
    Conditions c;
    c.sourceOhms = 600;
    c.loadOhms = 47e3;
    c.loadFarads = 1e-9;
    if (state.range(0) != 0) {
        c.treblePercent = 80;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::MeasureNoise(Design100k(), c));
    }
}
BENCHMARK(BM_NoiseFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The stage after the network: make-up gain and its noise, 600 ohm source,
// 47 kOhm || 1 nF load.
void BM_StageFigures(benchmark::State& state) {
    Conditions c;
    c.sourceOhms = 600;
    c.loadOhms = 47e3;
    c.loadFarads = 1e-9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            sorvane::analysis::MeasureStage(Design100k(), c, sorvane::analysis::StageNoise{}));
    }
}
BENCHMARK(BM_StageFigures)->Unit(benchmark::kMicrosecond);

// The share spread a datasheet's tracking asks for (a bisection over the
// law), once per pot for a study. Arg 0: 3 dB for a 10 % log pot; 1: a
// linear pot's own 1 dB.
void BM_GangTrackingFromDatasheet(benchmark::State& state) {
    sorvane::analysis::PartTolerances tolerances;
    if (state.range(0) == 0) {
        tolerances.trackingDb = 3;
    }
    const sorvane::analysis::Taper taper =
        state.range(0) == 0 ? sorvane::analysis::Taper::log() : sorvane::analysis::Taper::linear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvane::analysis::GangTrackingOf(taper, tolerances));
    }
}
BENCHMARK(BM_GangTrackingFromDatasheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// +-12 dB at 100 Hz and 10 kHz, centre within 1 dB, from the 100 kOhm
// design with log pots. Arg 0: ideal source, open load; 1: a 600 ohm source
// and a 100 kOhm load; 2: linear pots asked for +-12 dB at 200 Hz and 5 kHz
// within 0.5 dB, which no design meets exactly (0.26 dB): the search runs
// its whole budget.
void BM_DesignToTargets(benchmark::State& state) {
    Conditions c;
    sorvane::analysis::TargetDesignOptions options;
    if (state.range(0) == 1) {
        c.sourceOhms = 600;
        c.loadOhms = 100e3;
    } else if (state.range(0) == 2) {
        c.trebleTaper = c.bassTaper = sorvane::analysis::Taper::linear();
        options.targets = {{12, 200}, {12, 5e3}, 0.5};
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            sorvane::analysis::DesignToTargets({Design100k(), {}}, c, options).continuousReach);
    }
}
BENCHMARK(BM_DesignToTargets)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::system("command -v ngspice >/dev/null 2>&1") == 0) {
        RunNgspiceOnce();
    } else {
        std::printf("ngspice is not installed; no ratio\n");
    }
    return 0;
}
