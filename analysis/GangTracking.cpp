// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/GangTracking.h"

#include "GoldenSection.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sorvane::analysis {

namespace {

// The rotation (in percent) where the gang attenuates by kTrackingRangeDb:
// trackShare rises from 0 to 1 over the rotation, so bisection finds it.
double RangeStartPercent(const Taper& taper) {
    const double share = std::pow(10.0, -kTrackingRangeDb / 20.0);
    double low = 0;
    double high = 100;
    for (int step = 0; step < 60; ++step) {
        const double mid = 0.5 * (low + high);
        (taper.trackShare(mid) < share ? low : high) = mid;
    }
    return high;
}

// A scan fine enough that the largest difference lies within one step of
// the best point scanned; golden section finds it there. For shares at mid
// rotation of 1 % to 99 % and factors of 0.1 to 1.9 (108 pairs checked) the
// difference is largest where the gang attenuates by the whole range, the
// first point scanned; the scan guards a law that would do otherwise.
constexpr int kScanSteps = 200;

} // namespace

Taper GangTaper(const Taper& built, double factor, const Taper& nominal) {
    if (nominal.isLinear()) {
        return Taper::asBuilt(built.midShare() * factor);
    }
    return ScaledTaper(built, factor);
}

double GangDifferenceDb(const Taper& taper, double factor) {
    const Taper other = GangTaper(taper, factor, taper);
    const auto negativeDifference = [&](double percent) {
        return -std::abs(20.0 * std::log10(taper.trackShare(percent) / other.trackShare(percent)));
    };
    const double start = RangeStartPercent(taper);
    const double step = (100.0 - start) / kScanSteps;
    int best = 0;
    double bestValue = negativeDifference(start);
    for (int k = 1; k <= kScanSteps; ++k) {
        const double value = negativeDifference(start + k * step);
        if (value < bestValue) {
            best = k;
            bestValue = value;
        }
    }
    const double low = start + std::max(0, best - 1) * step;
    const double high = std::min(100.0, start + (best + 1) * step);
    const double at = GoldenSectionMinimum(negativeDifference, low, high, 1e-9);
    return std::max(-negativeDifference(at), -bestValue);
}

GangTracking GangTrackingOf(const Taper& nominal, const PartTolerances& tolerances) {
    const auto worst = [&nominal](double sharePercent) {
        return std::max(GangDifferenceDb(nominal, 1.0 + sharePercent / 100.0),
                        GangDifferenceDb(nominal, 1.0 - sharePercent / 100.0));
    };
    if (!tolerances.trackingDb && !nominal.isLinear()) {
        return {tolerances.trackingPercent, worst(tolerances.trackingPercent)};
    }
    const double db = tolerances.trackingDb.value_or(PartTolerances::kDefaultLinearTrackingDb);
    // The worst pair parts further as the shares do: bisect for the share.
    // A linear gang's share, spread by its law, must stay below 1 whatever
    // the factor.
    double high = nominal.isLinear()
                      ? 100.0 * (1.0 / (Taper::kLinearMidShare *
                                        (1.0 + tolerances.linearLawPercent / 100.0)) -
                                 1.0) -
                            1.0
                      : PartTolerances::kMaxPercent;
    high = std::min(high, PartTolerances::kMaxPercent);
    if (worst(high) < db) {
        throw std::invalid_argument("the gangs cannot part by " + FormatNumber(db) +
                                    " dB with shares within " + FormatNumber(high, 3) + " %");
    }
    // 40 halvings leave the share within 1e-10 of its percent.
    double low = 0;
    for (int step = 0; step < 40; ++step) {
        const double mid = 0.5 * (low + high);
        (worst(mid) < db ? low : high) = mid;
    }
    return {high, db};
}

std::string GangTrackingText(const Conditions& conditions, const PartTolerances& tolerances,
                             char separator) {
    const auto of = [&](const Taper& taper) {
        const GangTracking g = GangTrackingOf(taper, tolerances);
        return FormatFixed(g.trackingDb, 2, separator) + " dB from 0 to " +
               FormatNumber(-kTrackingRangeDb, 3, separator) +
               " dB (shares at mid rotation within " + FormatNumber(g.sharePercent, 3, separator) +
               " %)";
    };
    if (conditions.trebleTaper == conditions.bassTaper) {
        return "gangs tracking within " + of(conditions.trebleTaper);
    }
    return "treble gangs tracking within " + of(conditions.trebleTaper) + ", bass gangs within " +
           of(conditions.bassTaper);
}

} // namespace sorvane::analysis
