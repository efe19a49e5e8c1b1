// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "WideInteger.h"
#include "sorvane/core/Extended.h"

#include <cstdint>
#include <optional>

namespace sorvane::core {

// The one rounding step behind every operation of Extended: an exact
// intermediate result is rounded to nearest, ties to even, into a binary
// format of the given precision, with gradual underflow below its smallest
// normal exponent and no value above its largest.
class ExtendedRounding {
public:
    // magnitude x 2^exponent, plus less than one unit of the lowest bit when
    // `inexact` is set (bits already dropped by the operation).
    struct Exact {
        bool negative = false;
        WideInteger magnitude;
        std::int64_t exponent = 0;
        bool inexact = false;
    };

    // significand x 2^exponent; a finite number unpacked from a binary format.
    struct Unpacked {
        bool negative = false;
        std::uint64_t significand = 0;
        std::int64_t exponent = 0;
    };

    struct Format {
        int precision;            // significand bits
        std::int64_t minExponent; // exponent of the subnormal grid
        std::int64_t maxExponent; // largest exponent of a full significand
    };
    static constexpr Format kExtended{64, -16445, 16320};
    static constexpr Format kSingle{24, -149, 104};

    static std::optional<Unpacked> round(const Exact& exact, const Format& format);

    static Unpacked unpack(const Extended& value);
    static Unpacked unpackFloat(float value);
    static Unpacked unpackDouble(double value);

    static std::optional<Extended> toExtended(const Exact& exact);
    static std::optional<float> toFloat(const Exact& exact);
    // Rounded to extended precision, then once more to single, as one step
    // of the element calculation is; no value when either rounding overflows.
    static std::optional<float> toExtendedThenFloat(const Exact& exact);

    // Exact operations on unpacked operands, to be rounded by the caller.
    static Exact product(const Unpacked& a, const Unpacked& b);
    static Exact quotient(const Unpacked& dividend, const Unpacked& divisor);
    static Exact sum(const Unpacked& a, const Unpacked& b);

private:
    static Extended pack(const Unpacked& rounded);
};

} // namespace sorvane::core
