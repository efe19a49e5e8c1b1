// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "WideInteger.h"

namespace sorvane::core {

WideInteger WideInteger::portableProduct(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFU, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFU, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFU) + (lowHigh & 0xFFFFFFFFU);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFU)};
}

WideInteger::Division WideInteger::dividedBy(std::uint64_t divisor) const {
#ifdef SORVANE_HAS_NATIVE_INT128
    const NativeUInt128 n = (static_cast<NativeUInt128>(high_) << 64) | low_;
    return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
    // Restoring long division, one quotient bit at a time; the remainder stays
    // below the divisor, and the bit shifted out of it is kept in `carry`.
    std::uint64_t remainder = high_;
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((low_ >> bit) & 1U);
        quotient <<= 1;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1U;
        }
    }
    return {quotient, remainder};
#endif
}

} // namespace sorvane::core
