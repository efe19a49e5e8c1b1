// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The analysis modes of the real program file, read back with parsers and
// checked against the analysis library.
#include "JsonReader.h"
#include "ProgramRun.h"
#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::JsonArray;
using ::sorvane::cli::test::JsonObject;
using ::sorvane::cli::test::ReadJsonObject;
using ::sorvane::cli::test::RunProgram;
using ::sorvane::cli::test::SplitLines;

using ::sorvane::cli::test::kPlainEnvironment;

// The network the program designs for R1 = R3 = 47 kOhm, by hand: each
// element its proportion of R1 rounded to single precision, C2 to C4 from
// C1 / 1000 in microfarads, as the window shows them.
analysis::Network Design47() {
    const float c1 = 100.0F / 47.0F;        // nF
    const float microfarads = c1 / 1000.0F; // C1 in uF
    const auto widened = [](float value, double unit) { return static_cast<double>(value) * unit; };
    analysis::Network network;
    network.R1 = 47e3;
    network.R3 = 47e3;
    network.R2 = widened(4.7F, 1e3);
    network.R4 = widened(0.47F, 1e3);
    network.R5 = widened(2.82F, 1e3);
    network.C1 = widened(c1, 1e-9);
    network.C2 = widened(15.0F * microfarads, 1e-6);
    network.C3 = widened(22.0F * microfarads, 1e-6);
    network.C4 = widened(220.0F * microfarads, 1e-6);
    return network;
}

// The digits of the significand of a number written with %e.
std::size_t SignificantDigits(const std::string& field) {
    const std::size_t exponent = field.find_first_of("eE");
    std::size_t digits = 0;
    for (std::size_t i = 0; i < exponent && i < field.size(); ++i) {
        digits += std::isdigit(static_cast<unsigned char>(field[i])) != 0 ? 1U : 0U;
    }
    return digits;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// The number after `label` on its line, read with '.' or the given separator.
double NumberAfter(const std::string& text, const std::string& label, char separator = '.') {
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in\n" << text;
    if (at == std::string::npos) {
        return NAN;
    }
    std::string number = text.substr(at + label.size(), 24);
    for (char& c : number) {
        c = c == separator ? '.' : c;
    }
    return std::stod(number);
}

TEST(TheResponseMode, WritesTheLibrarysSweepAsCsvWithElevenSignificantDigits) {
    const auto result =
        RunProgram({"--treble", "0", "--bass=100", "--taper", "linear", "--source-ohms", "600",
                    "--load-ohms", "10k", "--points-per-decade", "7", "--response", "47"},
                   "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = SplitLines(result.output);
    analysis::Conditions conditions;
    conditions.treblePercent = 0;
    conditions.bassPercent = 100;
    conditions.trebleTaper = conditions.bassTaper = analysis::Taper::linear();
    conditions.sourceOhms = 600;
    conditions.loadOhms = 10e3;
    const auto expected = analysis::Response(Design47(), conditions).sweep(7);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[0], "frequency_hz,magnitude_db,phase_deg");
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::vector<std::string> fields = Fields(lines[k + 1]);
        ASSERT_EQ(fields.size(), 3u) << lines[k + 1];
        const double values[] = {expected[k].frequencyHz, expected[k].magnitudeDb,
                                 expected[k].phaseDeg};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(SignificantDigits(fields[i]), 11u) << lines[k + 1];
            // Eleven digits hold the value to 5e-11 of itself.
            EXPECT_NEAR(std::stod(fields[i]), values[i], 1e-10 * std::max(1.0, std::abs(values[i])))
                << lines[k + 1];
        }
    }
}

