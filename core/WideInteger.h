#pragma once

#include <compare>
#include <cstdint>

namespace core {

// An unsigned 128-bit integer built from two 64-bit halves, so that the exact
// arithmetic of the core does not depend on a compiler's 128-bit extension
// (MSVC has none). Where the compiler has one, the hot operations use it; both
// paths give the same results.
class WideInteger {
public:
    constexpr WideInteger() = default;
    constexpr WideInteger(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static WideInteger product(std::uint64_t a, std::uint64_t b);

    // The quotient and remainder of (high:low) / divisor. The quotient must fit
    // in 64 bits, that is high < divisor.
    struct Division {
        std::uint64_t quotient;
        std::uint64_t remainder;
    };
    Division dividedBy(std::uint64_t divisor) const;

    std::uint64_t high() const { return high_; }
    std::uint64_t low() const { return low_; }
    bool isZero() const { return (high_ | low_) == 0; }

    // Number of significant bits: 0 for zero, 128 when the top bit is set.
    int bitWidth() const;

    // Shifts by 0 to 127 places.
    WideInteger shiftedLeft(int places) const;
    WideInteger shiftedRight(int places) const;
    // The bits below the given position (0 to 128), the rest cleared.
    WideInteger lowBits(int count) const;

    WideInteger plus(const WideInteger& other) const;
    WideInteger minus(const WideInteger& other) const; // other must not exceed this

    auto operator<=>(const WideInteger&) const = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace core
