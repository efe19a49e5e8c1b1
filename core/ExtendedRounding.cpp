// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ExtendedRounding.h"

#include <bit>

namespace sorvane::core {

namespace {

// Shifts the significand up until its top bit is set, keeping the value.
ExtendedRounding::Unpacked normalized(ExtendedRounding::Unpacked value) {
    if (value.significand != 0) {
        const int shift = std::countl_zero(value.significand);
        value.significand <<= shift;
        value.exponent -= shift;
    }
    return value;
}

} // namespace

std::optional<ExtendedRounding::Unpacked> ExtendedRounding::round(const Exact& exact,
                                                                  const Format& format) {
    if (exact.magnitude.isZero()) {
        // Only exact zeros reach here: no operation loses bits from a zero.
        return Unpacked{exact.negative, 0, format.minExponent};
    }
    std::int64_t shift = exact.magnitude.bitWidth() - format.precision;
    std::int64_t exponent = exact.exponent + shift;
    if (exponent < format.minExponent) {
        shift += format.minExponent - exponent;
        exponent = format.minExponent;
    }

    std::uint64_t kept = 0;
    bool roundUp = false;
    if (shift <= 0) {
        // Every bit fits; whatever the operation dropped is below half a unit.
        kept = exact.magnitude.shiftedLeft(static_cast<int>(-shift)).low();
    } else if (shift <= 128) {
        const int places = static_cast<int>(shift);
        kept = places == 128 ? 0 : exact.magnitude.shiftedRight(places).low();
        const WideInteger dropped = exact.magnitude.lowBits(places);
        const WideInteger half = WideInteger(0, 1).shiftedLeft(places - 1);
        if (dropped > half || (dropped == half && (exact.inexact || (kept & 1U) != 0))) {
            roundUp = true;
        }
    }
    // A shift beyond 128 places leaves less than half of the smallest unit.

    if (roundUp) {
        ++kept;
        const bool carriedOut =
            format.precision == 64 ? kept == 0 : kept == (std::uint64_t{1} << format.precision);
        if (carriedOut) {
            kept = std::uint64_t{1} << (format.precision - 1);
            ++exponent;
        }
    }
    if (exponent > format.maxExponent) {
        return std::nullopt;
    }
    return Unpacked{exact.negative, kept, kept == 0 ? format.minExponent : exponent};
}

ExtendedRounding::Unpacked ExtendedRounding::unpack(const Extended& value) {
    const bool negative = (value.signAndExponent_ & 0x8000U) != 0;
    const std::int64_t biased = value.signAndExponent_ & 0x7FFFU;
    // x87 subnormals use the exponent of biased 1 without the integer bit.
    const std::int64_t exponent = biased == 0 ? kExtended.minExponent : biased - 16446;
    return {negative, value.significand_, exponent};
}

Extended ExtendedRounding::pack(const Unpacked& rounded) {
    const bool normal = (rounded.significand >> 63) != 0;
    const std::uint16_t biased =
        normal ? static_cast<std::uint16_t>(rounded.exponent + 16446) : std::uint16_t{0};
    return Extended(static_cast<std::uint16_t>((rounded.negative ? 0x8000U : 0U) | biased),
                    rounded.significand);
}

ExtendedRounding::Unpacked ExtendedRounding::unpackFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::int64_t biased = (bits >> 23) & 0xFFU;
    const std::uint64_t fraction = bits & 0x7FFFFFU;
    if (biased == 0) {
        return {negative, fraction, kSingle.minExponent};
    }
    return {negative, fraction | (std::uint64_t{1} << 23), biased - 150};
}

ExtendedRounding::Unpacked ExtendedRounding::unpackDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::int64_t biased = (bits >> 52) & 0x7FFU;
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFU;
    if (biased == 0) {
        return {negative, fraction, -1074};
    }
    return {negative, fraction | (std::uint64_t{1} << 52), biased - 1075};
}

std::optional<Extended> ExtendedRounding::toExtended(const Exact& exact) {
    const auto rounded = round(exact, kExtended);
    if (!rounded) {
        return std::nullopt;
    }
    return pack(*rounded);
}

