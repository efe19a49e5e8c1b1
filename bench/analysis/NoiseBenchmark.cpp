// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Times the noise figures of the 100 kOhm design: the totals at one knob
// setting (193 impedance solutions) and, with the knobs off centre, the
// second set the signal-to-noise ratio at centre needs, as the summary
// computes them on every new design, knob setting or load.

#include "sorvane/analysis/Noise.h"

#include <benchmark/benchmark.h>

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

} // namespace
