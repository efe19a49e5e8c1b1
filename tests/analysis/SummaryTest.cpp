// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Summary.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace sorvane::analysis {
namespace {

Network Design(double potOhms) {
    // The design's ratios: R2 = R1/10, R4 = R1/100, R5 = 0.06 R1,
    // C1 = 100 nF kOhm / R1, C2..C4 = 15, 22, 220 times C1.
    Network n;
    n.R1 = n.R3 = potOhms;
    n.R2 = potOhms / 10;
    n.R4 = potOhms / 100;
    n.R5 = 0.06 * potOhms;
    n.C1 = 1e-4 / potOhms;
    n.C2 = 15 * n.C1;
    n.C3 = 22 * n.C1;
    n.C4 = 220 * n.C1;
    return n;
}

bool Mentions(const Summary& s, const std::string& text) {
    for (const std::string& sentence : s.advice) {
        if (sentence.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What ngspice measured on the 100 kOhm design: ideal source, 1 MOhm load.
class MeasuredWithNgspice : public ::testing::Test {
protected:
    static Conditions Measured(Taper taper) {
        Conditions c;
        c.taper = taper;
        c.loadOhms = 1e6;
        return c;
    }
    const Network network = Design(100e3);
};

TEST_F(MeasuredWithNgspice, LogPotsLoseAboutTwentyTwoDecibelsAtOneKilohertz) {
    const Summary s = Summarize(network, Measured(Taper::Log()));
    EXPECT_NEAR(s.lossAt1kHzDb, 21.8, 0.1);
    EXPECT_NEAR(s.bassBoostDb, 15.0, 0.5);
    EXPECT_NEAR(s.bassCutDb, -14.0, 0.5);
    EXPECT_NEAR(s.trebleBoostDb, 12.0, 0.5);
    EXPECT_NEAR(s.trebleCutDb, -12.0, 0.5);
    EXPECT_LT(s.centreSpreadDb, 3.0);
    EXPECT_TRUE(s.advice.empty());
}

TEST_F(MeasuredWithNgspice, LinearPotsLeaveTheCentreCurveUnevenAndAdviseLogPots) {
    const Summary s = Summarize(network, Measured(Taper::Linear()));
    EXPECT_NEAR(s.centreSpreadDb, 12.7, 0.1);
    EXPECT_TRUE(Mentions(s, "12.7 dB"));
    EXPECT_TRUE(Mentions(s, "log pots"));
}

TEST_F(MeasuredWithNgspice, OutputImpedanceRisesToAboutASixthOfThePotAtCentre) {
    const Summary s = Summarize(network, Measured(Taper::Log()));
    EXPECT_NEAR(s.maxOutputImpedanceOhms / network.R1, 0.154, 0.002);
    EXPECT_EQ(s.maxOutputImpedanceHz, 20.0);
}

TEST_F(MeasuredWithNgspice, InputImpedanceFallsToAboutSixPercentOfThePotWithTrebleBoosted) {
    Conditions c = Measured(Taper::Log());
    c.treblePercent = 100;
    c.bassPercent = 0;
    const Summary s = Summarize(network, c);
    EXPECT_NEAR(s.minInputImpedanceOhms / network.R1, 0.064, 0.001);
    EXPECT_EQ(s.minInputImpedanceHz, 20000.0);
}

TEST(Summary, DoesNotDependOnThePotResistanceFromAnIdealSourceUnloaded) {
    const Summary a = Summarize(Design(4.7e3), Conditions{});
    const Summary b = Summarize(Design(470e3), Conditions{});
    EXPECT_NEAR(a.lossAt1kHzDb, b.lossAt1kHzDb, 1e-9);
    EXPECT_NEAR(a.bassBoostDb, b.bassBoostDb, 1e-9);
    EXPECT_NEAR(a.trebleCutDb, b.trebleCutDb, 1e-9);
    EXPECT_NEAR(a.centreSpreadDb, b.centreSpreadDb, 1e-9);
    EXPECT_NEAR(a.maxOutputImpedanceOhms / 4.7e3, b.maxOutputImpedanceOhms / 470e3, 1e-9);
}

TEST(SummaryAdvice, NamesTheSourceAndTheSmallestPotThatSuitsIt) {
    Conditions c;
    c.sourceOhms = 600; // 1.3 % of 47 kOhm
    const Summary s = Summarize(Design(47e3), c);
    EXPECT_TRUE(Mentions(s, "600 Ohm")) << testing::PrintToString(s.advice);
    EXPECT_TRUE(Mentions(s, "at least 60 kOhm")) << testing::PrintToString(s.advice);
}

TEST(SummaryAdvice, NamesTheLoadAndTheLargestPotThatSuitsIt) {
    Conditions c;
    c.loadOhms = 100e3; // about twice 47 kOhm
    const Summary s = Summarize(Design(47e3), c);
    EXPECT_TRUE(Mentions(s, "100 kOhm")) << testing::PrintToString(s.advice);
    EXPECT_TRUE(Mentions(s, "at most 10 kOhm")) << testing::PrintToString(s.advice);
}

TEST(SummaryAdvice, SaysWhenNoPotSuitsBothSourceAndLoad) {
    Conditions c;
    c.sourceOhms = 10e3;
    c.loadOhms = 100e3;
    const Summary s = Summarize(Design(100e3), c);
    EXPECT_TRUE(Mentions(s, "No pot resistance suits both")) << testing::PrintToString(s.advice);
}

TEST(SummaryAdvice, StaysQuietForASourceAndLoadThatHardlyMatter) {
    Conditions c;
    c.sourceOhms = 100; // 0.2 % of R1
    c.loadOhms = 10e6;  // 200 R1
    EXPECT_TRUE(Summarize(Design(47e3), c).advice.empty());
}

TEST(SummaryAdvice, WritesDecimalPointsWhateverTheLocale) {
    // The window sets the user's locale; a decimal comma must not leak in.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        // Compile it where only this process looks (glibc reads LOCPATH).
        static char directory[] = "/tmp/sorvane-locale-XXXXXX";
        if (mkdtemp(directory) != nullptr &&
            std::system(("localedef -i de_DE -f UTF-8 " + std::string(directory) +
                         "/de_DE.UTF-8 >/dev/null 2>&1")
                            .c_str()) == 0) {
            setenv("LOCPATH", directory, 1);
        }
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "no German locale, and localedef could not make one";
        }
    }
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    Conditions c;
    c.taper = Taper::Linear();
    const Summary s = Summarize(Design(47e3), c);
    std::setlocale(LC_ALL, previous.c_str());
    if (const char* made = std::getenv("LOCPATH");
        made != nullptr && std::string(made).starts_with("/tmp/sorvane-locale-")) {
        std::filesystem::remove_all(made);
    }
    EXPECT_TRUE(Mentions(s, "12.9 dB")) << testing::PrintToString(s.advice);
}

} // namespace
} // namespace sorvane::analysis
