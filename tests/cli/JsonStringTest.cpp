// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/JsonString.h"

#include <gtest/gtest.h>

namespace sorvane::cli {
namespace {

// The literal is the whole expected output, with its surrounding quotes; utf8 is the expected
// answer for the same text from isUtf8.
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

// Runs for malformed texts too: quote has to give a usable literal for any bytes, and isUtf8 alone
// tells that something was replaced.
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

// The blank before the A is needed: without it the A would be read as a further digit of the \x0a
// escape. It shows up as 20 in the result, followed by 41 for the A.
TEST(HexOfBytes, GivesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(JsonString::hex("\x00\xff\x0a A"s), "00ff0a2041");
    EXPECT_EQ(JsonString::hex(""), "");
}

} // namespace
} // namespace sorvane::cli
