#include "WideInteger.h"

#include <bit>

namespace core {

#if defined(__SIZEOF_INT128__) && !defined(SORVANE_NO_INT128)
// The compiler's own 128-bit type, where it has one (marked as an extension so
// that pedantic builds accept it).
__extension__ typedef unsigned __int128 NativeUInt128;
#endif

WideInteger WideInteger::product(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(SORVANE_NO_INT128)
    const NativeUInt128 p = static_cast<NativeUInt128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFU, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFU, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFU) + (lowHigh & 0xFFFFFFFFU);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFU)};
#endif
}

WideInteger::Division WideInteger::dividedBy(std::uint64_t divisor) const {
#if defined(__SIZEOF_INT128__) && !defined(SORVANE_NO_INT128)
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

int WideInteger::bitWidth() const {
    return high_ != 0 ? 64 + static_cast<int>(std::bit_width(high_))
                      : static_cast<int>(std::bit_width(low_));
}

WideInteger WideInteger::shiftedLeft(int places) const {
    if (places == 0) {
        return *this;
    }
    if (places >= 64) {
        return {low_ << (places - 64), 0};
    }
    return {(high_ << places) | (low_ >> (64 - places)), low_ << places};
}

WideInteger WideInteger::shiftedRight(int places) const {
    if (places == 0) {
        return *this;
    }
    if (places >= 64) {
        return {0, high_ >> (places - 64)};
    }
    return {high_ >> places, (low_ >> places) | (high_ << (64 - places))};
}

WideInteger WideInteger::lowBits(int count) const {
    if (count >= 128) {
        return *this;
    }
    if (count >= 64) {
        const int highCount = count - 64;
        return {highCount == 0 ? 0 : high_ & (~std::uint64_t{0} >> (64 - highCount)), low_};
    }
    return {0, count == 0 ? 0 : low_ & (~std::uint64_t{0} >> (64 - count))};
}

WideInteger WideInteger::plus(const WideInteger& other) const {
    const std::uint64_t low = low_ + other.low_;
    return {high_ + other.high_ + (low < low_ ? 1U : 0U), low};
}

WideInteger WideInteger::minus(const WideInteger& other) const {
    return {high_ - other.high_ - (low_ < other.low_ ? 1U : 0U), low_ - other.low_};
}

} // namespace core
