// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Taper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {
namespace {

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
    const double b = (1.0 / m - 1.0) * (1.0 / m - 1.0);
    for (double percent : {10.0, 25.0, 75.0, 90.0}) {
        const double p = percent / 100.0;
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
    EXPECT_NEAR(Taper(0.5 + 1e-12).trackShare(30.0), 0.30, 1e-9);
}

TEST(Taper, RefusesMidSharesOutsideOneToNinetyNinePercent) {
    for (double m : {0.0, 0.0099, 0.991, 1.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Taper{m}, std::invalid_argument) << m;
    }
}

TEST(Taper, RefusesKnobPositionsOutsideTheTravel) {
    for (double percent : {-0.001, 100.001, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW((void)Taper().trackShare(percent), std::invalid_argument) << percent;
    }
}

} // namespace
} // namespace sorvane::analysis
