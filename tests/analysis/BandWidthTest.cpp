// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The 90 % band without the taper spread against a Monte Carlo run written
// here (its own generator, its own parts and its own nodal solution), and
// the band's standard error against the spread of studies with other seeds.
#include "sorvane/analysis/ToleranceBand.h"

#include "../common/IndependentNodal.h"
#include "HandDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace sorvane::analysis {
namespace {

using testcases::NodalDb;
using testcases::NodalSetting;
using testcases::NodalValues;
using testcases::TaperShare;

struct Knobs {
    double treble, bass;
};

// The default tolerances with the tapers as drawn (log, 10 % at centre,
// no spread): resistors 5 %, capacitors 10 %, tracks 20 %, uniform.
std::vector<std::vector<double>> IndependentRun(const Network& design, Knobs knobs, int samples,
                                                const std::vector<double>& frequencies) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<std::vector<double>> db(frequencies.size());
    for (int k = 0; k < samples; ++k) {
        NodalValues v{design.R1, design.R2, design.R3, design.R4, design.R5,
                      design.C1, design.C2, design.C3, design.C4};
        for (double* r : {&v.R2, &v.R4, &v.R5}) {
            *r *= 1 + 0.05 * uniform(random);
        }
        for (double* c : {&v.C1, &v.C2, &v.C3, &v.C4}) {
            *c *= 1 + 0.10 * uniform(random);
        }
        v.R1 *= 1 + 0.20 * uniform(random);
        v.R3 *= 1 + 0.20 * uniform(random);
        NodalSetting at;
        at.trebleShare = TaperShare(knobs.treble, 0.1);
        at.bassShare = TaperShare(knobs.bass, 0.1);
        for (std::size_t f = 0; f < frequencies.size(); ++f) {
            db[f].push_back(NodalDb(v, at, frequencies[f]));
        }
    }
    for (std::vector<double>& at : db) {
        std::sort(at.begin(), at.end());
    }
    return db;
}

// With N samples the p-quantile of the population lies between the order
// statistics N p -+ 6 sqrt(N p (1 - p)) of an independent run but for a
// chance below 1e-8, and the study's estimate is as far from it at most by
// as much again; so the widest p95 - p5 lies between the widest of the
// narrowest and of the broadest widths those order statistics allow.
TEST(BandWithoutTaperSpread, AgreesWithAnIndependentMonteCarloRun) {
    const std::vector<double> frequencies = SweepFrequencies(10);
    constexpr int kSamples = 4000;
    const Network design = HandDesign(47e3);
    for (const Knobs knobs : {Knobs{50, 50}, Knobs{0, 0}, Knobs{100, 100}, Knobs{70, 30}}) {
        Conditions c;
        c.treblePercent = knobs.treble;
        c.bassPercent = knobs.bass;
        PartTolerances tolerances;
        tolerances.samples = kSamples;
        const BandWidth ours = WidestBand(SampleBand(
            design, c, tolerances, WithoutTaperSpread(PartPercentsOf(tolerances, c)), frequencies));

        const auto run = IndependentRun(design, knobs, kSamples, frequencies);
        const auto rank = [](double p, double sigmas) {
            const double at = kSamples * p + sigmas * 6 * std::sqrt(kSamples * p * (1 - p));
            return static_cast<std::size_t>(std::clamp(at, 0.0, kSamples - 1.0));
        };
        double narrowest = 0;
        double broadest = 0;
        double central = 0;
        for (const std::vector<double>& at : run) {
            narrowest = std::max(narrowest, at[rank(0.95, -1)] - at[rank(0.05, 1)]);
            broadest = std::max(broadest, at[rank(0.95, 1)] - at[rank(0.05, -1)]);
            central = std::max(central, at[rank(0.95, 0)] - at[rank(0.05, 0)]);
        }
        std::printf("treble %g, bass %g: without the taper spread %.3f dB (standard error %.3f), "
                    "independent run %.3f dB (%.3f .. %.3f)\n",
                    knobs.treble, knobs.bass, ours.widthDb, ours.standardErrorDb, central,
                    narrowest, broadest);
        EXPECT_GE(ours.widthDb, narrowest);
        EXPECT_LE(ours.widthDb, broadest);
    }
}

// The study's band without the taper spread is that of the same samples
// with the spread at 0, and narrower than the one with it.
TEST(BandWithoutTaperSpread, IsTheStudyWithTheTapersAsDrawn) {
    const Network design = HandDesign(47e3);
    PartTolerances tolerances;
    tolerances.samples = 400;
    const ToleranceBand band = AnalyseTolerance(design, Conditions{}, tolerances, 10);
    EXPECT_LT(band.band90WithoutTaperDb, band.band90WidthDb - 1.0);
    tolerances.taperSpreadPercent = 0;
    const ToleranceBand drawn = AnalyseTolerance(design, Conditions{}, tolerances, 10);
    EXPECT_EQ(drawn.band90WidthDb, drawn.band90WithoutTaperDb);
    EXPECT_EQ(drawn.band90WidthErrorDb, drawn.band90WithoutTaperErrorDb);
    // The same draws: only the tapers' deviations went unused.
    EXPECT_EQ(drawn.band90WidthDb, band.band90WithoutTaperDb);
}

// Eighty studies of 1,000 samples with seeds of their own: the standard
// deviation of their widths, whose own relative error is 1 / sqrt(158)
// (8 %), against the standard error the studies give for themselves. A
// factor of 1.3 either way holds the estimate to about three of those
// errors, and fails one that leaves out the 5th percentile's (half of it).
TEST(BandWidthStandardError, IsTheSpreadOfStudiesWithOtherSeeds) {
    const std::vector<double> frequencies = SweepFrequencies(10);
    struct Case {
        const char* name;
        double taperSpread;
        Distribution distribution;
    };
    for (const Case& c : {Case{"default", 30, Distribution::Uniform},
                          Case{"without taper", 0, Distribution::Uniform},
                          Case{"normal", 30, Distribution::Normal}}) {
        constexpr int kStudies = 80;
        std::vector<double> widths;
        double errors = 0;
        for (int study = 0; study < kStudies; ++study) {
            PartTolerances tolerances;
            tolerances.taperSpreadPercent = c.taperSpread;
            tolerances.distribution = c.distribution;
            tolerances.seed = 1000 + static_cast<std::uint64_t>(study);
            const BandWidth width =
                WidestBand(SampleBand(HandDesign(47e3), Conditions{}, tolerances,
                                      PartPercentsOf(tolerances, Conditions{}), frequencies));
            widths.push_back(width.widthDb);
            errors += width.standardErrorDb;
        }
        double mean = 0;
        for (double w : widths) {
            mean += w / kStudies;
        }
        double variance = 0;
        for (double w : widths) {
            variance += (w - mean) * (w - mean) / (kStudies - 1);
        }
        const double spread = std::sqrt(variance);
        const double printed = errors / kStudies;
        std::printf("%s: widths %.3f dB, spread over %d seeds %.4f dB, standard error given "
                    "%.4f dB\n",
                    c.name, mean, kStudies, spread, printed);
        EXPECT_GT(printed, spread / 1.3) << c.name;
        EXPECT_LT(printed, spread * 1.3) << c.name;
    }
}

} // namespace
} // namespace sorvane::analysis
