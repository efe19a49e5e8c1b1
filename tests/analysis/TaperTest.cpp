// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Taper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {
namespace {

// Pins down how a Taper turns a knob position in percent into the share of the track below the
// wiper. The parameterised tests put each listed centre share through the same checks: exact ends,
// the midpoint, the exponential law and a strict rise. The plain tests cover the linear and
// default tapers, the arguments refused, and tapers made from text. The constructor and trackShare
// refuse by throwing, whereas ParseTaper and fromCatalogueLetter return an empty optional.
class TaperOfMidShare : public ::testing::TestWithParam<double> {};

TEST_P(TaperOfMidShare, EndsExactlyAtTheEndsOfTheTrack) {
    const Taper taper(GetParam());
    EXPECT_EQ(taper.trackShare(0.0), 0.0);
    EXPECT_EQ(taper.trackShare(100.0), 1.0);
}

TEST_P(TaperOfMidShare, PutsTheWiperAtItsMidShareAtMidRotation) {
    EXPECT_NEAR(Taper(GetParam()).trackShare(50.0), GetParam(), 1e-12);
}

TEST_P(TaperOfMidShare, FollowsTheExponentialLaw) {
    const double m = GetParam();
    // Solves (b^p - 1) / (b - 1) = m at p = 1/2, where the quotient is 1 / (sqrt(b) + 1). For m =
    // 0.10, b = 81 and (9 - 1) / 80 = 0.10.
    const double b = (1.0 / m - 1.0) * (1.0 / m - 1.0);
    for (double percent : {10.0, 25.0, 75.0, 90.0}) {
        const double p = percent / 100.0;
        // At m = 0.5, b is exactly 1 and the quotient would be 0 / 0; its limit is p.
        const double expected = b == 1.0 ? p : (std::pow(b, p) - 1.0) / (b - 1.0);
        EXPECT_NEAR(Taper(m).trackShare(percent), expected, 1e-9) << percent;
    }
}

TEST_P(TaperOfMidShare, RisesWithTheKnob) {
    const Taper taper(GetParam());
    double previous = 0.0;
    for (int percent = 1; percent <= 100; ++percent) {
        const double t = taper.trackShare(percent);
        EXPECT_GT(t, previous) << percent;
        previous = t;
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, TaperOfMidShare,
                         ::testing::Values(0.01, 0.05, 0.10, 0.20, 0.4999, 0.5, 0.5001, 0.90, 0.99),
                         [](const ::testing::TestParamInfo<double>& param) {
                             // Test names must be unique and cannot hold a decimal point.
                             // Ten-thousandths keep 0.4999, 0.5 and 0.5001 apart, as Mid4999e4,
                             // Mid5000e4 and Mid5001e4.
                             return "Mid" +
                                    std::to_string(
                                        static_cast<int>(std::lround(param.param * 10000.0))) +
                                    "e4";
                         });

TEST(Taper, IsLinearAtHalfAndLogTenPercentByDefault) {
    EXPECT_TRUE(Taper::linear().isLinear());
    EXPECT_EQ(Taper::linear().trackShare(37.0), 0.37);
    EXPECT_EQ(Taper().midShare(), 0.10);
    EXPECT_EQ(Taper(), Taper::log());
}

TEST(Taper, NearHalfJoinsTheLinearLawWithoutLosingDigits) {
    // Here b - 1 is only about -8e-12, so evaluating the quotient directly would leave a rounding
    // error near 1e-5, far above the tolerance.
    EXPECT_NEAR(Taper(0.5 + 1e-12).trackShare(30.0), 0.30, 1e-9);
}

TEST(Taper, RefusesMidSharesOutsideOneToNinetyNinePercent) {
    // NaN needs its own case because it compares false with both limits.
    for (double m : {0.0, 0.0099, 0.991, 1.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Taper{m}, std::invalid_argument) << m;
    }
}

TEST(Taper, RefusesKnobPositionsOutsideTheTravel) {
    for (double percent : {-0.001, 100.001, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW((void)Taper().trackShare(percent), std::invalid_argument) << percent;
    }
}

// How designers name a taper: the words, the catalogue letters of the Asian
// and European convention (A log at 10 %, B linear, C reverse log at 90 %)
// and a catalogue's own centre figure in percent.
TEST(ATaperName, IsReadAsTheCatalogueMeansIt) {
    struct Named {
        const char* text;
        char separator;
        std::optional<double> midShare; // nothing: refused
    };
    // Numbers are percentages, so "0.5" means half a percent and is refused, not read as the
    // linear share.
    const Named table[] = {
        {"A", '.', 0.10},      {"a", '.', 0.10},      {"B", '.', 0.50},   {"b", '.', 0.50},
        {"C", '.', 0.90},      {"c", '.', 0.90},      {"log", '.', 0.10}, {"LOG", '.', 0.10},
        {"linear", '.', 0.50}, {"Linear", '.', 0.50}, {"15", '.', 0.15},  {"15 %", '.', 0.15},
        {"7,5", ',', 0.075},   {"7.5", ',', 0.075},   {"1", '.', 0.01},   {"99", '.', 0.99},
        {"D", '.', {}},        {"AB", '.', {}},       {"A ", '.', {}},    {"", '.', {}},
        {"0", '.', {}},        {"0.5", '.', {}},      {"100", '.', {}},   {"99.5", '.', {}},
        {"5k", '.', {}},       {"audio", '.', {}},    {"nan", '.', {}},   {"lin", '.', {}},
    };
    for (const Named& row : table) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        const std::optional<Taper> taper = ParseTaper(row.text, row.separator);
        // Stops at the first mismatch, which also keeps the dereference of row.midShare below from
        // reaching an empty optional.
        ASSERT_EQ(taper.has_value(), row.midShare.has_value());
        if (taper) {
            EXPECT_NEAR(taper->midShare(), *row.midShare, 1e-15);
        }
    }
}

// Reverse log is the log track turned round: at every knob position the C
// pot's share below the wiper is the A pot's share above it at the mirrored
// position.
TEST(ACatalogueLetter, CIsTheMirrorOfA) {
    const Taper a = *Taper::fromCatalogueLetter('A');
    const Taper c = *Taper::fromCatalogueLetter('C');
    for (double percent : {0.0, 5.0, 20.0, 50.0, 63.0, 90.0, 100.0}) {
        // At 50 %, for example, C has 0.90 below the wiper and A has 1 - 0.10 above it.
        EXPECT_NEAR(c.trackShare(percent), a.trackShareAbove(100.0 - percent), 1e-12) << percent;
    }
    EXPECT_TRUE(Taper::fromCatalogueLetter('B')->isLinear());
    EXPECT_FALSE(Taper::fromCatalogueLetter('L').has_value());
}

} // namespace
} // namespace sorvane::analysis
