// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdint>
#include <optional>

namespace sorvane::core {

// A finite number in the x87 80-bit extended format: sign, 15-bit biased
// exponent and a 64-bit significand with an explicit integer bit.
//
// Every operation is carried out on exact operands with integer arithmetic
// and rounded once, to nearest with ties to even, exactly as an x87 unit set
// to 64-bit precision would round it, gradual underflow included. This keeps
// the results identical on hosts whose long double is not the x87 format
// (aarch64, MSVC) and independent of the state of the floating-point unit.
// An operation whose rounded result lies beyond the extended range returns
// no value; infinities and NaNs never arise.
class Extended {
public:
    constexpr Extended() = default; // +0

    static Extended fromInteger(std::uint64_t value);
    static Extended fromFloat(float value);   // exact; the value must be finite
    static Extended fromDouble(double value); // exact; the value must be finite
    // From the raw fields in the x87 memory layout; no value for infinities,
    // NaNs and the unnormal encodings the x87 unit rejects.
    static std::optional<Extended> fromBits(std::uint16_t signAndExponent,
                                            std::uint64_t significand);

    static std::optional<Extended> add(const Extended& a, const Extended& b);
    static std::optional<Extended> multiply(const Extended& a, const Extended& b);
    // The divisor must not be zero.
    static std::optional<Extended> divide(const Extended& dividend, const Extended& divisor);

    // The number scaled by ten to the given power. Powers up to 27 are exact
    // in 64 bits; a larger power is first rounded once to a 64-bit significand
    // (its exponent unbounded), then the number is multiplied by it, or divided
    // by it for a negative power, with one more rounding into the extended
    // range.
    std::optional<Extended> scaledByPowerOfTen(std::int64_t power) const;

    // Rounded once to single precision (gradual underflow); no value when the
    // rounded magnitude exceeds the largest finite single-precision number.
    std::optional<float> toFloat() const;

    Extended negated() const;
    bool isZero() const { return significand_ == 0; }
    bool isNegative() const { return (signAndExponent_ & 0x8000U) != 0; }

    // The raw fields in the x87 memory layout.
    std::uint16_t signAndExponent() const { return signAndExponent_; }
    std::uint64_t significand() const { return significand_; }

    bool operator==(const Extended&) const = default;

private:
    constexpr Extended(std::uint16_t signAndExponent, std::uint64_t significand)
        : signAndExponent_(signAndExponent), significand_(significand) {}

    friend class ExtendedRounding;

    std::uint16_t signAndExponent_ = 0;
    std::uint64_t significand_ = 0;
};

} // namespace sorvane::core
