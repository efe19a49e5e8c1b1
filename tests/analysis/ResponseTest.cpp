// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {
namespace {

// The design for 100 kOhm pots, in SI units.
Network Design100k() {
    Network n;
    n.R1 = n.R3 = 100e3;
    n.R2 = 10e3;
    n.R4 = 1e3;
    n.R5 = 6e3;
    n.C1 = 1e-9;
    n.C2 = 15e-9;
    n.C3 = 22e-9;
    n.C4 = 220e-9;
    return n;
}

Network Scaled(Network n, double k) {
    for (double* r : {&n.R1, &n.R2, &n.R3, &n.R4, &n.R5}) {
        *r *= k;
    }
    for (double* c : {&n.C1, &n.C2, &n.C3, &n.C4}) {
        *c /= k;
    }
    return n;
}

double Db(std::complex<double> g) {
    return 20.0 * std::log10(std::abs(g));
}

TEST(NetworkFromDesign, ConvertsKiloOhmsNanofaradsAndMicrofaradsToSiUnits) {
    const core::ElementValues values{4.7f,       0.47f,      2.82f,    2.12766f,
                                     0.0319149f, 0.0468085f, 0.468085f};
    const Network n = Network::fromDesign(47.0f, values);
    EXPECT_EQ(n.R1, 47e3);
    EXPECT_EQ(n.R3, 47e3);
    EXPECT_DOUBLE_EQ(n.R2, static_cast<double>(4.7f) * 1e3);
    EXPECT_DOUBLE_EQ(n.R5, static_cast<double>(2.82f) * 1e3);
    EXPECT_DOUBLE_EQ(n.C1, static_cast<double>(2.12766f) * 1e-9);
    EXPECT_DOUBLE_EQ(n.C4, static_cast<double>(0.468085f) * 1e-6);
}

// Knob settings, the ends of the travel among them.
struct Setting {
    double treble;
    double bass;
    double midShare;
};

std::string SettingName(const ::testing::TestParamInfo<Setting>& param) {
    const Setting& s = param.param;
    return "T" + std::to_string(static_cast<int>(s.treble)) + "B" +
           std::to_string(static_cast<int>(s.bass)) + "M" +
           std::to_string(static_cast<int>(s.midShare * 100));
}

class ResponseAtSetting : public ::testing::TestWithParam<Setting> {
protected:
    Conditions At() const {
        Conditions c;
        c.treblePercent = GetParam().treble;
        c.bassPercent = GetParam().bass;
        c.trebleTaper = c.bassTaper = Taper(GetParam().midShare);
        return c;
    }
};

TEST_P(ResponseAtSetting, DividesByTheBassTrackAtVeryLowFrequency) {
    // The capacitors are open: the output is the tap of R2, R3, R4.
    const Network n = Design100k();
    const double t3 = Taper(GetParam().midShare).trackShare(GetParam().bass);
    const double expected = (t3 * n.R3 + n.R4) / (n.R2 + n.R3 + n.R4);
    const std::complex<double> g = Response(n, At()).gain(1e-5);
    EXPECT_NEAR(g.real(), expected, 1e-6 * expected);
    EXPECT_NEAR(g.imag(), 0.0, 1e-6);
}

TEST_P(ResponseAtSetting, ShowsTheClosedFormImpedancesAtVeryLowFrequency) {
    // Capacitors open, ideal source, no load: the treble branch carries no current.
    const Network n = Design100k();
    const double t3 = Taper(GetParam().midShare).trackShare(GetParam().bass);
    const double upper = n.R2 + (1 - t3) * n.R3;
    const double lower = t3 * n.R3 + n.R4;
    const Response r(n, At());
    EXPECT_NEAR(std::abs(r.inputImpedance(1e-5)), upper + lower, 1e-6 * (upper + lower));
    const double zout = n.R5 + upper * lower / (upper + lower);
    EXPECT_NEAR(std::abs(r.outputImpedance(1e-5)), zout, 1e-6 * zout);
}

TEST_P(ResponseAtSetting, NeverGainsAnywhereInTheBand) {
    Conditions c = At();
    c.sourceOhms = 2.2e3;
    c.loadOhms = 47e3;
    c.loadFarads = 1e-9;
    for (const Conditions& conditions : {At(), c}) {
        for (const ResponsePoint& p : Response(Design100k(), conditions).sweep(20)) {
            ASSERT_TRUE(std::isfinite(p.magnitudeDb)) << p.frequencyHz;
            ASSERT_TRUE(std::isfinite(p.phaseDeg)) << p.frequencyHz;
            EXPECT_LE(p.magnitudeDb, 1e-12) << p.frequencyHz;
        }
    }
}

TEST_P(ResponseAtSetting, StaysTheSameWhenEveryImpedanceScalesTogether) {
    Conditions c = At();
    c.sourceOhms = 1e3;
    c.loadOhms = 220e3;
    c.loadFarads = 470e-12;
    Conditions scaled = c;
    const double k = 4.7;
    scaled.sourceOhms *= k;
    scaled.loadOhms = *c.loadOhms * k;
    scaled.loadFarads /= k;
    const Response a(Design100k(), c);
    const Response b(Scaled(Design100k(), k), scaled);
    for (double f : {20.0, 150.0, 1e3, 7e3, 20e3}) {
        EXPECT_NEAR(std::abs(a.gain(f) - b.gain(f)), 0.0, 1e-12) << f;
    }
}

TEST_P(ResponseAtSetting, DoesNotDependOnThePotResistanceFromAnIdealSourceUnloaded) {
    const Response a(Design100k(), At());
    const Response b(Scaled(Design100k(), 0.047), At());
    for (double f : {20.0, 100.0, 1e3, 10e3, 20e3}) {
        EXPECT_NEAR(Db(a.gain(f)), Db(b.gain(f)), 1e-9) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Knobs, ResponseAtSetting,
                         ::testing::Values(Setting{0, 0, 0.10}, Setting{0, 100, 0.10},
                                           Setting{100, 0, 0.10}, Setting{100, 100, 0.10},
                                           Setting{50, 50, 0.10}, Setting{50, 50, 0.50},
                                           Setting{25, 75, 0.50}, Setting{80, 10, 0.20}),
                         SettingName);

TEST(Response, DividesByTheTrebleTrackAndTheBassTapAtVeryHighFrequency) {
    // Capacitors shorted: the output node meets the input through the upper
    // section of R1, ground through the lower one, and through R5 the joint
    // of R2 (input) and R4. With an end resistance each section is
    // R_end + share x (R1 - 2 R_end), also at the knob's ends.
    struct Case {
        double endOhms, treble;
    };
    for (const Case& k :
         {Case{0, 30}, Case{1000, 30}, Case{1000, 0}, Case{1000, 100}, Case{250, 70}}) {
        const Network n = Design100k();
        Conditions c;
        c.treblePercent = k.treble;
        c.bassPercent = 70;
        c.bassTaper = Taper::linear(); // the bass pot is out of the way at this frequency
        c.potEndOhms = k.endOhms;
        const double t1 = c.trebleTaper.trackShare(c.treblePercent);
        const double upper = k.endOhms + (1 - t1) * (n.R1 - 2 * k.endOhms);
        const double lower = k.endOhms + t1 * (n.R1 - 2 * k.endOhms);
        const double gu = 1 / upper, gl = 1 / lower, g5 = 1 / n.R5;
        const double g2 = 1 / n.R2, g4 = 1 / n.R4;
        // Two nodal equations, out and the joint x, solved by Cramer's rule.
        const double a11 = gu + gl + g5, a12 = -g5, b1 = gu;
        const double a21 = -g5, a22 = g5 + g2 + g4, b2 = g2;
        const double expected = (b1 * a22 - a12 * b2) / (a11 * a22 - a12 * a21);
        const std::complex<double> g = Response(n, c).gain(1e9);
        EXPECT_NEAR(g.real(), expected, 1e-5) << k.endOhms << " ohm, treble " << k.treble;
        EXPECT_NEAR(g.imag(), 0.0, 1e-4);
    }
}

TEST(Response, ReachesTheEndsOfTheTrackContinuously) {
    // The ends join nodes instead of stamping a 0-ohm resistor. Just inside
    // them, the straight line through two near points must meet the end
    // value (a tiny section is ill-conditioned, hence not closer than 1e-4 %).
    for (double end : {0.0, 100.0}) {
        auto at = [end](double offset) {
            Conditions c;
            c.trebleTaper = c.bassTaper = Taper::linear();
            c.treblePercent = c.bassPercent = end == 0.0 ? offset : 100.0 - offset;
            return Response(Design100k(), c);
        };
        const Response exact = at(0), near = at(1e-4), nearer = at(0.5e-4);
        for (double f : {20.0, 1e3, 20e3}) {
            const double extrapolated = 2 * Db(nearer.gain(f)) - Db(near.gain(f));
            EXPECT_NEAR(Db(exact.gain(f)), extrapolated, 1e-7) << end << " " << f;
            EXPECT_TRUE(std::isfinite(std::abs(exact.outputImpedance(f))));
            EXPECT_TRUE(std::isfinite(std::abs(exact.inputImpedance(f))));
        }
    }
}

TEST(Response, TakesTheSourceResistanceInSeries) {
    // The input impedance and the source resistance divide the source voltage.
    const Network n = Design100k();
    Conditions ideal;
    ideal.loadOhms = 100e3;
    Conditions withSource = ideal;
    withSource.sourceOhms = 4.7e3;
    const Response a(n, ideal);
    const Response b(n, withSource);
    for (double f : {20.0, 1e3, 20e3}) {
        const std::complex<double> zin = a.inputImpedance(f);
        const std::complex<double> expected = a.gain(f) * zin / (zin + withSource.sourceOhms);
        EXPECT_NEAR(std::abs(b.gain(f) - expected), 0.0, 1e-12) << f;
    }
}

TEST(Response, LoadsTheOutputThroughItsOutputImpedance) {
    const Network n = Design100k();
    Conditions open;
    open.sourceOhms = 600;
    Conditions loaded = open;
    loaded.loadOhms = 10e3;
    loaded.loadFarads = 2.2e-9;
    const Response a(n, open);
    const Response b(n, loaded);
    for (double f : {20.0, 1e3, 20e3}) {
        const std::complex<double> zl =
            1.0 / (1.0 / *loaded.loadOhms +
                   std::complex<double>(0, 2 * std::numbers::pi * f * loaded.loadFarads));
        const std::complex<double> expected = a.gain(f) * zl / (zl + a.outputImpedance(f));
        EXPECT_NEAR(std::abs(b.gain(f) - expected), 0.0, 1e-12) << f;
    }
}

TEST(SweepFrequencies, RunsFromTwentyHertzToTwentyKilohertzEvenlyInLogScale) {
    const std::vector<double> f = SweepFrequencies(50);
    ASSERT_EQ(f.size(), 151u);
    EXPECT_EQ(f.front(), 20.0);
    EXPECT_EQ(f.back(), 20000.0);
    EXPECT_NEAR(f[50], 200.0, 1e-9);
    EXPECT_NEAR(f[1] / f[0], std::pow(10.0, 1.0 / 50), 1e-12);
    EXPECT_THROW(SweepFrequencies(0), std::invalid_argument);
}

TEST(Response, RefusesValuesNoCircuitHas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Network negative = Design100k();
    negative.R4 = -1;
    Network notANumber = Design100k();
    notANumber.C3 = nan;
    EXPECT_THROW(Response(negative, Conditions{}), std::invalid_argument);
    EXPECT_THROW(Response(notANumber, Conditions{}), std::invalid_argument);
    Conditions c;
    c.sourceOhms = -1;
    EXPECT_THROW(Response(Design100k(), c), std::invalid_argument);
    c = Conditions{};
    c.loadOhms = 0;
    EXPECT_THROW(Response(Design100k(), c), std::invalid_argument);
    c = Conditions{};
    c.bassPercent = 101;
    EXPECT_THROW(Response(Design100k(), c), std::invalid_argument);
    // An end resistance below 0, not a number, or leaving no track between
    // the two ends of the shorter pot.
    for (double endOhms : {-1e-9, nan, 0.5 * Design100k().R1}) {
        c = Conditions{};
        c.potEndOhms = endOhms;
        EXPECT_THROW(Response(Design100k(), c), std::invalid_argument) << endOhms;
    }
    c = Conditions{};
    c.potEndOhms = 0.49 * Design100k().R1;
    EXPECT_NO_THROW(Response(Design100k(), c));
    Network smallBass = Design100k();
    smallBass.R3 = 1e3; // the shorter pot sets the limit
    c.potEndOhms = 600;
    EXPECT_THROW(Response(smallBass, c), std::invalid_argument);
    EXPECT_THROW((void)Response(Design100k(), Conditions{}).gain(0), std::invalid_argument);
}

} // namespace
} // namespace sorvane::analysis
