// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Tolerance.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::analysis {

// The frequencies the sensitivities are quoted at.
inline constexpr std::array<double, 3> kSensitivityHz = {100.0, 1000.0, 10000.0};

struct PartSensitivity {
    Part part = Part::R2;
    double tolerancePercent = 0;
    // The change of the response in dB for a 1 % larger part (for a taper: a
    // 1 % larger centre share), at kSensitivityHz, by central differences.
    std::array<double, 3> dbPerPercent{};
    double largestDbPerPercent = 0; // the one of largest size over the band, with its sign
    double largestAtHz = 0;
    // The part's share (0 to 1) of the spread at kSensitivityHz, to first
    // order: (S_i sigma_i)^2 over the sum of them, sigma_i the standard
    // deviation of the part's deviation in percent.
    std::array<double, 3> spreadShare{};
    // The part's share of the spread at the report's worstHz, where the spread
    // is largest: the one figure the parts are ranked and advised by.
    double shareAtWorst = 0;
    // The share of the spread the parts that can be bought tighter set
    // (CanBeBoughtTighter), where that is largest (the report's
    // boughtWorstHz); 0 for a taper.
    double boughtShare = 0;
};

struct SensitivityReport {
    std::vector<PartSensitivity> parts; // in the order of kTolerancedPartList
    // The sweep frequency where the spread (to first order) is largest, the
    // part with the largest share of it there (the first of RankedParts), and
    // that share.
    double worstHz = 0;
    Part mostSensitive = Part::R2;
    double mostSensitiveShare = 0;
    double boughtWorstHz = 0;
};

// Whether a designer can buy the part tighter: a taper's spread is the
// knob's calibration, which no catalogue sells tighter and the listener
// corrects by turning the knob.
bool CanBeBoughtTighter(Part part);

SensitivityReport AnalyseSensitivity(const Network& network, const Conditions& conditions,
                                     const PartTolerances& tolerances,
                                     int pointsPerDecade = kDefaultPointsPerDecade);

// The parts by their share of the spread at worstHz, largest first (ties in
// the order of kTolerancedPartList): the order a table of them is shown in,
// so that its first row is the part the advice names.
std::vector<PartSensitivity> RankedParts(const SensitivityReport& report);

// The next tolerance a part is sold at below `percent`: resistors 10, 5, 1
// and 0.1 %, capacitors 20, 10, 5, 2 and 1 %, pot tracks 30, 20, 10 and 5 %,
// taper spreads 50, 30, 20 and 10 %. None below the smallest.
std::optional<double> NextTighterPercent(Part part, double percent);

// What buying the part that matters most of those that can be bought
// tighter (the largest boughtShare) at the next tighter tolerance brings:
// the widest 90 % band (5th to 95th percentile, the tolerances's samples)
// the parts set, with the taper spread at 0, now and with that one part
// tighter. None when no such part spreads the response or none is sold
// tighter.
struct TighterPart {
    Part part = Part::R2;
    double fromPercent = 0;
    double toPercent = 0;
    double band90FromDb = 0;
    double band90ToDb = 0;
};
std::optional<TighterPart> AdviseTighterPart(const Network& network, const Conditions& conditions,
                                             const PartTolerances& tolerances,
                                             const SensitivityReport& report,
                                             int pointsPerDecade = kDefaultPointsPerDecade);

// The advice on the part that matters most, as every front end gives it:
// "R3 taper gives 52.6 % of the spread at 159 Hz; bought within ±20 % instead
// of ±30 %, the 90 % band narrows from 2.98 to 2.49 dB".
std::string MattersMostText(const SensitivityReport& report,
                            const std::optional<TighterPart>& tighter, char separator = '.');

} // namespace sorvane::analysis
