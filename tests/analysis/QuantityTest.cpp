// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Quantity.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {
namespace {

struct ParseCase {
    std::string name;
    std::string text;
    char separator;
    std::optional<double> value; // the double nearest to the written value
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.name;
}

class ParsingAQuantity : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsingAQuantity, GivesTheNearestDoubleOrNothing) {
    const std::optional<double> parsed = ParseQuantity(GetParam().text, GetParam().separator);
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (parsed) {
        // Exactly the compiler's rounding of the literal, not a product of two roundings.
        EXPECT_EQ(*parsed, *GetParam().value) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ParsingAQuantity,
    testing::Values(
        ParseCase{"PlainInteger", "47", '.', 47.0}, ParseCase{"PointDecimal", "4.7", ',', 4.7},
        ParseCase{"LocaleSeparator", "4,7", ',', 4.7},
        ParseCase{"OtherSeparatorIsGarbage", "4,7", '.', std::nullopt},
        ParseCase{"SpacesAround", "  10 ", '.', 10.0},
        ParseCase{"NegativeExponent", "1e-10", '.', 1e-10},
        ParseCase{"UpperExponentWithPlus", "2.2E+3", '.', 2200.0},
        ParseCase{"NanoPrefix", "2.2n", '.', 2.2e-9},
        ParseCase{"PicoWithUnit", "100 pF", '.', 100e-12},
        ParseCase{"MicroSign",
                  "2.2\xC2\xB5"
                  "F",
                  '.', 2.2e-6},
        ParseCase{"GreekMu", "47\xCE\xBC", '.', 47e-6}, ParseCase{"LetterU", "0.47u", '.', 0.47e-6},
        ParseCase{"Milli", "0.5m", '.', 0.5e-3}, ParseCase{"KiloWithOhmWord", "47 kohm", '.', 47e3},
        ParseCase{"KiloWithOmega", "47k\xCE\xA9", '.', 47e3}, ParseCase{"Mega", "1M", '.', 1e6},
        ParseCase{"Giga", "1.5G", '.', 1.5e9}, ParseCase{"ExponentAndPrefix", "4.7e1k", '.', 47e3},
        ParseCase{"RkmKilo", "4k7", '.', 4700.0}, ParseCase{"RkmUpperKilo", "4K7", '.', 4700.0},
        ParseCase{"RkmNano", "2n2", '.', 2.2e-9}, ParseCase{"RkmOhms", "4R7", '.', 4.7},
        ParseCase{"RkmOhmsLeading", "R47", '.', 0.47}, ParseCase{"RkmTrailingR", "47R", '.', 47.0},
        ParseCase{"RkmMega", "1M5", '.', 1.5e6}, ParseCase{"Negative", "-5", '.', -5.0},
        ParseCase{"Nan", "nan", '.', std::nullopt}, ParseCase{"Infinity", "inf", '.', std::nullopt},
        ParseCase{"OverflowingExponent", "1e400", '.', std::nullopt},
        ParseCase{"HugeExponentDigits", "1e99999999999999999999", '.', std::nullopt},
        ParseCase{"Empty", "", '.', std::nullopt}, ParseCase{"PrefixAlone", "k", '.', std::nullopt},
        ParseCase{"ExponentWithoutDigits", "1e", '.', std::nullopt},
        ParseCase{"TwoPoints", "4.7.1", '.', std::nullopt},
        ParseCase{"TwoPrefixes", "4kk", '.', std::nullopt},
        ParseCase{"UnknownUnit", "47 V", '.', std::nullopt},
        ParseCase{"RkmWithTwoLetters", "4k7k", '.', std::nullopt},
        ParseCase{"Tab", "\t47", '.', std::nullopt}, ParseCase{"Words", "abc", '.', std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& param) { return param.param.name; });

struct FormatCase {
    std::string name;
    double value;
    std::string unit;
    int digits;
    char separator;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
    return os << c.name;
}

class FormattingAQuantity : public testing::TestWithParam<FormatCase> {};

TEST_P(FormattingAQuantity, PicksThePrefixAndDropsTrailingZeros) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatQuantity(c.value, c.unit, c.digits, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    , FormattingAQuantity,
    testing::Values(FormatCase{"Kilo", 4700, "\xCE\xA9", 3, '.', "4.7 k\xCE\xA9"},
                    FormatCase{"Nano", 2.2e-9, "F", 3, '.', "2.2 nF"},
                    FormatCase{"Micro", 470e-9, "F", 3, '.', "470 nF"},
                    FormatCase{"MicroSign", 2.2e-6, "F", 3, '.',
                               "2.2 \xC2\xB5"
                               "F"},
                    FormatCase{"Milli", 0.47, "Ohm", 3, '.', "470 mOhm"},
                    FormatCase{"NoPrefix", 47, "Ohm", 3, '.', "47 Ohm"},
                    FormatCase{"RoundsIntoTheNextPrefix", 999.96, "Ohm", 3, '.', "1 kOhm"},
                    FormatCase{"SixDigits", 2127.659559, "F", 6, '.', "2.12766 kF"},
                    FormatCase{"Comma", 4700, "Ohm", 3, ',', "4,7 kOhm"},
                    FormatCase{"Negative", -1500, "Ohm", 3, '.', "-1.5 kOhm"},
                    FormatCase{"Zero", 0, "F", 3, '.', "0 F"},
                    FormatCase{"BeyondGiga", 4.7e13, "Ohm", 3, '.', "47000 GOhm"},
                    FormatCase{"NoUnit", 10, "", 6, '.', "10"}),
    [](const testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

// Under "e" as a separator, "1e5" could be 1.5 or 100000.
TEST(QuantitySeparators, ThatCouldBePartOfANumberAreRefused) {
    for (const char separator : {'e', 'E', '5', '+', '-', ' '}) {
        EXPECT_THROW((void)ParseQuantity("1e5", separator), std::invalid_argument) << separator;
        EXPECT_THROW((void)FormatQuantity(4700, "Ohm", 3, separator), std::invalid_argument)
            << separator;
    }
}

} // namespace
} // namespace sorvane::analysis
