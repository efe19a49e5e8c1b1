// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Which characters may separate the integer from the fraction: one rule,
// enforced by every function of the core that takes a separator.
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/FixedFormatting.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct SeparatorCase {
    std::string name;
    char separator;
};

std::string CaseName(const testing::TestParamInfo<SeparatorCase>& info) {
    return info.param.name;
}

class AUsableSeparator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(AUsableSeparator, ReadsAndWritesTheFraction) {
    const char separator = GetParam().separator;
    EXPECT_TRUE(sorvane::core::IsUsableDecimalSeparator(separator));
    EXPECT_EQ(sorvane::core::ParseDecimal(std::string("2") + separator + "5", separator),
              sorvane::core::Extended::fromDouble(2.5));
    EXPECT_EQ(sorvane::core::FormatFixed(2.5f, 2, separator), std::string("2") + separator + "50");
}

INSTANTIATE_TEST_SUITE_P(Characters, AUsableSeparator,
                         testing::Values(SeparatorCase{"Point", '.'}, SeparatorCase{"Comma", ','},
                                         SeparatorCase{"Apostrophe", '\''},
                                         SeparatorCase{"Slash", '/'}, SeparatorCase{"Tilde", '~'},
                                         SeparatorCase{"Underscore", '_'}),
                         CaseName);

class AnUnusableSeparator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(AnUnusableSeparator, IsRejectedByEveryFunctionThatTakesOne) {
    const char separator = GetParam().separator;
    EXPECT_FALSE(sorvane::core::IsUsableDecimalSeparator(separator));
    EXPECT_THROW(sorvane::core::ParseDecimal("100", separator), std::invalid_argument);
    EXPECT_THROW(sorvane::core::FormatFixed(1.5f, 2, separator), std::invalid_argument);
    EXPECT_THROW(sorvane::core::FormatElements(sorvane::core::ElementValues{}, separator),
                 std::invalid_argument);
    EXPECT_THROW(sorvane::core::SetDecimalSeparator(separator), std::invalid_argument);
    EXPECT_EQ(sorvane::core::DecimalSeparator(), '.') << "a rejected separator is not kept";
}

INSTANTIATE_TEST_SUITE_P(Characters, AnUnusableSeparator,
                         testing::Values(SeparatorCase{"LowerE", 'e'}, SeparatorCase{"UpperE", 'E'},
                                         SeparatorCase{"Plus", '+'}, SeparatorCase{"Minus", '-'},
                                         SeparatorCase{"Zero", '0'}, SeparatorCase{"Nine", '9'},
                                         SeparatorCase{"Milli", 'm'}, SeparatorCase{"Kilo", 'k'},
                                         SeparatorCase{"RkmR", 'R'}, SeparatorCase{"LetterX", 'x'},
                                         SeparatorCase{"Space", ' '}, SeparatorCase{"Tab", '\t'},
                                         SeparatorCase{"Nul", '\0'},
                                         SeparatorCase{"Delete", '\x7f'},
                                         SeparatorCase{"HighByte", '\xc2'}),
                         CaseName);

// Under "e" as separator the text "1e5" would read as 1.5; the rule keeps it
// an exponent.
TEST(TheExponentLetter, CannotBecomeTheSeparator) {
    EXPECT_THROW(sorvane::core::ParseDecimal("1e5", 'e'), std::invalid_argument);
    EXPECT_EQ(sorvane::core::ParseDecimal("1e5", ','), sorvane::core::Extended::fromDouble(100000));
}

// The engineering values of the analysis give letters a meaning (prefixes,
// units, RKM codes; more may come), so no letter can be a separator: every
// one of the 52 is refused, and so the window's regional settings and the
// command line's --separator agree on them.
TEST(NoLetter, CanBeTheSeparator) {
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
        EXPECT_EQ(sorvane::core::IsUsableDecimalSeparator(letter), !isLetter) << letter;
    }
}

} // namespace
