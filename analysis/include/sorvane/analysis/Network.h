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
    static Network FromDesign(float potKiloOhms, const core::ElementValues& values);

    bool operator==(const Network&) const = default;
};

// What the network is driven from and loaded with, and where its knobs are.
struct Conditions {
    double treblePercent = 50;
    double bassPercent = 50;
    Taper taper;
    double sourceOhms = 0;          // an ideal voltage source behind this resistance
    std::optional<double> loadOhms; // none: open
    double loadFarads = 0;          // in parallel with the load resistance

    bool operator==(const Conditions&) const = default;
};

} // namespace sorvane::analysis
