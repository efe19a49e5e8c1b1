// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Designs to targets against a reference written here: a plain multi-start
// Nelder-Mead over the same seven values, measuring every candidate with an
// independent nodal solution of the network. The product's search must come
// within 0.1 dB of it with its centre inside the limit, its standard set
// within 0.6 dB of its own optimum with the centre within 1.3 dB, and the
// figures it reports must be what the independent solution measures.
#include "HandDesign.h"

#include "../common/IndependentNodal.h"

#include "sorvane/analysis/TargetDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace sorvane::analysis {
namespace {

using testcases::NodalDb;
using testcases::NodalSetting;
using testcases::NodalValues;

struct TargetCase {
    const char* name;
    double potOhms;
    Targets targets;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
    double midShare; // of both pots' tracks below the wiper at centre
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

NodalValues ValuesOf(const Network& n) {
    return {n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
}

// What a network reaches, measured by the independent solution.
struct Measured {
    std::array<double, 4> shelves{}; // bass boost, bass cut, treble boost, treble cut
    double spreadDb = 0;
    double missDb = 0;
};

Measured Measure(const TargetCase& c, const Network& n, int pointsPerDecade) {
    const NodalValues v = ValuesOf(n);
    // Knobs at 0, 50 and 100 % put the wiper at 0, the taper's share at
    // centre and 1 of the track.
    const auto at = [&](double treble, double bass, double hz) {
        const auto share = [&c](double knob) { return knob == 0.5 ? c.midShare : knob; };
        return NodalDb(v, {share(treble), share(bass), c.sourceOhms, c.loadOhms, c.loadFarads}, hz);
    };
    const Targets& t = c.targets;
    Measured m;
    const double centreBass = at(0.5, 0.5, t.bass.hz);
    const double centreTreble = at(0.5, 0.5, t.treble.hz);
    m.shelves = {at(0.5, 1, t.bass.hz) - centreBass, at(0.5, 0, t.bass.hz) - centreBass,
                 at(1, 0.5, t.treble.hz) - centreTreble, at(0, 0.5, t.treble.hz) - centreTreble};
    const std::array<double, 4> wanted = {t.bass.db, -t.bass.db, t.treble.db, -t.treble.db};
    for (std::size_t i = 0; i < 4; ++i) {
        m.missDb = std::max(m.missDb, std::abs(m.shelves[i] - wanted[i]));
    }
    double low = INFINITY;
    double high = -INFINITY;
    const int count = 3 * pointsPerDecade;
    for (int k = 0; k <= count; ++k) {
        const double db =
            at(0.5, 0.5, 20 * std::pow(10.0, static_cast<double>(k) / pointsPerDecade));
        low = std::min(low, db);
        high = std::max(high, db);
    }
    m.spreadDb = high - low;
    return m;
}

// R2, R4, R5, C1 .. C4 from their logarithms.
Network At(const Network& base, const std::vector<double>& x) {
    Network n = base;
    n.R2 = std::exp(x[0]);
    n.R4 = std::exp(x[1]);
    n.R5 = std::exp(x[2]);
    n.C1 = std::exp(x[3]);
    n.C2 = std::exp(x[4]);
    n.C3 = std::exp(x[5]);
    n.C4 = std::exp(x[6]);
    return n;
}

// The reference: Nelder-Mead (reflection 1, expansion 2, contraction 1/2,
// shrink 1/2) on the largest miss plus 20 times the spread over the limit
// (measured at 10 points a decade, kept 0.05 dB inside it), from the
// fixed proportions and from nine random starts within a factor of 4.5 of
// them, each restarted once where it stopped.
double ReferenceMiss(const TargetCase& c, const Network& base) {
    const auto cost = [&](const std::vector<double>& x) {
        const Measured m = Measure(c, At(base, x), 10);
        return m.missDb + 20 * std::max(0.0, m.spreadDb - (c.targets.flatWithinDb - 0.05));
    };
    const auto nelderMead = [&](std::vector<double> x0, double step) {
        const std::size_t n = x0.size();
        std::vector<std::vector<double>> p(n + 1, x0);
        std::vector<double> f(n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            p[i + 1][i] += step;
        }
        for (std::size_t i = 0; i <= n; ++i) {
            f[i] = cost(p[i]);
        }
        for (int iteration = 0; iteration < 1500; ++iteration) {
            std::vector<std::size_t> order(n + 1);
            for (std::size_t i = 0; i <= n; ++i) {
                order[i] = i;
            }
            std::sort(order.begin(), order.end(), [&](auto a, auto b) { return f[a] < f[b]; });
            const std::size_t best = order.front();
            const std::size_t worst = order.back();
            const std::size_t second = order[n - 1];
            std::vector<double> centroid(n, 0.0);
            for (std::size_t i = 0; i <= n; ++i) {
                if (i != worst) {
                    for (std::size_t k = 0; k < n; ++k) {
                        centroid[k] += p[i][k] / static_cast<double>(n);
                    }
                }
            }
            const auto along = [&](double t) {
                std::vector<double> y(n);
                for (std::size_t k = 0; k < n; ++k) {
                    y[k] = centroid[k] + t * (p[worst][k] - centroid[k]);
                }
                return y;
            };
            const std::vector<double> reflected = along(-1);
            const double fr = cost(reflected);
            if (fr < f[best]) {
                const std::vector<double> expanded = along(-2);
                const double fe = cost(expanded);
                p[worst] = fe < fr ? expanded : reflected;
                f[worst] = std::min(fe, fr);
            } else if (fr < f[second]) {
                p[worst] = reflected;
                f[worst] = fr;
            } else {
                const std::vector<double> contracted = along(0.5);
                const double fc = cost(contracted);
                if (fc < f[worst]) {
                    p[worst] = contracted;
                    f[worst] = fc;
                } else {
                    for (std::size_t i = 0; i <= n; ++i) {
                        if (i != best) {
                            for (std::size_t k = 0; k < n; ++k) {
                                p[i][k] = p[best][k] + 0.5 * (p[i][k] - p[best][k]);
                            }
                            f[i] = cost(p[i]);
                        }
                    }
                }
            }
        }
        const auto best = std::min_element(f.begin(), f.end()) - f.begin();
        return std::pair{p[static_cast<std::size_t>(best)], f[static_cast<std::size_t>(best)]};
    };
    const std::vector<double> x0 = {std::log(base.R2), std::log(base.R4), std::log(base.R5),
                                    std::log(base.C1), std::log(base.C2), std::log(base.C3),
                                    std::log(base.C4)};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-1.5, 1.5);
    double best = INFINITY;
    Network bestNetwork = base;
    for (int start = 0; start < 10; ++start) {
        std::vector<double> x = x0;
        if (start > 0) {
            for (double& v : x) {
                v += jitter(random);
            }
        }
        auto [found, f] = nelderMead(x, 0.4);
        std::tie(found, f) = nelderMead(found, 0.1);
        if (f < best) {
            best = f;
            bestNetwork = At(base, found);
        }
    }
    const Measured m = Measure(c, bestNetwork, 100);
    EXPECT_LE(m.spreadDb, c.targets.flatWithinDb) << "the reference left the limit";
    return m.missDb;
}

class DesignToTargetsAgainstAReference : public testing::TestWithParam<TargetCase> {};

TEST_P(DesignToTargetsAgainstAReference, MissesNoMoreThanItAndKeepsTheCentreFlat) {
    const TargetCase& c = GetParam();
    const Network start = HandDesign(c.potOhms);
    Conditions conditions;
    conditions.sourceOhms = c.sourceOhms;
    conditions.loadOhms = c.loadOhms;
    conditions.loadFarads = c.loadFarads;
    conditions.trebleTaper = conditions.bassTaper = Taper(c.midShare);
    const TargetDesign design = DesignToTargets({start, {}}, conditions, {c.targets});

    const Measured continuous = Measure(c, design.continuous.network, 100);
    const Measured standard = Measure(c, design.standard.network, 100);
    const Measured proportions = Measure(c, start, 100);
    const double reference = ReferenceMiss(c, start);
    std::printf("%s: proportions %.3f dB (centre %.3f); continuous %.3f dB (centre %.3f); "
                "standard %.3f dB (centre %.3f); reference %.3f dB\n",
                c.name, proportions.missDb, proportions.spreadDb, continuous.missDb,
                continuous.spreadDb, standard.missDb, standard.spreadDb, reference);

    EXPECT_LE(continuous.missDb, reference + 0.1);
    EXPECT_LE(continuous.spreadDb, c.targets.flatWithinDb);
    EXPECT_LE(standard.missDb, continuous.missDb + 0.6);
    EXPECT_LE(standard.spreadDb, c.targets.flatWithinDb + 0.3);
    // The pots stay as given.
    EXPECT_EQ(design.continuous.network.R1, c.potOhms);
    EXPECT_EQ(design.continuous.network.R3, c.potOhms);
    // What the design reports is what the independent solution measures.
    const std::array<double, 4> reported = {
        design.continuousReach.bassBoostDb, design.continuousReach.bassCutDb,
        design.continuousReach.trebleBoostDb, design.continuousReach.trebleCutDb};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(reported[i], continuous.shelves[i], 1e-6) << i;
    }
    EXPECT_NEAR(design.continuousReach.largestMissDb, continuous.missDb, 1e-6);
    EXPECT_NEAR(design.continuousReach.centreSpreadDb, continuous.spreadDb, 1e-6);
    EXPECT_NEAR(design.standardReach.largestMissDb, standard.missDb, 1e-6);
    EXPECT_NEAR(design.startReach.largestMissDb, proportions.missDb, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    , DesignToTargetsAgainstAReference,
    testing::Values(
        // The program's default pots: log, 10 % of the track at centre.
        TargetCase{"TwelveIdeal", 100e3, {{12, 100}, {12, 10e3}, 1}, 0, std::nullopt, 0, 0.1},
        TargetCase{"TwelveSourceAndLoad", 100e3, {{12, 100}, {12, 10e3}, 1}, 600, 100e3, 0, 0.1},
        TargetCase{"TwelveIdealLinear", 100e3, {{12, 100}, {12, 10e3}, 1}, 0, std::nullopt, 0, 0.5},
        TargetCase{
            "TwelveSourceAndLoadLinear", 100e3, {{12, 100}, {12, 10e3}, 1}, 600, 100e3, 0, 0.5},
        TargetCase{"TenCapacitiveLoad", 50e3, {{10, 80}, {10, 12e3}, 1}, 1e3, 47e3, 470e-12, 0.1},
        TargetCase{"FifteenAndEightLinear", 250e3, {{15, 50}, {8, 8e3}, 1.5}, 2.2e3, 220e3, 0, 0.5},
        TargetCase{
            "NarrowMidbandLinear", 100e3, {{12, 200}, {12, 5e3}, 0.5}, 0, std::nullopt, 0, 0.5}),
    [](const testing::TestParamInfo<TargetCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace sorvane::analysis