TEST(TheSummaryMode, QuotesTheLibrarysFiguresWithTheLocaleSeparator) {
    const auto result = RunProgram({"--summary", "--taper", "linear", "47"}, "", {"LANG=de_DE"});
    ASSERT_EQ(result.status, 0) << result.errors;
    analysis::Conditions conditions;
    conditions.trebleTaper = conditions.bassTaper = analysis::Taper::linear();
    const analysis::Summary s = analysis::Summarize(Design47(), conditions, ',');
    const std::string& text = result.output;
    EXPECT_NEAR(NumberAfter(text, "Loss at 1 kHz, knobs at centre: ", ','), s.lossAt1kHzDb, 0.005);
    EXPECT_NEAR(NumberAfter(text, "Bass at 100 Hz, boost and cut: ", ','), s.bassBoostDb, 0.005);
    EXPECT_NEAR(NumberAfter(text, "Treble at 10 kHz, boost and cut: ", ','), s.trebleBoostDb,
                0.005);
    EXPECT_NEAR(NumberAfter(text, "peak to peak over 20 Hz to 20 kHz: ", ','), s.centreSpreadDb,
                0.005);
    EXPECT_NEAR(NumberAfter(text, "Bass at 20 Hz, boost and cut: ", ','), s.bassBoostAt20HzDb,
                0.005);
    EXPECT_NEAR(NumberAfter(text, "Treble at 20 kHz, boost and cut: ", ','), s.trebleBoostAt20kHzDb,
                0.005);
    // kΩ, three digits.
    EXPECT_NEAR(NumberAfter(text, "Lowest input impedance, any knob setting: ", ','),
                s.allKnobs.minInput.ohms / 1e3, 0.005);
    EXPECT_NEAR(NumberAfter(text, "Highest output impedance, any knob setting: ", ','),
                s.allKnobs.maxOutput.ohms / 1e3, 0.05);
    EXPECT_NEAR(NumberAfter(text, "Flattest taper: ", ','), 100 * s.flattestTaper.midShare, 0.05);
    // Microvolts to three significant digits, ratios to 0.1 dB.
    const double microvolts = s.noise.volts * 1e6;
    const double weighted = s.noise.aWeightedVolts * 1e6;
    EXPECT_NEAR(NumberAfter(text, "Output noise over 20 Hz to 20 kHz at 300 K: ", ','), microvolts,
                0.005 * microvolts);
    EXPECT_NEAR(NumberAfter(text, " µV, A-weighted ", ','), weighted, 0.005 * weighted);
    EXPECT_NEAR(NumberAfter(text, "Signal-to-noise ratio, 1 V in, both knobs at centre: ", ','),
                s.noise.snrDb, 0.05);
    EXPECT_NEAR(NumberAfter(text, " dB, A-weighted ", ','), s.noise.aWeightedSnrDb, 0.05);
    // C4 reaches 1 µF at 22 kOhm; pots are sold up to 2 MOhm.
    EXPECT_NE(text.find("input impedance from 1 kΩ): 22 kΩ to 2 MΩ\n"), std::string::npos) << text;
    EXPECT_NE(text.find("R1 that keeps the shape within ±0,5 dB: none needed, nothing attached\n"),
              std::string::npos)
        << text;
    ASSERT_FALSE(s.advice.empty()); // linear pots leave the centre curve uneven
    EXPECT_NE(text.find("- " + s.advice.front() + "\n"), std::string::npos) << text;
}

