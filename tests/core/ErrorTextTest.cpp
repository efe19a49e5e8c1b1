// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/ErrorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name is written by hand, so each row states which rule it shows; shown is the full text
// expected back.
struct Closing {
    std::string name;
    std::string message;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const Closing& row) {
    return out << '"' << row.message << '"';
}

// The rule compares the last byte with ".", whatever the character means.
class AClosingPeriod : public testing::TestWithParam<Closing> {};

// The period is 0x2E. Letters, digits, "/", ":" and "?" lie above it and gain a period; quote,
// "!", "-", "," and space lie below it and do not, and a period itself is not doubled.
TEST_P(AClosingPeriod, IsAppendedWhenTheLastByteIsAboveThePeriod) {
    EXPECT_EQ(sorvane::core::ErrorText(GetParam().message), GetParam().shown);
}

// The two rows with multi-byte characters end in 0xB6 and 0xB5. They count as above the period
// only if bytes are compared as unsigned; as signed chars they would be negative. An empty message
// has no last byte and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, AClosingPeriod,
    testing::Values(
        Closing{"AfterALetter", "Floating point overflow", "Floating point overflow."},
        Closing{"AfterTheConversionMessage", "'abc' is not a valid floating point value",
                "'abc' is not a valid floating point value."},
        Closing{"AfterADigit", "ends in a digit 7", "ends in a digit 7."},
        Closing{"AfterASlash", "slash/", "slash/."},
        Closing{"AfterAQuestionMark", "Really?", "Really?."},
        Closing{"AfterAColon", "colon:", "colon:."},
        Closing{"AfterATwoByteCharacter", "Cyrillic \xD0\xB6", "Cyrillic \xD0\xB6."},
        Closing{"AfterAFourByteCharacter", "note \xF0\x9F\x8E\xB5", "note \xF0\x9F\x8E\xB5."},
        Closing{"NotAfterAQuote", "ends in a quote'", "ends in a quote'"},
        Closing{"NotAfterAPeriod", "Done.", "Done."},
        Closing{"NotAfterAnExclamationMark", "Stop!", "Stop!"},
        Closing{"NotAfterADash", "dash -", "dash -"}, Closing{"NotAfterAComma", "comma,", "comma,"},
        Closing{"NotAfterASpace", "space ", "space "}, Closing{"NotToAnEmptyMessage", "", ""}),
    [](const testing::TestParamInfo<Closing>& row) { return row.param.name; });

} // namespace
