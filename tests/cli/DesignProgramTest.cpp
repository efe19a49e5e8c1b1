// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Values set by hand and designs to targets, end to end through the program:
// the response of hand-set values against a nodal solution written in the
// test, the refusals of what cannot be designed, and what the summary, the
// parts list and a batch record say about the values.
#include "JsonReader.h"
#include "ProgramRun.h"

#include "../analysis/HandDesign.h"
#include "../common/IndependentNodal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::JsonObject;
using ::sorvane::cli::test::ReadJsonObject;
using ::sorvane::cli::test::RunProgram;
using ::sorvane::cli::test::SplitLines;

const std::vector<std::string> kPlainEnvironment = {"LC_ALL=C"};

struct HandCase {
    const char* name;
    std::vector<std::string> options; // the --set options, the knobs, taper, source and load
    double potKiloOhms;               // the VALUE
    testcases::NodalValues values;    // the network they make, written out here
    double trebleShare, bassShare;    // of the track below each wiper
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

// The calculated network of a VALUE with some elements replaced.
testcases::NodalValues Calculated(double potKiloOhms) {
    const analysis::Network n = analysis::HandDesign(potKiloOhms * 1e3);
    return {n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
}

HandCase UnequalPotsLogTaper() {
    testcases::NodalValues v = Calculated(100);
    v.R3 = 47e3;
    v.R2 = 4.7e3;
    v.C3 = 47e-9;
    v.C1 = 2.2e-9;
    // 30 % and 85 % of a log pot with 10 % at centre.
    return {"UnequalPotsLogTaper",
            {"--set", "R3=47k", "--set", "r2=4k7", "--set=C3=47n", "--set", "C1=2.2nF", "--treble",
             "30", "--bass", "85", "--source-ohms", "600", "--load-ohms", "47k", "--load-farads",
             "100p"},
            100,
            v,
            testcases::TaperShare(30, 0.1),
            testcases::TaperShare(85, 0.1),
            600,
            47e3,
            100e-12};
}

HandCase EveryOtherElementLinear() {
    testcases::NodalValues v = Calculated(47);
    v.R1 = 250e3;
    v.R4 = 820;
    v.R5 = 10e3;
    v.C2 = 22e-9;
    v.C4 = 330e-9;
    return {"EveryOtherElementLinear",
            {"--set",  "R1=250k", "--set",         "R4=820R", "--set",       "R5=10000", "--set",
             "C2=22n", "--set",   "C4=0.33u",      "--taper", "linear",      "--treble", "70",
             "--bass", "20",      "--source-ohms", "1k",      "--load-ohms", "10k"},
            47,
            v,
            0.7,
            0.2,
            1e3,
            10e3,
            0};
}

class HandSetValues : public testing::TestWithParam<HandCase> {};

TEST_P(HandSetValues, GiveTheResponseOfANodalSolutionOfThoseValues) {
    const HandCase& c = GetParam();
    std::vector<std::string> arguments = {"--response", "--points-per-decade", "10"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(std::to_string(c.potKiloOhms));
    const auto result = RunProgram(arguments, "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    std::istringstream lines(result.output);
    std::string line;
    std::getline(lines, line); // the header
    int points = 0;
    while (std::getline(lines, line)) {
        const double hz = std::stod(line.substr(0, line.find(',')));
        const double db = std::stod(line.substr(line.find(',') + 1));
        const double expected = testcases::NodalDb(
            c.values, {c.trebleShare, c.bassShare, c.sourceOhms, c.loadOhms, c.loadFarads}, hz);
        EXPECT_NEAR(db, expected, 1e-3) << hz << " Hz";
        ++points;
    }
    EXPECT_EQ(points, 31);
}

INSTANTIATE_TEST_SUITE_P(, HandSetValues,
                         testing::Values(UnequalPotsLogTaper(), EveryOtherElementLinear()),
                         [](const testing::TestParamInfo<HandCase>& param) {
                             return std::string(param.param.name);
                         });

struct RefusalCase {
    std::vector<std::string> options;
    const char* named; // the option the message names
};

class DesignOptionsThatCannotBeUsed : public testing::TestWithParam<RefusalCase> {};

TEST_P(DesignOptionsThatCannotBeUsed, AreUsageErrorsNamingTheOption) {
    std::vector<std::string> arguments = {"--summary"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back("100");
    const auto result = RunProgram(arguments, "", kPlainEnvironment);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().named), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    , DesignOptionsThatCannotBeUsed,
    testing::Values(RefusalCase{{"--set", "R6=1k"}, "--set needs NAME=VALUE"},
                    RefusalCase{{"--set", "C1=4k7"}, "--set needs"}, // ohms for a capacitor
                    RefusalCase{{"--set", "R2=47n"}, "--set needs"}, // farads for a resistor
                    RefusalCase{{"--set", "R2=-1k"}, "--set needs"},
                    RefusalCase{{"--set", "R2=2T"}, "--set needs"}, // beyond 1 TOhm
                    RefusalCase{{"--set", "C3=0"}, "--set needs"},
                    RefusalCase{{"--set", "R2"}, "--set needs"},
                    RefusalCase{{"--set", "R2=1k", "--set", "r2=2k"}, "--set R2 is given more"},
                    RefusalCase{{"--bass-target", "0@100"}, "--bass-target needs"},
                    RefusalCase{{"--bass-target", "-6@100"}, "--bass-target needs"},
                    RefusalCase{{"--treble-target", "12@5"}, "--treble-target needs"},
                    RefusalCase{{"--treble-target", "12@50k"}, "--treble-target needs"},
                    RefusalCase{{"--treble-target", "12"}, "--treble-target needs"},
                    RefusalCase{{"--treble-target", "12@10kohm"}, "--treble-target needs"},
                    RefusalCase{{"--flat-within", "0"}, "--flat-within needs"},
                    RefusalCase{{"--bass-target", "12@20k", "--treble-target", "12@10k"},
                                "--bass-target needs a frequency below"}));

TEST(TheSummaryAndThePartsList, SayWhichValuesWereSetByHand) {
    const std::vector<std::string> set = {"--set", "C3=47n", "--set", "R2=4k7", "--set", "R3=47k"};
    std::vector<std::string> summaryArguments = {"--summary"};
    summaryArguments.insert(summaryArguments.end(), set.begin(), set.end());
    summaryArguments.push_back("100");
    const auto summary = RunProgram(summaryArguments, "", kPlainEnvironment);
    ASSERT_EQ(summary.status, 0) << summary.errors;
    EXPECT_EQ(summary.output.rfind("Set by hand: R2 = 4.7 kΩ, R3 = 47 kΩ, C3 = 47 nF\n"
                                   "Pot resistances R1 (treble), R3 (bass): 100 kOhm, 47 kOhm\n",
                                   0),
              0u)
        << summary.output;

    std::vector<std::string> partsArguments = {"--parts"};
    partsArguments.insert(partsArguments.end(), set.begin(), set.end());
    partsArguments.push_back("100");
    const auto parts = RunProgram(partsArguments, "", kPlainEnvironment);
    ASSERT_EQ(parts.status, 0) << parts.errors;
    std::vector<std::string> origins;
    for (const std::string& row : SplitLines(parts.output)) {
        origins.push_back(row.substr(0, 2) + ":" + row.substr(row.rfind(',') + 1));
    }
    EXPECT_EQ(origins, (std::vector<std::string>{
                           "de:origin\r", "R1:calculated\r", "R2:set by hand\r", "R3:set by hand\r",
                           "R4:calculated\r", "R5:calculated\r", "C1:calculated\r",
                           "C2:calculated\r", "C3:set by hand\r", "C4:calculated\r"}));
}

} // namespace
} // namespace sorvane::cli
