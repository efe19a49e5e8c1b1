// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/EConvertError.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvane::core::Extended;
using sorvane::core::ParseDecimal;

// One accepted text with the separator it is read under. Each row names its separator itself, so
// the rows do not lean on the current regional setting.
struct ValidText {
    std::string text;
    char separator;
    double value; // exactly representable, so the comparison is exact
};

// GoogleTest finds this operator through the row's namespace and prints the row with it when a
// case fails.
std::ostream& operator<<(std::ostream& out, const ValidText& row) {
    return out << '"' << row.text << "\" with '" << row.separator << '\'';
}

// Holds no state of its own; it ties the rows below to the test body.
class ParsingAcceptsTheNumberGrammar : public testing::TestWithParam<ValidText> {};

TEST_P(ParsingAcceptsTheNumberGrammar, AndReadsTheValue) {
    const auto& row = GetParam();
    EXPECT_EQ(ParseDecimal(row.text, row.separator), Extended::fromDouble(row.value));
}

// The rows fix the edges of the grammar: "100e" and "100e+" count as exponent zero, a lone "."
// reads as zero, and spaces may stand on both sides. 18446744073709551616 is 2^64, one more than a
// 64-bit integer holds. " -4,75e1 " is -4.75 times 10, so -47.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsingAcceptsTheNumberGrammar,
    testing::Values(ValidText{"100", '.', 100}, ValidText{"+100", '.', 100},
                    ValidText{"   100   ", '.', 100}, ValidText{"1e2", '.', 100},
                    ValidText{"1E+2", '.', 100}, ValidText{"100e", '.', 100},
                    ValidText{"100e+", '.', 100}, ValidText{"1000e-1", '.', 100},
                    ValidText{".5", '.', 0.5}, ValidText{"5.", '.', 5}, ValidText{".", '.', 0},
                    ValidText{"-2.5", '.', -2.5}, ValidText{"-0", '.', -0.0},
                    ValidText{"0000000000000000000000000000007", '.', 7},
                    ValidText{"18446744073709551616", '.', 18446744073709551616.0},
                    ValidText{"0e4999", '.', 0}, ValidText{"1,5", ',', 1.5},
                    ValidText{",25", ',', 0.25}, ValidText{" -4,75e1 ", ',', -47.5}),
    [](const testing::TestParamInfo<ValidText>& row) {
        // Test names may hold only letters, digits and underscores and must differ within the
        // suite, so text and separator are both spelled out: "1,5" under a comma becomes
        // "1_comma_5_with_comma".
        return sorvane::test::IdentifierFrom(row.param.text) + "_with_" +
               sorvane::test::IdentifierFrom(std::string(1, row.param.separator));
    });

struct InvalidText {
    std::string text;
    char separator;
};

std::ostream& operator<<(std::ostream& out, const InvalidText& row) {
    return out << '"' << row.text << "\" with '" << row.separator << '\'';
}

// Every row must fail with EConvertError; another exception type would escape the handler and fail
// the test.
class ParsingRejects : public testing::TestWithParam<InvalidText> {};

TEST_P(ParsingRejects, WithTheWholeTextInTheMessage) {
    const auto& row = GetParam();
    try {
        ParseDecimal(row.text, row.separator);
        // Reached only when parsing returned normally, which is the failure here.
        FAIL() << "accepted";
    } catch (const sorvane::core::EConvertError& error) {
        // The message quotes the text as given, with its spaces, tabs and even an embedded NUL,
        // because the strings are joined by length.
        EXPECT_EQ(error.message(), "'" + row.text + "' is not a valid floating point value");
    }
}

// Only spaces are trimmed, so a tab on either side is an error, and a point is an error under a
// comma. The "5\0" row needs its explicit length 2: built from the literal alone it would end at
// the NUL and be the valid text "5".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsingRejects,
    testing::Values(InvalidText{"", '.'}, InvalidText{"   ", '.'}, InvalidText{"-", '.'},
                    InvalidText{"+", '.'}, InvalidText{"e5", '.'}, InvalidText{"abc", '.'},
                    InvalidText{"1 5", '.'}, InvalidText{"1,5", '.'}, InvalidText{"\t5", '.'},
                    InvalidText{"5\t", '.'}, InvalidText{"--5", '.'}, InvalidText{"5-", '.'},
                    InvalidText{"1.5.", '.'}, InvalidText{"1e5e", '.'}, InvalidText{"1e+-5", '.'},
                    InvalidText{"1.5", ','}, InvalidText{"0x10", '.'},
                    InvalidText{std::string("5\0", 2), '.'},
                    // The last exponent digit is left unread at the cut-off.
                    InvalidText{"1e5000", '.'}, InvalidText{"0e5000", '.'},
                    // Beyond the extended range.
                    InvalidText{"1e4999", '.'}, InvalidText{"1.2e4932", '.'}),
    [](const testing::TestParamInfo<InvalidText>& row) {
        return sorvane::test::IdentifierFrom(row.param.text) + "_with_" +
               sorvane::test::IdentifierFrom(std::string(1, row.param.separator));
    });

