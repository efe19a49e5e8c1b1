// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/Extended.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using sorvane::core::Extended;

// The extended format stores the leading 1 of the significand explicitly, in bit 63; a normal
// number must have it set.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// 2^power as an extended number; subnormal below 2^-16382.
Extended PowerOfTwo(int power) {
    // Powers must lie from -16445 to 16383. A larger one would reach the reserved exponent 0x7FFF,
    // for which fromBits gives no value to dereference, and a smaller one would shift by a
    // negative count.
    if (power >= -16382) {
        return *Extended::fromBits(static_cast<std::uint16_t>(power + 16383), kIntegerBit);
    }
    // With exponent field 0 the lowest significand bit is worth 2^-16445, so that power is 1 << 0
    // and 2^-16383 is 1 << 62.
    return *Extended::fromBits(0, std::uint64_t{1} << (power + 16445));
}

// Comparing bits tells -0.0f from 0.0f, which == does not. A missing value maps to a NaN pattern,
// so it cannot match an expected number.
std::uint32_t Bits(std::optional<float> value) {
    return value ? std::bit_cast<std::uint32_t>(*value) : 0xFFFFFFFFU;
}

// From 2^24 on, singles are 2 apart, so odd integers are ties: 16777217 goes down to 16777216 and
// 16777219 goes up to 16777220, each time to the even significand.
TEST(ExtendedNarrowing, RoundsTiesToEven) {
    EXPECT_EQ(Extended::fromInteger(16777217).toFloat(), 16777216.0f);
    EXPECT_EQ(Extended::fromInteger(16777219).toFloat(), 16777220.0f);
    EXPECT_EQ(Extended::fromInteger(16777218).toFloat(), 16777218.0f);
}

// Extended numbers near 2^24 are 2^-39 apart, so the final 1e-19 is lost while parsing.
TEST(ExtendedNarrowing, RoundsTwiceWhenTheValueWasParsedFirst) {
    // The parsed value rounds to 16777217 in extended precision, which then
    // is a tie in single precision; rounding the text directly would go up.
    EXPECT_EQ(sorvane::core::ParseDecimal("16777217.0000000000000000001", '.').toFloat(),
              16777216.0f);
}

TEST(ExtendedNarrowing, OverflowsFromHalfAUnitAboveTheLargestSingle) {
    const float largest = std::numeric_limits<float>::max();
    // (2^25 - 1) * 2^103 lies exactly halfway between the largest single and 2^128.
    const Extended halfway =
        *Extended::multiply(Extended::fromInteger((1U << 25) - 1), PowerOfTwo(103));
    // 2^128 - 2^103 - 2^64, the extended number just below halfway.
    const Extended belowHalfway =
        *Extended::multiply(Extended::fromInteger(0xFFFFFF7FFFFFFFFFU), PowerOfTwo(64));
    // The even neighbour of this tie is 2^128, which no single can hold, so there is no value; the
    // sign makes no difference.
    EXPECT_FALSE(halfway.toFloat().has_value());
    EXPECT_FALSE(halfway.negated().toFloat().has_value());
    EXPECT_EQ(belowHalfway.toFloat(), largest);
    EXPECT_EQ(Extended::fromFloat(largest).toFloat(), largest);
}

TEST(ExtendedNarrowing, UnderflowsGraduallyToZero) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(Bits(PowerOfTwo(-150).toFloat()), 0U) << "a tie goes to the even zero";
    // 3 * 2^-151 is three quarters of the smallest single, 2^-149, and rounds up to it. The next
    // line has 1.5 units, a tie that goes to the even 2.
    EXPECT_EQ(Bits(Extended::fromDouble(std::ldexp(3.0, -151)).toFloat()), Bits(smallest));
    EXPECT_EQ(Bits(Extended::fromDouble(std::ldexp(3.0, -150)).toFloat()), Bits(2 * smallest));
    EXPECT_EQ(Bits(PowerOfTwo(-16445).toFloat()), 0U);
    // A negative value that vanishes keeps its sign and becomes -0.0f.
    EXPECT_EQ(Bits(PowerOfTwo(-16445).negated().toFloat()), Bits(-0.0f));
}

// The expected result as raw fields, so a single wrong bit in the last place shows.
struct PowerOfTen {
    std::int64_t power;
    std::uint16_t signAndExponent;
    std::uint64_t significand;
};

class ScalingByPowersOfTen : public testing::TestWithParam<PowerOfTen> {};

// Scaling 1 exposes the rounded power itself. 10^27 is the last power that fits 64 significant
// bits exactly; from 10^28 on, rounding matters. 10^27 lies between 2^89 and 2^90, so its exponent
// field is 89 + 16383 = 16472.
TEST_P(ScalingByPowersOfTen, RoundsThePowerOnceThenScales) {
    const auto& row = GetParam();
    const auto scaled = Extended::fromInteger(1).scaledByPowerOfTen(row.power);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->signAndExponent(), row.signAndExponent);
    EXPECT_EQ(scaled->significand(), row.significand);
}

