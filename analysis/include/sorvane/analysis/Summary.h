// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/KnobLaw.h"
#include "sorvane/analysis/KnobSquare.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/SourceLoadFit.h"

#include <string>
#include <vector>

namespace sorvane::analysis {

// Beyond these a part or a port is hard to build or to drive; with the pots
// sold (kSmallestSoldPotOhms .. kLargestSoldPotOhms) the build warnings.
inline constexpr double kLargestFilmC4Farads = 1e-6; // film parts grow large and dear above this
inline constexpr double kSmallestC1Farads = 50e-12;  // the wiring's own capacitance is near this
inline constexpr double kLowestDrivableOhms = 1e3;   // a typical op-amp output's comfortable load

// The R1 whose design the build warnings leave alone: every part follows R1
// (resistors in proportion, capacitors inversely), so C4 up to about 1 µF,
// C1 from about 50 pF, pots from 1 kOhm to 2 MOhm and an input impedance
// from about 1 kOhm at every knob setting are each a limit on R1.
struct R1Range {
    double lowestOhms = 0;
    double highestOhms = 0;
};

// The figures a designer quotes for one network under given conditions. The
// response figures name their own knob positions; the two impedance figures
// "at the knobs" are taken at the knob positions of the conditions (what the
// source and the load meet at the setting the user looks at), the "all
// knobs" ones over every position.
struct Summary {
    double lossAt1kHzDb = 0;  // both knobs at centre; positive = loss
    double bassBoostDb = 0;   // 100 Hz, bass at 100 %, treble at 50 %, relative to the centre curve
    double bassCutDb = 0;     // 100 Hz, bass at 0 % (negative)
    double trebleBoostDb = 0; // 10 kHz, treble at 100 %, bass at 50 %
    double trebleCutDb = 0;   // 10 kHz, treble at 0 % (negative)
    // The same at the band edges: the whole range of each knob.
    double bassBoostAt20HzDb = 0;
    double bassCutAt20HzDb = 0;
    double trebleBoostAt20kHzDb = 0;
    double trebleCutAt20kHzDb = 0;
    double centreSpreadDb = 0;        // peak to peak of the centre curve over the band
    double minInputImpedanceOhms = 0; // lowest |Zin| over the band, at the knobs of the conditions
    double minInputImpedanceHz = 0;
    double maxOutputImpedanceOhms = 0; // highest |Zout| over the band
    double maxOutputImpedanceHz = 0;
    KnobSquareExtremes allKnobs;  // the same over every knob position
    KnobEvenness evenness;        // each knob at 0, 10, .. 100 %
    FlattestTaper flattestTaper;  // the centre share that makes the centre curve flattest
    bool hasSourceOrLoad = false; // a source resistance, a load resistance or capacitance
    SourceLoadEffect sourceLoad;  // at this R1 (nothing without source and load)
    R1Range buildableR1;          // the R1 the build warnings leave alone
    // The R1 of buildableR1 that keep the shape within kShapeToleranceDb, or
    // the one of them that comes closest; buildableR1 itself when nothing is
    // attached (whose shape no R1 changes).
    SuitableR1 suitableR1;
    NoiseFigures noise;                // thermal noise at the knobs, signal-to-noise at centre
    std::vector<std::string> advice;   // plain sentences; empty when nothing calls for it
    std::vector<std::string> warnings; // parts and ports that are hard to build or drive
};

// Numbers in the sentences are written with the separator given.
Summary Summarize(const Network& network, const Conditions& conditions, char separator = '.');

// The extremes of the port impedances over the band at the knobs of the
// conditions: the only figures of the summary that move with the knobs, and
// exactly the ones Summarize gives. A window that follows a knob drag needs
// these alone (a tenth of the work of the whole summary).
struct PortImpedanceExtremes {
    double minInputOhms = 0;
    double minInputHz = 0;
    double maxOutputOhms = 0;
    double maxOutputHz = 0;
};

PortImpedanceExtremes FindPortImpedanceExtremes(const Network& network,
                                                const Conditions& conditions);

} // namespace sorvane::analysis
