// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/TargetDesign.h"

#include "TargetSearch.h"

#include "sorvane/analysis/KnobLaw.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sorvane::analysis {

namespace {

void Require(bool accepted, const std::string& what) {
    if (!accepted) {
        throw std::invalid_argument(what);
    }
}

} // namespace

// Throws std::invalid_argument at the first rule broken. Every test is phrased as what is
// accepted, so a NaN compares false and is refused too.
void ValidateTargets(const Targets& t) {
    for (const auto& [shelf, name] :
         {std::pair{t.bass, "the bass target"}, std::pair{t.treble, "the treble target"}}) {
        Require(shelf.db > 0 && shelf.db <= kMaxTargetDb,
                std::string(name) + " must be above 0 dB and at most 60 dB");
        Require(shelf.hz >= kMinTargetHz && shelf.hz <= kMaxTargetHz,
                std::string(name) + " must be at a frequency from 10 Hz to 40 kHz");
    }
    // Strict, so equal frequencies are refused as well.
    Require(t.bass.hz < t.treble.hz,
            "the bass target must be at a lower frequency than the treble");
    Require(t.flatWithinDb > 0 && t.flatWithinDb <= kMaxFlatWithinDb,
            "the flatness must be above 0 dB and at most 40 dB");
}

// The shelves and the largest miss come from the search's own measure; its spread, taken on a
// coarse grid of 20 points a decade, is then overwritten by the finer CentreSpreadDb.
TargetReach ReachOf(const Network& network, const Conditions& conditions, const Targets& targets) {
    TargetReach r = search::Shelves(network, conditions, targets).measure(network);
    Conditions centred = conditions;
    r.centreSpreadDb = CentreSpreadDb(network, centred);
    return r;
}

TargetDesign DesignToTargets(const EditedNetwork& start, const Conditions& conditions,
                             const TargetDesignOptions& options) {
    // Must precede the search, whose shifted start takes the logarithm of a ratio with each target
    // frequency as divisor.
    ValidateTargets(options.targets);
    Validate(start.network, conditions);
    const Targets& targets = options.targets;
    TargetDesign design;
    design.targets = targets;
    design.start = start.network;
    design.startReach = ReachOf(start.network, conditions, targets);
    design.continuous =
        search::Continuous(search::Shelves(start.network, conditions, targets), start, targets);
    design.continuousReach = ReachOf(design.continuous.network, conditions, targets);
    // Starts from the continuous result, and rounds even the pots and the values set by hand to
    // standard ones.
    design.standard = search::StandardSet(design.continuous, conditions, options);
    design.standardReach = ReachOf(design.standard.network, conditions, targets);
    // Judged on the continuous design, so the standard set may still miss when this is true.
    // largestMissDb covers only the four shelves, hence the separate flatness test; with a limit
    // of 1 dB the search penalises spread above 0.99 dB, while this accepts up to 1 dB.
    design.met = design.continuousReach.largestMissDb <= kTargetsMetDb &&
                 design.continuousReach.centreSpreadDb <= targets.flatWithinDb;
    return design;
}

} // namespace sorvane::analysis