TEST(TheSummaryInBatchMode, AddsTheFiguresToComputedRecordsAndKeepsTheOldFields) {
    const std::string input = "47\n0\nabc\n";
    const auto plain = RunProgram({"--batch"}, input, kPlainEnvironment);
    const auto result =
        RunProgram({"--summary", "--source-ohms", "10k", "--batch"}, input, kPlainEnvironment);
    EXPECT_EQ(result.status, plain.status);
    const std::vector<std::string> plainLines = SplitLines(plain.output);
    const std::vector<std::string> lines = SplitLines(result.output);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(plainLines.size(), 3u);
    // The records of rejected inputs are the plain ones.
    EXPECT_EQ(lines[1], plainLines[1]);
    EXPECT_EQ(lines[2], plainLines[2]);

    auto record = ReadJsonObject(lines[0]);
    ASSERT_TRUE(record.has_value()) << lines[0];
    const auto summaryMember = record->find("summary");
    ASSERT_NE(summaryMember, record->end());
    const JsonObject summary = std::get<JsonObject>(summaryMember->second.value);
    record->erase("summary");
    EXPECT_EQ(record, ReadJsonObject(plainLines[0]));

    analysis::Conditions conditions;
    conditions.sourceOhms = 10e3;
    const analysis::Summary s = analysis::Summarize(Design47(), conditions);
    const auto number = [&summary](const std::string& key) {
        return std::get<double>(summary.at(key).value);
    };
    // Written to 17 digits, every figure reads back as the same double.
    EXPECT_EQ(number("loss_at_1khz_db"), s.lossAt1kHzDb);
    EXPECT_EQ(number("bass_boost_db"), s.bassBoostDb);
    EXPECT_EQ(number("bass_cut_db"), s.bassCutDb);
    EXPECT_EQ(number("treble_boost_db"), s.trebleBoostDb);
    EXPECT_EQ(number("treble_cut_db"), s.trebleCutDb);
    EXPECT_EQ(number("centre_spread_db"), s.centreSpreadDb);
    EXPECT_EQ(number("min_input_impedance_ohms"), s.minInputImpedanceOhms);
    EXPECT_EQ(number("max_output_impedance_hz"), s.maxOutputImpedanceHz);
    EXPECT_EQ(number("min_input_impedance_all_knobs_ohms"), s.allKnobs.minInput.ohms);
    EXPECT_EQ(number("max_output_impedance_all_knobs_ohms"), s.allKnobs.maxOutput.ohms);
    EXPECT_EQ(number("shape_change_db"), s.sourceLoad.shapeDb);
    EXPECT_EQ(number("level_change_db"), s.sourceLoad.levelDb);
    EXPECT_EQ(number("bass_boost_at_20hz_db"), s.bassBoostAt20HzDb);
    EXPECT_EQ(number("noise_uv"), s.noise.volts * 1e6);
    EXPECT_EQ(number("noise_a_weighted_uv"), s.noise.aWeightedVolts * 1e6);
    EXPECT_EQ(number("snr_db"), s.noise.snrDb);
    EXPECT_EQ(number("snr_a_weighted_db"), s.noise.aWeightedSnrDb);
    ASSERT_TRUE(s.suitableR1.lowestOhms && s.suitableR1.highestOhms);
    const JsonArray range = std::get<JsonArray>(summary.at("suitable_r1_kohm").value);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(std::get<double>(range[0].value), *s.suitableR1.lowestOhms / 1e3);
    EXPECT_EQ(std::get<double>(range[1].value), *s.suitableR1.highestOhms / 1e3);
    const JsonArray buildable = std::get<JsonArray>(summary.at("buildable_r1_kohm").value);
    ASSERT_EQ(buildable.size(), 2u);
    EXPECT_EQ(std::get<double>(buildable[0].value), s.buildableR1.lowestOhms / 1e3);
    EXPECT_EQ(std::get<double>(buildable[1].value), s.buildableR1.highestOhms / 1e3);
    const JsonArray advice = std::get<JsonArray>(summary.at("advice").value);
    ASSERT_EQ(advice.size(), s.advice.size());
    for (std::size_t i = 0; i < advice.size(); ++i) {
        EXPECT_EQ(std::get<std::string>(advice[i].value), s.advice[i]);
    }
}

TEST(TheSummaryInBatchMode, WritesNullWhenNoPotKeepsTheShape) {
    // 600 Ohm of source and 1 nF of cable: no R1 keeps the shape within 0.5 dB.
    const auto result =
        RunProgram({"--summary", "--source-ohms", "600", "--load-farads", "1n", "--batch"}, "100\n",
                   kPlainEnvironment);
    const auto record = ReadJsonObject(SplitLines(result.output).at(0));
    ASSERT_TRUE(record.has_value()) << result.output;
    const JsonObject summary = std::get<JsonObject>(record->at("summary").value);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(summary.at("suitable_r1_kohm").value))
        << result.output;
    EXPECT_GT(std::get<double>(summary.at("shape_change_db").value), 0.5);
}

TEST(TheStandardMode, GivesTheLibrarysChoiceAndWorstChange) {
    const auto result =
        RunProgram({"--standard", "--resistor-series", "E6", "47"}, "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const analysis::StandardChoice choice = analysis::ChooseStandardValues(
        Design47(), analysis::Conditions{}, analysis::Series::E6, analysis::Series::E12);
    EXPECT_NEAR(NumberAfter(result.output, "with the standard values: "), choice.worstChangeDb,
                0.0005);
    for (const analysis::StandardPart& part : choice.parts) {
        const std::string standard =
            analysis::FormatQuantity(part.standard, part.isCapacitor ? "F" : "Ω", 3);
        EXPECT_NE(result.output.find("\n" + part.designator + " "), std::string::npos);
        EXPECT_NE(result.output.find(" " + standard + " "), std::string::npos) << standard;
    }
}

