// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/Extended.h"

#include "ExtendedRounding.h"
#include "PowerOfTen.h"

#include <cstdlib>

namespace sorvane::core {

Extended Extended::fromInteger(std::uint64_t value) {
    // Any 64-bit integer is exact in 64 significand bits.
    return *ExtendedRounding::toExtended({false, WideInteger(0, value), 0, false});
}

Extended Extended::fromFloat(float value) {
    const auto unpacked = ExtendedRounding::unpackFloat(value);
    return *ExtendedRounding::toExtended(
        {unpacked.negative, WideInteger(0, unpacked.significand), unpacked.exponent, false});
}

Extended Extended::fromDouble(double value) {
    const auto unpacked = ExtendedRounding::unpackDouble(value);
    return *ExtendedRounding::toExtended(
        {unpacked.negative, WideInteger(0, unpacked.significand), unpacked.exponent, false});
}

std::optional<Extended> Extended::fromBits(std::uint16_t signAndExponent,
                                           std::uint64_t significand) {
    const unsigned biased = signAndExponent & 0x7FFFU;
    const bool integerBit = (significand >> 63) != 0;
    if (biased == 0x7FFFU || (biased != 0 && !integerBit)) {
        return std::nullopt;
    }
    return Extended(signAndExponent, significand);
}

std::optional<Extended> Extended::add(const Extended& a, const Extended& b) {
    return ExtendedRounding::toExtended(
        ExtendedRounding::sum(ExtendedRounding::unpack(a), ExtendedRounding::unpack(b)));
}

std::optional<Extended> Extended::multiply(const Extended& a, const Extended& b) {
    return ExtendedRounding::toExtended(
        ExtendedRounding::product(ExtendedRounding::unpack(a), ExtendedRounding::unpack(b)));
}

std::optional<Extended> Extended::divide(const Extended& dividend, const Extended& divisor) {
    return ExtendedRounding::toExtended(ExtendedRounding::quotient(
        ExtendedRounding::unpack(dividend), ExtendedRounding::unpack(divisor)));
}

std::optional<Extended> Extended::scaledByPowerOfTen(std::int64_t power) const {
    if (isZero() || power == 0) {
        return *this;
    }
    const std::uint64_t magnitude =
        power < 0 ? 0 - static_cast<std::uint64_t>(power) : static_cast<std::uint64_t>(power);
    if (magnitude > PowerOfTen::kLargestNeeded) {
        if (power > 0) {
            return std::nullopt;
        }
        return Extended(static_cast<std::uint16_t>(signAndExponent_ & 0x8000U), 0);
    }
    const auto scale = PowerOfTen::rounded(static_cast<std::int64_t>(magnitude));
    const auto self = ExtendedRounding::unpack(*this);
    return ExtendedRounding::toExtended(power > 0 ? ExtendedRounding::product(self, scale)
                                                  : ExtendedRounding::quotient(self, scale));
}

std::optional<float> Extended::toFloat() const {
    const auto self = ExtendedRounding::unpack(*this);
    return ExtendedRounding::toFloat(
        {self.negative, WideInteger(0, self.significand), self.exponent, false});
}

Extended Extended::negated() const {
    return Extended(static_cast<std::uint16_t>(signAndExponent_ ^ 0x8000U), significand_);
}

} // namespace sorvane::core
