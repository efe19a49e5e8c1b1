// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

namespace sorvane::core {

// The seven derived element values of the network, in the order of display.
// Resistors in kilo-ohms, C1 in nanofarads, C2 to C4 in microfarads.
struct ElementValues {
    float R2 = 0;
    float R4 = 0;
    float R5 = 0;
    float C1 = 0;
    float C2 = 0;
    float C3 = 0;
    float C4 = 0;

    bool operator==(const ElementValues&) const = default;
};

} // namespace sorvane::core
