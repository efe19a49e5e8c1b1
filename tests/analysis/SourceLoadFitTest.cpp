// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The R1 search against a brute-force scan that solves the whole network,
// source and load included, at every R1 it tries.
#include "sorvane/analysis/SourceLoadFit.h"
#include "HandDesign.h"

#include "sorvane/analysis/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

// The design's proportions for any R1.

double Db(std::complex<double> g) {
    return 20 * std::log10(std::abs(g));
}

// The definition written out: at each of the nine settings, half the peak to
// peak over the band of (dB with source and load - dB ideal); the largest.
// Level: the midpoint of the same, the one of largest magnitude.
struct Direct {
    double shape = 0;
    double level = 0;
};

Direct DirectEffect(const Network& network, const Conditions& c) {
    Direct direct;
    for (double treble : {0.0, 50.0, 100.0}) {
        for (double bass : {0.0, 50.0, 100.0}) {
            Conditions real = c;
            real.treblePercent = treble;
            real.bassPercent = bass;
            Conditions ideal = real;
            ideal.sourceOhms = 0;
            ideal.loadOhms.reset();
            ideal.loadFarads = 0;
            const Response a(network, real);
            const Response b(network, ideal);
            double low = 1e300;
            double high = -1e300;
            for (int k = 0; k <= 150; ++k) {
                const double f = 20 * std::pow(10.0, k / 50.0);
                const double d = Db(a.gain(f)) - Db(b.gain(f));
                low = std::min(low, d);
                high = std::max(high, d);
            }
            direct.shape = std::max(direct.shape, (high - low) / 2);
            const double level = (high + low) / 2;
            if (std::abs(level) > std::abs(direct.level)) {
                direct.level = level;
            }
        }
    }
    return direct;
}

bool Suits(double r1, const Conditions& c) {
    return DirectEffect(HandDesign(r1), c).shape <= 0.5;
}

// Where suitability changes between two R1, to 0.25 % by a fine scan.
double FineEdge(double from, double to, const Conditions& c) {
    const bool start = Suits(from, c);
    const double step = std::pow(1.0025, to > from ? 1.0 : -1.0);
    double r = from;
    while ((to > from ? r < to : r > to) && Suits(r * step, c) == start) {
        r *= step;
    }
    return start ? r : r * step; // the last R1 that suits
}

struct Range {
    std::optional<double> lowest;
    std::optional<double> highest;
    double bestShape = 1e300;
};

// 5 % steps from 100 Ohm to 15 MOhm, then 0.25 % steps at the ends found.
Range BruteForce(const Conditions& c) {
    std::vector<double> r1;
    for (double r = 100; r < 15e6; r *= 1.05) {
        r1.push_back(r);
    }
    r1.push_back(15e6);
    Range range;
    std::size_t first = r1.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < r1.size(); ++i) {
        const double shape = DirectEffect(HandDesign(r1[i]), c).shape;
        range.bestShape = std::min(range.bestShape, shape);
        if (shape <= 0.5) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == r1.size()) {
        return range;
    }
    range.lowest = first == 0 ? r1.front() : FineEdge(r1[first], r1[first - 1], c);
    range.highest = last + 1 == r1.size() ? r1.back() : FineEdge(r1[last], r1[last + 1], c);
    return range;
}

struct Case {
    const char* name;
    double r1;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

class SuitableR1Search : public ::testing::TestWithParam<Case> {
protected:
    Conditions conditions() const {
        Conditions c;
        c.sourceOhms = GetParam().sourceOhms;
        c.loadOhms = GetParam().loadOhms;
        c.loadFarads = GetParam().loadFarads;
        return c;
    }
};

TEST_P(SuitableR1Search, FindsTheRangeABruteForceScanFindsWithinTwoPercent) {
    const Conditions c = conditions();
    const SuitableR1 fit = SourceLoadFit(HandDesign(GetParam().r1), c).suitableR1();
    const Range scan = BruteForce(c);
    ASSERT_EQ(fit.lowestOhms.has_value(), scan.lowest.has_value());
    if (scan.lowest) {
        EXPECT_NEAR(std::log(*fit.lowestOhms / *scan.lowest), 0.0, std::log(1.02));
        EXPECT_NEAR(std::log(*fit.highestOhms / *scan.highest), 0.0, std::log(1.02));
    } else {
        // No R1 suits: the closest the search names is no worse than the scan's.
        EXPECT_LE(fit.bestShapeDb, scan.bestShape + 1e-9);
        EXPECT_NEAR(fit.bestShapeDb, DirectEffect(HandDesign(fit.bestOhms), c).shape, 1e-9);
    }
}

TEST_P(SuitableR1Search, GivesTheShapeAndLevelOfTheFullSolutionAtTheCurrentR1) {
    const Conditions c = conditions();
    const SourceLoadEffect here = SourceLoadFit(HandDesign(GetParam().r1), c).effectHere();
    const Direct direct = DirectEffect(HandDesign(GetParam().r1), c);
    EXPECT_NEAR(here.shapeDb, direct.shape, 1e-9);
    EXPECT_NEAR(here.levelDb, direct.level, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuitableR1Search,
                         ::testing::Values(
                             // A 600 Ohm source wants a larger pot; the range runs to the top.
                             Case{"Source600", 100e3, 600, std::nullopt, 0},
                             // 1 nF of cable wants a smaller one; the range starts at the bottom.
                             Case{"Cable1nF", 100e3, 0, std::nullopt, 1e-9},
                             // Both squeeze the range from either side.
                             Case{"Source600Load100k", 22e3, 600, 100e3, 0},
                             // 600 Ohm and 1 nF together: no R1 suits.
                             Case{"Source600Cable1nF", 100e3, 600, std::nullopt, 1e-9},
                             // A low resistive load and a cable.
                             Case{"Load10kWith220pF", 4.7e3, 50, 10e3, 220e-12}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

TEST(SuitableR1Search, TakesTheWholeRangeWhenNothingIsAttached) {
    const SuitableR1 fit = SourceLoadFit(HandDesign(47e3), Conditions{}).suitableR1();
    ASSERT_TRUE(fit.lowestOhms && fit.highestOhms);
    EXPECT_EQ(*fit.lowestOhms, kLowestR1Ohms);
    EXPECT_EQ(*fit.highestOhms, kHighestR1Ohms);
    EXPECT_EQ(SourceLoadFit(HandDesign(47e3), Conditions{}).effectHere().shapeDb, 0.0);
}

TEST(SourceLoadEffect, StaysWithinTheHandBoundOfATinySource) {
    // A source Rs in front of an input impedance Zin changes the level by
    // 20 log10 |Zin / (Zin + Rs)|. The 100 kOhm design's |Zin| is at least
    // 6.36 kOhm at every setting, so 1 Ohm of source loses between 0 and
    // 20 log10(1 + 1 / 6360) = 0.00137 dB: the level lies in that interval
    // and the shape is at most half its width.
    Conditions c;
    c.sourceOhms = 1;
    const SourceLoadEffect e = SourceLoadFit(HandDesign(100e3), c).effectHere();
    EXPECT_LT(e.levelDb, 0.0);
    EXPECT_GT(e.levelDb, -0.00137);
    EXPECT_LT(e.shapeDb, 0.00137 / 2);
}

} // namespace
} // namespace sorvane::analysis
