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

using ::sorvane::cli::test::kPlainEnvironment;
using ::sorvane::cli::test::RunProgram;
using ::sorvane::cli::test::SplitLines;

// Splits at each comma, so "20,4.5,600" gives three numbers. A decimal comma in the output would
// split one number in two and show up as a wrong row size; a field that is no number makes stod
// throw, which fails the test.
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
    // The German locale is set to show that the table keeps the decimal point, as its fields are
    // separated by commas.
    const auto result =
        RunProgram({"--noise", "--treble", "30", "--bass", "85", "--source-ohms", "600",
                    "--load-ohms", "10k", "--load-farads", "1n", "--points-per-decade", "10", "47"},
                   "", {"LC_ALL=de_DE.UTF-8"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = SplitLines(result.output);
    // A header and 31 rows. This has to be an ASSERT, as the loop below indexes the lines by
    // frequency.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "frequency_hz,density_nv_per_sqrt_hz,output_impedance_ohms");
    // These repeat the options given to the program, except the load, which is left out here and
    // put across the output by hand below.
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
        // The load as an admittance, 1/R + jωC, for 10 kΩ beside 1 nF: at 1 kHz about 1e-4 +
        // j6.3e-6 siemens.
        const std::complex<double> load(1.0 / 10e3, 2 * std::numbers::pi * f * 1e-9);
        // Parallel impedances add as admittances, hence the two inversions.
        const std::complex<double> z = 1.0 / (1.0 / response.outputImpedance(f) + load);
        // Only the real part of the impedance makes thermal noise: sqrt(4kTR), at 300 K. The
        // factor 1e9 turns volts into nanovolts; 1 kΩ would give about 4.07 nV/√Hz.
        const double density =
            std::sqrt(4 * analysis::kBoltzmannJoulesPerKelvin * 300.0 * z.real()) * 1e9;
        EXPECT_NEAR(row[0], f, 1e-10 * f);
        EXPECT_NEAR(row[1], density, 1e-9 * density) << f << " Hz";
        EXPECT_NEAR(row[2], std::abs(z), 1e-9 * std::abs(z)) << f << " Hz";
    }
}

// The stage after the network: the options reach its figures, the summary
// quotes them with the locale's separator and the batch record carries them.
double NumberAfter(const std::string& text, const std::string& label) {
    // Reads the number right behind the label in either notation: "-20,5 dB" becomes "-20.5 dB",
    // and stod stops at the space. A missing label yields NaN, which fails a following EXPECT_NEAR
    // as well, where substr from npos would throw.
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in\n" << text;
    std::string number = at == std::string::npos ? "nan" : text.substr(at + label.size(), 12);
    for (char& c : number) {
        c = c == ',' ? '.' : c;
    }
    return std::stod(number);
}

TEST(TheSummaryMode, QuotesTheStageAfterTheNetwork) {
    // Both runs share these options, so the text and the batch record can be held against the same
    // expected figures.
    const std::vector<std::string> options = {
        "--source-ohms", "600", "--stage-noise-nv", "3", "--stage-current-noise-pa", "2",
        "--samples",     "10"};
    analysis::Conditions c;
    c.sourceOhms = 600;
    // The same stage in SI units: 3 nV is 3e-9 V and 2 pA is 2e-12 A, each per √Hz.
    const analysis::StageFigures expected = analysis::MeasureStage(
        *AnalysisReport::networkOf("47", '.'), c, analysis::StageNoise{3e-9, 2e-12});

    std::vector<std::string> arguments = {"--summary"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("47");
    const auto text = RunProgram(arguments, "", {"LC_ALL=de_DE.UTF-8"});
    ASSERT_EQ(text.status, 0) << text.errors;
    // The limits allow for rounding in the text: 0.005 is half a step of the second decimal, and
    // 0.05 below half a step of the first.
    EXPECT_NEAR(NumberAfter(text.output, "level at 1 kHz, both knobs at centre: "),
                expected.makeUpGainDb, 0.005);
    EXPECT_NE(text.output.find("After a stage of 3 nV/√Hz and 2 pA/√Hz"), std::string::npos)
        << text.output;
    EXPECT_NEAR(NumberAfter(text.output, "; signal-to-noise ratio "), expected.snrDb, 0.05);

    // Assigning anew drops the value "47" from the end; in batch mode it comes from standard input
    // instead.
    arguments = {"--summary"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("--batch");
    const auto batch = RunProgram(arguments, "47\n", kPlainEnvironment);
    ASSERT_EQ(batch.status, 0) << batch.errors;
    const auto record = test::ReadJsonObject(SplitLines(batch.output).at(0));
    ASSERT_TRUE(record.has_value()) << batch.output;
    const auto summary = std::get<test::JsonObject>(record->at("summary").value);
    // The first entry names std::pair because the list's element type is deduced from it alone;
    // the bare braces after it are converted to that type. Volts are scaled by 1e6 to match the
    // microvolt keys.
    for (const auto& [key, value] : {std::pair{"make_up_gain_db", expected.makeUpGainDb},
                                     {"stage_noise_uv", expected.volts * 1e6},
                                     {"stage_noise_a_weighted_uv", expected.aWeightedVolts * 1e6},
                                     {"stage_snr_db", expected.snrDb},
                                     {"stage_snr_a_weighted_db", expected.aWeightedSnrDb}}) {
        // Compared exactly, unlike the text: the record must carry enough digits to read back as
        // the same double.
        EXPECT_EQ(std::get<double>(summary.at(key).value), value) << key;
    }
    // The network's own figures stay beside them.
    EXPECT_TRUE(summary.contains("snr_db"));
}

} // namespace
} // namespace sorvane::cli
