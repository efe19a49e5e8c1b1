// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/FixedFormatting.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

using sorvane::core::FormatFixed;

// The neighbouring single nearer to zero, used to land just under a half.
float Below(float value) {
    return std::nextafter(value, 0.0f);
}

// The neighbouring single upwards; for the positive values used here, the one just over a half.
float Above(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

struct Formatting {
    float value;
    int places;
    char separator;
    std::string text;
};

// Twelve digits tell neighbouring singles apart, where the default six would print both as 0.125.
// The comma makes the precision take effect before the value is written.
std::ostream& operator<<(std::ostream& out, const Formatting& row) {
    return out.precision(12), out << row.value << " to " << row.places << " places";
}

class FixedFormatting : public testing::TestWithParam<Formatting> {};

// Builds names such as "0_point_124999992549_to_2_places". With the default precision, the rows
// below and above 0.125 would get the same name, which GoogleTest refuses.
std::string RowName(const testing::TestParamInfo<Formatting>& row) {
    std::ostringstream value;
    value.precision(12);
    value << row.param.value;
    std::string name = sorvane::test::IdentifierFrom(value.str()) + "_to_" +
                       std::to_string(row.param.places) + "_places";
    // The separator joins the name only when it is not the usual point.
    if (row.param.separator != '.') {
        name += "_with_" + sorvane::test::IdentifierFrom(std::string(1, row.param.separator));
    }
    return name;
}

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
                    Formatting{9999.5f, 0, '.', "10000"}, Formatting{-0.125f, 2, '.', "-0.13"}),
    RowName);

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
                    Formatting{1.005f, 2, '.', "1.00"}, Formatting{2.675f, 2, '.', "2.67"}),
    RowName);

// A result that rounds to zero loses its minus sign, as -0.001 to 2 places does. Places are always
// filled with zeros, and a carry may add an integer digit: 9999.999 gives 10000.00.
INSTANTIATE_TEST_SUITE_P(
    Layout, FixedFormatting,
    testing::Values(Formatting{1000.0f, 2, '.', "1000.00"}, Formatting{0.015f, 4, '.', "0.0150"},
                    Formatting{0.0f, 2, '.', "0.00"}, Formatting{-0.0f, 3, '.', "0.000"},
                    Formatting{-0.001f, 2, '.', "0.00"}, Formatting{0.004f, 2, '.', "0.00"},
                    Formatting{0.006f, 2, '.', "0.01"}, Formatting{9999.999f, 2, '.', "10000.00"},
                    Formatting{4.7f, 2, ',', "4,70"}, Formatting{0.0319f, 4, ',', "0,0319"},
                    Formatting{12345678.0f, 2, '.', "12345678.00"},
                    Formatting{1e-45f, 4, '.', "0.0000"},
                    // More places than the element values use.
                    Formatting{0.1f, 12, '.', "0.100000001490"},
                    Formatting{1.0f / 3.0f, 10, ',', "0,3333333433"}),
    RowName);

// 12345678 still has eight integer digits and stays in fixed notation; 123456792 has nine. The
// exponent form has seven fraction digits whatever the places asked for. 99999999.5f is already
// 100000000 as a single, because singles there are 8 apart.
INSTANTIATE_TEST_SUITE_P(
    BeyondEightIntegerDigitsExponentNotation, FixedFormatting,
    testing::Values(Formatting{123456792.0f, 2, '.', "1.2345679E+8"},
                    Formatting{99999999.5f, 0, '.', "1.0000000E+8"},
                    Formatting{-3.4028235e38f, 4, ',', "-3,4028235E+38"},
                    Formatting{std::numeric_limits<float>::infinity(), 2, '.', "INF"},
                    Formatting{std::numeric_limits<float>::quiet_NaN(), 2, '.', "NAN"}),
    RowName);

} // namespace

namespace {

// The defining rule written out with the C library: the value's decimal
// expansion to 18 significant digits (printf's "%.17e"), rounded to `places`
// after the point, halves away from zero, on those digits alone.
std::string RoundedOnEighteenDigits(float value, int places) {
    char expansion[40];
    std::snprintf(expansion, sizeof expansion, "%.17e", static_cast<double>(value));
    std::string digits; // 18 digits: d.ddd...e+XX without the point
    const char* cursor = expansion;
    // Stops at the exponent and skips the point. The values passed in are positive, so no sign
    // gets among the digits.
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            digits.push_back(*cursor);
        }
    }
    // For 0.125 the expansion is 1.25...e-01, so this is -1 + 1 = 0.
    const int pointAfter = std::atoi(cursor + 1) + 1; // digits before the point
    // Write the digits as an integer count of 10^-18 units and round that.
    const int kept = pointAfter + places;
    // For 0.125 to 2 places kept is 2: units is "12" and next is '5', so count becomes 13 and the
    // text "0.13". When kept is 0 the first digit decides alone, as for 0.006 to 2 places, which
    // gives 0.01; below 0 the value is under a tenth of a unit and gives zero.
    std::string units = kept <= 0 ? "0" : digits.substr(0, static_cast<std::size_t>(kept));
    const char next = kept < 0 ? '0' : kept < 18 ? digits[static_cast<std::size_t>(kept)] : '0';
    if (kept > 18) {
        units.append(static_cast<std::size_t>(kept - 18), '0');
    }
    unsigned long long count = std::stoull(units);
    // One digit is enough to decide, because an exact half goes up just like anything above it.
    if (next >= '5') {
        ++count;
    }
    unsigned long long scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    std::string fraction = std::to_string(count % scale);
    // Restores leading zeros: a count of 205 at 2 places leaves 5, which must read "05". It needs
    // at least one place, since with none the subtraction would wrap around.
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    return std::to_string(count / scale) + "." + fraction;
}

TEST(FixedFormattingOfElementValues, FollowsTheEighteenDigitExpansion) {
    // Every element value is positive and below 10^4; a sample of all such
    // singles, subnormals included.
    const std::uint32_t end = std::bit_cast<std::uint32_t>(10000.0f);
    std::size_t checked = 0;
    // Positive singles sort like their bit patterns, so counting up from 1, the smallest
    // subnormal, walks through all magnitudes below 10000. The step of 1009 keeps about 1.17
    // million of them.
    for (std::uint32_t bits = 1; bits < end; bits += 1009) {
        const float value = std::bit_cast<float>(bits);
        for (int places = 2; places <= 4; ++places, ++checked) {
            // Stops at the first mismatch instead of reporting millions, and prints the value in
            // hexadecimal so that it can be reproduced exactly.
            ASSERT_EQ(FormatFixed(value, places, '.'), RoundedOnEighteenDigits(value, places))
                << std::hexfloat << value << " to " << places << " places";
        }
    }
    // Three places per value make about 3.5 million checks; this fails if the loop bounds are
    // changed so that hardly anything runs.
    EXPECT_GT(checked, 3'000'000U);
}

} // namespace