TEST(TheExportModes, WriteTheLibrarysNetlistAndPartsList) {
    analysis::Conditions conditions;
    conditions.treblePercent = 100;
    conditions.loadFarads = 1e-9;
    const auto spice = RunProgram(
        {"--spice", "--treble", "100", "--load-farads", "1n", "--points-per-decade", "12", "47"},
        "", kPlainEnvironment);
    EXPECT_EQ(spice.status, 0);
    EXPECT_EQ(spice.output, analysis::SpiceNetlist(Design47(), conditions, 12));
    const auto parts = RunProgram({"--parts", "47"}, "", kPlainEnvironment);
    EXPECT_EQ(parts.status, 0);
    EXPECT_EQ(parts.output, analysis::PartsListCsv(
                                analysis::ChooseStandardValues(Design47(), analysis::Conditions{}),
                                analysis::Conditions{}));
}

struct RejectedCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string value;
};

std::ostream& operator<<(std::ostream& os, const RejectedCase& c) {
    return os << c.name;
}

class AnAnalysisOfARejectedValue : public testing::TestWithParam<RejectedCase> {};

TEST_P(AnAnalysisOfARejectedValue, AnswersAsThePlainProgramDoes) {
    const auto plain = RunProgram({"--", GetParam().value}, "", kPlainEnvironment);
    const auto result = RunProgram(GetParam().arguments, "", kPlainEnvironment);
    EXPECT_EQ(result.status, plain.status);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, plain.output);
    EXPECT_EQ(result.errors, plain.errors);
}

INSTANTIATE_TEST_SUITE_P(, AnAnalysisOfARejectedValue,
                         testing::Values(RejectedCase{"OutOfRange", {"--response", "0.09"}, "0.09"},
                                         RejectedCase{"Negative", {"--summary", "--", "-5"}, "-5"},
                                         RejectedCase{"Invalid", {"--standard", "abc"}, "abc"},
                                         RejectedCase{"Overflow", {"--spice", "1e39"}, "1e39"},
                                         RejectedCase{"TopOfRange", {"--parts", "15000"}, "15000"}),
                         [](const testing::TestParamInfo<RejectedCase>& param) {
                             return param.param.name;
                         });

TEST(ABadOptionValue, IsAUsageErrorWithNothingOnStandardOutput) {
    const auto result =
        RunProgram({"--response", "--load-ohms", "-4k7", "47"}, "", kPlainEnvironment);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find("--load-ohms"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("'-4k7'"), std::string::npos) << result.errors;
}

// Half the track is where the two ends would meet: 23.5 kOhm on the 47 kOhm
// design. Just below it is a pot; at it and above it is refused, for every
// mode, as a usage error that names the option and the value.
TEST(AnEndResistanceOfHalfThePotOrMore, IsAUsageErrorWithNothingOnStandardOutput) {
    for (const char* mode : {"--response", "--summary", "--standard", "--spice", "--parts"}) {
        for (const char* value : {"23.5k", "23k6", "1G"}) {
            SCOPED_TRACE(std::string(mode) + " " + value);
            const auto result =
                RunProgram({mode, "--pot-end-ohms", value, "47"}, "", kPlainEnvironment);
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.output, "");
            EXPECT_NE(result.errors.find("--pot-end-ohms"), std::string::npos) << result.errors;
            EXPECT_NE(result.errors.find("'" + std::string(value) + "'"), std::string::npos)
                << result.errors;
        }
    }
    const auto fits =
        RunProgram({"--response", "--pot-end-ohms", "23.4999k", "47"}, "", kPlainEnvironment);
    EXPECT_EQ(fits.status, 0) << fits.errors;
}

