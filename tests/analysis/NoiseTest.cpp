// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Noise.h"

#include "../common/IndependentNodal.h"
#include "HandDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

namespace sorvane::analysis {
namespace {

// IEC 61672-1, table of the frequency weightings: A in dB, to 0.1 dB, at
// the exact third-octave frequencies 1000 * 10^(n/10) Hz, n = -20 .. 13
// (nominally 10 Hz .. 20 kHz).
struct TabulatedWeighting {
    int n;
    double db;
};

const std::vector<TabulatedWeighting> kIecTable = {
    {-20, -70.4}, {-19, -63.4}, {-18, -56.7}, {-17, -50.5}, {-16, -44.7}, {-15, -39.4},
    {-14, -34.6}, {-13, -30.2}, {-12, -26.2}, {-11, -22.5}, {-10, -19.1}, {-9, -16.1},
    {-8, -13.4},  {-7, -10.9},  {-6, -8.6},   {-5, -6.6},   {-4, -4.8},   {-3, -3.2},
    {-2, -1.9},   {-1, -0.8},   {0, 0.0},     {1, 0.6},     {2, 1.0},     {3, 1.2},
    {4, 1.3},     {5, 1.2},     {6, 1.0},     {7, 0.5},     {8, -0.1},    {9, -1.1},
    {10, -2.5},   {11, -4.3},   {12, -6.6},   {13, -9.3}};

TEST(TheAWeighting, RoundsToTheIecTableAtEveryTabulatedFrequency) {
    for (const TabulatedWeighting& row : kIecTable) {
        const double hz = 1000.0 * std::pow(10.0, row.n / 10.0);
        SCOPED_TRACE(hz);
        // The table's own rounding, and not a hair more.
        EXPECT_LE(std::abs(AWeightingDb(hz) - row.db), 0.05 + 1e-9);
    }
}

TEST(TheAWeighting, IsExactlyZeroDecibelsAtOneKilohertz) {
    EXPECT_NEAR(AWeightingDb(1000.0), 0.0, 1e-12);
    EXPECT_NEAR(AWeightingGain(1000.0), 1.0, 1e-15);
}

// Hand computation: a load of 1 ohm on a 1 MOhm design swamps every other
// resistance, whose output impedance is tens of kilo-ohms and adds under
// 1e-4 in parallel. The output is then white noise of 4 k T x 1 ohm, whose
// total over 20 Hz to 20 kHz is sqrt(4 k T x 1 ohm x 19980 Hz) = 18.194 nV
// at 300 K.
TEST(TheOutputNoise, OfAOneOhmLoadIsThatOfOneOhmAtThreeHundredKelvin) {
    Conditions c;
    c.sourceOhms = 600;
    c.loadOhms = 1.0;
    const OutputNoise noise(HandDesign(1e6), c);
    EXPECT_NEAR(noise.density(1000.0), 0.128716e-9, 0.00002e-9);
    EXPECT_NEAR(noise.totals().volts, 18.194e-9, 0.002e-9);
}

// The totals of Simpson's rule on 64 points per decade against a
// trapezoidal sum of the same density on 10000 points per decade (whose
// error, of order h^2, is below 1e-7 dB here).
TEST(TheOutputNoise, TotalsAgreeWithAFineSumOfTheDensity) {
    struct Case {
        double potOhms;
        double treble, bass;
        double sourceOhms;
        std::optional<double> loadOhms;
        double loadFarads;
    };
    const std::vector<Case> cases = {{47e3, 50, 50, 600, 10e3, 0},
                                     {100e3, 100, 0, 0, std::nullopt, 1e-9},
                                     {1e3, 0, 100, 10e3, 1e6, 470e-12},
                                     {10e6, 30, 85, 0, 47, 0}};
    for (const Case& k : cases) {
        Conditions c;
        c.treblePercent = k.treble;
        c.bassPercent = k.bass;
        c.sourceOhms = k.sourceOhms;
        c.loadOhms = k.loadOhms;
        c.loadFarads = k.loadFarads;
        const OutputNoise noise(HandDesign(k.potOhms), c);
        constexpr int kFine = 10000;
        double plain = 0;
        double weighted = 0;
        double previousPlain = 0;
        double previousWeighted = 0;
        for (int i = 0; i <= 3 * kFine; ++i) {
            const double f = 20.0 * std::pow(10.0, static_cast<double>(i) / kFine);
            const double d = noise.density(f);
            const double a = AWeightingGain(f);
            const double p = d * d * f;
            const double w = p * a * a;
            if (i > 0) {
                plain += (p + previousPlain) / 2;
                weighted += (w + previousWeighted) / 2;
            }
            previousPlain = p;
            previousWeighted = w;
        }
        const double step = std::numbers::ln10 / kFine;
        const OutputNoise::Totals totals = noise.totals();
        SCOPED_TRACE(k.potOhms);
        EXPECT_NEAR(20 * std::log10(totals.volts / std::sqrt(plain * step)), 0.0, 1e-6);
        EXPECT_NEAR(20 * std::log10(totals.aWeightedVolts / std::sqrt(weighted * step)), 0.0, 1e-6);
    }
}

// The signal-to-noise ratio is a figure of the design, not of the knobs: 1 V
// in, both knobs at centre, the signal at 1 kHz and the noise of the centre
// setting; only the totals follow the knobs.
TEST(TheNoiseFigures, GiveTheRatioAtCentreWhereverTheKnobsAre) {
    const Network network = HandDesign(100e3);
    Conditions centre;
    centre.sourceOhms = 600;
    centre.loadOhms = 47e3;
    Conditions turned = centre;
    turned.treblePercent = 90;
    turned.bassPercent = 10;
    const NoiseFigures atCentre = MeasureNoise(network, centre);
    const NoiseFigures elsewhere = MeasureNoise(network, turned);
    EXPECT_EQ(elsewhere.snrDb, atCentre.snrDb);
    EXPECT_EQ(elsewhere.aWeightedSnrDb, atCentre.aWeightedSnrDb);
    EXPECT_EQ(elsewhere.signalVolts, atCentre.signalVolts);
    EXPECT_GT(std::abs(20 * std::log10(elsewhere.volts / atCentre.volts)), 1.0);
    const double gain = std::abs(Response(network, centre).gain(1000.0));
    EXPECT_NEAR(atCentre.signalVolts, gain, 1e-15);
    EXPECT_NEAR(atCentre.snrDb, 20 * std::log10(gain / atCentre.volts), 1e-9);
    EXPECT_NEAR(atCentre.aWeightedSnrDb, 20 * std::log10(gain / atCentre.aWeightedVolts), 1e-9);
}

// The stage after the network against a sum written here: the impedance
// the stage sees from the independent nodal solution (the network's
// Thevenin impedance from its gain open and with a 10 kOhm test resistor,
// the load across it), its noise power 4 k T Re Z + en^2 + (in |Z|)^2
// integrated by the trapezoid rule over 20 Hz to 20 kHz in 0.5 Hz steps,
// the signal and the make-up gain from the nodal gain at 1 kHz, centred.
struct StageCase {
    double potOhms;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
    StageNoise stage;
};

TEST(TheStageAfterTheNetwork, AgreesWithAnIndependentIntegration) {
    for (const StageCase& s : {StageCase{100e3, 0, std::nullopt, 0, StageNoise{}},
                               StageCase{47e3, 600, 10e3, 1e-9, StageNoise{}},
                               StageCase{1e6, 600, 100e3, 0, StageNoise{2e-9, 10e-12}},
                               StageCase{10e3, 0, std::nullopt, 0, StageNoise{20e-9, 0}}}) {
        const Network n = HandDesign(s.potOhms);
        Conditions c;
        c.sourceOhms = s.sourceOhms;
        c.loadOhms = s.loadOhms;
        c.loadFarads = s.loadFarads;
        c.treblePercent = 20; // the figures are for the knobs at centre
        const StageFigures ours = MeasureStage(n, c, s.stage);

        const testcases::NodalValues v{n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
        testcases::NodalSetting open; // both knobs at centre: shares of 10 %
        open.trebleShare = open.bassShare = testcases::TaperShare(50, 0.1);
        open.sourceOhms = s.sourceOhms;
        testcases::NodalSetting tested = open;
        tested.loadOhms = 10e3;
        const auto noisePower = [&](double hz) {
            const std::complex<double> thevenin =
                10e3 *
                (testcases::NodalGain(v, open, hz) / testcases::NodalGain(v, tested, hz) - 1.0);
            std::complex<double> y = 1.0 / thevenin;
            y += s.loadOhms ? 1.0 / *s.loadOhms : 0.0;
            y += std::complex<double>(0, 2 * std::numbers::pi * hz * s.loadFarads);
            const std::complex<double> z = 1.0 / y;
            return 4 * 1.380649e-23 * 300 * z.real() + std::pow(s.stage.voltsPerRootHz, 2) +
                   std::pow(s.stage.ampsPerRootHz * std::abs(z), 2);
        };
        double plain = 0, weighted = 0;
        constexpr double kStep = 0.5;
        for (double hz = 20; hz < 20000 - kStep / 2; hz += kStep) {
            for (const double f : {hz, hz + kStep}) {
                const double power = noisePower(f) * kStep / 2;
                plain += power;
                weighted += power * std::pow(AWeightingGain(f), 2);
            }
        }
        testcases::NodalSetting loaded = open;
        loaded.loadOhms = s.loadOhms;
        loaded.loadFarads = s.loadFarads;
        const double signal = std::abs(testcases::NodalGain(v, loaded, 1000));
        std::printf("pot %g: make-up %.4f dB, noise %.5f uV (%.5f), SNR %.4f dB (%.4f), "
                    "A %.4f dB (%.4f)\n",
                    s.potOhms, ours.makeUpGainDb, 1e6 * ours.volts, 1e6 * std::sqrt(plain),
                    ours.snrDb, 20 * std::log10(signal / std::sqrt(plain)), ours.aWeightedSnrDb,
                    20 * std::log10(signal / std::sqrt(weighted)));
        EXPECT_NEAR(ours.makeUpGainDb, -20 * std::log10(signal), 1e-9);
        EXPECT_NEAR(ours.volts, std::sqrt(plain), 1e-5 * ours.volts);
        EXPECT_NEAR(ours.aWeightedVolts, std::sqrt(weighted), 1e-5 * ours.aWeightedVolts);
        EXPECT_NEAR(ours.snrDb, 20 * std::log10(signal / std::sqrt(plain)), 1e-4);
        EXPECT_NEAR(ours.aWeightedSnrDb, 20 * std::log10(signal / std::sqrt(weighted)), 1e-4);
    }
}

} // namespace
} // namespace sorvane::analysis
