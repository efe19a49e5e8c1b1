// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <complex>
#include <optional>
#include <vector>

namespace sorvane::analysis {

// How much the source resistance and the load change the response, against
// an ideal source and an open output, at the nine knob settings of KnobGrid
// over the band (SweepFrequencies(kDefaultPointsPerDecade)).
//
// At one setting let d(f) = dB with source and load - dB ideal. A make-up
// gain absorbs a flat step, and the one that fits best is the midpoint
// L = (max d + min d) / 2: that is the setting's level change. What no gain
// can undo is the deviation left, |d(f) - L| <= (max d - min d) / 2: the
// setting's shape change. shapeDb is the largest shape change of the nine
// settings (with the best make-up gain at each, the response stays within
// +-shapeDb of the design), levelDb the level change of largest magnitude
// (negative: a loss).
struct SourceLoadEffect {
    double shapeDb = 0;
    double levelDb = 0;
};

// The R1 a designer may choose: the accepted pot range, and the shape change
// within which source and load leave the response as designed.
inline constexpr double kLowestR1Ohms = 100.0;
inline constexpr double kHighestR1Ohms = 15e6;
inline constexpr double kShapeToleranceDb = 0.5;

struct SuitableR1 {
    // The lowest and highest R1 (ohms) of the stretch where the shape change
    // stays within kShapeToleranceDb; none when no R1 of the range does.
    std::optional<double> lowestOhms;
    std::optional<double> highestOhms;
    // The R1 with the smallest shape change, and that change.
    double bestOhms = 0;
    double bestShapeDb = 0;
};

// The network's other parts follow R1 as the design makes them (resistors in
// proportion, capacitors inversely), so the ideal response is the same at
// every R1 and only source and load tell the pots apart. The search solves
// the network once per setting and frequency for its two-port figures (gain
// with the output open, input impedance with the output open, output
// impedance with the input shorted) and attaches any source and load to
// them in closed form.
class SourceLoadFit {
public:
    SourceLoadFit(const Network& network, const Conditions& conditions);

    // The effect with R1 at this value and the other parts scaled with it.
    SourceLoadEffect effectAt(double r1Ohms) const;
    SourceLoadEffect effectHere() const { return effectAt(r1Ohms_); }
    // Searches kLowestR1Ohms .. kHighestR1Ohms; the ends are found to 0.01 %.
    SuitableR1 suitableR1() const;

private:
    struct TwoPort {
        std::complex<double> inputOhms;  // z11
        std::complex<double> outputOhms; // z22 - z12 z21 / z11
        std::complex<double> openGain;   // z21 / z11
        std::complex<double> loadSiemens;
    };
    double shapeAt(double r1Ohms) const { return effectAt(r1Ohms).shapeDb; }
    double edge(double inside, double outside) const;

    double r1Ohms_;
    double sourceOhms_;
    std::vector<TwoPort> points_; // setting-major, SweepFrequencies order
    std::size_t perSetting_;
};

} // namespace sorvane::analysis
