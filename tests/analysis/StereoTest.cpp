// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The stereo difference of a real build against a Monte Carlo run written
// here: its own generator, its own parts, its own reading of the gangs'
// datasheet tracking and the nodal solution.
#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/ToleranceBand.h"

#include "HandDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace sorvane::analysis {
namespace {

// The share of the track below the wiper at rotation p (0 .. 1) of a law
// whose share at mid rotation is m: (b^p - 1) / (b - 1), b = (1/m - 1)^2.
double Law(double m, double p) {
    const double b = (1 / m - 1) * (1 / m - 1);
    return b == 1 ? p : (std::pow(b, p) - 1) / (b - 1);
}

// What a datasheet's "DB from 0 to -40 dB" bounds, by brute force: the
// largest difference in dB between a gang of share m and one of share
// m * factor (of 1 - m for a reverse-log law) over the rotations where the
// first attenuates by at most 40 dB, scanned at 20,000 points from where it
// attenuates by exactly 40 dB: b^p = 1 + 0.01 (b - 1).
double GangDb(double m, double factor) {
    const double other = m > 0.5 ? 1 - (1 - m) * factor : m * factor;
    const double b = (1 / m - 1) * (1 / m - 1);
    const double start = b == 1 ? 0.01 : std::log(1 + 0.01 * (b - 1)) / std::log(b);
    double largest = 0;
    constexpr int kPoints = 20000;
    for (int k = 0; k <= kPoints; ++k) {
        const double p = start + (1 - start) * k / kPoints;
        largest = std::max(largest, std::abs(20 * std::log10(Law(m, p) / Law(other, p))));
    }
    return largest;
}

double WorstGangDb(double m, double sharePercent) {
    return std::max(GangDb(m, 1 + sharePercent / 100), GangDb(m, 1 - sharePercent / 100));
}

// The share spread that keeps the worst pair within `db`, by bisection.
double SharePercentFor(double m, double db) {
    double low = 0, high = 80;
    while (high - low > 1e-7) {
        const double mid = (low + high) / 2;
        (WorstGangDb(m, mid) < db ? low : high) = mid;
    }
    return (low + high) / 2;
}

struct TrackingCase {
    double midShare;
    std::optional<double> trackingDb; // else --tracking's 10 %
};

// The tracking in both forms against the scan: the dB a share spread comes
// to, and the share spread a datasheet's dB asks for; a linear pot has its
// own 1 dB.
TEST(TheGangTracking, MatchesTheDatasheetFormByABruteForceScan) {
    for (const TrackingCase& c :
         {TrackingCase{0.10, 3.0}, TrackingCase{0.10, std::nullopt}, TrackingCase{0.90, 4.0},
          TrackingCase{0.01, 3.0}, TrackingCase{0.5, std::nullopt}, TrackingCase{0.5, 2.0},
          TrackingCase{0.15, 0.5}}) {
        PartTolerances tolerances;
        tolerances.trackingDb = c.trackingDb;
        const GangTracking g = GangTrackingOf(Taper(c.midShare), tolerances);
        const bool linear = c.midShare == 0.5;
        const double db = c.trackingDb.value_or(linear ? 1.0 : WorstGangDb(c.midShare, 10));
        const double share = c.trackingDb || linear ? SharePercentFor(c.midShare, db) : 10;
        std::printf("share %g: %.4f dB from 0 to -40 dB, shares within %.4f %%\n", c.midShare,
                    g.trackingDb, g.sharePercent);
        EXPECT_NEAR(g.trackingDb, db, 1e-5) << c.midShare;
        EXPECT_NEAR(g.sharePercent, share, 1e-4) << c.midShare;
    }
}

// A linear pot's two gangs as the stereo study builds them: the law of the
// pair within 50 % +-4 points at mid rotation, and the right gang's share
// within the spread the 1 dB from 0 to -40 dB asks for (by the scan above),
// both reaching near the ends of their ranges over 600 draws of each (the
// chance that one misses the last 2.5 % of its range is below 1e-6).
TEST(TheLinearGangs, SpreadWithinTheirLawAndTracking) {
    Conditions c;
    c.trebleTaper = c.bassTaper = Taper::linear();
    PartTolerances tolerances;
    tolerances.samples = 300;
    const double spread = SharePercentFor(0.5, 1.0) / 100;
    double lawLow = 1, lawHigh = 0, gangLow = 2, gangHigh = 0;
    for (int k = 1; k <= tolerances.samples; ++k) {
        const StereoPair pair = BuildStereoPair(HandDesign(100e3), c, tolerances, k);
        for (const auto& [left, right] :
             {std::pair{pair.left.conditions.trebleTaper, pair.right.conditions.trebleTaper},
              {pair.left.conditions.bassTaper, pair.right.conditions.bassTaper}}) {
            lawLow = std::min(lawLow, left.midShare());
            lawHigh = std::max(lawHigh, left.midShare());
            gangLow = std::min(gangLow, right.midShare() / left.midShare());
            gangHigh = std::max(gangHigh, right.midShare() / left.midShare());
        }
    }
    EXPECT_GE(lawLow, 0.46);
    EXPECT_LE(lawHigh, 0.54);
    EXPECT_LE(lawLow, 0.462);
    EXPECT_GE(lawHigh, 0.538);
    EXPECT_GE(gangLow, 1 - spread - 1e-6);
    EXPECT_LE(gangHigh, 1 + spread + 1e-6);
    EXPECT_LE(gangLow, 1 - 0.95 * spread);
    EXPECT_GE(gangHigh, 1 + 0.95 * spread);
}

struct StereoCase {
    double treble, bass;
    double sourceOhms;
    double trackingPercent;
    std::optional<double> trackingDb = std::nullopt;
    double midShare = 0.1; // both pots
    bool exactParts = false;
};

// The default tolerances: resistors 5 %, capacitors 10 %, tracks 20 %,
// the log pots' centre shares (10 %) 30 %, each uniform over its range;
// or, `exact`, fixed parts and tracks as designed.
class Channels {
public:
    Channels(std::uint64_t seed, bool exact) : random_(seed), scale_(exact ? 0.0 : 1.0) {}

