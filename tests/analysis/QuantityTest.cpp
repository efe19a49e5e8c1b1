// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Quantity.h"

#include <gtest/gtest.h>

#include <cmath>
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
    QuantityKind kind = QuantityKind::Resistance;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.name;
}

class ParsingAQuantity : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsingAQuantity, GivesTheNearestDoubleOrNothing) {
    const std::optional<double> parsed =
        ParseQuantity(GetParam().text, GetParam().kind, GetParam().separator);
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
        ParseCase{"PicoWithUnit", "100 pF", '.', 100e-12, QuantityKind::Capacitance},
        ParseCase{"MicroSign",
                  "2.2\xC2\xB5"
                  "F",
                  '.', 2.2e-6, QuantityKind::Capacitance},
        ParseCase{"GreekMu", "47\xCE\xBC", '.', 47e-6}, ParseCase{"LetterU", "0.47u", '.', 0.47e-6},
        ParseCase{"Milli", "0.5m", '.', 0.5e-3}, ParseCase{"KiloWithOhmWord", "47 kohm", '.', 47e3},
        ParseCase{"KiloWithOmega", "47k\xCE\xA9", '.', 47e3}, ParseCase{"Mega", "1M", '.', 1e6},
        ParseCase{"Giga", "1.5G", '.', 1.5e9}, ParseCase{"ExponentAndPrefix", "4.7e1k", '.', 47e3},
        ParseCase{"RkmKilo", "4k7", '.', 4700.0}, ParseCase{"RkmUpperKilo", "4K7", '.', 4700.0},
        ParseCase{"RkmNano", "2n2", '.', 2.2e-9, QuantityKind::Capacitance},
        ParseCase{"RkmOhms", "4R7", '.', 4.7}, ParseCase{"RkmOhmsLeading", "R47", '.', 0.47},
        ParseCase{"FrequencyPrefix", "10k", '.', 10e3, QuantityKind::Frequency},
        ParseCase{"FrequencyUnit", "2.2 kHz", '.', 2.2e3, QuantityKind::Frequency},
        ParseCase{"FrequencyRkm", "2k2", '.', 2.2e3, QuantityKind::Frequency},
        ParseCase{"FrequencyTakesNoOhms", "10kohm", '.', std::nullopt, QuantityKind::Frequency},
        ParseCase{"FrequencyTakesNoRkmR", "4R7", '.', std::nullopt, QuantityKind::Frequency},
        ParseCase{"RkmTrailingR", "47R", '.', 47.0}, ParseCase{"RkmMega", "1M5", '.', 1.5e6},
        ParseCase{"Negative", "-5", '.', -5.0}, ParseCase{"Nan", "nan", '.', std::nullopt},
        ParseCase{"Infinity", "inf", '.', std::nullopt},
        ParseCase{"OverflowingExponent", "1e400", '.', std::nullopt},
        ParseCase{"HugeExponentDigits", "1e99999999999999999999", '.', std::nullopt},
        ParseCase{"Empty", "", '.', std::nullopt}, ParseCase{"PrefixAlone", "k", '.', std::nullopt},
        ParseCase{"ExponentWithoutDigits", "1e", '.', std::nullopt},
        ParseCase{"TwoPoints", "4.7.1", '.', std::nullopt},
        ParseCase{"TwoPrefixes", "4kk", '.', std::nullopt},
        ParseCase{"UnknownUnit", "47 V", '.', std::nullopt},
        ParseCase{"RkmWithTwoLetters", "4k7k", '.', std::nullopt},
        ParseCase{"Tab", "\t47", '.', std::nullopt}, ParseCase{"Words", "abc", '.', std::nullopt},
        // Each kind its own unit only.
        ParseCase{"OhmsAreNoCapacitance", "10kohm", '.', std::nullopt, QuantityKind::Capacitance},
        ParseCase{"FaradsAreNoResistance", "10kF", '.', std::nullopt},
        ParseCase{"RkmRIsNoCapacitance", "4R7", '.', std::nullopt, QuantityKind::Capacitance},
        ParseCase{"PercentIsNoResistance", "5 %", '.', std::nullopt},
        ParseCase{"PercentSign", "5 %", '.', 5.0, QuantityKind::Percentage},
        ParseCase{"PlainPercent", "1e-300", '.', 1e-300, QuantityKind::Percentage},
        ParseCase{"NoPrefixOnAPercent", "5m", '.', std::nullopt, QuantityKind::Percentage},
        ParseCase{"NoRkmOnAPercent", "4k7", '.', std::nullopt, QuantityKind::Percentage},
        ParseCase{"NoOhmOnAPercent", "50 ohm", '.', std::nullopt, QuantityKind::Percentage},
        ParseCase{"FaradsOnACapacitance", "1 F", '.', 1.0, QuantityKind::Capacitance},
        // Every digit counts: the point moves before any bound is applied.
        ParseCase{"LongMantissaBigExponent", "0." + std::string(100001, '0') + "1e100005", '.',
                  1000.0},
        ParseCase{"LongIntegerSmallExponent", "1" + std::string(100010, '0') + "e-100008", '.',
                  100.0},
        // Halfway between 0.1 and the next double, then a 1 5000 places on: up.
        ParseCase{"LongDigitsPastATie",
                  "0.100000000000000012490009027033011079765856266021728515625" +
                      std::string(5000, '0') + "1",
                  '.', std::nextafter(0.1, 1.0)},
        ParseCase{"ExactTieToEven", "0.100000000000000012490009027033011079765856266021728515625",
                  '.', 0.1},
        ParseCase{"ZerosBeforeAHugeExponent", std::string(500, '0') + "1e-400", '.', std::nullopt},
        ParseCase{"BeyondEveryDouble", "1e-400", '.', std::nullopt}),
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
                    FormatCase{"BeyondGiga", 4.7e13, "Ohm", 3, '.', "4.7e+13 Ohm"},
                    FormatCase{"HugeIsShort", 1e300, "Ohm", 3, ',', "1e+300 Ohm"},
                    FormatCase{"BelowPico", 2.5e-16, "F", 3, ',', "2,5e-16 F"},
                    FormatCase{"NoUnit", 10, "", 6, '.', "10"}),
    [](const testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

// Under "e" as a separator, "1e5" could be 1.5 or 100000.
TEST(QuantitySeparators, ThatCouldBePartOfANumberAreRefused) {
    for (const char separator : {'e', 'E', '5', '+', '-', ' '}) {
        EXPECT_THROW((void)ParseQuantity("1e5", QuantityKind::Resistance, separator),
                     std::invalid_argument)
            << separator;
        EXPECT_THROW((void)FormatQuantity(4700, "Ohm", 3, separator), std::invalid_argument)
            << separator;
    }
}

TEST(FormattingANumber, NeverTakesAPrefixAndKeepsItsDigitsBounded) {
    EXPECT_EQ(FormatNumber(0.005), "0.005");
    EXPECT_EQ(FormatNumber(5), "5");
    EXPECT_EQ(FormatNumber(1e-300), "1e-300");
    EXPECT_EQ(FormatNumber(99.9999999999990052, 6), "100");
    EXPECT_EQ(FormatNumber(12.5, 6, ','), "12,5");
    EXPECT_EQ(FormatNumber(1.0 / 3.0, 17).size(), 19u); // "0." and 17 digits
}

// A calculated value is a float widened to double: the text is the float's,
// and never rounds across a limit (14999 kOhm is not 15 MOhm).
TEST(FormattingAnElementValue, WritesTheFewestDigitsOfTheSinglePrecisionValue) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{static_cast<double>(4.7f) * 1e3, "4.7 kOhm"},
                          Case{static_cast<double>(14999.0f) * 1e3, "14.999 MOhm"},
                          Case{static_cast<double>(0.1001f) * 1e3, "100.1 Ohm"},
                          Case{static_cast<double>(2.12766f) * 1e-9, "2.12766 nOhm"},
                          Case{static_cast<double>(0.015f) * 1e-6, "15 nOhm"}}) {
        EXPECT_EQ(FormatElementValue(c.value, "Ohm"), c.text) << c.value;
    }
}

} // namespace
} // namespace sorvane::analysis
