#include "core/DecimalConversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using core::FormatFixed;

float Below(float value) {
    return std::nextafter(value, 0.0f);
}

float Above(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

struct Formatting {
    float value;
    int places;
    char separator;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const Formatting& row) {
    return out.precision(12), out << row.value << " to " << row.places << " places";
}

class FixedFormatting : public testing::TestWithParam<Formatting> {};

TEST_P(FixedFormatting, WritesTheRoundedValue) {
    const auto& row = GetParam();
    EXPECT_EQ(FormatFixed(row.value, row.places, row.separator), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    HalvesGoAwayFromZero, FixedFormatting,
    testing::Values(Formatting{0.125f, 2, '.', "0.13"}, Formatting{0.375f, 2, '.', "0.38"},
                    Formatting{2.5f, 0, '.', "3"}, Formatting{0.0625f, 3, '.', "0.063"},
                    Formatting{0.0078125f, 3, '.', "0.008"}, Formatting{0.03125f, 4, '.', "0.0313"},
                    Formatting{0.00390625f, 4, '.', "0.0039"},
                    Formatting{0.00048828125f, 3, '.', "0.000"},
                    Formatting{9999.5f, 0, '.', "10000"}, Formatting{-0.125f, 2, '.', "-0.13"}));

// Rounding follows the exact single-precision value: just below a half it goes
// down, although the decimal text the value was written from shows the half.
INSTANTIATE_TEST_SUITE_P(
    NeighboursBelowAHalfGoDown, FixedFormatting,
    testing::Values(Formatting{Below(0.125f), 2, '.', "0.12"},
                    Formatting{Above(0.125f), 2, '.', "0.13"},
                    Formatting{Below(0.0625f), 3, '.', "0.062"},
                    Formatting{Below(0.03125f), 4, '.', "0.0312"},
                    Formatting{0.0025f, 3, '.', "0.002"}, Formatting{0.0035f, 3, '.', "0.004"},
                    Formatting{0.00015f, 4, '.', "0.0002"}, Formatting{99.995f, 2, '.', "100.00"},
                    Formatting{1.005f, 2, '.', "1.00"}, Formatting{2.675f, 2, '.', "2.67"}));

INSTANTIATE_TEST_SUITE_P(
    Layout, FixedFormatting,
    testing::Values(Formatting{1000.0f, 2, '.', "1000.00"}, Formatting{0.015f, 4, '.', "0.0150"},
                    Formatting{0.0f, 2, '.', "0.00"}, Formatting{-0.0f, 3, '.', "0.000"},
                    Formatting{-0.001f, 2, '.', "0.00"}, Formatting{0.004f, 2, '.', "0.00"},
                    Formatting{0.006f, 2, '.', "0.01"}, Formatting{9999.999f, 2, '.', "10000.00"},
                    Formatting{4.7f, 2, ',', "4,70"}, Formatting{0.0319f, 4, ',', "0,0319"},
                    Formatting{12345678.0f, 2, '.', "12345678.00"},
                    Formatting{1e-45f, 4, '.', "0.0000"}));

INSTANTIATE_TEST_SUITE_P(
    BeyondEightIntegerDigitsExponentNotation, FixedFormatting,
    testing::Values(Formatting{123456792.0f, 2, '.', "1.2345679E+8"},
                    Formatting{99999999.5f, 0, '.', "1.0000000E+8"},
                    Formatting{-3.4028235e38f, 4, ',', "-3,4028235E+38"},
                    Formatting{std::numeric_limits<float>::infinity(), 2, '.', "INF"},
                    Formatting{std::numeric_limits<float>::quiet_NaN(), 2, '.', "NAN"}));

} // namespace

namespace {

// The value times 10^places, rounded half away from zero, worked out from the
// binary value with integer arithmetic: an independent route to the text.
std::string RoundedExactly(float value, int places) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFFU);
    std::uint64_t significand = bits & 0x7FFFFFU;
    int exponent = -149;
    if (biased != 0) {
        significand |= 1U << 23;
        exponent = biased - 150;
    }
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    // value * 10^places = significand * scale * 2^exponent; values below
    // 10^4 keep the product below 2^38 and the shifts below 64.
    const std::uint64_t scaled = significand * scale;
    std::uint64_t units = scaled;
    if (exponent < 0) {
        const int shift = -exponent;
        units = shift >= 64 ? 0 : scaled >> shift;
        const bool halfOrMore = shift > 64 ? false
                                : shift == 64 ? (scaled >> 63) != 0
                                              : ((scaled >> (shift - 1)) & 1U) != 0;
        units += halfOrMore ? 1 : 0;
    } else {
        units <<= exponent;
    }
    std::string fraction = std::to_string(units % scale);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    return std::to_string(units / scale) + "." + fraction;
}

TEST(FixedFormattingOfElementValues, AgreesWithRoundingTheExactBinaryValue) {
    // Every element value is positive and below 10^4; a sample of all such
    // singles, subnormals included.
    const std::uint32_t end = std::bit_cast<std::uint32_t>(10000.0f);
    std::size_t checked = 0;
    for (std::uint32_t bits = 1; bits < end; bits += 1009) {
        const float value = std::bit_cast<float>(bits);
        for (int places = 2; places <= 4; ++places, ++checked) {
            ASSERT_EQ(FormatFixed(value, places, '.'), RoundedExactly(value, places))
                << std::hexfloat << value << " to " << places << " places";
        }
    }
    EXPECT_GT(checked, 3'000'000U);
}

} // namespace
