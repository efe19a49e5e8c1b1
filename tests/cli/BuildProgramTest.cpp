// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// --build standard through the real program file: the summary of the
// standard build is that of the parts list's standard values set one by one
// with --set (another route through the options to the same network), and
// differs from the calculated build where those values differ.
#include "JsonReader.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using ::sorvane::cli::test::JsonObject;
using ::sorvane::cli::test::ReadJsonObject;
using ::sorvane::cli::test::RunProgram;
using ::sorvane::cli::test::SplitLines;

using ::sorvane::cli::test::kPlainEnvironment;

// Takes the first list by value, so the caller's list, often the design of a case used again
// later, is left as it was.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// "--set R1=50000 --set R2=5100 ..": the parts list's standard_value column.
std::vector<std::string> StandardValuesSetByHand(const std::vector<std::string>& design,
                                                 const std::string& value) {
    const auto parts = RunProgram(With({"--parts"}, With(design, {value})), "", kPlainEnvironment);
    // A check that goes on is used because ASSERT macros return without a value and cannot stand
    // in a function that returns one. A failed run is caught again by the count at the end.
    EXPECT_EQ(parts.status, 0) << parts.errors;
    std::vector<std::string> set;
    const std::vector<std::string> lines = SplitLines(parts.output);
    // Starts at 1 to skip the header row. With no output the loop does not run, and the count
    // below fails.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // RFC 4180: a quoted field ("log, 10 % at centre") holds commas.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : lines[i]) {
            if (c == '"') {
                // The quotes themselves are dropped. A doubled quote inside a field toggles twice
                // and leaves the state unchanged.
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else if (c != '\r') {
                fields.back() += c;
            }
        }
        // Field 0 is the name and field 7 the standard value, so a row needs eight fields before
        // both can be read; a row for R1 gives "--set" and "R1=50000".
        if (fields.size() >= 8) {
            set.push_back("--set");
            set.push_back(fields[0] + "=" + fields[7]);
        }
    }
    // Nine parts, R1 to R5 and C1 to C4, give two arguments each.
    EXPECT_EQ(set.size(), 18U) << parts.output;
    return set;
}

// Runs in batch mode to get the summary as JSON, and so passes the value on standard input rather
// than as an argument. The sample count is the same for all callers, since figures from different
// runs are compared with each other.
JsonObject Summary(const std::vector<std::string>& arguments, const std::string& value) {
    const auto result = RunProgram(With({"--summary", "--samples", "300", "--batch"}, arguments),
                                   value + "\n", kPlainEnvironment);
    EXPECT_EQ(result.status, 0) << result.errors;
    const auto record = ReadJsonObject(SplitLines(result.output).at(0));
    EXPECT_TRUE(record.has_value()) << result.output;
    // Without a summary the failure is recorded and an empty object returned; a later at on it
    // throws and ends the test.
    if (!record || !record->contains("summary")) {
        ADD_FAILURE() << result.output;
        return {};
    }
    return std::get<JsonObject>(record->at("summary").value);
}

// The recorded failure matters: NAN compares unequal to everything, so a missing figure would
// otherwise satisfy the check that two builds differ.
double Number(const JsonObject& summary, const std::string& key) {
    const auto found = summary.find(key);
    if (found == summary.end() || !std::holds_alternative<double>(found->second.value)) {
        ADD_FAILURE() << key << " missing";
        return NAN;
    }
    return std::get<double>(found->second.value);
}

// The study, the summary's response figures, the noise and the sensitivity.
const std::vector<std::string> kFigures = {
    "band90_width_db",   "band90_width_without_taper_db", "band90_width_standard_error_db",
    "envelope_width_db", "stereo_difference_db",          "loss_at_1khz_db",
    "bass_boost_db",     "treble_cut_at_20khz_db",        "noise_uv"};

struct BuildCase {
    const char* name;
    std::vector<std::string> design; // options
    std::string value;
};

// Each case is summarised three ways: with --build standard, with the standard values given
// through --set, and as calculated. The first two must agree and the third must differ.
TEST(TheStandardBuild, IsTheStandardValuesSetByHand) {
    for (const BuildCase& c :
         std::vector<BuildCase>{{"calculated 47 kOhm", {}, "47"},
                                {"R5 set by hand", {"--set", "R5=2k7"}, "33.3"},
                                {"designed to targets", {"--bass-target", "10@100"}, "100"}}) {
        const JsonObject standard = Summary(With(c.design, {"--build", "standard"}), c.value);
        // The design options are left out of the second run on purpose. The parts list already
        // reflects them, and passing R5 both from the design and from the list would be refused as
        // a repeated --set.
        const JsonObject byHand = Summary(StandardValuesSetByHand(c.design, c.value), c.value);
        const JsonObject calculated = Summary(c.design, c.value);
        EXPECT_EQ(std::get<std::string>(standard.at("build").value), "standard") << c.name;
        EXPECT_EQ(std::get<std::string>(calculated.at("build").value), "calculated") << c.name;
        EXPECT_EQ(std::get<std::string>(standard.at("most_sensitive_part").value),
                  std::get<std::string>(byHand.at("most_sensitive_part").value))
            << c.name;
        for (const std::string& key : kFigures) {
            const double figure = Number(standard, key);
            // The tolerance is relative, one part in 1e9, and so asks for exact equality where a
            // figure is 0. Agreement this close in the sampled band widths needs two runs of the
            // same network to draw the same samples.
            EXPECT_NEAR(figure, Number(byHand, key), 1e-9 * std::abs(figure))
                << c.name << " " << key;
        }
        // Rounding to standard values moves the response in each case (by
        // 0.03 dB for 47 kOhm, whose pot is sold; the 33.3 kOhm one becomes 25 kOhm).
        EXPECT_GT(
            std::abs(Number(standard, "loss_at_1khz_db") - Number(calculated, "loss_at_1khz_db")) +
                std::abs(Number(standard, "bass_boost_db") - Number(calculated, "bass_boost_db")),
            0.01)
            << c.name;
        // The sampled study must follow the chosen build as well, not just the figures of the
        // nominal response.
        EXPECT_NE(Number(standard, "band90_width_db"), Number(calculated, "band90_width_db"))
            << c.name;
    }
}

// A summary covers one build and must say which, with the series its values come from. --parts and
// --standard do not take the option, a word other than the two builds is refused, and --build
// alone has no report to act on.
TEST(TheStandardBuild, IsNamedInTheSummaryAndRefusedWhereBothBuildsAreShown) {
    const auto summary = RunProgram(
        {"--summary", "--samples", "100", "--build", "standard", "--resistor-series", "E96", "47"},
        "", kPlainEnvironment);
    ASSERT_EQ(summary.status, 0) << summary.errors;
    EXPECT_NE(summary.output.find("Build studied: the standard values the parts list buys "
                                  "(resistors E96, capacitors E12)\n"),
              std::string::npos)
        << summary.output;
    for (const auto& [arguments, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--parts", "--build", "standard", "47"}, "--build works with"},
             {{"--standard", "--build", "standard", "47"}, "--build works with"},
             {{"--summary", "--build", "rounded", "47"}, "--build needs calculated or standard"},
             {{"--build", "standard", "47"}, "--build needs one of"}}) {
        const auto refused = RunProgram(arguments, "", kPlainEnvironment);
        // Status 2 is the program's answer to a usage error.
        EXPECT_EQ(refused.status, 2) << arguments.front();
        EXPECT_NE(refused.errors.find(message), std::string::npos) << refused.errors;
    }
}

} // namespace
} // namespace sorvane::cli
