// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/TextDesign.h"

#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane::core {
namespace {

// Runs the same texts through two entry points: TryDesignFromText, which reports every tested
// outcome in its result, and DesignFromText, which throws for invalid or overflowing text. A case
// carries the expectations for both, so the two tests cannot drift apart. The throwing form also
// takes a callback that must run once parsing has succeeded and before calculation starts.
struct TextCase {
    std::string name;
    std::string text;
    char separator;
    DesignOutcome outcome;
    bool parsed;         // the step between parsing and calculating ran
    float potKiloOhms;   // when calculated
    std::string message; // the error's message otherwise
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << c.name;
}

class AText : public testing::TestWithParam<TextCase> {};

TEST_P(AText, ComesToTheOutcomeOfCalculate) {
    const TextCase& c = GetParam();
    const TextDesign result = TryDesignFromText(c.text, c.separator);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.message);
    // A design may exist only for Calculated. The assertion stops the test on a mismatch, before
    // the value checks below.
    ASSERT_EQ(result.design.has_value(), c.outcome == DesignOutcome::Calculated);
    if (result.design) {
        EXPECT_EQ(result.design->potKiloOhms, c.potKiloOhms);
        // 100 / R1 nF: far from zero for every input in range.
        EXPECT_GT(result.design->values.C1, 0.0F);
    }
}

TEST_P(AText, RaisesTheErrorsAfterTheStepBetweenParsingAndCalculating) {
    const TextCase& c = GetParam();
    bool stepRan = false;
    // Wrapped in a lambda so that the call happens inside EXPECT_THROW, where the exception is
    // caught.
    const auto design = [&] {
        return DesignFromText(c.text, c.separator, [&] { stepRan = true; });
    };
    switch (c.outcome) {
    case DesignOutcome::Invalid:
        EXPECT_THROW(design(), EConvertError);
        break;
    case DesignOutcome::Overflow:
        EXPECT_THROW(design(), EOverflow);
        break;
    case DesignOutcome::Calculated:
    case DesignOutcome::OutOfRange:
        // Being out of range is an ordinary result here, not an exception.
        EXPECT_EQ(design().outcome, c.outcome);
        break;
    }
    // Tells the two errors apart by time: "abc" fails in parsing, so the step is skipped, while
    // 1e39 parses, runs the step and then overflows on narrowing.
    EXPECT_EQ(stepRan, c.parsed);
}

// Begins with the quote that closes the echoed input: "'abc" plus this gives 'abc' is not a valid
// floating point value.
const std::string kNotANumber = "' is not a valid floating point value";

INSTANTIATE_TEST_SUITE_P(
    , AText,
    testing::Values(
        TextCase{"Integer", "47", '.', DesignOutcome::Calculated, true, 47.0F, ""},
        // 4.7 is not a float: the design keeps the narrowed value.
        TextCase{"Comma", " 4,7 ", ',', DesignOutcome::Calculated, true, 4.7F, ""},
        TextCase{"BelowTheLowerLimit", "0.0999999", '.', DesignOutcome::OutOfRange, true, 0, ""},
        TextCase{"UpperLimit", "15000", '.', DesignOutcome::OutOfRange, true, 0, ""},
        TextCase{"BelowSinglePrecision", "1e-50", '.', DesignOutcome::OutOfRange, true, 0, ""},
        TextCase{"Letters", "abc", '.', DesignOutcome::Invalid, false, 0, "'abc" + kNotANumber},
        TextCase{"OtherSeparator", "4.7", ',', DesignOutcome::Invalid, false, 0,
                 "'4.7" + kNotANumber},
        TextCase{"BeyondSinglePrecision", "1e39", '.', DesignOutcome::Overflow, true, 0,
                 "Floating point overflow"}),
    [](const testing::TestParamInfo<TextCase>& param) { return param.param.name; });

} // namespace
} // namespace sorvane::core
