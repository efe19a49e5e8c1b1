// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementCalculation.h"

#include <array>
#include <string_view>

namespace sorvane::cli {

// The texts of the main window that the command line repeats, so that a
// result reads the same in both places.
struct ResultCaption {
    std::string_view element; // the designator on the schematic
    std::string_view caption; // the caption beside the result, unit included
};

// In the order of FormatElements.
inline constexpr std::array<ResultCaption, core::kElementCount> kResultCaptions = {{
    {"R2", "Resistance of the resistor R2, kOm"},
    {"R4", "Resistance of the resistor R4, kOm"},
    {"R5", "Resistance of the resistor R5, kOm"},
    {"C1", "Capacity of the capacitor C1, nF"},
    {"C2", "Capacity of the capacitor C2, mkF"},
    {"C3", "Capacity of the capacitor C3, mkF"},
    {"C4", "Capacity of the capacitor C4, mkF"},
}};

inline constexpr std::string_view kInputCaption =
    "Resistance resistor R1 and R3 (at condition R1 = R3), kOm";

inline constexpr std::string_view kRangeWarning = "Please, check the introduced resistance!";

} // namespace sorvane::cli
