// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <array>

namespace sorvane::analysis {

// Peak to peak of the response over the band with both knobs at the centre
// (100 points per decade: the figure moves by under 0.001 dB against 1000).
double CentreSpreadDb(const Network& network, const Conditions& conditions);

// How evenly each knob acts: its boost or cut against the centre curve at
// 0, 10, .. 100 % of rotation, the other knob at the centre. The bass is
// read at 100 Hz, the treble at 10 kHz.
inline constexpr int kEvennessSteps = 10;
inline constexpr double kBassEvennessHz = 100.0;
inline constexpr double kTrebleEvennessHz = 10000.0;

struct KnobAction {
    std::array<double, kEvennessSteps + 1> db{}; // at 0, 10, .. 100 %
    double boostDb() const { return db.back() - db[kEvennessSteps / 2]; }
    // What the last tenth of rotation (90 to 100 %) adds.
    double lastTenthDb() const { return db.back() - db[kEvennessSteps - 1]; }
};

struct KnobEvenness {
    KnobAction bass;
    KnobAction treble;
};

KnobEvenness MeasureKnobEvenness(const Network& network, const Conditions& conditions);

// The taper (centre share between 1 % and 99 %) that makes the centre curve
// flattest for this network, source and load, and that curve's spread.
struct FlattestTaper {
    double midShare = 0;
    double spreadDb = 0;
};

FlattestTaper FindFlattestTaper(const Network& network, const Conditions& conditions);

} // namespace sorvane::analysis
