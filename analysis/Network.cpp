// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Network.h"

namespace sorvane::analysis {

Network Network::FromDesign(float potKiloOhms, const core::ElementValues& values) {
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
    network.C1 = static_cast<double>(values.C1) * kNano;
    network.C2 = static_cast<double>(values.C2) * kMicro;
    network.C3 = static_cast<double>(values.C3) * kMicro;
    network.C4 = static_cast<double>(values.C4) * kMicro;
    return network;
}

} // namespace sorvane::analysis
