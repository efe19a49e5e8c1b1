// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The tolerance study against hand computation, the nodal solution of
// Response (which shares no code with the closed form the study runs on),
// brute force over the corners and fresh samples.
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/FastResponse.h"

#include "HandDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace sorvane::analysis {
namespace {

// The design for 100 kOhm pots, in SI units.
Network Design100k() {
    return HandDesign(100e3);
}

// A source and a load, and the knobs off centre with an end resistance.
Conditions Driven() {
    Conditions c;
    c.treblePercent = 70;
    c.bassPercent = 20;
    c.sourceOhms = 600;
    c.loadOhms = 47e3;
    c.loadFarads = 220e-12;
    c.potEndOhms = 500;
    return c;
}

double NodalDb(const BuiltNetwork& built, double hz) {
    return Response(built.network, built.conditions).at(hz).magnitudeDb;
}

TEST(Percentile, InterpolatesBetweenOrderStatistics) {
    struct Case {
        std::vector<double> values;
        double p, expected; // by hand: x(1 + (n - 1) p), interpolated
    };
    for (const Case& c : {Case{{4, 1, 3, 2}, 0.5, 2.5}, Case{{10, 7, 4, 3, 2, 1}, 0.95, 9.25},
                          Case{{5, 3, 9}, 0.0, 3}, Case{{5, 3, 9}, 1.0, 9},
                          Case{{2, 4, 6, 8, 10}, 0.05, 2.4}, Case{{7}, 0.3, 7}}) {
        std::vector<double> values = c.values;
        EXPECT_NEAR(Percentile(values, c.p), c.expected, 1e-12) << c.p;
    }
    std::vector<double> none;
    EXPECT_THROW((void)Percentile(none, 0.5), std::invalid_argument);
}

TEST(Tolerance, DrawsEachDistributionWithItsMomentsAndWithinTheTolerance) {
    // Uniform on [-1, 1]: mean 0, variance 1/3. The normal one has sigma
    // 1/3 and is cut at +-1: variance (1 - 6 phi(3) / (2 Phi(3) - 1)) / 9.
    struct Case {
        Distribution distribution;
        double variance;
    };
    for (const Case& c :
         {Case{Distribution::Uniform, 1.0 / 3.0}, Case{Distribution::Normal, 0.97333692 / 9.0}}) {
        double sum = 0, squares = 0;
        int n = 0;
        for (int k = 1; k <= 20000; ++k) {
            for (double d : DrawDeviations(7, k, c.distribution)) {
                ASSERT_LE(std::abs(d), 1.0);
                sum += d;
                squares += d * d;
                ++n;
            }
        }
        EXPECT_NEAR(sum / n, 0.0, 0.01);
        EXPECT_NEAR(squares / n, c.variance, 0.03 * c.variance);
    }
}

TEST(Tolerance, GivesEachSampleItsOwnReproducibleParts) {
    EXPECT_EQ(DrawDeviations(1, 5, Distribution::Uniform),
              DrawDeviations(1, 5, Distribution::Uniform));
    EXPECT_NE(DrawDeviations(1, 5, Distribution::Uniform),
              DrawDeviations(1, 6, Distribution::Uniform));
    EXPECT_NE(DrawDeviations(1, 5, Distribution::Uniform),
              DrawDeviations(2, 5, Distribution::Uniform));
    PartTolerances tolerances;
    tolerances.samples = 10;
    EXPECT_THROW((void)BuildSample(Design100k(), {}, tolerances, 0), std::invalid_argument);
    EXPECT_THROW((void)BuildSample(Design100k(), {}, tolerances, 11), std::invalid_argument);
    tolerances.capacitorPercent = 95;
    EXPECT_THROW((void)BuildSample(Design100k(), {}, tolerances, 1), std::invalid_argument);
}

TEST(Tolerance, BuildsThePartsAtTheirDeviations) {
    // Every part at its upper end: 5 % resistors, 10 % capacitors, 20 %
    // tracks, and the log pots' centre shares 30 % larger (10 % -> 13 %).
    const BuiltNetwork up =
        Build(Design100k(), Conditions{}, PartPercentsOf(PartTolerances{}, Conditions{}),
              CornerDeviations(kCornerCount - 1));
    EXPECT_DOUBLE_EQ(up.network.R2, 10.5e3);
    EXPECT_DOUBLE_EQ(up.network.R5, 6.3e3);
    EXPECT_DOUBLE_EQ(up.network.C4, 242e-9);
    EXPECT_DOUBLE_EQ(up.network.R1, 120e3);
    EXPECT_DOUBLE_EQ(up.network.R3, 120e3);
    EXPECT_DOUBLE_EQ(up.conditions.trebleTaper.midShare(), 0.13);
    EXPECT_DOUBLE_EQ(up.conditions.bassTaper.midShare(), 0.13);
    // A reverse-log pot's share above the wiper spreads; a linear pot's 50 %
    // by its law tolerance (8 %: 54 %), whichever law the other pot has.
    EXPECT_DOUBLE_EQ(ScaledTaper(Taper(0.9), 1.3).midShare(), 0.87);
    Conditions mixed;
    mixed.trebleTaper = Taper::linear();
    const BuiltNetwork linearUp =
        Build(Design100k(), mixed, PartPercentsOf(PartTolerances{}, mixed),
              CornerDeviations(kCornerCount - 1));
    EXPECT_DOUBLE_EQ(linearUp.conditions.trebleTaper.midShare(), 0.54);
    EXPECT_DOUBLE_EQ(linearUp.conditions.bassTaper.midShare(), 0.13);
    // Beyond the shares a designer names, without a clamp at 1 % and 99 %.
    EXPECT_DOUBLE_EQ(ScaledTaper(Taper(0.01), 0.7).midShare(), 0.007);
    EXPECT_DOUBLE_EQ(ScaledTaper(Taper(0.99), 1.9).midShare(), 0.981);
    EXPECT_DOUBLE_EQ(ScaledTaper(Taper(0.99), 0.1).midShare(), 0.999);
}

// 20,000 samples fix the 5th and 95th percentiles to about 0.2 % of the
// samples; 20,000 fresh ones from another seed then lie inside the band at
// 90 % +- 0.5 % (three standard errors of the two runs).
TEST(ToleranceBand, HoldsNinetyPercentOfFreshSamples) {
    const std::vector<double> frequencies = {100.0, 1000.0, 10000.0};
    for (const Conditions& conditions : {Conditions{}, Driven()}) {
        PartTolerances tolerances;
        tolerances.samples = 20000;
        tolerances.seed = 1;
        const SampledBand band = SampleBand(Design100k(), conditions, tolerances,
                                            PartPercentsOf(tolerances, conditions), frequencies);
        tolerances.seed = 2;
        std::vector<int> inside(frequencies.size());
        for (int k = 1; k <= tolerances.samples; ++k) {
            const BuiltNetwork b = BuildSample(Design100k(), conditions, tolerances, k);
            const FastResponse response(b.network, b.conditions);
            for (std::size_t f = 0; f < frequencies.size(); ++f) {
                const double db = response.decibels(frequencies[f]);
                inside[f] += db >= band.p5Db[f] && db <= band.p95Db[f] ? 1 : 0;
            }
        }
        for (std::size_t f = 0; f < frequencies.size(); ++f) {
            const double share = inside[f] / static_cast<double>(tolerances.samples);
            EXPECT_GT(share, 0.89) << frequencies[f] << " Hz";
            EXPECT_LT(share, 0.91) << frequencies[f] << " Hz";
            EXPECT_LT(band.p5Db[f], band.p50Db[f]);
            EXPECT_LT(band.p50Db[f], band.p95Db[f]);
        }
    }
}

// 40,000 samples over the 151-point sweep are held a block of frequencies at
// a time: the percentiles at both ends of the sweep, where the blocks differ,
// are those of the samples solved one by one.
TEST(ToleranceBand, GivesTheSamplesPercentilesInEveryBlockOfFrequencies) {
    PartTolerances tolerances;
    tolerances.samples = 40000;
    const std::vector<double> frequencies = SweepFrequencies(50);
    const SampledBand band = SampleBand(Design100k(), Driven(), tolerances,
                                        PartPercentsOf(tolerances, Driven()), frequencies);
    ASSERT_EQ(band.p50Db.size(), frequencies.size());
    for (std::size_t f : {std::size_t{0}, frequencies.size() - 1}) {
        std::vector<double> db;
        for (int k = 1; k <= tolerances.samples; ++k) {
            const BuiltNetwork b = BuildSample(Design100k(), Driven(), tolerances, k);
            db.push_back(NodalDb(b, frequencies[f]));
        }
        EXPECT_NEAR(band.p5Db[f], Percentile(db, 0.05), 1e-9) << frequencies[f];
        EXPECT_NEAR(band.p50Db[f], Percentile(db, 0.50), 1e-9) << frequencies[f];
        EXPECT_NEAR(band.p95Db[f], Percentile(db, 0.95), 1e-9) << frequencies[f];
    }
}

// Every one of the 2048 corners solved by Response lies inside the worst
// case, and the builds it names give its extremes.
TEST(Envelope, ContainsEveryCornerSolvedOnItsOwnAndNamesItsBuilds) {
    const std::vector<double> frequencies = {20.0, 130.0, 1000.0, 6500.0, 20000.0};
    for (const Conditions& conditions : {Conditions{}, Driven()}) {
        const PartPercents percents = PartPercentsOf(PartTolerances{}, conditions);
        const Envelope envelope =
            WorstCaseEnvelope(Design100k(), conditions, percents, frequencies);
        std::vector<double> low(frequencies.size(), HUGE_VAL), high(frequencies.size(), -HUGE_VAL);
        for (std::uint32_t corner = 0; corner < kCornerCount; ++corner) {
            const BuiltNetwork b =
                Build(Design100k(), conditions, percents, CornerDeviations(corner));
            const Response response(b.network, b.conditions);
            for (std::size_t f = 0; f < frequencies.size(); ++f) {
                const double db = response.at(frequencies[f]).magnitudeDb;
                low[f] = std::min(low[f], db);
                high[f] = std::max(high[f], db);
            }
        }
        for (std::size_t f = 0; f < frequencies.size(); ++f) {
            EXPECT_LE(envelope.minDb[f], low[f] + 1e-9) << frequencies[f] << " Hz";
            EXPECT_GE(envelope.maxDb[f], high[f] - 1e-9) << frequencies[f] << " Hz";
            const auto at = [&](const PartDeviations& build) {
                for (double d : build) {
                    EXPECT_LE(std::abs(d), 1.0);
                }
                return NodalDb(Build(Design100k(), conditions, percents, build), frequencies[f]);
            };
            EXPECT_NEAR(at(envelope.minBuild[f]), envelope.minDb[f], 1e-9);
            EXPECT_NEAR(at(envelope.maxBuild[f]), envelope.maxDb[f], 1e-9);
        }
    }
}

// A dense random run, of both distributions, never leaves the worst case.
TEST(Envelope, ContainsEverySampleOfALargeRun) {
    const std::vector<double> frequencies = SweepFrequencies(10);
    for (const Conditions& conditions : {Conditions{}, Driven()}) {
        for (Distribution distribution : {Distribution::Uniform, Distribution::Normal}) {
            PartTolerances tolerances;
            tolerances.samples = 20000;
            tolerances.distribution = distribution;
            const Envelope envelope = WorstCaseEnvelope(
                Design100k(), conditions, PartPercentsOf(tolerances, conditions), frequencies);
            double outside = 0;
            for (int k = 1; k <= tolerances.samples; ++k) {
                const BuiltNetwork b = BuildSample(Design100k(), conditions, tolerances, k);
                const FastResponse response(b.network, b.conditions);
                for (std::size_t f = 0; f < frequencies.size(); ++f) {
                    const double db = response.decibels(frequencies[f]);
                    outside = std::max({outside, envelope.minDb[f] - db, db - envelope.maxDb[f]});
                }
            }
            EXPECT_LE(outside, 1e-12);
        }
    }
}

TEST(ToleranceBand, PutsTheNominalInsideAndGivesTheWidestBand) {
    const ToleranceBand band = AnalyseTolerance(Design100k(), Driven(), PartTolerances{}, 10);
    ASSERT_EQ(band.points.size(), 31u);
    double widest = 0, widestEnvelope = 0;
    for (const BandPoint& p : band.points) {
        EXPECT_NEAR(p.nominalDb, Response(Design100k(), Driven()).at(p.frequencyHz).magnitudeDb,
                    1e-9);
        EXPECT_LE(p.minDb, p.p5Db);
        EXPECT_GE(p.maxDb, p.p95Db);
        EXPECT_LT(p.minDb, p.nominalDb);
        EXPECT_GT(p.maxDb, p.nominalDb);
        widest = std::max(widest, p.p95Db - p.p5Db);
        widestEnvelope = std::max(widestEnvelope, p.maxDb - p.minDb);
    }
    EXPECT_EQ(band.band90WidthDb, widest);
    EXPECT_EQ(band.envelopeWidthDb, widestEnvelope);
}

// Central differences of Response, the other solver, at the same step.
TEST(Sensitivity, AgreesWithDifferencesOfTheNodalSolution) {
    const Conditions conditions = Driven();
    const PartTolerances tolerances;
    const SensitivityReport report = AnalyseSensitivity(Design100k(), conditions, tolerances);
    ASSERT_EQ(report.parts.size(), kTolerancedParts);
    std::array<double, kSensitivityHz.size()> shares{};
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        const PartSensitivity& s = report.parts[i];
        EXPECT_EQ(s.part, kTolerancedPartList[i]);
        PartPercents step{};
        step[i] = 0.5;
        PartDeviations up{}, down{};
        up[i] = 1;
        down[i] = -1;
        for (std::size_t j = 0; j < kSensitivityHz.size(); ++j) {
            const double expected =
                (NodalDb(Build(Design100k(), conditions, step, up), kSensitivityHz[j]) -
                 NodalDb(Build(Design100k(), conditions, step, down), kSensitivityHz[j])) /
                1.0;
            EXPECT_NEAR(s.dbPerPercent[j], expected, 1e-3 * std::abs(expected) + 1e-9)
                << Designator(s.part) << " at " << kSensitivityHz[j] << " Hz";
            EXPECT_GE(std::abs(s.largestDbPerPercent), std::abs(s.dbPerPercent[j]));
            shares[j] += s.spreadShare[j];
        }
    }
    for (double total : shares) {
        EXPECT_NEAR(total, 1.0, 1e-12);
    }
    // The part named is the largest contributor where the spread is widest.
    EXPECT_GT(report.mostSensitiveShare, 0.0);
    EXPECT_LE(report.mostSensitiveShare, 1.0);
    const double worst = report.worstHz;
    const auto varianceAt = [&](std::size_t i) {
        PartPercents step{};
        step[i] = 0.5;
        PartDeviations up{}, down{};
        up[i] = 1;
        down[i] = -1;
        const double slope = NodalDb(Build(Design100k(), conditions, step, up), worst) -
                             NodalDb(Build(Design100k(), conditions, step, down), worst);
        return std::pow(slope * tolerances.percentOf(kTolerancedPartList[i], conditions), 2);
    };
    double sum = 0, largest = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        sum += varianceAt(i);
        if (varianceAt(i) > largest) {
            largest = varianceAt(i);
            most = i;
        }
    }
    EXPECT_EQ(report.mostSensitive, kTolerancedPartList[most]);
    EXPECT_NEAR(report.mostSensitiveShare, largest / sum, 1e-3);
}

