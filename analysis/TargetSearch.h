// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The two searches of a design to targets: the continuous optimum and the
// standard set around it, and what both measure.

#include "NetworkAlgebra.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/TargetDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace sorvane::analysis::search {

// The search measures the centre curve at 20 points a decade, the reported
// spread (CentreSpreadDb) at 100: the search keeps this much below the limit
// so that the finer measure stays within it, as it does on every target set
// of the tests.
constexpr int kSearchPointsPerDecade = 20;
constexpr double kFlatMarginDb = 0.01;
// A dB of spread over the limit costs as much as this many dB of miss: the
// limit is all but hard.
constexpr double kSpreadPenalty = 20;
// Designs whose costs lie this close are equally good, and the tie is
// broken by a preference instead of by the last bits of the arithmetic.
// 0.004 dB is fifty times below the smallest change of level anyone hears
// (0.2 dB) and keeps a miss shown as 0.00 dB (the figures have two
// decimals) at 0.00.
constexpr double kEqualMissDb = 0.004;
// The four shelves and the centre curve of one network, from the closed
// form at the five knob settings. The pots are not searched, so each
// setting's sections are worked out once.
class Shelves {
public:
    Shelves(const Network& network, const Conditions& conditions, const Targets& targets)
        : targets_(targets) {
        const auto at = [&](double treble, double bass) {
            Conditions c = conditions;
            c.treblePercent = treble;
            c.bassPercent = bass;
            return algebra::ElementsOf(network, c);
        };
        centre_ = at(50, 50);
        bassUp_ = at(50, 100);
        bassDown_ = at(50, 0);
        trebleUp_ = at(100, 50);
        trebleDown_ = at(0, 50);
        omegas_ = algebra::AngularFrequencies(SweepFrequencies(kSearchPointsPerDecade));
    }

    // The shelves in dB and the centre's spread over the search's grid.
    TargetReach measure(const Network& n) const {
        algebra::Elements centre = algebra::WithParts(centre_, n);
        double low = INFINITY;
        double high = -INFINITY;
        for (double omega : omegas_) {
            const double db = Db(centre, omega);
            low = std::min(low, db);
            high = std::max(high, db);
        }
        TargetReach r;
        const double wb = AngularFrequency(targets_.bass.hz);
        const double wt = AngularFrequency(targets_.treble.hz);
        const double centreBass = Db(centre, wb);
        const double centreTreble = Db(centre, wt);
        r.bassBoostDb = Db(algebra::WithParts(bassUp_, n), wb) - centreBass;
        r.bassCutDb = Db(algebra::WithParts(bassDown_, n), wb) - centreBass;
        r.trebleBoostDb = Db(algebra::WithParts(trebleUp_, n), wt) - centreTreble;
        r.trebleCutDb = Db(algebra::WithParts(trebleDown_, n), wt) - centreTreble;
        r.centreSpreadDb = high - low;
        r.largestMissDb = LargestMiss(r, targets_);
        return r;
    }

    // What the search minimises.
    double cost(const Network& n) const {
        const TargetReach r = measure(n);
        const double over = r.centreSpreadDb - (targets_.flatWithinDb - kFlatMarginDb);
        return r.largestMissDb + kSpreadPenalty * std::max(0.0, over);
    }

    static double LargestMiss(const TargetReach& r, const Targets& t) {
        return std::max({std::abs(r.bassBoostDb - t.bass.db), std::abs(r.bassCutDb + t.bass.db),
                         std::abs(r.trebleBoostDb - t.treble.db),
                         std::abs(r.trebleCutDb + t.treble.db)});
    }

private:
    static double Db(const algebra::Elements& e, double omega) {
        return DbOfNorm(algebra::GainNorm(algebra::BranchesAt(e, omega), e.sourceOhms));
    }

    Targets targets_;
    algebra::Elements centre_, bassUp_, bassDown_, trebleUp_, trebleDown_;
    std::vector<double> omegas_;
};

// Resistors from a thousandth of the shorter pot to a hundred times it;
// capacitors from 1 pF to 1 mF.
inline std::pair<double, double> Bounds(Element e, const Network& n) {
    const double pot = std::min(n.R1, n.R3);
    return IsCapacitor(e) ? std::pair{1e-12, 1e-3} : std::pair{pot * 1e-3, pot * 1e2};
}

// The values not set by hand (nor the pots) that minimise the shelves' cost
// from the start, marked as designed.
EditedNetwork Continuous(const Shelves& shelves, const EditedNetwork& start,
                         const Targets& targets);

// The parts in standard values around the continuous optimum.
StandardChoice StandardSet(const EditedNetwork& continuous, const Conditions& conditions,
                           const TargetDesignOptions& options);

} // namespace sorvane::analysis::search
