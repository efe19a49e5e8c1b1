// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Network.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {

// Nothing is range-checked here; Validate does that. The single pot value, in kilohms, sets both
// R1 and R3, so 100 gives 100000 ohms for each.
Network Network::fromDesign(float potKiloOhms, const core::ElementValues& values) {
    // Each single-precision value widens exactly to double before the unit
    // factor, so the network holds the displayed design to double precision.
    constexpr double kKilo = 1e3;
    constexpr double kNano = 1e-9;
    constexpr double kMicro = 1e-6;
    Network network;
    network.R1 = static_cast<double>(potKiloOhms) * kKilo;
    network.R3 = network.R1;
    network.R2 = static_cast<double>(values.R2) * kKilo;
    network.R4 = static_cast<double>(values.R4) * kKilo;
    network.R5 = static_cast<double>(values.R5) * kKilo;
    // C1 arrives in nanofarads but C2 to C4 in microfarads: 2.2 becomes 2.2e-9 here, while 0.022
    // for C2 becomes 2.2e-8.
    network.C1 = static_cast<double>(values.C1) * kNano;
    network.C2 = static_cast<double>(values.C2) * kMicro;
    network.C3 = static_cast<double>(values.C3) * kMicro;
    network.C4 = static_cast<double>(values.C4) * kMicro;
    return network;
}

// Squeezes a share of 0 to 1 into end to 1 - end, as if the end resistance sat at both ends of the
// track. With 1000 ohms on a 100000 ohm track, 0 gives 0.01, 0.5 stays 0.5 and 1 gives 0.99. Two
// shares that add up to 1 still do so afterwards, apart from rounding.
double SectionShare(double share, double endOhms, double trackOhms) {
    if (endOhms == 0.0) {
        return share; // the ideal pot: 0 and 1 stay exact
    }
    const double end = endOhms / trackOhms;
    return end + share * (1.0 - 2.0 * end);
}

bool IsAcceptedOhms(double ohms) {
    // The negated comparisons are false for NaN too.
    return ohms >= kMinOhms && ohms <= kMaxOhms;
}

// The strict bound keeps 1 - 2 * end positive in SectionShare for both pots, so a larger share
// still gives a larger section. With tracks of 100000 and 50000 ohms, 25000 is refused.
bool IsAcceptedEndOhms(double endOhms, const Network& network) {
    // The negated comparison turns NaN away too.
    return endOhms >= 0.0 && 2.0 * endOhms < std::min(network.R1, network.R3);
}

// Exactly 0 is accepted, but a positive value below kMinFarads is not. NaN fails every comparison.
bool IsAcceptedFarads(double farads) {
    return farads == 0.0 || (farads >= kMinFarads && farads <= kMaxFarads);
}

namespace {

void Require(bool accepted, const char* what, const char* range) {
    if (!accepted) {
        throw std::invalid_argument(std::string(what) + " must be " + range);
    }
}

// These words spell out the limits behind IsAcceptedOhms, and the source resistance message below
// repeats them, so they must change together.
constexpr const char* kOhmsRange = "from 1 milliohm to 1 teraohm";
constexpr const char* kFaradsRange = "0 or from 1 femtofarad to 1 farad";

} // namespace

// Throws std::invalid_argument at the first value out of range, so one call reports one problem.
void Validate(const Network& network, const Conditions& conditions) {
    for (double r : {network.R1, network.R2, network.R3, network.R4, network.R5}) {
        Require(IsAcceptedOhms(r), "a resistance of the network", kOhmsRange);
    }
    for (double c : {network.C1, network.C2, network.C3, network.C4}) {
        Require(IsAcceptedFarads(c), "a capacitance of the network", kFaradsRange);
    }
    Require(conditions.sourceOhms == 0.0 || IsAcceptedOhms(conditions.sourceOhms),
            "the source resistance", "0 or from 1 milliohm to 1 teraohm");
    // An unset load resistance passes, and the short circuit keeps it from being dereferenced.
    Require(!conditions.loadOhms || IsAcceptedOhms(*conditions.loadOhms), "the load resistance",
            kOhmsRange);
    Require(IsAcceptedFarads(conditions.loadFarads), "the load capacitance", kFaradsRange);
    // Comes after the resistance loop, so R1 and R3 are known to be in range when their minimum is
    // taken.
    Require(IsAcceptedEndOhms(conditions.potEndOhms, network), "the end resistance of a pot",
            "0 or more and below half the shorter pot's track");
    for (double position : {conditions.treblePercent, conditions.bassPercent}) {
        Require(position >= 0.0 && position <= 100.0, "a knob position", "between 0 % and 100 %");
    }
}

} // namespace sorvane::analysis