// To first order the spread is sqrt(sum (S_i sigma_i)^2); the samples'
// standard deviation at 1 kHz comes within a tenth of it.
TEST(Sensitivity, PredictsTheSpreadOfTheSamples) {
    const Conditions conditions = Driven();
    PartTolerances tolerances;
    tolerances.resistorPercent = 1;
    tolerances.capacitorPercent = 2;
    tolerances.potTrackPercent = 5;
    tolerances.taperSpreadPercent = 5;
    for (Distribution distribution : {Distribution::Uniform, Distribution::Normal}) {
        tolerances.distribution = distribution;
        const SensitivityReport report = AnalyseSensitivity(Design100k(), conditions, tolerances);
        double predicted = 0;
        for (const PartSensitivity& s : report.parts) {
            const double sigma = distribution == Distribution::Uniform
                                     ? s.tolerancePercent / std::sqrt(3.0)
                                     : s.tolerancePercent / 3.0 * std::sqrt(0.97333692);
            predicted += std::pow(s.dbPerPercent[1] * sigma, 2);
        }
        double sum = 0, squares = 0;
        constexpr int kSamples = 20000;
        tolerances.samples = kSamples;
        for (int k = 1; k <= kSamples; ++k) {
            const BuiltNetwork b = BuildSample(Design100k(), conditions, tolerances, k);
            const double db = FastResponse(b.network, b.conditions).decibels(1000);
            sum += db;
            squares += db * db;
        }
        const double variance = squares / kSamples - std::pow(sum / kSamples, 2);
        EXPECT_NEAR(std::sqrt(variance), std::sqrt(predicted), 0.1 * std::sqrt(predicted));
    }
}

