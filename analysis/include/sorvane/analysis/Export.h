// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Tolerance.h"

#include <string>

namespace sorvane::analysis {

// How the element values are written: as the calculation's single-precision
// results (4700, not 4699.999809265137), or to the last digit of the double,
// for a network that is no calculation's result (a sample of a tolerance
// study).
enum class NetlistValues { SinglePrecision, Exact };

// A SPICE netlist of the network: pots as two resistors with the knob
// positions as parameters, the source, the load and an AC sweep over the band
// with the given points per decade. ngspice runs it unchanged.
std::string SpiceNetlist(const Network& network, const Conditions& conditions,
                         int pointsPerDecade = kDefaultPointsPerDecade,
                         NetlistValues values = NetlistValues::SinglePrecision);

// The netlist of sample k (1 .. tolerances.samples) of a tolerance study, as
// BuildSample builds it: its values written to the last digit of the double,
// so that ngspice solves the very network the study took.
std::string SampleSpiceNetlist(const Network& network, const Conditions& conditions,
                               const PartTolerances& tolerances, int sample,
                               int pointsPerDecade = kDefaultPointsPerDecade);

// The parts list as CSV (RFC 4180, CRLF line ends, a header row): designator,
// kind, calculated value with unit, standard value, series, taper of the pots,
// the two values as plain decimals, their unit, and where the calculated value
// comes from (OriginName: calculated, set by hand, designed to targets).
std::string PartsListCsv(const StandardChoice& choice, const Conditions& conditions,
                         const std::array<ValueOrigin, kElementCount>& origins = {});

} // namespace sorvane::analysis
