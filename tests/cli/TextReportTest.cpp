// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/TextReport.h"

#include "../common/TestName.h"

#include <gtest/gtest.h>

namespace sorvane::cli {
namespace {

TEST(ATextReport, ListsTheSevenCaptionedResultsInOneColumnUnderTheInput) {
    EXPECT_EQ(TextReport::format("100", Evaluation::of("100", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 100\n"
              "Resistance of the resistor R2, kOm: 10.00\n"
              "Resistance of the resistor R4, kOm: 1.000\n"
              "Resistance of the resistor R5, kOm: 6.00\n"
              "Capacity of the capacitor C1, nF:   1.00\n"
              "Capacity of the capacitor C2, mkF:  0.0150\n"
              "Capacity of the capacitor C3, mkF:  0.0220\n"
              "Capacity of the capacitor C4, mkF:  0.2200\n");
}

TEST(ATextReport, GivesTheRangeWarningInsteadOfResults) {
    EXPECT_EQ(TextReport::format("15000", Evaluation::of("15000", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 15000\n"
              "Please, check the introduced resistance!\n");
}

TEST(ATextReport, GivesTheErrorAsTheErrorBoxShowsIt) {
    EXPECT_EQ(TextReport::format(" 1 5", Evaluation::of(" 1 5", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm:  1 5\n"
              "' 1 5' is not a valid floating point value.\n");
    EXPECT_EQ(TextReport::format("1e39", Evaluation::of("1e39", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 1e39\n"
              "Floating point overflow.\n");
}

struct EscapeCase {
    std::string input;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const EscapeCase& c) {
    return os << testing::PrintToString(c.input);
}

class ATextReportOfAControlCharacter : public testing::TestWithParam<EscapeCase> {};

// The input is echoed twice, under the caption and inside the error message;
// a terminal must get neither raw.
TEST_P(ATextReportOfAControlCharacter, WritesItAsAnEscape) {
    const std::string& input = GetParam().input;
    const std::string& shown = GetParam().shown;
    EXPECT_EQ(TextReport::format(input, Evaluation::of(input, '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: " + shown + "\n'" +
                  shown + "' is not a valid floating point value.\n");
}

INSTANTIATE_TEST_SUITE_P(
    , ATextReportOfAControlCharacter,
    testing::Values(EscapeCase{"\t47", "\\t47"}, EscapeCase{"4\n7", "4\\n7"},
                    EscapeCase{"47\r", "47\\r"},
                    EscapeCase{"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
                    EscapeCase{std::string("47\0", 3), "47\\x00"},
                    EscapeCase{"47\x1f\x7f", "47\\x1f\\x7f"},
                    // The characters just inside the printable range stay.
                    EscapeCase{" 4~7", " 4~7"},
                    // A backslash is escaped too, or "\\t" typed would read as a tab.
                    EscapeCase{"4\\t7", "4\\\\t7"},
                    // U+009B, the one-character form of ESC [.
                    EscapeCase{"\xc2\x9bJ", "\\u009bJ"},
                    // Other non-ASCII characters, U+00A0 and U+00B7 among them, stay.
                    EscapeCase{"4\xc2\xa0\xc2\xb7", "4\xc2\xa0\xc2\xb7"}),
    [](const testing::TestParamInfo<EscapeCase>& row) {
        return sorvane::test::IdentifierFrom(row.param.input);
    });

} // namespace
} // namespace sorvane::cli