TEST(Sensitivity, NamesTheNextTighterTolerance) {
    struct Case {
        Part part;
        double from;
        std::optional<double> to;
    };
    for (const Case& c :
         {Case{Part::R2, 5, 1}, Case{Part::R5, 1, 0.1}, Case{Part::R4, 0.1, {}},
          Case{Part::C2, 10, 5}, Case{Part::C1, 5, 2}, Case{Part::C3, 1, {}},
          Case{Part::R1Track, 20, 10}, Case{Part::R3Track, 12, 10}, Case{Part::R1Taper, 30, 20}}) {
        EXPECT_EQ(NextTighterPercent(c.part, c.from), c.to) << Designator(c.part) << " " << c.from;
    }
}

// The taper spread matters most at the defaults (99.8 % at 20 Hz), but no
// one sells a tighter one: the advice names the part that can be bought and
// the band the parts set, which that part narrows.
TEST(Sensitivity, TighteningThePartThatMattersNarrowsTheBand) {
    const PartTolerances tolerances;
    const SensitivityReport report = AnalyseSensitivity(Design100k(), Conditions{}, tolerances);
    ASSERT_EQ(KindOf(report.mostSensitive), PartKind::Taper);
    const std::optional<TighterPart> advice =
        AdviseTighterPart(Design100k(), Conditions{}, tolerances, report);
    ASSERT_TRUE(advice.has_value());
    EXPECT_NE(KindOf(advice->part), PartKind::Taper);
    // The band each part bought sets alone: the advice's part, chosen to
    // first order, sets one of the widest (C2 1.05 dB against C3's 1.12 dB;
    // R2, R4 and R5 below 0.5 dB).
    const std::vector<double> frequencies = SweepFrequencies(kDefaultPointsPerDecade);
    double widestDb = 0;
    double advisedDb = 0;
    for (Part part : kTolerancedPartList) {
        if (KindOf(part) == PartKind::Taper) {
            continue;
        }
        PartPercents alone{};
        alone[static_cast<std::size_t>(part)] = tolerances.percentOf(part, Conditions{});
        const double db =
            WidestBand(SampleBand(Design100k(), Conditions{}, tolerances, alone, frequencies))
                .widthDb;
        std::printf("%s alone: %.3f dB\n", std::string(Designator(part)).c_str(), db);
        widestDb = std::max(widestDb, db);
        advisedDb = part == advice->part ? db : advisedDb;
    }
    EXPECT_GT(advisedDb, 0.8 * widestDb);
    EXPECT_EQ(advice->band90FromDb,
              AnalyseTolerance(Design100k(), Conditions{}, tolerances).band90WithoutTaperDb);
    EXPECT_LT(advice->band90ToDb, advice->band90FromDb - 0.1);
}

} // namespace
} // namespace sorvane::analysis
