// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

namespace sorvane::analysis {

// Where over every knob position (treble and bass each 0 .. 100 %) and the
// band a port impedance reaches its extreme: what a source or a load must
// cope with whatever the listener does with the knobs.
struct KnobSquareExtreme {
    double ohms = 0;
    double hz = 0;
    double treblePercent = 0;
    double bassPercent = 0;
};

struct KnobSquareExtremes {
    KnobSquareExtreme minInput;  // lowest |Zin|, load attached
    KnobSquareExtreme maxOutput; // highest |Zout|, source resistance to ground
};

// A scan of 11 x 11 knob positions at 10 points per decade, then a pattern
// search in (treble, bass, log f) from the best point of the scan, its steps
// halved down to 1e-4 % and 1e-6 decade. Taper, source and load as given.
KnobSquareExtremes FindKnobSquareExtremes(const Network& network, const Conditions& conditions);

} // namespace sorvane::analysis