// The limit is tested on the exponent read so far, not on the count of its digits.
TEST(ParsingExponents, TakesDigitsWhileTheExponentIsBelowFiveHundred) {
    // 499 takes one more digit: 4999 is the largest exponent ever read.
    EXPECT_NO_THROW(ParseDecimal("1e499", '.'));
    EXPECT_NO_THROW(ParseDecimal("1e-4999", '.'));
    // After 5, 50 and 500 no more digits are taken, so two zeros are left over and the text is
    // invalid.
    EXPECT_THROW(ParseDecimal("1e50000", '.'), sorvane::core::EConvertError);
    // Leading zeros keep the exponent at 0, so any number of them may precede the 2.
    EXPECT_EQ(ParseDecimal("1e0000000000000002", '.'), Extended::fromDouble(100));
}

TEST(ParsingExponents, KeepsValuesInsideTheExtendedRange) {
    // 1e500 lies far beyond single precision but inside the extended range.
    EXPECT_FALSE(ParseDecimal("1e500", '.').toFloat().has_value());
    // The largest extended number is about 1.1897e4932, so 1.1e4932 fits while 1.2e4932 is among
    // the rejected rows.
    EXPECT_NO_THROW(ParseDecimal("1.1e4932", '.'));
    // Too small for the extended range: zero, not an error.
    EXPECT_EQ(ParseDecimal("1e-4999", '.'), Extended());
    // The sign survives the underflow: the result is the negated zero.
    EXPECT_EQ(ParseDecimal("-1e-4999", '.'), Extended().negated());
}

// Megabyte texts; failures report no text, only which case failed.
bool IsInvalid(const std::string& text) {
    // Only EConvertError counts as invalid; anything else passes through to the calling test.
    try {
        ParseDecimal(text, '.');
        return false;
    } catch (const sorvane::core::EConvertError&) {
        return true;
    }
}

TEST(ParsingLongTexts, FollowsTheValueNotTheLength) {
    const std::string manyZeros(1 << 20, '0');
    // EXPECT_TRUE around == keeps the operands out of the failure output. Leading zeros leave the
    // accumulated value at 0, so a megabyte of them costs no range.
    EXPECT_TRUE(ParseDecimal(manyZeros + "47", '.') == Extended::fromDouble(47));
    EXPECT_TRUE(ParseDecimal(std::string(1 << 20, ' ') + "47", '.') == Extended::fromDouble(47));
    // A megabyte of fraction digits scales by 10^-1048577: below the range.
    EXPECT_TRUE(ParseDecimal("0." + manyZeros + "1", '.') == Extended());
    EXPECT_TRUE(IsInvalid(manyZeros + "x"));
}

TEST(ParsingLongTexts, FailsWhenTheIntegerOfAllDigitsLeavesTheExtendedRange) {
    // Every digit is accumulated, fraction digits included, before scaling.
    const std::string manyZeros(1 << 20, '0');
    // This is 10^1048576, far above the extended limit.
    EXPECT_TRUE(IsInvalid("1" + manyZeros));
    // The value is just 47, yet the integer of all its digits is 47 times 10^1048576, which
    // overflows before the scaling could bring it back.
    EXPECT_TRUE(IsInvalid("47." + manyZeros));
    // 4941 digits make about 1.1e4940, above the limit; the 4901 digits of the next line make
    // about 1.1e4900, which fits.
    EXPECT_TRUE(IsInvalid("1." + std::string(4940, '1')));
    EXPECT_FALSE(IsInvalid("1." + std::string(4900, '1')));
}

// 100001 characters must come back complete, so the message may not be built in a buffer of fixed
// size that cuts it.
TEST(ParsingLongTexts, QuotesTheWholeTextInTheMessage) {
    const std::string text = std::string(100000, '7') + "x";
    try {
        ParseDecimal(text, '.');
        FAIL() << "accepted";
    } catch (const sorvane::core::EConvertError& error) {
        EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
    }
}

} // namespace
