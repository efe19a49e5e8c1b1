// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/StandardValues.h"

namespace sorvane::analysis {

// Full boost +db and full cut -db at hz, each relative to the centred curve
// at hz (the other knob at its centre).
struct ShelfTarget {
    double db = 12;
    double hz = 100;
    bool operator==(const ShelfTarget&) const = default;
};

// What a designer asks of the network. The defaults are the figures the
// fixed proportions are meant to give.
struct Targets {
    ShelfTarget bass{12, 100};
    ShelfTarget treble{12, 10000};
    double flatWithinDb = 1; // the centred curve's peak to peak over the band
    bool operator==(const Targets&) const = default;
};

// The targets a design can be asked for: a boost above 0 and at most 60 dB,
// at 10 Hz to 40 kHz; a flatness above 0 and at most 40 dB.
inline constexpr double kMaxTargetDb = 60;
inline constexpr double kMinTargetHz = 10;
inline constexpr double kMaxTargetHz = 40000;
inline constexpr double kMaxFlatWithinDb = 40;
// Throws std::invalid_argument, naming the target, for one outside those.
void ValidateTargets(const Targets& targets);

// What a network reaches against the targets, under the conditions' source,
// load, tapers and end resistance (the knobs at 0, 50 and 100 %).
struct TargetReach {
    double bassBoostDb = 0;
    double bassCutDb = 0;
    double trebleBoostDb = 0;
    double trebleCutDb = 0;
    double centreSpreadDb = 0; // as CentreSpreadDb measures it
    double largestMissDb = 0;  // of the four shelves, in dB
};
TargetReach ReachOf(const Network& network, const Conditions& conditions, const Targets& targets);

// A design whose largest miss is at most this, with its centre within the
// limit, meets the targets; anything else is reported as the closest design.
inline constexpr double kTargetsMetDb = 0.5;

struct TargetDesignOptions {
    Targets targets;
    Series resistorSeries = kDefaultResistorSeries;
    Series capacitorSeries = kDefaultCapacitorSeries;
};

struct TargetDesign {
    Targets targets;
    Network start; // what the search started from (the calculated values)
    TargetReach startReach;
    // The continuous optimum: the pots and the values set by hand as given,
    // the other elements found.
    EditedNetwork continuous;
    TargetReach continuousReach;
    // The same in standard values (the pots in the values sold), and how
    // it compares with the continuous optimum part by part.
    StandardChoice standard;
    TargetReach standardReach;
    bool met = false; // the continuous optimum meets the targets
};

// Finds R2, R4, R5 and C1 .. C4 (those not set by hand in `start`) that
// minimise the largest miss of the four shelves while the centre stays
// within the flatness, then the best standard set around that optimum by a
// search over neighbouring standard values. Validates the targets as above
// and the network and conditions as Validate does.
TargetDesign DesignToTargets(const EditedNetwork& start, const Conditions& conditions,
                             const TargetDesignOptions& options);

} // namespace sorvane::analysis