std::optional<float> ExtendedRounding::toFloat(const Exact& exact) {
    const auto rounded = round(exact, kSingle);
    if (!rounded) {
        return std::nullopt;
    }
    const bool normal = (rounded->significand >> 23) != 0;
    const std::uint32_t biased = normal ? static_cast<std::uint32_t>(rounded->exponent + 150) : 0;
    const std::uint32_t bits = (rounded->negative ? 0x80000000U : 0U) | (biased << 23) |
                               static_cast<std::uint32_t>(rounded->significand & 0x7FFFFFU);
    return std::bit_cast<float>(bits);
}

std::optional<float> ExtendedRounding::toExtendedThenFloat(const Exact& exact) {
    const auto extended = round(exact, kExtended);
    if (!extended) {
        return std::nullopt;
    }
    return toFloat(
        {extended->negative, WideInteger(0, extended->significand), extended->exponent, false});
}

ExtendedRounding::Exact ExtendedRounding::product(const Unpacked& a, const Unpacked& b) {
    return {a.negative != b.negative, WideInteger::product(a.significand, b.significand),
            a.exponent + b.exponent, false};
}

ExtendedRounding::Exact ExtendedRounding::quotient(const Unpacked& dividend,
                                                   const Unpacked& divisor) {
    const bool negative = dividend.negative != divisor.negative;
    if (dividend.significand == 0) {
        return {negative, {}, 0, false};
    }
    const Unpacked a = normalized(dividend);
    const Unpacked b = normalized(divisor);
    // Two 64-bit quotient digits give at least 127 significant bits, far more
    // than rounding to 64 needs; the final remainder only tells inexactness.
    // Starting from a/2 keeps the first digit below 2^64.
    const auto first =
        WideInteger(a.significand >> 1, a.significand << 63).dividedBy(b.significand);
    const auto second = WideInteger(first.remainder, 0).dividedBy(b.significand);
    return {negative, WideInteger(first.quotient, second.quotient),
            a.exponent - b.exponent - 63 - 64, second.remainder != 0};
}

ExtendedRounding::Exact ExtendedRounding::sum(const Unpacked& a, const Unpacked& b) {
    if (a.significand == 0 || b.significand == 0) {
        const Unpacked& other = a.significand == 0 ? b : a;
        const bool negative =
            a.significand == 0 && b.significand == 0 ? a.negative && b.negative : other.negative;
        return {negative, WideInteger(0, other.significand), other.exponent, false};
    }
    Unpacked larger = normalized(a);
    Unpacked smaller = normalized(b);
    if (smaller.exponent > larger.exponent ||
        (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
        std::swap(larger, smaller);
    }
    // The larger operand sits at bits 63..126, so that a carry still fits; the
    // smaller one is aligned to it, and what falls below bit 0 only counts as
    // an inexact remainder. The rounding point lies above bit 60 either way.
    const std::int64_t distance = larger.exponent - smaller.exponent;
    const WideInteger top = WideInteger(0, larger.significand).shiftedLeft(63);
    WideInteger aligned;
    bool inexact = false;
    if (distance <= 63) {
        aligned = WideInteger(0, smaller.significand).shiftedLeft(static_cast<int>(63 - distance));
    } else if (distance - 63 < 64) {
        const int places = static_cast<int>(distance - 63);
        aligned = WideInteger(0, smaller.significand >> places);
        inexact = (smaller.significand & ((std::uint64_t{1} << places) - 1)) != 0;
    } else {
        inexact = true;
    }
    const std::int64_t exponent = larger.exponent - 63;
    if (larger.negative == smaller.negative) {
        return {larger.negative, top.plus(aligned), exponent, inexact};
    }
    if (inexact) {
        // top - (aligned + fraction) = (top - aligned - 1) + (1 - fraction)
        return {larger.negative, top.minus(aligned).minus(WideInteger(0, 1)), exponent, true};
    }
    const WideInteger difference = top.minus(aligned);
    // An exact zero difference is +0 when rounding to nearest.
    return {difference.isZero() ? false : larger.negative, difference, exponent, false};
}

} // namespace sorvane::core
