// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/FixedFormatting.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using sorvane::core::CalculateElements;
using sorvane::core::Extended;
using sorvane::core::FormatElements;
using sorvane::core::ParseDecimal;
using Texts = std::array<std::string, sorvane::core::kElementCount>;

// One input with the seven texts it must produce, in the order FormatElements returns them.
struct Calculation {
    std::string input;
    Texts results; // R2, R4, R5, C1, C2, C3, C4
};

// Prints the input alone; GoogleTest shows the two result arrays itself when they differ.
std::ostream& operator<<(std::ostream& out, const Calculation& row) {
    return out << '"' << row.input << '"';
}

class ElementsOfAnInputInRange : public testing::TestWithParam<Calculation> {};

// Runs the whole path from text through ParseDecimal and CalculateElements to FormatElements.
TEST_P(ElementsOfAnInputInRange, AreShownWithTheirPlaces) {
    const auto& row = GetParam();
    const auto outcome = CalculateElements(ParseDecimal(row.input, '.'));
    // An assertion that ends the test, since an outcome out of range carries only default values
    // and comparing their texts would mislead.
    ASSERT_FALSE(outcome.OutOfRange);
    EXPECT_EQ(FormatElements(outcome.values, '.'), row.results);
}

// The resistor values grow with the input and the capacitor values shrink with it: for 47, R2 is
// 47 / 10 = 4.70 and C1 is 100 / 47 = 2.13. The texts have 2, 3, 2, 2, 4, 4 and 4 places.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ElementsOfAnInputInRange,
    testing::Values(
        Calculation{"100", {"10.00", "1.000", "6.00", "1.00", "0.0150", "0.0220", "0.2200"}},
        Calculation{"47", {"4.70", "0.470", "2.82", "2.13", "0.0319", "0.0468", "0.4681"}},
        Calculation{"1", {"0.10", "0.010", "0.06", "100.00", "1.5000", "2.2000", "22.0000"}},
        // C1 rounds to exactly 1000 in single precision.
        Calculation{"0.1", {"0.01", "0.001", "0.01", "1000.00", "15.0000", "22.0000", "220.0000"}},
        Calculation{"14999.999",
                    {"1500.00", "150.000", "900.00", "0.01", "0.0001", "0.0001", "0.0015"}},
        // R2 is exactly 0.125: the half goes away from zero.
        Calculation{"1.25", {"0.13", "0.013", "0.08", "80.00", "1.2000", "1.7600", "17.6000"}},
        // R4 is the single nearest 0.0025, which lies below it.
        Calculation{"0.25", {"0.03", "0.002", "0.01", "400.00", "6.0000", "8.8000", "88.0000"}},
        Calculation{"  4.7e1  ", {"4.70", "0.470", "2.82", "2.13", "0.0319", "0.0468", "0.4681"}}),
    [](const testing::TestParamInfo<Calculation>& row) {
        return sorvane::test::IdentifierFrom(row.param.input);
    });

class InputsOutOfRange : public testing::TestWithParam<std::string> {};

// Out of range is an ordinary outcome, not an exception, and leaves the values in their default
// state.
TEST_P(InputsOutOfRange, ComputeNoValue) {
    const auto outcome = CalculateElements(ParseDecimal(GetParam(), '.'));
    EXPECT_TRUE(outcome.OutOfRange);
    EXPECT_EQ(outcome.values, sorvane::core::ElementValues{});
}

// The limit applies after narrowing to single precision. Singles just below 15000 are 1/1024
// apart, so 14999.9996 rounds to 15000 and is out, while 14999.999 rounds to 14999.9990234375 and
// is in. "." and "1e-4999" both arrive as zero.
INSTANTIATE_TEST_SUITE_P(Inputs, InputsOutOfRange,
                         testing::Values("15000", "0", "-0", "-5", "-100", "0.0999999", "1e-50",
                                         "14999.9996", "3.4e38", "1e-4999", "."),
                         [](const testing::TestParamInfo<std::string>& row) {
                             return sorvane::test::IdentifierFrom(row.param);
                         });

