// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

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

// How far along its track a pot's wiper sits for a knob position.
// The share m of the track below the wiper at mid rotation fixes the law:
// t(p) = (b^p - 1) / (b - 1), b = (1/m - 1)^2; m = 0.5 is linear (t = p).
class Taper {
public:
    static constexpr double kLinearMidShare = 0.5;
    static constexpr double kLogMidShare = 0.10; // the usual "A" pot
    static constexpr double kMinMidShare = 0.01;
    static constexpr double kMaxMidShare = 0.99;

    Taper() = default; // log, 10 %
    // Throws std::invalid_argument outside [kMinMidShare, kMaxMidShare].
    explicit Taper(double midShare);
    static Taper Linear() { return Taper(kLinearMidShare); }
    static Taper Log() { return Taper(kLogMidShare); }

    double midShare() const { return midShare_; }
    bool isLinear() const { return midShare_ == kLinearMidShare; }
    // The share t of the track between the wiper and the ground-side end for
    // a knob position in percent (0 = full cut, 100 = full boost); exactly 0
    // at 0 % and exactly 1 at 100 %.
    double trackShare(double positionPercent) const;

    bool operator==(const Taper&) const = default;

private:
    double midShare_ = kLogMidShare;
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
