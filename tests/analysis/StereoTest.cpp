// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The stereo difference of a real build against a Monte Carlo run written
// here: its own generator, its own parts and the nodal solution.
#include "sorvane/analysis/ToleranceBand.h"

#include "HandDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace sorvane::analysis {
namespace {

struct StereoCase {
    double treble, bass;
    double sourceOhms;
    double trackingPercent;
};

// The default tolerances: resistors 5 %, capacitors 10 %, tracks 20 %,
// the log pots' centre shares (10 %) 30 %, each uniform over its range.
class Channels {
public:
    explicit Channels(std::uint64_t seed) : random_(seed) {}

    // A channel built from the design: its own parts, its pots' shares given.
    std::pair<Network, Conditions> build(const Conditions& c, double trebleShare,
                                         double bassShare) {
        Network n = HandDesign(100e3);
        for (double* r : {&n.R2, &n.R4, &n.R5}) {
            *r *= 1 + 0.05 * draw();
        }
        for (double* cap : {&n.C1, &n.C2, &n.C3, &n.C4}) {
            *cap *= 1 + 0.10 * draw();
        }
        n.R1 *= 1 + 0.20 * draw();
        n.R3 *= 1 + 0.20 * draw();
        Conditions at = c;
        at.trebleTaper = Taper::asBuilt(trebleShare);
        at.bassTaper = Taper::asBuilt(bassShare);
        return {n, at};
    }
    double draw() { return uniform_(random_); }

private:
    std::mt19937_64 random_;
    std::uniform_real_distribution<double> uniform_{-1.0, 1.0};
};

// With N samples the p-quantile of the population lies between the order
// statistics N p -+ 6 sqrt(N p (1 - p)) of an independent run but for a
// chance below 1e-8; the study's estimate from its own N samples is as far
// from the population's at most by as much again (both within 4.2 of their
// standard errors, together within 6).
TEST(StereoOfARealBuild, AgreesWithAnIndependentMonteCarloRun) {
    const std::vector<double> frequencies = SweepFrequencies(10);
    constexpr int kSamples = 3000;
    for (const StereoCase& s : {StereoCase{50, 50, 0, 10}, StereoCase{0, 100, 0, 10},
                                StereoCase{70, 20, 600, 0}, StereoCase{50, 50, 0, 30}}) {
        Conditions c;
        c.treblePercent = s.treble;
        c.bassPercent = s.bass;
        c.sourceOhms = s.sourceOhms;
        PartTolerances tolerances;
        tolerances.samples = kSamples;
        tolerances.trackingPercent = s.trackingPercent;
        const StereoSpread ours = AnalyseStereo(HandDesign(100e3), c, tolerances, frequencies);

        Channels channels(7 + static_cast<std::uint64_t>(s.trackingPercent));
        std::vector<double> largest;
        for (int k = 0; k < kSamples; ++k) {
            const double trebleShare = 0.1 * (1 + 0.3 * channels.draw());
            const double bassShare = 0.1 * (1 + 0.3 * channels.draw());
            const auto [ln, lc] = channels.build(c, trebleShare, bassShare);
            const double gang = s.trackingPercent / 100;
            const double rightTreble = trebleShare * (1 + gang * channels.draw());
            const double rightBass = bassShare * (1 + gang * channels.draw());
            const auto [rn, rc] = channels.build(c, rightTreble, rightBass);
            const Response left(ln, lc), right(rn, rc);
            double widest = 0;
            for (double f : frequencies) {
                widest =
                    std::max(widest, std::abs(left.at(f).magnitudeDb - right.at(f).magnitudeDb));
            }
            largest.push_back(widest);
        }
        std::sort(largest.begin(), largest.end());
        for (const auto& [p, estimate] : {std::pair{0.5, ours.medianDb}, {0.95, ours.p95Db}}) {
            const double centre = kSamples * p;
            const double spread = 6 * std::sqrt(kSamples * p * (1 - p));
            const double low = largest[static_cast<std::size_t>(centre - spread)];
            const double high = largest[static_cast<std::size_t>(centre + spread)];
            std::printf("treble %g, bass %g, tracking %g %%: p%g %.3f dB, independent run "
                        "%.3f .. %.3f dB\n",
                        s.treble, s.bass, s.trackingPercent, 100 * p, estimate, low, high);
            EXPECT_GE(estimate, low) << p;
            EXPECT_LE(estimate, high) << p;
        }
    }
}

} // namespace
} // namespace sorvane::analysis
