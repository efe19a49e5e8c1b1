// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Summary.h"
#include "HandDesign.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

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
        c.trebleTaper = c.bassTaper = taper;
        c.loadOhms = 1e6;
        return c;
    }
    const Network network = HandDesign(100e3);
};

TEST_F(MeasuredWithNgspice, LogPotsLoseAboutTwentyTwoDecibelsAtOneKilohertz) {
    const Summary s = Summarize(network, Measured(Taper::log()));
    EXPECT_NEAR(s.lossAt1kHzDb, 21.8, 0.1);
    EXPECT_NEAR(s.bassBoostDb, 15.0, 0.5);
    EXPECT_NEAR(s.bassCutDb, -14.0, 0.5);
    EXPECT_NEAR(s.trebleBoostDb, 12.0, 0.5);
    EXPECT_NEAR(s.trebleCutDb, -12.0, 0.5);
    EXPECT_LT(s.centreSpreadDb, 3.0);
    EXPECT_TRUE(s.advice.empty());
}

TEST_F(MeasuredWithNgspice, LinearPotsLeaveTheCentreCurveUnevenAndAdviseTheFlattestTaper) {
    const Summary s = Summarize(network, Measured(Taper::linear()));
    EXPECT_NEAR(s.centreSpreadDb, 12.7, 0.1);
    EXPECT_TRUE(Mentions(s, "12.7 dB"));
    EXPECT_TRUE(Mentions(s, "make it flattest"));
}

TEST_F(MeasuredWithNgspice, OutputImpedanceRisesToAboutASixthOfThePotAtCentre) {
    const Summary s = Summarize(network, Measured(Taper::log()));
    EXPECT_NEAR(s.maxOutputImpedanceOhms / network.R1, 0.154, 0.002);
    EXPECT_EQ(s.maxOutputImpedanceHz, 20.0);
}

TEST_F(MeasuredWithNgspice, InputImpedanceFallsToAboutSixPercentOfThePotWithTrebleBoosted) {
    Conditions c = Measured(Taper::log());
    c.treblePercent = 100;
    c.bassPercent = 0;
    const Summary s = Summarize(network, c);
    EXPECT_NEAR(s.minInputImpedanceOhms / network.R1, 0.064, 0.001);
    EXPECT_EQ(s.minInputImpedanceHz, 20000.0);
}

TEST(Summary, DoesNotDependOnThePotResistanceFromAnIdealSourceUnloaded) {
    const Summary a = Summarize(HandDesign(4.7e3), Conditions{});
    const Summary b = Summarize(HandDesign(470e3), Conditions{});
    EXPECT_NEAR(a.lossAt1kHzDb, b.lossAt1kHzDb, 1e-9);
    EXPECT_NEAR(a.bassBoostDb, b.bassBoostDb, 1e-9);
    EXPECT_NEAR(a.trebleCutDb, b.trebleCutDb, 1e-9);
    EXPECT_NEAR(a.centreSpreadDb, b.centreSpreadDb, 1e-9);
    EXPECT_NEAR(a.maxOutputImpedanceOhms / 4.7e3, b.maxOutputImpedanceOhms / 470e3, 1e-9);
}

struct AdviceCase {
    const char* name;
    double r1;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
    std::vector<std::string> mentioned; // empty: no advice at all
};

class SummaryAdvice : public ::testing::TestWithParam<AdviceCase> {};

