// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/KnobSquare.h"

#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace sorvane::analysis {

namespace {

constexpr int kScanSteps = 10; // knob positions 0, 10, .. 100 %
constexpr int kScanPointsPerDecade = 10;
constexpr double kFirstKnobStep = 5.0; // percent
constexpr double kFirstLogStep = 0.05; // decades
constexpr double kLastKnobStep = 1e-4; // percent
constexpr double kLastLogStep = 1e-6;  // decades

struct Point {
    double treble = 0;
    double bass = 0;
    double logHz = 0;
};

// The band's ends exactly, not 10^log10(20 kHz) = 20000.000000000004.
double HzOf(double logHz) {
    if (logHz <= std::log10(kBandLowHz)) {
        return kBandLowHz;
    }
    if (logHz >= std::log10(kBandHighHz)) {
        return kBandHighHz;
    }
    return std::pow(10.0, logHz);
}

// The value to be made as large as possible at a point: |Zout|, or -|Zin|.
using Score = std::function<double(const Response&, double hz)>;

double ScoreAt(const Network& network, const Conditions& conditions, const Score& score,
               const Point& p) {
    Conditions at = conditions;
    at.treblePercent = p.treble;
    at.bassPercent = p.bass;
    return score(Response(network, at), HzOf(p.logHz));
}

Point Climb(const Network& network, const Conditions& conditions, const Score& score, Point best) {
    const double lowest = std::log10(kBandLowHz);
    const double highest = std::log10(kBandHighHz);
    double bestScore = ScoreAt(network, conditions, score, best);
    double knobStep = kFirstKnobStep;
    double logStep = kFirstLogStep;
    while (knobStep >= kLastKnobStep || logStep >= kLastLogStep) {
        bool moved = false;
        const std::array<Point, 6> moves = {{{knobStep, 0, 0},
                                             {-knobStep, 0, 0},
                                             {0, knobStep, 0},
                                             {0, -knobStep, 0},
                                             {0, 0, logStep},
                                             {0, 0, -logStep}}};
        for (const Point& move : moves) {
            const Point candidate{std::clamp(best.treble + move.treble, 0.0, 100.0),
                                  std::clamp(best.bass + move.bass, 0.0, 100.0),
                                  std::clamp(best.logHz + move.logHz, lowest, highest)};
            const double candidateScore = ScoreAt(network, conditions, score, candidate);
            if (candidateScore > bestScore) {
                best = candidate;
                bestScore = candidateScore;
                moved = true;
            }
        }
        if (!moved) {
            knobStep *= 0.5;
            logStep *= 0.5;
        }
    }
    return best;
}

KnobSquareExtreme Extreme(const Network& network, const Conditions& conditions, const Score& score,
                          const std::function<double(const Response&, double)>& ohms) {
    const std::vector<double> frequencies = SweepFrequencies(kScanPointsPerDecade);
    Point best;
    double bestScore = -INFINITY;
    for (int t = 0; t <= kScanSteps; ++t) {
        for (int b = 0; b <= kScanSteps; ++b) {
            Conditions at = conditions;
            at.treblePercent = 100.0 * t / kScanSteps;
            at.bassPercent = 100.0 * b / kScanSteps;
            const Response response(network, at);
            for (double f : frequencies) {
                const double s = score(response, f);
                if (s > bestScore) {
                    bestScore = s;
                    best = {at.treblePercent, at.bassPercent, std::log10(f)};
                }
            }
        }
    }
    best = Climb(network, conditions, score, best);
    Conditions at = conditions;
    at.treblePercent = best.treble;
    at.bassPercent = best.bass;
    const double hz = HzOf(best.logHz);
    return {ohms(Response(network, at), hz), hz, best.treble, best.bass};
}

} // namespace

KnobSquareExtremes FindKnobSquareExtremes(const Network& network, const Conditions& conditions) {
    const auto input = [](const Response& r, double hz) { return std::abs(r.inputImpedance(hz)); };
    const auto output = [](const Response& r, double hz) {
        return std::abs(r.outputImpedance(hz));
    };
    KnobSquareExtremes extremes;
    extremes.minInput = Extreme(
        network, conditions, [&](const Response& r, double hz) { return -input(r, hz); }, input);
    extremes.maxOutput = Extreme(network, conditions, output, output);
    return extremes;
}

} // namespace sorvane::analysis
