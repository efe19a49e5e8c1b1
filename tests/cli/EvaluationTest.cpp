// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sorvane::cli {
namespace {

using Outcome = Evaluation::Outcome;
using Texts = std::array<std::string, 7>;

// One input with all that is expected of it. The outcome decides which of the last two fields is
// filled: texts for Calculated, message for Invalid and Overflow, neither for OutOfRange.
struct EvaluationCase {
    std::string name;
    std::string input;
    // Used both to read the input and to write the texts, so a row with ',' also expects commas in
    // its results.
    char separator;
    Outcome outcome;
    Texts texts;         // when computed
    std::string message; // the error's own message otherwise
};

std::ostream& operator<<(std::ostream& os, const EvaluationCase& c) {
    return os << c.name;
}

class AnInputTakenLikeTheWindowTakesIt : public testing::TestWithParam<EvaluationCase> {};

// Compares each accessor in each row, whatever the outcome. An error must therefore leave all
// seven texts empty, and a computed input or one out of range must leave the message empty.
TEST_P(AnInputTakenLikeTheWindowTakesIt, GivesTheWindowsResultsWarningOrError) {
    const EvaluationCase& c = GetParam();
    const Evaluation evaluation = Evaluation::of(c.input, c.separator);
    EXPECT_EQ(evaluation.outcome(), c.outcome);
    EXPECT_EQ(evaluation.computed(), c.outcome == Outcome::Calculated);
    EXPECT_EQ(evaluation.texts(), c.texts);
    EXPECT_EQ(evaluation.message(), c.message);
}

// Begins with the quote that closes the input. Rows put the opening quote and the input before it,
// so the empty input gives two quotes in a row.
const std::string kNotANumber = "' is not a valid floating point value";

// The texts fit x/10, x/100, 0.06x, 100/x, 1.5/x, 2.2/x and 22/x: for 47, 100/47 = 2.1277 gives
// 2,13. Rows on a decimal half depend on the exact arithmetic: 0.125 gives 0.13, but 0.06 * 0.25 =
// 0.015 gives 0.01. The error rows fix the order of checks: -1e39 is Overflow, not OutOfRange, so
// single precision is tested before the limits. 1e500 is beyond a double yet still Overflow, while
// 1e5000 is Invalid; tiny values such as 1e-4999 are merely OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    , AnInputTakenLikeTheWindowTakesIt,
    testing::Values(
        EvaluationCase{"Hundred",
                       "100",
                       '.',
                       Outcome::Calculated,
                       {"10.00", "1.000", "6.00", "1.00", "0.0150", "0.0220", "0.2200"},
                       ""},
        EvaluationCase{"SpacesSignAndExponent",
                       " +1E+2 ",
                       '.',
                       Outcome::Calculated,
                       {"10.00", "1.000", "6.00", "1.00", "0.0150", "0.0220", "0.2200"},
                       ""},
        EvaluationCase{"HalfOfR2RoundsAwayFromZero",
                       "1.25",
                       '.',
                       Outcome::Calculated,
                       {"0.13", "0.013", "0.08", "80.00", "1.2000", "1.7600", "17.6000"},
                       ""},
        EvaluationCase{"R4JustBelowAHalf",
                       "0.25",
                       '.',
                       Outcome::Calculated,
                       {"0.03", "0.002", "0.01", "400.00", "6.0000", "8.8000", "88.0000"},
                       ""},
        EvaluationCase{"JustBelowTheUpperLimit",
                       "14999.999",
                       '.',
                       Outcome::Calculated,
                       {"1500.00", "150.000", "900.00", "0.01", "0.0001", "0.0001", "0.0015"},
                       ""},
        EvaluationCase{"CommaSeparatorReadsAndWritesCommas",
                       "4,7e1",
                       ',',
                       Outcome::Calculated,
                       {"4,70", "0,470", "2,82", "2,13", "0,0319", "0,0468", "0,4681"},
                       ""},
        EvaluationCase{"Zero", "0", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"Negative", "-5", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"UpperLimit", "15000", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"BelowTheLowerLimit", "0.0999999", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"TooSmallForSinglePrecision", "1e-50", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"BelowTheExtendedRange", "1e-4999", '.', Outcome::OutOfRange, {}, ""},
        EvaluationCase{"Letters", "abc", '.', Outcome::Invalid, {}, "'abc" + kNotANumber},
        EvaluationCase{"Empty", "", '.', Outcome::Invalid, {}, "'" + kNotANumber},
        EvaluationCase{"TheOtherSeparator", "1,5", '.', Outcome::Invalid, {}, "'1,5" + kNotANumber},
        EvaluationCase{
            "PointUnderCommaSeparator", "1.5", ',', Outcome::Invalid, {}, "'1.5" + kNotANumber},
        EvaluationCase{
            "ExponentCutOff", "1e5000", '.', Outcome::Invalid, {}, "'1e5000" + kNotANumber},
        EvaluationCase{
            "BeyondSinglePrecision", "1e39", '.', Outcome::Overflow, {}, "Floating point overflow"},
        EvaluationCase{"NegativeBeyondSinglePrecision",
                       "-1e39",
                       '.',
                       Outcome::Overflow,
                       {},
                       "Floating point overflow"},
        EvaluationCase{"LargestExponentTaken",
                       "1e500",
                       '.',
                       Outcome::Overflow,
                       {},
                       "Floating point overflow"}),
    [](const testing::TestParamInfo<EvaluationCase>& row) { return row.param.name; });

// The message itself carries no final period; shownMessage adds it. Both kinds of error that have
// a message are covered, one quoting the input and one with fixed text.
TEST(AnErrorsShownMessage, IsTheMessageAsTheErrorBoxShowsIt) {
    EXPECT_EQ(Evaluation::of("abc", '.').shownMessage(),
              "'abc' is not a valid floating point value.");
    EXPECT_EQ(Evaluation::of("1e39", '.').shownMessage(), "Floating point overflow.");
}

// Guards against a lone period being shown where there is no error.
TEST(AComputedInput, HasNoMessageToShow) {
    EXPECT_EQ(Evaluation::of("100", '.').shownMessage(), "");
}

} // namespace
} // namespace sorvane::cli