    // A channel built from the design: its own parts, its pots' shares given.
    std::pair<Network, Conditions> build(const Conditions& c, double trebleShare,
                                         double bassShare) {
        Network n = HandDesign(100e3);
        for (double* r : {&n.R2, &n.R4, &n.R5}) {
            *r *= 1 + 0.05 * scale_ * draw();
        }
        for (double* cap : {&n.C1, &n.C2, &n.C3, &n.C4}) {
            *cap *= 1 + 0.10 * scale_ * draw();
        }
        n.R1 *= 1 + 0.20 * scale_ * draw();
        n.R3 *= 1 + 0.20 * scale_ * draw();
        Conditions at = c;
        at.trebleTaper = Taper::asBuilt(trebleShare);
        at.bassTaper = Taper::asBuilt(bassShare);
        return {n, at};
    }
    double draw() { return uniform_(random_); }

private:
    std::mt19937_64 random_;
    double scale_;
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
    for (const StereoCase& s :
         {StereoCase{50, 50, 0, 10}, StereoCase{0, 100, 0, 10}, StereoCase{70, 20, 600, 0},
          StereoCase{50, 50, 0, 30}, StereoCase{50, 50, 0, 0, 3.0},
          StereoCase{50, 50, 0, 10, std::nullopt, 0.5}, StereoCase{20, 80, 0, 0, 2.0, 0.5},
          // The linear gangs' own parting and law alone.
          StereoCase{50, 50, 0, 0, std::nullopt, 0.5, true}}) {
        Conditions c;
        c.treblePercent = s.treble;
        c.bassPercent = s.bass;
        c.sourceOhms = s.sourceOhms;
        PartTolerances tolerances;
        tolerances.samples = kSamples;
        tolerances.trackingPercent = s.trackingPercent;
        tolerances.trackingDb = s.trackingDb;
        if (s.exactParts) {
            tolerances.resistorPercent = tolerances.capacitorPercent = tolerances.potTrackPercent =
                0;
        }
        c.trebleTaper = c.bassTaper = Taper(s.midShare);
        const StereoSpread ours = AnalyseStereo(HandDesign(100e3), c, tolerances, frequencies);

        Channels channels(7 + static_cast<std::uint64_t>(s.trackingPercent), s.exactParts);
        const bool linear = s.midShare == 0.5;
        const double gang =
            (s.trackingDb || linear ? SharePercentFor(s.midShare, s.trackingDb.value_or(1.0))
                                    : s.trackingPercent) /
            100;
        std::vector<double> largest;
        for (int k = 0; k < kSamples; ++k) {
            // A log pot's share spreads by 30 %, a linear one's by 8 %.
            const double spread = linear ? 0.08 : 0.3;
            const double trebleShare = s.midShare * (1 + spread * channels.draw());
            const double bassShare = s.midShare * (1 + spread * channels.draw());
            const auto [ln, lc] = channels.build(c, trebleShare, bassShare);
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
            std::printf("treble %g, bass %g, share %g, tracking %g %% or %g dB: p%g %.3f dB, "
                        "independent run "
                        "%.3f .. %.3f dB\n",
                        s.treble, s.bass, s.midShare, s.trackingPercent, s.trackingDb.value_or(0),
                        100 * p, estimate, low, high);
            EXPECT_GE(estimate, low) << p;
            EXPECT_LE(estimate, high) << p;
        }
    }
}

} // namespace
} // namespace sorvane::analysis
