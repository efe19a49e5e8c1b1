// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementOutcome.h"
#include "sorvane/core/ElementValues.h"
#include "sorvane/core/Extended.h"

#include <array>
#include <string>

namespace sorvane::core {

inline constexpr int kElementCount = 7;

// The number of places after the separator each element value is shown with.
inline constexpr std::array<int, kElementCount> kElementPlaces = {2, 3, 2, 2, 4, 4, 4};

// Narrows the potentiometer resistance (kilo-ohms, R1 = R3) to single
// precision, tests it against the accepted range (0.1, 15000) and derives the
// seven element values, each step evaluated with a 64-bit significand and
// rounded once to single precision.
// Raises EOverflow "Floating point overflow" when the number does not fit in
// single precision.
ElementOutcome CalculateElements(const Extended& resistance);

// The display texts of the seven values, in the order R2, R4, R5, C1, C2, C3, C4.
std::array<std::string, kElementCount> FormatElements(const ElementValues& values);
std::array<std::string, kElementCount> FormatElements(const ElementValues& values, char separator);

} // namespace sorvane::core
