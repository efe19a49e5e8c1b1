// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Taper.h"
#include "sorvane/core/ElementValues.h"

#include <optional>

namespace sorvane::analysis {

// The element values of the tone-control network in SI units (ohms and
// farads). R1 is the treble pot, R3 the bass pot; both are whole-track
// resistances.
struct Network {
    double R1 = 0, R2 = 0, R3 = 0, R4 = 0, R5 = 0;
    double C1 = 0, C2 = 0, C3 = 0, C4 = 0;

    // The network the calculation designs for a pot resistance (kilo-ohms,
    // R1 = R3) and its single-precision element values.
    static Network fromDesign(float potKiloOhms, const core::ElementValues& values);

    bool operator==(const Network&) const = default;
};

// What the network is driven from and loaded with, and where its knobs are.
struct Conditions {
    double treblePercent = 50;
    double bassPercent = 50;
    Taper trebleTaper;
    Taper bassTaper;
    // The resistance left at each end of a pot's track (carbon tracks keep
    // around 0.5-1 % of the track there). A section is then
    // R_end + share x (R - 2 R_end), so the whole track stays R; 0 is the
    // ideal pot, whose ends are exact shorts.
    double potEndOhms = 0;
    double sourceOhms = 0;          // an ideal voltage source behind this resistance
    std::optional<double> loadOhms; // none: open
    double loadFarads = 0;          // in parallel with the load resistance

    bool operator==(const Conditions&) const = default;
};

// The values the analysis takes: wide enough for any part a designer can buy
// or measure, narrow enough that every figure of the response is finite (a
// source of 1e-310 ohm would be an infinite conductance). A resistance is
// from 1 milliohm to 1 teraohm; a capacitance 0 or from 1 femtofarad to
// 1 farad; the source resistance may also be 0 (an ideal source). Every knob
// position from 0 % to 100 % is taken.
inline constexpr double kMinOhms = 1e-3;
inline constexpr double kMaxOhms = 1e12;
inline constexpr double kMinFarads = 1e-15;
inline constexpr double kMaxFarads = 1.0;

// A section's resistance as a share of its pot's whole track: the taper's
// share with the end resistance left at the section's own end. Exactly
// `share` when there is no end resistance.
double SectionShare(double share, double endOhms, double trackOhms);

bool IsAcceptedOhms(double ohms); // kMinOhms .. kMaxOhms
// An end resistance a pot can have: 0 or more, and below half the shorter
// pot's track (both ends together must leave some track between them).
bool IsAcceptedEndOhms(double endOhms, const Network& network);
bool IsAcceptedFarads(double farads); // 0, or kMinFarads .. kMaxFarads

// Throws std::invalid_argument, naming the value, for a network or conditions
// outside the values above, a knob position outside 0 .. 100 %, or an end
// resistance below 0 or of half the shorter pot's track or more.
void Validate(const Network& network, const Conditions& conditions);

} // namespace sorvane::analysis
