// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

namespace sorvane::analysis {

// A network of the design's ratios written out by hand, in double precision,
// instead of taken from the calculation under test: R2 = R1/10, R4 = R1/100,
// R5 = 0.06 R1, C1 = 100 nF kOhm / R1, C2, C3, C4 = 15, 22, 220 times C1.
inline Network HandDesign(double potOhms) {
    Network n;
    n.R1 = n.R3 = potOhms;
    n.R2 = potOhms / 10;
    n.R4 = potOhms / 100;
    n.R5 = 0.06 * potOhms;
    n.C1 = 1e-4 / potOhms;
    n.C2 = 15 * n.C1;
    n.C3 = 22 * n.C1;
    n.C4 = 220 * n.C1;
    return n;
}

} // namespace sorvane::analysis
