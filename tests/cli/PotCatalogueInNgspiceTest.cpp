// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The pots as they are sold, end to end: the program's netlist for each pot's
// catalogue letter and an end resistance, run in ngspice, gives the program's
// own --response for the same options at every point. A taper given to the
// other pot or an end resistance left out in either of the two would move
// them apart by far more than the limit. (What the letters mean is checked
// beside the taper itself, and that the options reach the analysis beside
// the other analysis modes.)
#include "ProgramRun.h"

#include "../common/NgspiceProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::kPlainEnvironment;
using ::sorvane::cli::test::RunProgram;

// The netlist writes the element values with the fewest digits of their
// single-precision values, within 3e-8 of them, where --response solves the
// calculated values: up to 6e-7 dB apart over the cases below.
constexpr double kMaxDbDeviation = 1e-5;

struct CatalogueCase {
    const char* trebleTaper;
    const char* bassTaper;
    const char* endOhms;
    const char* treble;
    const char* bass;
    const char* kiloOhms;
};

std::ostream& operator<<(std::ostream& os, const CatalogueCase& c) {
    return os << c.trebleTaper << "/" << c.bassTaper << ", ends " << c.endOhms << " ohm, knobs "
              << c.treble << "/" << c.bass << " %, R1 " << c.kiloOhms << " k";
}

std::vector<std::string> Options(const CatalogueCase& c) {
    return {"--points-per-decade",
            "20",
            "--treble-taper",
            c.trebleTaper,
            "--bass-taper",
            c.bassTaper,
            "--pot-end-ohms",
            c.endOhms,
            "--treble",
            c.treble,
            "--bass",
            c.bass,
            "--source-ohms",
            "600",
            "--load-ohms",
            "47k",
            c.kiloOhms};
}

std::vector<std::string> WithMode(const char* mode, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {mode};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// The netlist as written, with a .control block that keeps the magnitude in
// dB to 16 digits in an ASCII raw file.
std::string WithRawOutput(const std::string& netlist) {
    const std::size_t end = netlist.rfind(".end");
    return netlist.substr(0, end) +
           ".control\nset filetype=ascii\nrun\nlet db = vdb(out)\nwrite response.raw db\n"
           ".endc\n.end\n";
}

// The program's netlist for these options, run in ngspice, against its own
// --response; the worst difference in dB.
double ExpectNgspiceAgrees(const std::vector<std::string>& options) {
    const std::filesystem::path ngspice = testcases::ngspice::FindNgspice();
    EXPECT_FALSE(ngspice.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const auto netlist = RunProgram(WithMode("--spice", options), "", kPlainEnvironment);
    const auto response = RunProgram(WithMode("--response", options), "", kPlainEnvironment);
    EXPECT_EQ(netlist.status, 0) << netlist.errors;
    EXPECT_EQ(response.status, 0) << response.errors;
    const testcases::ScratchDirectory dir;
    if (ngspice.empty() || netlist.status != 0 || response.status != 0 || dir.path().empty()) {
        ADD_FAILURE() << "nothing to compare";
        return INFINITY;
    }
    const auto run =
        testcases::ngspice::RunNgspice(ngspice, WithRawOutput(netlist.output), dir.path());
    EXPECT_EQ(run.status, 0) << run.messages;
    const auto spice =
        testcases::ReadRawRows(testcases::ngspice::ReadFile(dir.path() / "response.raw"));

    std::istringstream lines(response.output);
    std::string line;
    std::getline(lines, line); // the header
    std::size_t k = 0;
    double worst = 0;
    while (std::getline(lines, line)) {
        if (k >= spice.size()) {
            ADD_FAILURE() << run.messages;
            return INFINITY;
        }
        const double hz = std::stod(line.substr(0, line.find(',')));
        const double db = std::stod(line.substr(line.find(',') + 1));
        EXPECT_NEAR(spice[k][0] / hz, 1.0, 1e-9);
        EXPECT_NEAR(spice[k][1], db, kMaxDbDeviation) << hz << " Hz";
        worst = std::max(worst, std::abs(spice[k][1] - db));
        ++k;
    }
    EXPECT_EQ(k, spice.size());
    return worst;
}

class ThePotCatalogueInNgspice : public testing::TestWithParam<CatalogueCase> {};

TEST_P(ThePotCatalogueInNgspice, GivesTheProgramsResponseForEachLetterAndEndResistance) {
    const CatalogueCase& c = GetParam();
    const double worst = ExpectNgspiceAgrees(Options(c));
    std::printf("%s/%s, ends %s, %s/%s %%, %s k: worst %.2g dB\n", c.trebleTaper, c.bassTaper,
                c.endOhms, c.treble, c.bass, c.kiloOhms, worst);
}

INSTANTIATE_TEST_SUITE_P(, ThePotCatalogueInNgspice,
                         testing::Values(CatalogueCase{"A", "C", "0", "30", "85", "47"},
                                         CatalogueCase{"C", "A", "0", "30", "85", "47"},
                                         CatalogueCase{"b", "a", "470", "0", "100", "47"},
                                         CatalogueCase{"A", "B", "470", "100", "0", "47"},
                                         CatalogueCase{"c", "c", "1k", "70", "20", "100"},
                                         CatalogueCase{"15", "A", "22", "100", "100", "2200"},
                                         CatalogueCase{"linear", "C", "0R5", "0", "0", "1"}),
                         [](const testing::TestParamInfo<CatalogueCase>& param) {
                             return "Case" + std::to_string(param.index);
                         });

// Values set by hand (unequal pots among them) and a network designed to
// targets, written out and solved by ngspice: the netlist carries the values
// the program analyses, not the calculated ones (those differ by dB).
class EditedValuesInNgspice : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(EditedValuesInNgspice, GiveTheProgramsResponse) {
    std::printf("worst %.2g dB\n", ExpectNgspiceAgrees(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    , EditedValuesInNgspice,
    testing::Values(std::vector<std::string>{"--set",
                                             "R3=47k",
                                             "--set",
                                             "R2=4k7",
                                             "--set",
                                             "C3=47n",
                                             "--set",
                                             "C1=2n2",
                                             "--treble",
                                             "30",
                                             "--bass",
                                             "85",
                                             "--source-ohms",
                                             "600",
                                             "--load-ohms",
                                             "47k",
                                             "--load-farads",
                                             "100p",
                                             "--points-per-decade",
                                             "20",
                                             "100"},
                    std::vector<std::string>{"--bass-target", "12@100", "--treble-target", "12@10k",
                                             "--source-ohms", "600", "--load-ohms", "100k",
                                             "--treble", "100", "--bass", "0",
                                             "--points-per-decade", "20", "100"},
                    std::vector<std::string>{"--bass-target", "10@80", "--treble-target", "9@12k",
                                             "--flat-within", "1.5", "--set", "R1=250k", "--set",
                                             "R3=250k", "--taper", "linear", "--treble", "20",
                                             "--bass", "70", "--points-per-decade", "20", "47"}),
    [](const testing::TestParamInfo<std::vector<std::string>>& param) {
        return "Case" + std::to_string(param.index);
    });

} // namespace
} // namespace sorvane::cli
