// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"

#include <string>

namespace sorvane::analysis {

// A SPICE netlist of the network: pots as two resistors with the knob
// positions as parameters, the source, the load and an AC sweep over the band
// with the given points per decade. ngspice runs it unchanged.
std::string SpiceNetlist(const Network& network, const Conditions& conditions,
                         int pointsPerDecade = kDefaultPointsPerDecade);

// The parts list as CSV (RFC 4180, CRLF line ends, a header row): designator,
// kind, calculated value with unit, standard value, series, taper of the pots.
std::string PartsListCsv(const StandardChoice& choice, const Conditions& conditions);

} // namespace sorvane::analysis
