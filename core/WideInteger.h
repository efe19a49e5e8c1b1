// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace sorvane::core {

#if defined(__SIZEOF_INT128__) && !defined(SORVANE_NO_INT128)
#define SORVANE_HAS_NATIVE_INT128 1
// The compiler's own 128-bit type, where it has one (marked as an extension so
// that pedantic builds accept it).
__extension__ typedef unsigned __int128 NativeUInt128;
#endif

// An unsigned 128-bit integer built from two 64-bit halves, so that the exact
// arithmetic of the core does not depend on a compiler's 128-bit extension
// (MSVC has none). Where the compiler has one, multiplication and division use
// it; both paths give the same results. The small operations are defined here
// so that the rounding code, which runs them several times per operation,
// gets them inlined.
class WideInteger {
public:
    constexpr WideInteger() = default;
    constexpr WideInteger(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static WideInteger product(std::uint64_t a, std::uint64_t b) {
#ifdef SORVANE_HAS_NATIVE_INT128
        const NativeUInt128 p = static_cast<NativeUInt128>(a) * b;
        return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
        return portableProduct(a, b);
#endif
    }

    // The quotient and remainder of (high:low) / divisor. The quotient must fit
    // in 64 bits, that is high < divisor.
    struct Division {
        std::uint64_t quotient;
        std::uint64_t remainder;
    };
    Division dividedBy(std::uint64_t divisor) const;

    std::uint64_t high() const {
        return high_;
    }
    std::uint64_t low() const {
        return low_;
    }
    bool isZero() const {
        return (high_ | low_) == 0;
    }

    // Number of significant bits: 0 for zero, 128 when the top bit is set.
    int bitWidth() const {
        return high_ != 0 ? 64 + static_cast<int>(std::bit_width(high_))
                          : static_cast<int>(std::bit_width(low_));
    }

    // Shifts by 0 to 127 places.
    WideInteger shiftedLeft(int places) const {
        if (places == 0) {
            return *this;
        }
        if (places >= 64) {
            return {low_ << (places - 64), 0};
        }
        return {(high_ << places) | (low_ >> (64 - places)), low_ << places};
    }

    WideInteger shiftedRight(int places) const {
        if (places == 0) {
            return *this;
        }
        if (places >= 64) {
            return {0, high_ >> (places - 64)};
        }
        return {high_ >> places, (low_ >> places) | (high_ << (64 - places))};
    }

    // The bits below the given position (0 to 128), the rest cleared.
    WideInteger lowBits(int count) const {
        if (count >= 128) {
            return *this;
        }
        if (count >= 64) {
            const int highCount = count - 64;
            return {highCount == 0 ? 0 : high_ & (~std::uint64_t{0} >> (64 - highCount)), low_};
        }
        return {0, count == 0 ? 0 : low_ & (~std::uint64_t{0} >> (64 - count))};
    }

    WideInteger plus(const WideInteger& other) const {
        const std::uint64_t low = low_ + other.low_;
        return {high_ + other.high_ + (low < low_ ? 1U : 0U), low};
    }

    // other must not exceed this
    WideInteger minus(const WideInteger& other) const {
        return {high_ - other.high_ - (low_ < other.low_ ? 1U : 0U), low_ - other.low_};
    }

    auto operator<=>(const WideInteger&) const = default;

private:
    static WideInteger portableProduct(std::uint64_t a, std::uint64_t b);

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace sorvane::core
