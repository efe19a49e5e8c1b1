// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "PowerOfTen.h"

#include <array>
#include <vector>

namespace sorvane::core {

namespace {

// Computes 10^n by rounding 5^n and leaving 2^n to the exponent. A power of five that fits one
// word comes from a table built at compile time; a larger one is multiplied out in full over a
// vector of words, then reduced to its top 128 bits and an inexact flag. Both paths end in the
// same single rounding.
constexpr int kExactFivePowers = 28; // 5^27 < 2^63

constexpr std::array<std::uint64_t, kExactFivePowers> kFivePowers = [] {
    std::array<std::uint64_t, kExactFivePowers> powers{};
    std::uint64_t value = 1;
    for (auto& power : powers) {
        power = value;
        // The last pass wraps on reaching 5^28, but that value is never stored.
        value *= 5;
    }
    return powers;
}();

// words (least significant first) *= factor
void multiplyInPlace(std::vector<std::uint64_t>& words, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& word : words) {
        // The sum cannot overflow: (2^64 - 1)^2 + 2^64 - 1 is below 2^128.
        const WideInteger product = WideInteger::product(word, factor).plus(WideInteger(0, carry));
        word = product.low();
        carry = product.high();
    }
    // Growing only for a nonzero carry keeps the top word nonzero, so leadingZeros in rounded()
    // stays below 64.
    if (carry != 0) {
        words.push_back(carry);
    }
}

} // namespace

ExtendedRounding::Unpacked PowerOfTen::rounded(std::int64_t n) {
    // 10^n = 5^n * 2^n; only 5^n needs rounding.
    constexpr ExtendedRounding::Format kUnboundedExponent{64, -(std::int64_t{1} << 40),
                                                          std::int64_t{1} << 40};
    ExtendedRounding::Exact exact;
    if (n < kExactFivePowers) {
        exact.magnitude = WideInteger(0, kFivePowers[static_cast<std::size_t>(n)]);
        exact.exponent = n;
    } else {
        std::vector<std::uint64_t> words{1};
        std::int64_t remaining = n;
        // For n = 28 this runs once and leaves 1. 5^28 already needs two words, so words[top - 1]
        // exists.
        for (; remaining >= kExactFivePowers - 1; remaining -= kExactFivePowers - 1) {
            multiplyInPlace(words, kFivePowers[kExactFivePowers - 1]);
        }
        multiplyInPlace(words, kFivePowers[static_cast<std::size_t>(remaining)]);

        // The top 128 bits carry the value; the words below only tell
        // whether it is exact.
        const std::size_t top = words.size() - 1;
        const WideInteger leading(words[top], words[top - 1]);
        const int leadingZeros = 128 - leading.bitWidth();
        WideInteger magnitude = leading.shiftedLeft(leadingZeros);
        // Without leading zeros the shift would be by 64 places, which is undefined.
        if (leadingZeros > 0 && top >= 2) {
            magnitude = magnitude.plus(WideInteger(0, words[top - 2] >> (64 - leadingZeros)));
        }
        bool inexact = top >= 2 && leadingZeros > 0 ? (words[top - 2] << leadingZeros) != 0
                                                    : top >= 2 && words[top - 2] != 0;
        for (std::size_t i = 0; !inexact && top >= 3 && i + 3 <= top; ++i) {
            inexact = words[i] != 0;
        }
        exact.magnitude = magnitude;
        // For n = 28, top is 1 and the 66-bit value moves up 62 places, giving 28 + 0 - 62 = -34.
        exact.exponent = n + static_cast<std::int64_t>(64 * (top - 1)) - leadingZeros;
        exact.inexact = inexact;
    }
    // The exponent never comes near the bounds of this format.
    return *ExtendedRounding::round(exact, kUnboundedExponent);
}

} // namespace sorvane::core
