// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The noise mode of the real program file against Nyquist's theorem worked
// out here from the nodal solution's output impedance and the load. (The
// density itself agrees with ngspice's .noise within 1e-4 dB: see the
// analysis tests.)
#include "JsonReader.h"
#include "ProgramRun.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/cli/AnalysisReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::RunProgram;
using ::sorvane::cli::test::SplitLines;

std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) {
        numbers.push_back(std::stod(field));
    }
    return numbers;
}

TEST(TheNoiseMode, WritesTheDensityOfTheOutputImpedanceWithTheLoadAcrossIt) {
    const auto result =
        RunProgram({"--noise", "--treble", "30", "--bass", "85", "--source-ohms", "600",
                    "--load-ohms", "10k", "--load-farads", "1n", "--points-per-decade", "10", "47"},
                   "", {"LC_ALL=de_DE.UTF-8"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = SplitLines(result.output);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "frequency_hz,density_nv_per_sqrt_hz,output_impedance_ohms");
    analysis::Conditions c;
    c.treblePercent = 30;
    c.bassPercent = 85;
    c.sourceOhms = 600;
    const analysis::Network network = *AnalysisReport::networkOf("47", '.');
    const analysis::Response response(network, c);
    const std::vector<double> frequencies = analysis::SweepFrequencies(10);
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const std::vector<double> row = Numbers(lines[k + 1]);
        ASSERT_EQ(row.size(), 3u) << lines[k + 1];
        const double f = frequencies[k];
        const std::complex<double> load(1.0 / 10e3, 2 * std::numbers::pi * f * 1e-9);
        const std::complex<double> z = 1.0 / (1.0 / response.outputImpedance(f) + load);
        const double density =
            std::sqrt(4 * analysis::kBoltzmannJoulesPerKelvin * 300.0 * z.real()) * 1e9;
        EXPECT_NEAR(row[0], f, 1e-10 * f);
        EXPECT_NEAR(row[1], density, 1e-9 * density) << f << " Hz";
        EXPECT_NEAR(row[2], std::abs(z), 1e-9 * std::abs(z)) << f << " Hz";
    }
}

} // namespace
} // namespace sorvane::cli
