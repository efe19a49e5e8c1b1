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

#include <algorithm>
#include <array>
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

using ::sorvane::cli::test::kPlainEnvironment;

// One network described twice: as the options given to the program and as the numbers given to the
// nodal solution. The two must say the same thing, so a change to an option needs the matching
// change in the numbers.
struct HandCase {
    const char* name;
    std::vector<std::string> options; // the --set options, the knobs, taper, source and load
    double potKiloOhms;               // the VALUE
    testcases::NodalValues values;    // the network they make, written out here
    // Fractions from 0 to 1, with the taper already applied; they are not the knob percentages of
    // the options.
    double trebleShare, bassShare;    // of the track below each wiper
    double sourceOhms;
    // Empty when the options name no load resistance.
    std::optional<double> loadOhms;
    double loadFarads;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure.
void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

// The calculated network of a VALUE with some elements replaced.
testcases::NodalValues Calculated(double potKiloOhms) {
    // HandDesign takes ohms, while VALUE is in kilohms.
    const analysis::Network n = analysis::HandDesign(potKiloOhms * 1e3);
    // Filled by position, so the order must be that of the members of NodalValues.
    return {n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
}

// Gives the two pots different resistances: R1 keeps the 100 kOhm of VALUE while R3 becomes 47
// kOhm. The options also vary the spelling, with a lower-case name, 4k7 for 4.7e3, --set= in one
// argument, and a value with its unit.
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

// Sets the five elements the case above leaves calculated, so the two cases together replace each
// of the nine once. On a linear taper the share is the knob percentage over 100, hence 70 gives
// 0.7. With no --load-farads the load capacitance is 0.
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

// Runs the program's response table and solves the same network independently at each frequency
// printed.
TEST_P(HandSetValues, GiveTheResponseOfANodalSolutionOfThoseValues) {
    const HandCase& c = GetParam();
    std::vector<std::string> arguments = {"--response", "--points-per-decade", "10"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // to_string writes 100 as "100.000000", so VALUE also arrives with trailing zeros.
    arguments.push_back(std::to_string(c.potKiloOhms));
    const auto result = RunProgram(arguments, "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    std::istringstream lines(result.output);
    std::string line;
    std::getline(lines, line); // the header
    int points = 0;
    while (std::getline(lines, line)) {
        const double hz = std::stod(line.substr(0, line.find(',')));
        // stod stops at the first character that cannot belong to a number, so the line end after
        // the level does no harm.
        const double db = std::stod(line.substr(line.find(',') + 1));
        const double expected = testcases::NodalDb(
            c.values, {c.trebleShare, c.bassShare, c.sourceOhms, c.loadOhms, c.loadFarads}, hz);
        // The comparison is in decibels and allows a thousandth of one, which also has to cover
        // the rounding of the printed columns.
        EXPECT_NEAR(db, expected, 1e-3) << hz << " Hz";
        ++points;
    }
    // Ten points per decade over three decades, plus the closing end point. The count also catches
    // an empty table, for which the loop above would check nothing.
    EXPECT_EQ(points, 31);
}

INSTANTIATE_TEST_SUITE_P(, HandSetValues,
                         testing::Values(UnequalPotsLogTaper(), EveryOtherElementLinear()),
                         [](const testing::TestParamInfo<HandCase>& param) {
                             // The name becomes part of the test name, so it may hold only
                             // letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// Options the program must refuse, and the start of the message that says why.
struct RefusalCase {
    std::vector<std::string> options;
    const char* named; // the option the message names
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    for (const std::string& option : c.options) {
        *os << option << " ";
    }
}

class DesignOptionsThatCannotBeUsed : public testing::TestWithParam<RefusalCase> {};

// The options stand between a valid report option and a valid VALUE, so they alone can cause the
// refusal. Nothing may reach the output before the error is found.
TEST_P(DesignOptionsThatCannotBeUsed, AreUsageErrorsNamingTheOption) {
    std::vector<std::string> arguments = {"--summary"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back("100");
    const auto result = RunProgram(arguments, "", kPlainEnvironment);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().named), std::string::npos) << result.errors;
}

// The cases mark the edges of what is accepted. The unit must suit the element, a resistance must
// be positive and at most 1 TOhm, and names are compared without regard to case, so r2 repeats R2.
// A target needs a level above 0 and a frequency within range: 5 Hz and 50 kHz are both outside it
// for treble. Two targets valid by themselves still clash when the bass frequency, here 20 kHz, is
// not below the treble one of 10 kHz.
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

// The values are given as C3, R2, R3 but must be listed as R2, R3, C3, in the order of the network
// rather than of the options.
TEST(TheSummaryAndThePartsList, SayWhichValuesWereSetByHand) {
    const std::vector<std::string> set = {"--set", "C3=47n", "--set", "R2=4k7", "--set", "R3=47k"};
    std::vector<std::string> summaryArguments = {"--summary"};
    summaryArguments.insert(summaryArguments.end(), set.begin(), set.end());
    summaryArguments.push_back("100");
    const auto summary = RunProgram(summaryArguments, "", kPlainEnvironment);
    ASSERT_EQ(summary.status, 0) << summary.errors;
    // rfind with position 0 can match only at the very start, so these must be the first two lines
    // of the summary.
    EXPECT_EQ(summary.output.rfind("Set by hand: R2 = 4.7 kΩ, R3 = 47 kΩ, C3 = 47 nF\n"
                                   "Pot resistances R1 (treble), R3 (bass): 100 kΩ, 47 kΩ\n",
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
        // Reduces a row to its first two characters and its last field. Cutting at the last comma
        // avoids parsing quoted fields that hold commas of their own, since the origin has none.
        origins.push_back(row.substr(0, 2) + ":" + row.substr(row.rfind(',') + 1));
    }
    // The list keeps the carriage return of each row, because the rows end in CRLF and are split
    // at the line feed. The header is reduced like the rest and comes out as "de:origin".
    EXPECT_EQ(origins, (std::vector<std::string>{
                           "de:origin\r", "R1:calculated\r", "R2:set by hand\r", "R3:set by hand\r",
                           "R4:calculated\r", "R5:calculated\r", "C1:calculated\r",
                           "C2:calculated\r", "C3:set by hand\r", "C4:calculated\r"}));
}

// A missing member gives NAN, which fails the near, equal and at-most checks made on it below. A
// member that is not a number throws instead.
double Number(const JsonObject& object, const std::string& key) {
    const auto member = object.find(key);
    return member == object.end() ? NAN : std::get<double>(member->second.value);
}

const JsonObject& Object(const JsonObject& object, const std::string& key) {
    // Static, so the reference returned for a missing member stays valid. Looking up a number in
    // this empty object gives NAN, and the failure shows at the check.
    static const JsonObject kNone;
    const auto member = object.find(key);
    return member == object.end() ? kNone : std::get<JsonObject>(member->second.value);
}

// The four shelves of a network (the program's default log pots, 10 % of
// the track at centre) from a 600 ohm source into 100 kOhm, measured by the
// nodal solution of the test.
std::array<double, 4> Shelves(const JsonObject& values) {
    const testcases::NodalValues v = {
        Number(values, "R1"), Number(values, "R2"), Number(values, "R3"),
        Number(values, "R4"), Number(values, "R5"), Number(values, "C1"),
        Number(values, "C2"), Number(values, "C3"), Number(values, "C4")};
    // The 600 ohm source and 100 kOhm load must match the options of the test below, or the
    // measured shelves would belong to another circuit.
    const auto db = [&v](double treble, double bass, double hz) {
        return testcases::NodalDb(v, {treble, bass, 600, 100e3, 0}, hz);
    };
    // Each shelf is the level with one knob at an end of its track less the level with both at
    // centre, at the same frequency, so the loss common to both cancels. Share 1 is full boost, 0
    // full cut and 0.1 the centre. The order is bass boost, bass cut, treble boost, treble cut.
    return {db(0.1, 1, 100) - db(0.1, 0.1, 100), db(0.1, 0, 100) - db(0.1, 0.1, 100),
            db(1, 0.1, 10e3) - db(0.1, 0.1, 10e3), db(0, 0.1, 10e3) - db(0.1, 0.1, 10e3)};
}

// Takes the element values out of the record, measures their shelves with the test's own solver
// and compares them with the shelves the same record reports. The figures are thus checked against
// the values and not only against the targets.
TEST(ADesignToTargetsInABatchRecord, ReportsTheShelvesItsValuesHaveAndMeetsTheTargets) {
    const auto result =
        RunProgram({"--summary", "--source-ohms", "600", "--load-ohms", "100k", "--bass-target",
                    "12@100", "--treble-target", "12@10k", "--batch"},
                   "100\n", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::optional<JsonObject> record = ReadJsonObject(SplitLines(result.output).at(0));
    ASSERT_TRUE(record.has_value()) << result.output;
    const JsonObject& summary = Object(*record, "summary");
    EXPECT_EQ(test::StringMember(summary, "targets_verdict"), "met");
    const JsonObject& targets = Object(summary, "targets");
    EXPECT_EQ(Number(targets, "bass_hz"), 100);
    EXPECT_EQ(Number(targets, "treble_db"), 12);
    // Pairs the object holding the reported figures with the one holding the values they belong
    // to, for the exact design and for its standard values.
    for (const auto& [reach, values] :
         {std::pair{"designed", "designed_values"},
          std::pair{"designed_standard", "designed_standard_values"}}) {
        const std::array<double, 4> measured = Shelves(Object(summary, values));
        const JsonObject& reported = Object(summary, reach);
        // The order is that of the array returned by Shelves, as is that of wanted below; the loop
        // matches the three by index.
        const std::array<const char*, 4> keys = {"bass_boost_db", "bass_cut_db", "treble_boost_db",
                                                 "treble_cut_db"};
        const std::array<double, 4> wanted = {12, -12, 12, -12};
        double miss = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(Number(reported, keys[i]), measured[i], 1e-6) << reach << " " << keys[i];
            // The miss is the largest distance from a target in either direction: shelves of
            // 12.05, -11.9, 12 and -12 dB would give 0.1.
            miss = std::max(miss, std::abs(measured[i] - wanted[i]));
        }
        EXPECT_NEAR(Number(reported, "largest_miss_db"), miss, 1e-6) << reach;
    }
    // The figures: what the search reaches here, and the standard set.
    EXPECT_LE(Number(Object(summary, "designed"), "largest_miss_db"), 0.1);
    EXPECT_LE(Number(Object(summary, "designed"), "centre_spread_db"), 1.0);
    // The limits are wider than for the exact design because rounding to standard values moves the
    // shelves away from the optimum.
    EXPECT_LE(Number(Object(summary, "designed_standard"), "largest_miss_db"), 0.7);
    EXPECT_LE(Number(Object(summary, "designed_standard"), "centre_spread_db"), 1.3);
}

// Shelves of 30 dB are out of reach. That is a finding and not a usage error, so both reports
// still succeed and give the closest design.
TEST(TargetsThatCannotBeMet, AreSaidToBeSoWithTheClosestDesignAndItsMiss) {
    const std::vector<std::string> targets = {"--bass-target", "30@100", "--treble-target",
                                              "30@10k", "100"};
    std::vector<std::string> summaryArguments = {"--summary"};
    summaryArguments.insert(summaryArguments.end(), targets.begin(), targets.end());
    const auto summary = RunProgram(summaryArguments, "", kPlainEnvironment);
    ASSERT_EQ(summary.status, 0) << summary.errors;
    const std::string verdict = "The targets cannot be met: the closest design misses by ";
    const std::size_t at = summary.output.find(verdict);
    // The search must succeed before the position is used, since the end marker would not give a
    // usable start for substr.
    ASSERT_NE(at, std::string::npos) << summary.output;
    // stod reads the number that follows the sentence and ignores the text after it. A miss above
    // 5 dB shows that the targets are far off, not a matter of rounding.
    EXPECT_GT(std::stod(summary.output.substr(at + verdict.size())), 5.0);

    std::vector<std::string> partsArguments = {"--parts"};
    partsArguments.insert(partsArguments.end(), targets.begin(), targets.end());
    const auto parts = RunProgram(partsArguments, "", kPlainEnvironment);
    EXPECT_EQ(parts.status, 0);
    // The parts list is a table meant for other programs, so the warning goes to the error stream
    // and the rows stay parseable.
    EXPECT_NE(parts.errors.find("the targets cannot be met; the closest design misses by "),
              std::string::npos)
        << parts.errors;
    // The comma before and the CRLF after pin the text down as the complete last field of a row.
    EXPECT_NE(parts.output.find(",designed to targets\r\n"), std::string::npos);
}

} // namespace
} // namespace sorvane::cli
