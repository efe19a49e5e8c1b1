// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "ExtendedRounding.h"

#include <cstdint>

namespace sorvane::core {

// Powers of ten for scaling parsed numbers: 10^n rounded once, to nearest
// with ties to even, to a 64-bit significand with an unbounded exponent.
// Up to 10^27 the power is exact.
class PowerOfTen {
public:
    // Beyond this power, scaling any finite nonzero extended number overflows
    // (multiplying) or leaves less than half of the smallest subnormal
    // (dividing): 10^4933 exceeds the largest extended value and 10^-4952 is
    // below half of the smallest one, so 10000 has room to spare.
    static constexpr std::int64_t kLargestNeeded = 10000;

    // n must lie in 0 .. kLargestNeeded.
    static ExtendedRounding::Unpacked rounded(std::int64_t n);
};

} // namespace sorvane::core