// The ranges are those of the brute-force scan in SourceLoadFitTest, rounded
// to the three digits the sentences print, within what can be built: from
// 22 kOhm, where C4 = 22 uF kOhm / R1 reaches 1 uF, to 2 MOhm, the largest
// pot sold (C1 = 100 nF kOhm / R1 reaches 50 pF there too). The range of the
// scan for the 600 Ohm source, 66 kOhm to 15 MOhm, ends at 2 MOhm.
TEST_P(SummaryAdvice, NamesTheRangeOfR1ThatKeepsTheShapeOrSaysThatNoneDoes) {
    Conditions c;
    c.sourceOhms = GetParam().sourceOhms;
    c.loadOhms = GetParam().loadOhms;
    c.loadFarads = GetParam().loadFarads;
    const Summary s = Summarize(HandDesign(GetParam().r1), c);
    if (GetParam().mentioned.empty()) {
        EXPECT_TRUE(s.advice.empty()) << testing::PrintToString(s.advice);
    }
    for (const std::string& text : GetParam().mentioned) {
        EXPECT_TRUE(Mentions(s, text)) << text << " in " << testing::PrintToString(s.advice);
    }
    // The fixed factors are gone.
    EXPECT_FALSE(Mentions(s, "100 times"));
    EXPECT_FALSE(Mentions(s, "a tenth"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryAdvice,
                         ::testing::Values(
                             // 100 kOhm lies inside 66 kOhm .. 15 MOhm: nothing to advise.
                             AdviceCase{"Source600", 100e3, 600, std::nullopt, 0, {}},
                             AdviceCase{"Source600On47k",
                                        47e3,
                                        600,
                                        std::nullopt,
                                        0,
                                        {"The source of 600 Ω changes the shape",
                                         "R1 from 66 kΩ to 2 MΩ"}},
                             AdviceCase{"Cable1nF",
                                        100e3,
                                        0,
                                        std::nullopt,
                                        1e-9,
                                        {"The load of 1 nF changes", "R1 from 22 kΩ to 28.5 kΩ"}},
                             AdviceCase{"Source600Cable1nF",
                                        100e3,
                                        600,
                                        std::nullopt,
                                        1e-9,
                                        {"The source of 600 Ω and the load of 1 nF change",
                                         "No R1 that can be built (22 kΩ to 2 MΩ)", "buffer"}},
                             AdviceCase{"Source600Load100kOn22k",
                                        22e3,
                                        600,
                                        100e3,
                                        0,
                                        {"R1 from 57.2 kΩ to 116 kΩ", "R1 now 22 kΩ"}},
                             AdviceCase{"HardlyMatters", 47e3, 100, 10e6, 0, {}}),
                         [](const ::testing::TestParamInfo<AdviceCase>& param) {
                             return std::string(param.param.name);
                         });

struct BuildableCase {
    const char* name;
    double c4Factor; // C4 of the design times this
    std::optional<double> loadOhms;
    double loadFarads;
};

// The network with every impedance scaled by k, as a design for k times the
// pot follows it.
Network ScaledBy(Network n, double k) {
    for (double* ohms : {&n.R1, &n.R2, &n.R3, &n.R4, &n.R5}) {
        *ohms *= k;
    }
    for (double* farads : {&n.C1, &n.C2, &n.C3, &n.C4}) {
        *farads /= k;
    }
    return n;
}

class BuildableR1Range : public ::testing::TestWithParam<BuildableCase> {};

// The ends of the range are where the build warnings begin: 2 % beyond
// either end the summary of the scaled network warns, 2 % inside it does
// not. A tenth of the design's C4 lets the input impedance set the lower end
// (0.0636 R1 unloaded: 15.7 kOhm), and a heavy load moves it from there.
TEST_P(BuildableR1Range, EndsWhereTheBuildWarningsBegin) {
    const BuildableCase& c = GetParam();
    Network network = HandDesign(100e3);
    network.C4 *= c.c4Factor;
    Conditions conditions;
    conditions.loadOhms = c.loadOhms;
    conditions.loadFarads = c.loadFarads;
    const R1Range range = Summarize(network, conditions).buildableR1;
    ASSERT_LT(range.lowestOhms, range.highestOhms);
    const auto warns = [&](double r1) {
        return !Summarize(ScaledBy(network, r1 / network.R1), conditions).warnings.empty();
    };
    EXPECT_TRUE(warns(range.lowestOhms * 0.98)) << range.lowestOhms;
    EXPECT_FALSE(warns(range.lowestOhms * 1.02)) << range.lowestOhms;
    EXPECT_FALSE(warns(range.highestOhms * 0.98)) << range.highestOhms;
    EXPECT_TRUE(warns(range.highestOhms * 1.02)) << range.highestOhms;
    std::printf("%s: %g to %g ohm\n", c.name, range.lowestOhms, range.highestOhms);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildableR1Range,
                         ::testing::Values(BuildableCase{"Open", 1, std::nullopt, 0},
                                           BuildableCase{"Cable1nF", 1, std::nullopt, 1e-9},
                                           BuildableCase{"SmallC4", 0.1, std::nullopt, 0},
                                           BuildableCase{"SmallC4Load1k", 0.1, 1e3, 10e-9},
                                           BuildableCase{"SmallC4Load100", 0.1, 100, 100e-9}),
                         [](const ::testing::TestParamInfo<BuildableCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(BuildableR1Range, IsTheRangeByHandForTheDesign) {
    // C4 = 22 uF kOhm / R1 reaches 1 uF at 22 kOhm; pots are sold up to 2 MOhm.
    const R1Range range = Summarize(HandDesign(47e3), Conditions{}).buildableR1;
    EXPECT_NEAR(range.lowestOhms, 22e3, 1e-6);
    EXPECT_NEAR(range.highestOhms, 2e6, 1e-6);
}

TEST(SummaryAdvice, AdvisesTheFlattestTaperOnlyWhenTheChosenOneIsMoreThanADecibelWorse) {
    // 10 %: 1.59 dB against 0.67 dB at the best share, within the margin.
    Conditions c;
    EXPECT_TRUE(Summarize(HandDesign(100e3), c).advice.empty());
    c.trebleTaper = c.bassTaper = Taper(0.2);
    const Summary s = Summarize(HandDesign(100e3), c);
    EXPECT_TRUE(Mentions(s, "8.4 % of the track")) << testing::PrintToString(s.advice);
    EXPECT_TRUE(Mentions(s, "0.67 dB")) << testing::PrintToString(s.advice);
}

struct WarningCase {
    const char* name;
    double r1;
    std::vector<std::string> mentioned; // empty: no warning
};

class BuildWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(BuildWarnings, NameThePartsThatAreHardToBuyOrDrive) {
    const Summary s = Summarize(HandDesign(GetParam().r1), Conditions{});
    EXPECT_EQ(s.warnings.empty(), GetParam().mentioned.empty())
        << testing::PrintToString(s.warnings);
    for (const std::string& text : GetParam().mentioned) {
        bool found = false;
        for (const std::string& warning : s.warnings) {
            found = found || warning.find(text) != std::string::npos;
        }
        EXPECT_TRUE(found) << text << " in " << testing::PrintToString(s.warnings);
    }
}

// C4 = 22 µF kOhm / R1, C1 = 100 nF kOhm / R1, lowest |Zin| = 0.0636 R1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildWarnings,
    ::testing::Values(WarningCase{"Ordinary", 100e3, {}},
                      WarningCase{"JustBelowOneMicrofarad", 22.5e3, {}},
                      WarningCase{"JustAboveOneMicrofarad", 21.5e3, {"C4 of 1.02 µF"}},
                      WarningCase{"InputBelowOneKilohm", 10e3, {"C4 of 2.2 µF", "636 Ω"}},
                      WarningCase{"SmallPot", 0.9e3, {"Pots of 900 Ω"}},
                      WarningCase{"LargePot", 2.1e6, {"C1 of 47.6 pF", "Pots of 2.1 MΩ"}},
                      WarningCase{"BelowTwoMegohms", 1.9e6, {}}),
    [](const ::testing::TestParamInfo<WarningCase>& param) {
        return std::string(param.param.name);
    });

TEST(Summary, GivesTheImpedanceExtremesOverAllKnobsBesideThoseAtTheKnobs) {
    const Summary s = Summarize(HandDesign(100e3), Conditions{});
    // At the centre 9.92 kOhm and 15.4 kOhm; over all knobs 6.36 kOhm
    // (treble 100 %, bass 0 %) and more than 25 kOhm.
    EXPECT_NEAR(s.minInputImpedanceOhms, 9.92e3, 0.01e3);
    EXPECT_NEAR(s.allKnobs.minInput.ohms, 6.36e3, 0.01e3);
    EXPECT_NEAR(s.maxOutputImpedanceOhms, 15.4e3, 0.1e3);
    EXPECT_GT(s.allKnobs.maxOutput.ohms, 25e3);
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
    c.trebleTaper = c.bassTaper = Taper::linear();
    c.loadFarads = 1e-9;
    const Summary s = Summarize(HandDesign(47e3), c);
    const Summary comma = Summarize(HandDesign(47e3), c, ',');
    std::setlocale(LC_ALL, previous.c_str());
    if (const char* made = std::getenv("LOCPATH");
        made != nullptr && std::string(made).starts_with("/tmp/sorvane-locale-")) {
        std::filesystem::remove_all(made);
    }
    EXPECT_TRUE(Mentions(s, "12.9 dB")) << testing::PrintToString(s.advice);
    // Asked for, the separator goes into every number of the sentences.
    EXPECT_TRUE(Mentions(comma, "12,9 dB")) << testing::PrintToString(comma.advice);
    EXPECT_TRUE(Mentions(comma, "8,4 %")) << testing::PrintToString(comma.advice);
    for (const std::string& sentence : comma.advice) {
        for (std::size_t i = 1; i + 1 < sentence.size(); ++i) {
            const bool digitsAround = std::isdigit(static_cast<unsigned char>(sentence[i - 1])) &&
                                      std::isdigit(static_cast<unsigned char>(sentence[i + 1]));
            EXPECT_FALSE(digitsAround && sentence[i] == '.') << sentence;
        }
    }
}

} // namespace
} // namespace sorvane::analysis
