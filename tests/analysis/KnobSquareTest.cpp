// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The impedance extremes over every knob position against a fine grid.
#include "sorvane/analysis/KnobSquare.h"
#include "HandDesign.h"

#include "sorvane/analysis/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>

namespace sorvane::analysis {
namespace {

struct Grid {
    double minInput = 1e300;
    double maxOutput = 0;
};

// Knobs in 2 % steps, 25 points per decade.
Grid FineGrid(const Network& network, Conditions c) {
    Grid grid;
    for (int t = 0; t <= 50; ++t) {
        for (int b = 0; b <= 50; ++b) {
            c.treblePercent = 2.0 * t;
            c.bassPercent = 2.0 * b;
            const Response r(network, c);
            for (int k = 0; k <= 75; ++k) {
                const double f = 20 * std::pow(10.0, k / 25.0);
                grid.minInput = std::min(grid.minInput, std::abs(r.inputImpedance(f)));
                grid.maxOutput = std::max(grid.maxOutput, std::abs(r.outputImpedance(f)));
            }
        }
    }
    return grid;
}

struct Case {
    const char* name;
    double r1;
    bool linear;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

class KnobSquareSearch : public ::testing::TestWithParam<Case> {
protected:
    Conditions conditions() const {
        Conditions c;
        c.trebleTaper = c.bassTaper = GetParam().linear ? Taper::linear() : Taper::log();
        c.sourceOhms = GetParam().sourceOhms;
        c.loadOhms = GetParam().loadOhms;
        c.loadFarads = GetParam().loadFarads;
        return c;
    }
};

TEST_P(KnobSquareSearch, ReachesAtLeastTheExtremesOfAFineGridAndNamesWhereTheyAre) {
    const Network network = HandDesign(GetParam().r1);
    const Conditions c = conditions();
    const KnobSquareExtremes found = FindKnobSquareExtremes(network, c);
    const Grid grid = FineGrid(network, c);
    // Never worse than the grid: the search did not stop in a lesser basin.
    EXPECT_LE(found.minInput.ohms, grid.minInput * (1 + 1e-12));
    EXPECT_GE(found.maxOutput.ohms, grid.maxOutput * (1 - 1e-12));
    // And nothing better right beside it: knobs within 1 % in 0.05 % steps,
    // frequency within 2 % in 0.4 % steps, clipped to the square and band.
    const auto neighbourhood = [&](const KnobSquareExtreme& e, bool input) {
        double best = input ? 1e300 : 0;
        for (int t = -20; t <= 20; ++t) {
            for (int b = -20; b <= 20; ++b) {
                Conditions at = c;
                at.treblePercent = std::clamp(e.treblePercent + 0.05 * t, 0.0, 100.0);
                at.bassPercent = std::clamp(e.bassPercent + 0.05 * b, 0.0, 100.0);
                const Response r(network, at);
                for (int k = -20; k <= 20; k += 4) {
                    const double f = std::clamp(e.hz * (1 + 0.001 * k), kBandLowHz, kBandHighHz);
                    best = input ? std::min(best, std::abs(r.inputImpedance(f)))
                                 : std::max(best, std::abs(r.outputImpedance(f)));
                }
            }
        }
        return best;
    };
    EXPECT_LE(found.minInput.ohms, neighbourhood(found.minInput, true) * (1 + 1e-9));
    EXPECT_GE(found.maxOutput.ohms, neighbourhood(found.maxOutput, false) * (1 - 1e-9));
    // The figures are the impedances at the settings and frequencies named.
    for (const auto& [extreme, input] :
         {std::pair{found.minInput, true}, std::pair{found.maxOutput, false}}) {
        Conditions at = c;
        at.treblePercent = extreme.treblePercent;
        at.bassPercent = extreme.bassPercent;
        const Response r(network, at);
        const double ohms =
            std::abs(input ? r.inputImpedance(extreme.hz) : r.outputImpedance(extreme.hz));
        EXPECT_NEAR(extreme.ohms, ohms, 1e-9 * ohms);
        EXPECT_GE(extreme.hz, kBandLowHz * (1 - 1e-12));
        EXPECT_LE(extreme.hz, kBandHighHz * (1 + 1e-12));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnobSquareSearch,
    ::testing::Values(Case{"Log100k", 100e3, false, 0, std::nullopt, 0},
                      Case{"Linear47k", 47e3, true, 0, std::nullopt, 0},
                      Case{"Log100kCable1nF", 100e3, false, 0, std::nullopt, 1e-9},
                      Case{"Log22kSource600Load100k", 22e3, false, 600, 100e3, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(KnobSquareSearch, FindsTheLowestInputImpedanceWithTrebleUpAndBassDown) {
    // Treble at full boost puts the wiper, and so the output, at the top of
    // R1: C1 joins input and output, R1 + C2 hang from the output. Bass at
    // full cut joins the bass wiper to its foot F, shorting C4: R2 in series
    // with R3 || C3 runs from the input to F, R5 from the output to F, R4
    // from F to ground. Three nodes; Zin is the cofactor over the
    // determinant of their admittance matrix, at 20 kHz 6.3585 kOhm.
    constexpr double kPi = 3.14159265358979323846;
    const double w = 2 * kPi * 20e3;
    using C = std::complex<double>;
    const C c1(0, w * 1e-9);
    const C bassSide = 1.0 / (10e3 + 1.0 / (1.0 / 100e3 + C(0, w * 22e-9)));
    const C trebleFoot = 1.0 / (100e3 + 1.0 / C(0, w * 15e-9));
    const double r5 = 1 / 6e3;
    const double r4 = 1 / 1e3;
    const C y[3][3] = {{c1 + bassSide, -c1, -bassSide},
                       {-c1, c1 + r5 + trebleFoot, -r5},
                       {-bassSide, -r5, bassSide + r5 + r4}};
    const C cofactor = y[1][1] * y[2][2] - y[1][2] * y[2][1];
    const C determinant = y[0][0] * cofactor - y[0][1] * (y[1][0] * y[2][2] - y[1][2] * y[2][0]) +
                          y[0][2] * (y[1][0] * y[2][1] - y[1][1] * y[2][0]);
    const double byHand = std::abs(cofactor / determinant);
    ASSERT_NEAR(byHand, 6358.5, 0.1);

    const KnobSquareExtremes found = FindKnobSquareExtremes(HandDesign(100e3), Conditions{});
    EXPECT_NEAR(found.minInput.ohms, byHand, 1e-9 * byHand);
    EXPECT_EQ(found.minInput.treblePercent, 100.0);
    EXPECT_EQ(found.minInput.bassPercent, 0.0);
    EXPECT_NEAR(found.minInput.hz, 20e3, 1e-6);
}

} // namespace
} // namespace sorvane::analysis
