// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane::core {
namespace {

// Checks, byte for byte, how TerminalText::visible rewrites text before it reaches a terminal.
// Each case pairs an input with its exact output, and one parameterized test compares the two.
// Control characters and direction marks come out as escapes, malformed UTF-8 is escaped byte by
// byte, and ordinary Cyrillic, ohm and emoji characters must pass unchanged.
struct ShownCase {
    std::string name;
    std::string text;
    std::string shown;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the case name instead of
// dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const ShownCase& c) {
    return os << c.name;
}

class TerminalTextShows : public testing::TestWithParam<ShownCase> {};

TEST_P(TerminalTextShows, WhatATerminalWouldObeyAsEscapes) {
    EXPECT_EQ(TerminalText::visible(GetParam().text), GetParam().shown);
}

// The encodings are hand-written from the Unicode code charts.
INSTANTIATE_TEST_SUITE_P(
    , TerminalTextShows,
    testing::Values(ShownCase{"PlainText", "47 kOm", "47 kOm"},
                    ShownCase{"Escape", "\x1b[31m", "\\x1b[31m"},
                    ShownCase{"Backslash", "a\\x1b", "a\\\\x1b"},
                    ShownCase{"C1Csi",
                              "\xc2\x9b"
                              "31m",
                              "\\u009b31m"},
                    ShownCase{"RightToLeftOverride",
                              "\xe2\x80\xae"
                              "74",
                              "\\u202e74"},
                    ShownCase{"LeftToRightEmbedding", "\xe2\x80\xaa", "\\u202a"},
                    ShownCase{"PopDirectionalIsolate", "\xe2\x81\xa9", "\\u2069"},
                    ShownCase{"FirstStrongIsolate", "\xe2\x81\xa8", "\\u2068"},
                    ShownCase{"RightToLeftMark", "\xe2\x80\x8f", "\\u200f"},
                    ShownCase{"LineSeparator",
                              "a\xe2\x80\xa8"
                              "b",
                              "a\\u2028b"},
                    ShownCase{"ParagraphSeparator", "\xe2\x80\xa9", "\\u2029"},
                    ShownCase{"EightBitCsi",
                              "\x9b"
                              "31m",
                              "\\x9b31m"},
                    ShownCase{"CutSequence", "\xe2\x80", "\\xe2\\x80"},
                    ShownCase{"OverlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
                    ShownCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    ShownCase{"CyrillicAndOhmKept", "\xd0\xa0 \xe2\x84\xa6",
                              "\xd0\xa0 \xe2\x84\xa6"},
                    ShownCase{"EmojiKept", "\xf0\x9f\x8e\xb8", "\xf0\x9f\x8e\xb8"}),
    [](const testing::TestParamInfo<ShownCase>& testCase) { return testCase.param.name; });

} // namespace
} // namespace sorvane::core
