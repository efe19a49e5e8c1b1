// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/StandardValues.h"
#include "HandDesign.h"

#include "sorvane/analysis/Response.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

// The tables as IEC 60063 publishes them.
const std::vector<double> kPublishedE6 = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
const std::vector<double> kPublishedE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7,
                                           3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
const std::vector<double> kPublishedE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0,
                                           2.2, 2.4, 2.7, 3.0, 3.3, 3.6, 3.9, 4.3,
                                           4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
const std::vector<double> kPublishedE48 = {
    1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69, 1.78, 1.87, 1.96, 2.05,
    2.15, 2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01, 3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42,
    4.64, 4.87, 5.11, 5.36, 5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53};
const std::vector<double> kPublishedE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

struct PublishedTable {
    Series series;
    std::vector<double> values;
};

class SeriesTable : public ::testing::TestWithParam<PublishedTable> {};

TEST_P(SeriesTable, HoldsThePublishedValues) {
    const std::vector<double>& values = SeriesValues(GetParam().series);
    ASSERT_EQ(values.size(), GetParam().values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_DOUBLE_EQ(values[i], GetParam().values[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Iec60063, SeriesTable,
                         ::testing::Values(PublishedTable{Series::E6, kPublishedE6},
                                           PublishedTable{Series::E12, kPublishedE12},
                                           PublishedTable{Series::E24, kPublishedE24},
                                           PublishedTable{Series::E48, kPublishedE48},
                                           PublishedTable{Series::E96, kPublishedE96},
                                           PublishedTable{Series::Potentiometer,
                                                          {1.0, 2.0, 2.2, 2.5, 4.7, 5.0}}),
                         [](const ::testing::TestParamInfo<PublishedTable>& param) {
                             return std::string(SeriesName(param.param.series));
                         });

TEST(SeriesTable, HoldsE192WithItsExceptionAtNineTwenty) {
    const std::vector<double>& e192 = SeriesValues(Series::E192);
    ASSERT_EQ(e192.size(), 192u);
    // Spot checks of the published table, 9.20 where rounding would give 9.19.
    const std::vector<std::pair<std::size_t, double>> entries = {
        {0, 1.00},   {1, 1.01},   {3, 1.04},   {7, 1.09},   {45, 1.72},  {96, 3.16}, {100, 3.32},
        {180, 8.66}, {184, 9.09}, {185, 9.20}, {186, 9.31}, {190, 9.76}, {191, 9.88}};
    for (const auto& [index, value] : entries) {
        EXPECT_DOUBLE_EQ(e192[index], value) << index;
    }
}

TEST(SeriesName, ReadsBackWhatItWritesInEitherCase) {
    for (Series s :
         {Series::E6, Series::E12, Series::E24, Series::E48, Series::E96, Series::E192}) {
        EXPECT_EQ(SeriesFromName(SeriesName(s)), s);
    }
    EXPECT_EQ(SeriesFromName("e24"), Series::E24);
    EXPECT_EQ(SeriesName(Series::Potentiometer), "pot");
    EXPECT_EQ(SeriesFromName("pot"), std::nullopt);
    EXPECT_EQ(SeriesFromName("E25"), std::nullopt);
    EXPECT_EQ(SeriesFromName("E2"), std::nullopt);
    EXPECT_EQ(SeriesFromName(""), std::nullopt);
}

struct Nearest {
    const char* name;
    double value;
    Series series;
    double expected; // chosen by hand in log scale
};

class NearestStandardValue : public ::testing::TestWithParam<Nearest> {};

TEST_P(NearestStandardValue, IsTheClosestOnALogScale) {
    const double got = NearestStandard(GetParam().value, GetParam().series);
    EXPECT_NEAR(got, GetParam().expected, 1e-12 * GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestStandardValue,
    ::testing::Values(Nearest{"ExactValueStays", 47e3, Series::E24, 47e3},
                      Nearest{"SixKilohmRoundsUpInE24", 6e3, Series::E24, 6.2e3},
                      // 3.148 lies below the linear midpoint 3.15 but above the geometric 3.1464.
                      Nearest{"AboveTheGeometricMeanGoesUp", 3.148e3, Series::E24, 3.3e3},
                      Nearest{"BelowTheGeometricMeanGoesDown", 3.145e3, Series::E24, 3.0e3},
                      Nearest{"TopOfADecadeGoesToTheNext", 9.6e-9, Series::E12, 10e-9},
                      Nearest{"BottomOfADecadeGoesToThePrevious", 1.04e-6, Series::E6, 1.0e-6},
                      Nearest{"SmallCapacitor", 2.12766e-9, Series::E12, 2.2e-9},
                      Nearest{"NineNineteenIsNineTwentyInE192", 9.19e3, Series::E192, 9.2e3},
                      Nearest{"PotBetweenTwoAndAHalfAndFourSeven", 3.3e3, Series::Potentiometer,
                              2.5e3},
                      Nearest{"PotAboveTheGeometricMean", 3.5e3, Series::Potentiometer, 4.7e3},
                      Nearest{"LargePot", 1.3e6, Series::Potentiometer, 1e6}),
    [](const ::testing::TestParamInfo<Nearest>& param) { return param.param.name; });

struct Step {
    const char* name;
    double from;
    Series series;
    int steps;
    double expected; // read off the published tables
};

class SteppingAStandardValue : public ::testing::TestWithParam<Step> {};

TEST_P(SteppingAStandardValue, GivesTheValueThatManyPlacesAlongTheSeries) {
    const Step& s = GetParam();
    EXPECT_NEAR(StepStandard(s.from, s.series, s.steps), s.expected, 1e-12 * s.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteppingAStandardValue,
    ::testing::Values(Step{"UpOneInE12", 4.7e3, Series::E12, 1, 5.6e3},
                      Step{"DownOneAcrossADecade", 100, Series::E24, -1, 91},
                      Step{"UpOneAcrossADecade", 9.1e3, Series::E24, 1, 10e3},
                      Step{"DownTwoAcrossADecade", 1e-9, Series::E12, -2, 680e-12},
                      Step{"UpAWholeDecade", 3.3e-6, Series::E6, 6, 33e-6},
                      Step{"NoStep", 2.2e-9, Series::E12, 0, 2.2e-9},
                      Step{"E96", 10.2e3, Series::E96, -2, 9.76e3}),
    [](const ::testing::TestParamInfo<Step>& param) { return param.param.name; });

TEST(NearestStandardValue, RefusesValuesWithoutAScale) {
    for (double v : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW((void)NearestStandard(v, Series::E24), std::invalid_argument) << v;
    }
}

// The 47 kOhm design, in SI units.
Network Design47k() {
    Network n;
    n.R1 = n.R3 = 47e3;
    n.R2 = 4.7e3;
    n.R4 = 470;
    n.R5 = 2.82e3;
    n.C1 = 2.12766e-9;
    n.C2 = 31.9149e-9;
    n.C3 = 46.8085e-9;
    n.C4 = 468.085e-9;
    return n;
}

TEST(StandardChoice, TakesPotsFromThePotValuesAndTheRestFromTheirSeries) {
    const StandardChoice choice = ChooseStandardValues(Design47k(), Conditions{});
    // Chosen by hand: 2.82k -> 2.7k (E24), 2.13n -> 2.2n, 31.9n -> 33n,
    // 46.8n -> 47n, 468n -> 470n (E12).
    const std::vector<std::pair<std::string, double>> expected = {
        {"R1", 47e3},   {"R2", 4.7e3}, {"R3", 47e3},  {"R4", 470},   {"R5", 2.7e3},
        {"C1", 2.2e-9}, {"C2", 33e-9}, {"C3", 47e-9}, {"C4", 470e-9}};
    ASSERT_EQ(choice.parts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StandardPart& part = choice.parts[i];
        EXPECT_EQ(part.designator, expected[i].first);
        EXPECT_NEAR(part.standard, expected[i].second, 1e-12 * expected[i].second)
            << part.designator;
        EXPECT_EQ(part.isPotentiometer, part.designator == "R1" || part.designator == "R3");
        EXPECT_EQ(part.isCapacitor, part.designator[0] == 'C');
        EXPECT_EQ(part.series, part.isPotentiometer ? Series::Potentiometer
                               : part.isCapacitor   ? Series::E12
                                                    : Series::E24);
    }
    EXPECT_EQ(choice.network.R5, choice.parts[4].standard);
    EXPECT_EQ(choice.network.C4, choice.parts[8].standard);
}

TEST(StandardChoice, ChangesNothingWhenEveryValueIsAlreadyStandard) {
    Network n = Design47k();
    n.R5 = 2.7e3;
    n.C1 = 2.2e-9;
    n.C2 = 33e-9;
    n.C3 = 47e-9;
    n.C4 = 470e-9;
    EXPECT_EQ(ChooseStandardValues(n, Conditions{}).worstChangeDb, 0.0);
}

TEST(StandardChoice, ChangesNothingWhenRoundingScalesEveryImpedanceAlike) {
    // Every resistor 3 % above a standard value and every capacitor 3 % below
    // one: rounding each part on its own scales every impedance by 1/1.03,
    // which leaves the gain of the network alone (it is a ratio of
    // impedances). A check that compared the wrong networks, or at a
    // different setting, would see the 3 %.
    const Network standard = Design47k();
    Network n = standard;
    for (double* r : {&n.R1, &n.R2, &n.R3, &n.R4, &n.R5}) {
        *r *= 1.03;
    }
    n.R5 = 2.7e3 * 1.03;
    n.C1 = 2.2e-9 / 1.03;
    n.C2 = 33e-9 / 1.03;
    n.C3 = 47e-9 / 1.03;
    n.C4 = 470e-9 / 1.03;
    const StandardChoice choice =
        ChooseStandardValues(n, Conditions{}, Series::E24, Series::E12, Rounding::EachOnItsOwn);
    EXPECT_NEAR(choice.network.R2, 4.7e3, 1e-9);
    EXPECT_NEAR(choice.network.C2, 33e-9, 1e-21);
    EXPECT_LT(choice.worstChangeDb, 1e-9);
    // A source does not scale with the network: it now sees 3 % lower
    // impedances, as if the source were 3 % larger. The input impedance
    // falls to about 0.0636 R1 = 2.99 kOhm; 1 kOhm in front of it changes the
    // level by 20 log10((2990 + 1030) / (2990 + 1000)) = 0.065 dB at most.
    Conditions source;
    source.sourceOhms = 1e3;
    const double withSource =
        ChooseStandardValues(n, source, Series::E24, Series::E12, Rounding::EachOnItsOwn)
            .worstChangeDb;
    EXPECT_GT(withSource, 0.03);
    EXPECT_LT(withSource, 0.066);
}

struct Measured {
    const char* name;
    double r1;
    Rounding rounding;
    double worstChangeDb;
};

class RoundingTheParts : public ::testing::TestWithParam<Measured> {};

TEST_P(RoundingTheParts, ChangesTheResponseAsMeasured) {
    const StandardChoice choice = ChooseStandardValues(
        HandDesign(GetParam().r1), Conditions{}, Series::E24, Series::E12, GetParam().rounding);
    EXPECT_EQ(choice.rounding, GetParam().rounding);
    EXPECT_NEAR(choice.worstChangeDb, GetParam().worstChangeDb, 0.01);
}

// Measured by an independent nodal solution over the band at the nine settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundingTheParts,
    ::testing::Values(Measured{"EachOnItsOwnAt33k3", 33.3e3, Rounding::EachOnItsOwn, 1.95},
                      Measured{"PotFirstAt33k3", 33.3e3, Rounding::PotFirst, 0.86},
                      Measured{"EachOnItsOwnAt68k", 68e3, Rounding::EachOnItsOwn, 2.14},
                      Measured{"PotFirstAt68k", 68e3, Rounding::PotFirst, 0.83}),
    [](const ::testing::TestParamInfo<Measured>& param) { return std::string(param.param.name); });

TEST(StandardChoice, DerivesThePartsFromTheStandardPotByDefault) {
    // 33.3 kOhm: the pot becomes 25 kOhm (the calculated column keeps 33.3 k), and the design for
    // 25 kOhm wants R2 = 2.5 k, R4 = 250, R5 = 1.5 k, C1 = 4 n, C2..C4 = 60, 88, 880 n. Rounded by
    // hand on a log scale: 2.4 k (E24), 240, 1.5 k; 3.9 n (E12), 56 n, 82 n, 820 n.
    const StandardChoice choice = ChooseStandardValues(HandDesign(33.3e3), Conditions{});
    const std::vector<std::array<double, 2>> expected = {
        {33.3e3, 25e3}, {2.5e3, 2.4e3}, {33.3e3, 25e3}, {250, 240},      {1.5e3, 1.5e3},
        {4e-9, 3.9e-9}, {60e-9, 56e-9}, {88e-9, 82e-9}, {880e-9, 820e-9}};
    ASSERT_EQ(choice.parts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(choice.parts[i].calculated, expected[i][0], 1e-9 * expected[i][0])
            << choice.parts[i].designator;
        EXPECT_NEAR(choice.parts[i].standard, expected[i][1], 1e-12 * expected[i][1])
            << choice.parts[i].designator;
    }
}

class SoldPots : public ::testing::TestWithParam<std::array<double, 2>> {};

TEST_P(SoldPots, AreNeverBelowOneKilohmNorAboveTwoMegohms) {
    const double r1 = GetParam()[0];
    for (Rounding rounding : {Rounding::PotFirst, Rounding::EachOnItsOwn}) {
        const StandardChoice choice =
            ChooseStandardValues(HandDesign(r1), Conditions{}, Series::E24, Series::E12, rounding);
        EXPECT_EQ(choice.network.R1, GetParam()[1]) << r1;
        EXPECT_EQ(choice.network.R3, GetParam()[1]) << r1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoldPots,
    ::testing::Values(std::array<double, 2>{100.5, 1e3}, std::array<double, 2>{700, 1e3},
                      std::array<double, 2>{1.2e3, 1e3}, std::array<double, 2>{1.9e6, 2e6},
                      std::array<double, 2>{3.5e6, 2e6}, std::array<double, 2>{14.999e6, 2e6}));

TEST(FinerSeriesNote, SaysWhyE48ChangesTheResponseMoreThanE24) {
    // The 47 kOhm design wants R2 = 4.7 kOhm, an E24 value; E48 has 4.64 k
    // and 4.87 k.
    const StandardChoice e48 = ChooseStandardValues(Design47k(), Conditions{}, Series::E48);
    const StandardChoice e24 = ChooseStandardValues(Design47k(), Conditions{}, Series::E24);
    ASSERT_GT(e48.worstChangeDb, e24.worstChangeDb);
    const std::string note =
        FinerSeriesNote(Design47k(), Conditions{}, e48, Series::E48, kDefaultCapacitorSeries, ',');
    for (const char* text :
         {"E24 would change the response less", "R2", "4,64 kΩ in E48", "4,7 kΩ in E24"}) {
        EXPECT_NE(note.find(text), std::string::npos) << text << " in " << note;
    }
    // Nothing to explain where E24 is chosen, or where E48 does better.
    EXPECT_EQ(FinerSeriesNote(Design47k(), Conditions{}, e24, Series::E24, Series::E12), "");
    const StandardChoice at100k =
        ChooseStandardValues(HandDesign(100e3), Conditions{}, Series::E48);
    EXPECT_EQ(FinerSeriesNote(HandDesign(100e3), Conditions{}, at100k, Series::E48, Series::E12),
              "");
}

} // namespace
} // namespace sorvane::analysis