// Significands worked out with exact rational arithmetic.
INSTANTIATE_TEST_SUITE_P(Powers, ScalingByPowersOfTen,
                         testing::Values(PowerOfTen{27, 16472, 0xCECB8F27F4200F3AU},
                                         PowerOfTen{28, 16476, 0x813F3978F8940984U},
                                         PowerOfTen{29, 16479, 0xA18F07D736B90BE5U},
                                         PowerOfTen{100, 16715, 0x924D692CA61BE758U},
                                         PowerOfTen{4932, 32766, 0xD72CB2A95C7EF6CDU},
                                         PowerOfTen{-28, 16289, 0xFD87B5F28300CA0EU},
                                         // A subnormal result: 1 / (10^4940 rounded).
                                         PowerOfTen{-4940, 0, 0x663278E62U}),
                         [](const testing::TestParamInfo<PowerOfTen>& row) {
                             // The minus sign is not allowed in a test name: -28 becomes
                             // "Power_minus_28".
                             return "Power_" +
                                    sorvane::test::IdentifierFrom(std::to_string(row.param.power));
                         });

// Too large gives no value and too small gives zero with the sign kept. Zero stays zero under any
// power, so it must not be reported as an overflow.
TEST(ScalingByPowersOfTen, OverflowsOrVanishesOutsideTheRange) {
    EXPECT_FALSE(Extended::fromInteger(1).scaledByPowerOfTen(4933).has_value());
    EXPECT_FALSE(Extended::fromInteger(1).scaledByPowerOfTen(1'000'000).has_value());
    EXPECT_EQ(Extended::fromInteger(1).scaledByPowerOfTen(-5000), Extended());
    EXPECT_EQ(Extended::fromInteger(7).negated().scaledByPowerOfTen(-1'000'000),
              Extended().negated());
    EXPECT_EQ(Extended().scaledByPowerOfTen(1'000'000), Extended());
}

TEST(ExtendedDivision, RoundsTheQuotientToNearest) {
    const auto third = Extended::divide(Extended::fromInteger(1), Extended::fromInteger(3));
    ASSERT_TRUE(third.has_value());
    // The bits of 1/3 repeat as 1010, and what follows the 64th bit is worth two thirds of a unit,
    // so the last digit rounds up from A to B.
    EXPECT_EQ(third->significand(), 0xAAAAAAAAAAAAAAABU);
    // 1/3 lies between 2^-2 and 2^-1, hence the exponent -2 plus the bias 16383.
    EXPECT_EQ(third->signAndExponent(), 16383 - 2);
    const auto exact = Extended::divide(Extended::fromInteger(100), Extended::fromFloat(0.25f));
    EXPECT_EQ(exact, Extended::fromInteger(400));
}

TEST(ExtendedAddition, RoundsCarriesAndCancellations) {
    const Extended largest = Extended::fromInteger(~std::uint64_t{0});
    // 2^64 - 1 + 1 carries into a new exponent exactly.
    EXPECT_EQ(Extended::add(largest, Extended::fromInteger(1)), PowerOfTwo(64));
    // 2^64 - 1 + 0.5 is a tie between 2^64 - 1 and 2^64: even wins.
    EXPECT_EQ(Extended::add(largest, PowerOfTwo(-1)), PowerOfTwo(64));
    // Subtracting 1 leaves 2^64 - 2, still exact in 64 bits.
    EXPECT_EQ(Extended::add(largest, Extended::fromInteger(1).negated()),
              Extended::fromInteger(~std::uint64_t{0} - 1));
    EXPECT_EQ(Extended::add(Extended::fromInteger(5), Extended::fromInteger(5).negated()),
              Extended());
    // A tiny opposite addend only nudges the result below 2^64.
    EXPECT_EQ(Extended::add(PowerOfTwo(64), PowerOfTwo(-200).negated()), PowerOfTwo(64));
    // Just below 2^64 the spacing is 1, so 2^64 - 1 is exact, although the result drops to a lower
    // exponent than the larger operand.
    EXPECT_EQ(Extended::add(PowerOfTwo(64), Extended::fromInteger(1).negated()),
              Extended::fromInteger(~std::uint64_t{0}));
}

TEST(ExtendedLayout, RejectsEncodingsThatAreNotFiniteNumbers) {
    // Exponent 0x7FFF is reserved for infinities and NaNs. The integer bit may be clear only when
    // the exponent field is 0, as the next two lines show.
    EXPECT_FALSE(Extended::fromBits(0x7FFF, kIntegerBit).has_value());
    EXPECT_FALSE(Extended::fromBits(0x3FFF, 0x1234).has_value()) << "unnormal";
    EXPECT_TRUE(Extended::fromBits(0x0000, 0x1234).has_value()) << "subnormal";
    EXPECT_EQ(Extended::fromFloat(1.0f).signAndExponent(), 0x3FFF);
    EXPECT_EQ(Extended::fromFloat(1.0f).significand(), kIntegerBit);
}

} // namespace
