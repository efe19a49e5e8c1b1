// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// How evenly the knobs act and the flattest taper, against scans.
#include "sorvane/analysis/KnobLaw.h"
#include "HandDesign.h"

#include "sorvane/analysis/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sorvane::analysis {
namespace {

double Spread(const Network& network, double midShare) {
    Conditions c;
    c.trebleTaper = c.bassTaper = Taper(midShare);
    const Response r(network, c);
    double low = 1e300;
    double high = -1e300;
    for (int k = 0; k <= 300; ++k) {
        const double db = 20 * std::log10(std::abs(r.gain(20 * std::pow(10.0, k / 100.0))));
        low = std::min(low, db);
        high = std::max(high, db);
    }
    return high - low;
}

TEST(FlattestTaper, AgreesWithAScanOfTheCentreShare) {
    const Network network = HandDesign(100e3);
    // 0.1 % steps from 1 % to 30 %: the flattest lies well inside.
    double bestShare = 0;
    double bestSpread = 1e300;
    for (int i = 10; i <= 300; ++i) {
        const double spread = Spread(network, i / 1000.0);
        if (spread < bestSpread) {
            bestSpread = spread;
            bestShare = i / 1000.0;
        }
    }
    const FlattestTaper found = FindFlattestTaper(network, Conditions{});
    EXPECT_LE(found.spreadDb, bestSpread + 1e-12);
    EXPECT_NEAR(found.midShare, bestShare, 0.001);
    EXPECT_NEAR(found.spreadDb, Spread(network, found.midShare), 1e-12);
    // What the scan gives: about 8.4 % and 0.67 dB, against 1.59 dB for the
    // usual 10 % and 12.9 dB for linear pots.
    EXPECT_NEAR(bestShare, 0.084, 0.001);
    EXPECT_NEAR(Spread(network, 0.10), 1.59, 0.01);
    EXPECT_NEAR(Spread(network, 0.5), 12.88, 0.01);
}

struct Evenness {
    const char* name;
    bool bass;
    double hz;
};

class KnobEvennessTable : public ::testing::TestWithParam<Evenness> {};

TEST_P(KnobEvennessTable, GivesTheKnobsEffectAtEachTenthOfRotation) {
    const Network network = HandDesign(100e3);
    const KnobEvenness evenness = MeasureKnobEvenness(network, Conditions{});
    const KnobAction& action = GetParam().bass ? evenness.bass : evenness.treble;
    const double hz = GetParam().hz;
    Conditions centre;
    const double centreDb = 20 * std::log10(std::abs(Response(network, centre).gain(hz)));
    for (int step = 0; step <= 10; ++step) {
        Conditions at;
        (GetParam().bass ? at.bassPercent : at.treblePercent) = 10.0 * step;
        const double db = 20 * std::log10(std::abs(Response(network, at).gain(hz))) - centreDb;
        EXPECT_NEAR(action.db[static_cast<std::size_t>(step)], db, 1e-9) << step;
    }
    // Monotonic: a knob that turns one way moves the response one way.
    EXPECT_TRUE(std::is_sorted(action.db.begin(), action.db.end()));
    EXPECT_EQ(action.db[5], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Knobs, KnobEvennessTable,
                         ::testing::Values(Evenness{"Bass", true, 100.0},
                                           Evenness{"Treble", false, 10e3}),
                         [](const ::testing::TestParamInfo<Evenness>& param) {
                             return std::string(param.param.name);
                         });

TEST(KnobEvenness, PutsMostOfTheBassBoostOfALogPotInTheLastTenth) {
    // For R1 = 100 kOhm and a 10 % log pot: 10.8 of the 15 dB of boost.
    const KnobEvenness evenness = MeasureKnobEvenness(HandDesign(100e3), Conditions{});
    EXPECT_NEAR(evenness.bass.lastTenthDb(), 10.8, 0.05);
    EXPECT_NEAR(evenness.bass.boostDb(), 15.0, 0.05);
}

} // namespace
} // namespace sorvane::analysis
