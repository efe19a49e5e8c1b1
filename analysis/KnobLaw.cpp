// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/KnobLaw.h"

#include "GoldenSection.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <cmath>

namespace sorvane::analysis {

namespace {

constexpr int kFinePointsPerDecade = 100;
// The flattest taper: a scan of the centre share in steps of 1/40 of its
// logarithmic range, then a golden-section search between the neighbours of
// the best, down to 0.01 % of the share.
constexpr int kTaperScanSteps = 40;
constexpr double kTaperTolerance = 1e-4;

Conditions Centred(const Conditions& conditions, double midShare) {
    Conditions at = conditions;
    at.treblePercent = 50;
    at.bassPercent = 50;
    // exp(log(0.99)) may round just above the largest share a taper takes.
    at.trebleTaper = Taper(std::clamp(midShare, Taper::kMinMidShare, Taper::kMaxMidShare));
    at.bassTaper = at.trebleTaper;
    return at;
}

KnobAction Action(const Network& network, const Conditions& conditions, bool bass) {
    const double hz = bass ? kBassEvennessHz : kTrebleEvennessHz;
    Conditions at = conditions;
    at.treblePercent = 50;
    at.bassPercent = 50;
    KnobAction action;
    for (int step = 0; step <= kEvennessSteps; ++step) {
        const double position = 100.0 * step / kEvennessSteps;
        (bass ? at.bassPercent : at.treblePercent) = position;
        action.db[static_cast<std::size_t>(step)] = DecibelsOf(Response(network, at).gain(hz));
    }
    // The middle step is the centre setting itself: taken from the same
    // solution, it comes out exactly 0 on every host (a second solve of the
    // same setting differed from it in the last bit under aarch64).
    static_assert(kEvennessSteps % 2 == 0);
    const double centre = action.db[static_cast<std::size_t>(kEvennessSteps / 2)];
    for (double& db : action.db) {
        db -= centre;
    }
    return action;
}

} // namespace

double CentreSpreadDb(const Network& network, const Conditions& conditions) {
    Conditions at = conditions;
    at.treblePercent = 50;
    at.bassPercent = 50;
    const Response centre(network, at);
    double low = INFINITY;
    double high = -INFINITY;
    for (double f : SweepFrequencies(kFinePointsPerDecade)) {
        const double db = DecibelsOf(centre.gain(f));
        low = std::min(low, db);
        high = std::max(high, db);
    }
    return high - low;
}

KnobEvenness MeasureKnobEvenness(const Network& network, const Conditions& conditions) {
    return {Action(network, conditions, true), Action(network, conditions, false)};
}

FlattestTaper FindFlattestTaper(const Network& network, const Conditions& conditions) {
    // Searched on log(m): the spread changes fastest at small shares.
    const double low = std::log(Taper::kMinMidShare);
    const double high = std::log(Taper::kMaxMidShare);
    const auto spread = [&](double logShare) {
        return CentreSpreadDb(network, Centred(conditions, std::exp(logShare)));
    };
    int best = 0;
    double bestSpread = INFINITY;
    const double step = (high - low) / kTaperScanSteps;
    for (int i = 0; i <= kTaperScanSteps; ++i) {
        const double s = spread(std::min(low + i * step, high));
        if (s < bestSpread) {
            bestSpread = s;
            best = i;
        }
    }
    const double middle =
        GoldenSectionMinimum(spread, std::max(low, low + (best - 1) * step),
                             std::min(high, low + (best + 1) * step), kTaperTolerance);
    FlattestTaper flattest{std::min(std::exp(low + best * step), Taper::kMaxMidShare), bestSpread};
    const double middleSpread = spread(middle);
    if (middleSpread < flattest.spreadDb) {
        flattest = {std::clamp(std::exp(middle), Taper::kMinMidShare, Taper::kMaxMidShare),
                    middleSpread};
    }
    return flattest;
}

} // namespace sorvane::analysis