TEST(RangeLimits, CompareTheSinglePrecisionValueExactly) {
    const float aboveLower = 0.1f; // 0.100000001490116..., above the double 0.1
    // About 0.099999994, the next single down and already below the limit.
    const float belowLower = std::nextafter(0.1f, 0.0f);
    const float belowUpper = std::nextafter(15000.0f, 0.0f);
    EXPECT_FALSE(CalculateElements(Extended::fromFloat(aboveLower)).OutOfRange);
    EXPECT_TRUE(CalculateElements(Extended::fromFloat(belowLower)).OutOfRange);
    EXPECT_FALSE(CalculateElements(Extended::fromFloat(belowUpper)).OutOfRange);
    // The upper limit is exclusive: 15000 itself is out.
    EXPECT_TRUE(CalculateElements(Extended::fromFloat(15000.0f)).OutOfRange);
    // The double just above 0.1 still narrows to 0.1f, which is in range.
    EXPECT_FALSE(CalculateElements(Extended::fromDouble(std::nextafter(0.1, 1.0))).OutOfRange);
}

class InputsBeyondSinglePrecision : public testing::TestWithParam<std::string> {};

// The overflow is raised before the range is judged: -5 is merely out of range, but -1e39 throws.
// These texts all parse, since they fit the extended range.
TEST_P(InputsBeyondSinglePrecision, RaiseTheOverflowError) {
    try {
        CalculateElements(ParseDecimal(GetParam(), '.'));
        FAIL() << "no overflow";
    } catch (const sorvane::core::EOverflow& error) {
        EXPECT_EQ(error.message(), "Floating point overflow");
    }
}

// 3.40282356779733661637...e38 is halfway between the largest single and 2^128.
INSTANTIATE_TEST_SUITE_P(Inputs, InputsBeyondSinglePrecision,
                         testing::Values("1e39", "-1e39", "1e500", "3.4028235677973367e38",
                                         "1.1e4932"),
                         [](const testing::TestParamInfo<std::string>& row) {
                             return sorvane::test::IdentifierFrom(row.param);
                         });

// The parameterised suite is registered as "Inputs/InputsBeyondSinglePrecision", so this plain
// test can share the name. Its text is one unit in the last digit below the first failing one; it
// narrows to the largest single and is only out of range.
TEST(InputsBeyondSinglePrecision, StartHalfAUnitAboveTheLargestSingle) {
    EXPECT_NO_THROW(CalculateElements(ParseDecimal("3.4028235677973366e38", '.')));
}

class ElementsWithTheRegionalSeparator : public testing::Test {
protected:
    // The separator is shared by the whole process. GoogleTest runs TearDown even after a failed
    // assertion, so a comma cannot leak into later tests.
    void TearDown() override { sorvane::core::SetDecimalSeparator('.'); }
};

// Uses the overloads without a separator argument, which must follow the current setting for both
// reading and writing.
TEST_F(ElementsWithTheRegionalSeparator, ReadAndWriteTheCurrentSeparator) {
    sorvane::core::SetDecimalSeparator(',');
    const auto outcome = CalculateElements(ParseDecimal("4,7e1"));
    ASSERT_FALSE(outcome.OutOfRange);
    EXPECT_EQ(FormatElements(outcome.values),
              (Texts{"4,70", "0,470", "2,82", "2,13", "0,0319", "0,0468", "0,4681"}));
    // With the comma set, the point is no longer accepted as an alternative.
    EXPECT_THROW(ParseDecimal("4.7"), sorvane::core::EConvertError);
}

// Holds in any test order because the fixture restores the point after each of its tests.
TEST_F(ElementsWithTheRegionalSeparator, DefaultToAPoint) {
    EXPECT_EQ(sorvane::core::DecimalSeparator(), '.');
    EXPECT_EQ(sorvane::core::FormatFixed(1.25f, 2), "1.25");
}

} // namespace