// The tolerance study also builds pots at the low end of their track: at
// -20 % the 47 kOhm pot keeps 37.6 kOhm, so the ends must stay below 18.8
// kOhm there (below 21.15 kOhm at -10 %). The modes that study refuse what
// does not fit before writing anything; those that do not, take it.
TEST(AnEndResistanceTheToleranceStudyCannotBuild, IsAUsageErrorInTheModesThatStudy) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--summary", "--pot-end-ohms", "18.8k", "47"}, 2},
        {{"--tolerance", "--pot-end-ohms", "20k", "47"}, 2},
        {{"--sensitivity", "--pot-end-ohms", "20k", "47"}, 2},
        {{"--spice", "--sample", "3", "--pot-end-ohms", "20k", "47"}, 2},
        {{"--tolerance", "--pot-tolerance", "10", "--pot-end-ohms", "21.2k", "47"}, 2},
        {{"--summary", "--pot-end-ohms", "18.79k", "47"}, 0},
        {{"--tolerance", "--pot-tolerance", "10", "--pot-end-ohms", "21.1k", "47"}, 0},
        {{"--response", "--pot-end-ohms", "20k", "47"}, 0},
        {{"--spice", "--pot-end-ohms", "20k", "47"}, 0},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& argument : c.arguments) {
            name += argument + " ";
        }
        SCOPED_TRACE(name);
        const auto result = RunProgram(c.arguments, "", kPlainEnvironment);
        EXPECT_EQ(result.status, c.status) << result.errors;
        if (c.status == 2) {
            EXPECT_EQ(result.output, "");
            EXPECT_NE(result.errors.find("shortest track"), std::string::npos) << result.errors;
        } else {
            EXPECT_NE(result.output, "");
        }
    }
}

// In a batch the end resistance may fit one design and not the next: the
// record of the one it does not fit says why instead of a summary, and the
// exit status is 1, as for any input not answered in full.
TEST(AnEndResistanceInABatch, IsRefusedForTheDesignsItDoesNotFit) {
    const auto result = RunProgram({"--summary", "--pot-end-ohms", "30k", "--batch"}, "47\n100\n",
                                   kPlainEnvironment);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = SplitLines(result.output);
    ASSERT_EQ(lines.size(), 2u) << result.output;
    const auto small = ReadJsonObject(lines[0]);
    const auto large = ReadJsonObject(lines[1]);
    ASSERT_TRUE(small.has_value() && large.has_value()) << result.output;
    EXPECT_EQ(small->count("summary"), 0u);
    const std::string why = std::get<std::string>(small->at("summary_error").value);
    EXPECT_NE(why.find("--pot-end-ohms"), std::string::npos) << why;
    EXPECT_NE(why.find("'30k'"), std::string::npos) << why;
    EXPECT_EQ(large->count("summary_error"), 0u);
    const JsonObject summary = std::get<JsonObject>(large->at("summary").value);
    EXPECT_GT(std::get<double>(summary.at("noise_uv").value), 0.0);
}

// The per-pot tapers and the end resistance reach the analysis: the figures
// are the library's for those conditions, not for the defaults.
TEST(TheSummaryMode, TakesEachPotsTaperAndTheEndResistance) {
    const auto result = RunProgram({"--summary", "--treble-taper", "C", "--bass-taper", "b",
                                    "--pot-end-ohms", "470", "--batch"},
                                   "47\n", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto record = ReadJsonObject(SplitLines(result.output).at(0));
    ASSERT_TRUE(record.has_value()) << result.output;
    const JsonObject summary = std::get<JsonObject>(record->at("summary").value);
    analysis::Conditions conditions;
    conditions.trebleTaper = analysis::Taper(0.9);
    conditions.bassTaper = analysis::Taper::linear();
    conditions.potEndOhms = 470;
    const analysis::Summary s = analysis::Summarize(Design47(), conditions);
    EXPECT_EQ(std::get<double>(summary.at("loss_at_1khz_db").value), s.lossAt1kHzDb);
    EXPECT_EQ(std::get<double>(summary.at("noise_uv").value), s.noise.volts * 1e6);
    EXPECT_NE(s.lossAt1kHzDb, analysis::Summarize(Design47(), {}).lossAt1kHzDb);
}

} // namespace
} // namespace sorvane::cli
