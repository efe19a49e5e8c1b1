// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/JsonString.h"

#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

namespace sorvane::analysis {
namespace {

struct QuoteCase {
    std::string name;
    std::string text;
    std::string literal;
    bool utf8;
};

std::ostream& operator<<(std::ostream& os, const QuoteCase& c) {
    return os << c.name;
}

class AJsonStringLiteral : public testing::TestWithParam<QuoteCase> {};

TEST_P(AJsonStringLiteral, EscapesEveryByteThatCouldBreakARecordAndStaysAscii) {
    EXPECT_EQ(JsonString::quote(GetParam().text), GetParam().literal);
}

TEST_P(AJsonStringLiteral, TellsWhetherTheTextIsWellFormedUtf8) {
    EXPECT_EQ(JsonString::isUtf8(GetParam().text), GetParam().utf8);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    , AJsonStringLiteral,
    testing::Values(
        QuoteCase{"Plain", "4.7e1", R"("4.7e1")", true}, QuoteCase{"Empty", "", R"("")", true},
        QuoteCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")", true},
        QuoteCase{"ShortEscapes", "\t\r\n\b\f", R"("\t\r\n\b\f")", true},
        QuoteCase{"OtherControls", "\x01\x1f\x7f", R"("\u0001\u001f\u007f")", true},
        QuoteCase{"Nul", "a\0b"s, R"("a\u0000b")", true},
        QuoteCase{"TwoByteCharacter", "\xc3\xa9", R"("\u00e9")", true},
        QuoteCase{"ThreeByteCharacter", "\xe2\x82\xac", R"("\u20ac")", true},
        QuoteCase{"CharacterAboveTheBasicPlane", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")", true},
        QuoteCase{"LargestCodePoint", "\xf4\x8f\xbf\xbf", R"("\udbff\udfff")", true},
        QuoteCase{"StrayByte", "1\xff", R"("1\ufffd")", false},
        QuoteCase{"LoneContinuationByte", "\x80", R"("\ufffd")", false},
        QuoteCase{"OverlongSlash", "\xc0\xaf", R"("\ufffd\ufffd")", false},
        QuoteCase{"OverlongThreeBytes", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")", false},
        QuoteCase{"EncodedSurrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")", false},
        QuoteCase{"AboveTheLargestCodePoint", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")",
                  false},
        QuoteCase{"TruncatedAtTheEnd", "5\xe2\x82", R"("5\ufffd\ufffd")", false},
        QuoteCase{"TruncatedBeforeAscii", "\xe2\x82x", R"("\ufffd\ufffdx")", false}),
    [](const testing::TestParamInfo<QuoteCase>& row) { return row.param.name; });

TEST(HexOfBytes, GivesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(JsonString::hex("\x00\xff\x0a A"s), "00ff0a2041");
    EXPECT_EQ(JsonString::hex(""), "");
}

// The fewest digits that read back as the same double (0.1 stays "0.1", not
// the 17 digits of %.17g); JSON has no NaN or infinity.
TEST(AJsonNumber, ReadsBackAsTheSameDoubleAndIsNullWhenNotFinite) {
    EXPECT_EQ(JsonNumber(0.1), "0.1");
    EXPECT_EQ(JsonNumber(-21.73), "-21.73");
    EXPECT_EQ(JsonNumber(4.9406564584124654e-324), "5e-324");
    for (const double value : {1.0 / 3.0, 2.0e-9, 1e21, 6.02214076e23}) {
        EXPECT_EQ(std::strtod(JsonNumber(value).c_str(), nullptr), value) << JsonNumber(value);
    }
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
}

} // namespace
} // namespace sorvane::analysis
