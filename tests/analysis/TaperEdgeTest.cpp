// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Tapers at the ends of the shares a designer names (1 % and 99 %), a
// spread that takes them beyond, and a linear pot's law: the sensitivities
// and the band against differences and quantiles of the nodal solution,
// worked out here.
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"

#include "HandDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

struct EdgeCase {
    double midPercent;
    double spreadPercent;
};

// Both pots at the case's taper.
Conditions AtTaper(const EdgeCase& c) {
    Conditions conditions;
    conditions.trebleTaper = Taper(c.midPercent / 100);
    conditions.bassTaper = Taper(c.midPercent / 100);
    return conditions;
}

// A taper of centre share `mid` whose smaller share (below the wiper for a
// log pot, above it for a reverse-log one) is scaled by `factor`; a linear
// pot's share below the wiper, as a linearity tolerance moves it.
Taper Scaled(double mid, double factor) {
    return Taper::asBuilt(mid <= 0.5 ? mid * factor : 1.0 - (1.0 - mid) * factor);
}

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << "taper " << c.midPercent << " %, spread " << c.spreadPercent << " %";
}

class ATaper : public testing::TestWithParam<EdgeCase> {};

// The change in dB for a centre share 1 % larger, by a one-sided
// three-point difference of 0.1 % steps inward, (-3 f0 + 4 f1 - f2) / 2h,
// whose error goes with h squared. Both pots carry the taper; each pot's
// sensitivity is taken with the other's taper held, so the difference moves
// the two shares one at a time through the whole network's response.
TEST_P(ATaper, HasTheSensitivityOfAnUnclampedDifference) {
    const EdgeCase& c = GetParam();
    const Conditions conditions = AtTaper(c);
    PartTolerances tolerances;
    tolerances.taperSpreadPercent = c.spreadPercent;
    const SensitivityReport report = AnalyseSensitivity(HandDesign(100e3), conditions, tolerances);
    const double mid = c.midPercent / 100;
    const double h = 0.1;
    for (const Part part : {Part::R1Taper, Part::R3Taper}) {
        for (std::size_t j = 0; j < kSensitivityHz.size(); ++j) {
            const auto at = [&](double steps) {
                Conditions moved = conditions;
                (part == Part::R1Taper ? moved.trebleTaper : moved.bassTaper) =
                    Scaled(mid, 1 + steps * h / 100);
                return Response(HandDesign(100e3), moved).at(kSensitivityHz[j]).magnitudeDb;
            };
            const double expected = (-3 * at(0) + 4 * at(1) - at(2)) / (2 * h);
            const double ours = report.parts[static_cast<std::size_t>(part)].dbPerPercent[j];
            std::printf("taper %g %%, %s at %g Hz: %.6g dB/%% (difference %.6g)\n", c.midPercent,
                        std::string(Designator(part)).c_str(), kSensitivityHz[j], ours, expected);
            EXPECT_NEAR(ours, expected, 1e-4 * std::abs(expected) + 1e-9)
                << Designator(part) << " at " << kSensitivityHz[j] << " Hz";
        }
    }
}

// One taper spread alone, uniformly over +-s: where the response is
// monotonic in the share, its 5th and 95th percentiles are the responses at
// the 5th and 95th percentiles of the deviation, -0.9 s and +0.9 s, both
// sides of the nominal (20,000 samples fix those to about 0.3 % of s), and
// the worst case is the response at the ends, -s and +s.
TEST_P(ATaper, SpreadsTheBandBothWaysAsTheSharesQuantilesDo) {
    const EdgeCase& c = GetParam();
    const Conditions conditions = AtTaper(c);
    PartTolerances tolerances;
    tolerances.samples = 20000;
    PartPercents percents{};
    percents[static_cast<std::size_t>(Part::R3Taper)] = c.spreadPercent;
    const std::vector<double> frequencies = {20.0, 100.0};
    const SampledBand band =
        SampleBand(HandDesign(100e3), conditions, tolerances, percents, frequencies);
    const Envelope worst = WorstCaseEnvelope(HandDesign(100e3), conditions, percents, frequencies);
    const double mid = c.midPercent / 100;
    for (std::size_t f = 0; f < frequencies.size(); ++f) {
        // Only the bass pot strays here.
        const auto at = [&](double deviation) {
            Conditions moved = conditions;
            moved.bassTaper = Scaled(mid, 1 + deviation * c.spreadPercent / 100);
            return Response(HandDesign(100e3), moved).at(frequencies[f]).magnitudeDb;
        };
        const double low = std::min(at(-0.9), at(0.9));
        const double high = std::max(at(-0.9), at(0.9));
        const double tolerance = 0.02 * (high - low);
        EXPECT_NEAR(band.p5Db[f], low, tolerance) << frequencies[f] << " Hz";
        EXPECT_NEAR(band.p95Db[f], high, tolerance) << frequencies[f] << " Hz";
        EXPECT_LT(band.p5Db[f] + tolerance, at(0));
        EXPECT_GT(band.p95Db[f] - tolerance, at(0));
        EXPECT_NEAR(worst.minDb[f], std::min(at(-1), at(1)), 1e-9) << frequencies[f] << " Hz";
        EXPECT_NEAR(worst.maxDb[f], std::max(at(-1), at(1)), 1e-9) << frequencies[f] << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(AtTheEdge, ATaper,
                         testing::Values(EdgeCase{1, 30}, EdgeCase{1.001, 30}, EdgeCase{99, 30},
                                         EdgeCase{8.4, 90}));
// A linear pot within a catalogue's 4 % linearity: 50 % +- 4 points.
INSTANTIATE_TEST_SUITE_P(Linear, ATaper, testing::Values(EdgeCase{50, 8}));

// Each pot's taper has the tolerance of its own law: a linear pot its
// linearity, a log pot the spread of its share, in the figures a parts list
// quotes beside each sensitivity.
TEST(ATaperTolerance, FollowsEachPotsLaw) {
    Conditions conditions;
    conditions.trebleTaper = Taper::linear();
    PartTolerances tolerances;
    tolerances.linearLawPercent = 6;
    tolerances.taperSpreadPercent = 25;
    const SensitivityReport report = AnalyseSensitivity(HandDesign(100e3), conditions, tolerances);
    EXPECT_EQ(report.parts[static_cast<std::size_t>(Part::R1Taper)].tolerancePercent, 6);
    EXPECT_EQ(report.parts[static_cast<std::size_t>(Part::R3Taper)].tolerancePercent, 25);
}

} // namespace
} // namespace sorvane::analysis
