// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The words of the program's texts: one name per taper law, one sign per unit.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::kPlainEnvironment;
using ::sorvane::cli::test::RunProgram;

struct TextCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* locale;
};

// Every resistance of every text, the lines that have long been there and the
// newer ones alike, in the ohm sign: a line that writes "kOhm" beside one
// that writes "kΩ" reads as two different units.
TEST(TheProgramsTexts, WriteEveryResistanceWithTheOhmSign) {
    const std::vector<TextCase> cases = {
        {"Summary", {"--summary", "47"}, "C"},
        {"SummaryWithSourceAndLoad",
         {"--summary", "--source-ohms", "600", "--load-ohms", "10k", "--load-farads", "1n", "4.7"},
         "C"},
        {"SummaryWithPotEnds", {"--summary", "--pot-end-ohms", "2k", "22"}, "C"},
        {"SummaryGerman", {"--summary", "--taper", "C", "4,7"}, "de_DE.UTF-8"},
        {"Standard", {"--standard", "47"}, "C"},
        {"Help", {"--help"}, "C"},
        {"RefusedEnds", {"--summary", "--pot-end-ohms", "30k", "47"}, "C"},
    };
    for (const TextCase& c : cases) {
        const auto result = RunProgram(c.arguments, "", {std::string("LC_ALL=") + c.locale});
        const std::string text = result.output + result.errors;
        EXPECT_EQ(text.find("Ohm"), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(text.find("\xCE\xA9"), std::string::npos) << c.name << "\n" << text;
    }
}

// The C pot as the catalogues mean it (the log track turned round, 90 % of
// it below the wiper at centre), named as the response window and the page
// name it.
TEST(TheSummaryAndTheHelp, NameTheCTaperAsEveryFrontEndDoes) {
    const auto summary = RunProgram({"--summary", "--taper", "C", "47"}, "", kPlainEnvironment);
    ASSERT_EQ(summary.status, 0) << summary.errors;
    EXPECT_NE(summary.output.find("\nTaper: reverse log 90 % (C); treble 50 %, bass 50 %\n"),
              std::string::npos)
        << summary.output;
    const auto split = RunProgram({"--summary", "--treble-taper", "10", "--bass-taper", "15", "47"},
                                  "", kPlainEnvironment);
    EXPECT_NE(split.output.find("\nTaper: treble log 10 % (A), bass log 15 %;"), std::string::npos)
        << split.output;
    const auto help = RunProgram({"--help"}, "", kPlainEnvironment);
    EXPECT_NE(help.output.find("log 10 % (A), linear (B), reverse log 90 % (C)"), std::string::npos)
        << help.output;
}

} // namespace
} // namespace sorvane::cli
