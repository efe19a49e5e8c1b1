// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using Mode = AnalysisOptions::Mode;

struct OptionCase {
    std::string name;
    std::vector<std::string> arguments;
    // Expected on success (mode None with no error is the plain program).
    Mode mode = Mode::None;
    double treble = 50, bass = 50, midShare = 0.1, sourceOhms = 0;
    std::optional<double> bassMidShare; // when it differs from the treble pot's
    double potEndOhms = 0;
    std::optional<double> loadOhms;
    double loadFarads = 0;
    int pointsPerDecade = 50;
    analysis::Series resistors = analysis::Series::E24, capacitors = analysis::Series::E12;
    // Expected on failure: both must appear in the message.
    std::string errorOption;
    std::string errorValue;
    std::string errorUnit; // the unit and range expected, when given
};

std::ostream& operator<<(std::ostream& os, const OptionCase& c) {
    return os << c.name;
}

// Runs what Application::run runs, up to the choice of the mode.
std::string Parse(const std::vector<std::string>& arguments, AnalysisOptions::Settings& settings) {
    const AnalysisOptions options = AnalysisOptions::extract(arguments);
    if (!options.usageError().empty()) {
        return options.usageError();
    }
    const ::sorvane::cli::CommandLine commandLine =
        ::sorvane::cli::CommandLine::parse(options.otherArguments());
    if (!commandLine.usageError.empty()) {
        return commandLine.usageError;
    }
    std::string error;
    settings = options.settings(commandLine, commandLine.separator.value_or('.'), error);
    return error;
}

class TheAnalysisOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(TheAnalysisOptions, AreReadInAnyOrderOrRefusedNamingOptionAndValue) {
    const OptionCase& c = GetParam();
    AnalysisOptions::Settings settings;
    const std::string error = Parse(c.arguments, settings);
    if (!c.errorOption.empty()) {
        EXPECT_NE(error.find(c.errorOption), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorValue), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorUnit), std::string::npos) << error;
        return;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(settings.mode, c.mode);
    EXPECT_EQ(settings.conditions.treblePercent, c.treble);
    EXPECT_EQ(settings.conditions.bassPercent, c.bass);
    EXPECT_EQ(settings.conditions.trebleTaper.midShare(), c.midShare);
    EXPECT_EQ(settings.conditions.bassTaper.midShare(), c.bassMidShare.value_or(c.midShare));
    EXPECT_EQ(settings.conditions.potEndOhms, c.potEndOhms);
    EXPECT_EQ(settings.conditions.sourceOhms, c.sourceOhms);
    EXPECT_EQ(settings.conditions.loadOhms, c.loadOhms);
    EXPECT_EQ(settings.conditions.loadFarads, c.loadFarads);
    EXPECT_EQ(settings.pointsPerDecade, c.pointsPerDecade);
    EXPECT_EQ(settings.resistorSeries, c.resistors);
    EXPECT_EQ(settings.capacitorSeries, c.capacitors);
}

OptionCase Ok(std::string name, std::vector<std::string> arguments, Mode mode) {
    OptionCase c;
    c.name = std::move(name);
    c.arguments = std::move(arguments);
    c.mode = mode;
    return c;
}

OptionCase Bad(std::string name, std::vector<std::string> arguments, std::string option,
               std::string value) {
    OptionCase c;
    c.name = std::move(name);
    c.arguments = std::move(arguments);
    c.errorOption = std::move(option);
    c.errorValue = std::move(value);
    return c;
}

std::vector<OptionCase> Cases() {
    std::vector<OptionCase> cases = {
        Ok("PlainProgram", {"47"}, Mode::None),
        Ok("ResponseWithDefaults", {"--response", "47"}, Mode::Response),
        Ok("SummaryInBatch", {"--batch", "--summary"}, Mode::Summary),
        Ok("ValueBeforeDoubleDash", {"--spice", "--", "47"}, Mode::Spice),
    };
    OptionCase all =
        Ok("EveryModifierInAnyOrder",
           {"--treble", "30", "47", "--response", "--bass=75", "--taper", "linear", "--source-ohms",
            "4k7", "--load-ohms", "1M", "--load-farads", "2.2n", "--points-per-decade", "10",
            "--resistor-series", "e96", "--capacitor-series=E6"},
           Mode::Response);
    all.treble = 30;
    all.bass = 75;
    all.midShare = 0.5;
    all.sourceOhms = 4700;
    all.loadOhms = 1e6;
    all.loadFarads = 2.2e-9;
    all.pointsPerDecade = 10;
    all.resistors = analysis::Series::E96;
    all.capacitors = analysis::Series::E6;
    cases.push_back(all);
    OptionCase comma = Ok("LocaleSeparatorInValues",
                          {"--separator", ",", "--standard", "--treble", "12,5", "--taper", "20",
                           "--source-ohms", "0", "4,7"},
                          Mode::Standard);
    comma.treble = 12.5;
    comma.midShare = 0.2;
    cases.push_back(comma);
    // A pot's own taper wins over --taper whichever comes first; letters in
    // either case.
    const auto tapers = [&cases](std::string name, std::vector<std::string> arguments,
                                 double treble, double bass) {
        arguments.insert(arguments.begin(), "--summary");
        arguments.push_back("47");
        OptionCase c = Ok(std::move(name), std::move(arguments), Mode::Summary);
        c.midShare = treble;
        c.bassMidShare = bass;
        cases.push_back(c);
    };
    tapers("PerPotLetters", {"--treble-taper", "A", "--bass-taper", "c"}, 0.1, 0.9);
    tapers("PerPotBeforeTaper", {"--bass-taper", "B", "--taper", "15"}, 0.15, 0.5);
    tapers("PerPotAfterTaper", {"--taper=C", "--treble-taper=linear"}, 0.5, 0.9);
    tapers("TrebleOnly", {"--treble-taper", "20 %"}, 0.2, 0.1);
    tapers("TaperLetterForBoth", {"--taper", "b"}, 0.5, 0.5);
    // Samples times the sweep's 3 N + 1 frequencies, at most 151000000: a
    // million samples at the default 50 points a decade (151 frequencies).
    cases.push_back(
        Ok("SamplesAtTheCap", {"--summary", "--samples", "1000000", "47"}, Mode::Summary));
    OptionCase densest =
        Ok("SamplesAtTheCapDensest",
           {"--tolerance", "--samples", "5033", "--points-per-decade", "10000", "47"},
           Mode::Tolerance);
    densest.pointsPerDecade = 10000; // 5033 x 30001 = 150995033
    cases.push_back(densest);
    // The sensitivity draws no samples: nothing to cap.
    OptionCase sensitivity =
        Ok("SensitivityUncapped",
           {"--sensitivity", "--samples", "1000000", "--points-per-decade", "10000", "47"},
           Mode::Sensitivity);
    sensitivity.pointsPerDecade = 10000;
    cases.push_back(sensitivity);
    OptionCase trackEnds =
        Ok("PotEndOhms", {"--summary", "--pot-end-ohms", "0R47", "47"}, Mode::Summary);
    trackEnds.potEndOhms = 0.47;
    cases.push_back(trackEnds);
    OptionCase noEnds =
        Ok("PotEndOhmsZero", {"--summary", "--pot-end-ohms", "0", "47"}, Mode::Summary);
    cases.push_back(noEnds);
    const std::vector<OptionCase> bad = {
        Bad("TrebleAbove100", {"--response", "--treble", "100.5", "47"}, "--treble", "'100.5'"),
        Bad("BassNegative", {"--response", "--bass=-1", "47"}, "--bass", "'-1'"),
        Bad("TrebleGarbage", {"--response", "--treble", "loud", "47"}, "--treble", "'loud'"),
        Bad("TrebleNaN", {"--response", "--treble", "nan", "47"}, "--treble", "'nan'"),
        Bad("TrebleWithoutValue", {"47", "--response", "--treble"}, "--treble", "value"),
        // An argument that begins with "--" is the next option, not a value.
        Bad("TrebleFollowedByAnOption", {"--response", "--treble", "--bass", "5", "100"},
            "--treble", "needs a value"),
        Bad("TrebleFollowedByDoubleDash", {"--response", "--treble", "--", "47"}, "--treble",
            "needs a value"),
        // A repeat is refused, whatever form each takes.
        Bad("TrebleTwice", {"--response", "--treble", "10", "--treble=20", "47"}, "--treble",
            "more than once"),
        Bad("SeriesTwiceWithTheSameValue",
            {"--standard", "--resistor-series", "E12", "--resistor-series", "E12", "47"},
            "--resistor-series", "more than once"),
        Bad("ModeTwice", {"--spice", "47", "--spice"}, "--spice", "more than once"),
        Bad("SeparatorTwice", {"--separator", ",", "--summary", "--separator", ".", "4,7"},
            "--separator", "more than once"),
        Bad("SeparatorTwiceJoined", {"--separator=,", "--separator=,", "4,7"}, "--separator",
            "more than once"),
        // One rule for every option, the plain program's included.
        Bad("BatchTwice", {"--batch", "--batch"}, "--batch", "more than once"),
        Bad("BatchTwiceWithSummary", {"--batch", "--summary", "--batch"}, "--batch",
            "more than once"),
        Bad("SamplesTwice", {"--tolerance", "--samples=5", "--samples", "5", "47"}, "--samples",
            "more than once"),
        // A name repeated as typed is shown as a terminal cannot obey it.
        Bad("HostileNameTwice", {"--\xe2\x80\xaeqz", "--\xe2\x80\xaeqz", "47"}, "--\\u202eqz",
            "more than once"),
        Bad("TaperZero", {"--response", "--taper", "0", "47"}, "--taper", "'0'"),
        Bad("TaperHundred", {"--response", "--taper", "100", "47"}, "--taper", "'100'"),
        Bad("TaperName", {"--response", "--taper", "audio", "47"}, "--taper", "'audio'"),
        Bad("TaperLetterUnknown", {"--response", "--treble-taper", "D", "47"}, "--treble-taper",
            "'D'"),
        Bad("BassTaperTwice", {"--response", "--bass-taper", "A", "--bass-taper=A", "47"},
            "--bass-taper", "more than once"),
        Bad("PotEndNegative", {"--response", "--pot-end-ohms", "-1", "47"}, "--pot-end-ohms",
            "'-1'"),
        Bad("PotEndInFarads", {"--response", "--pot-end-ohms", "1nF", "47"}, "--pot-end-ohms",
            "'1nF'"),
        Bad("PotEndSubnormal", {"--response", "--pot-end-ohms", "1e-310", "47"}, "--pot-end-ohms",
            "'1e-310'"),
        Bad("SourceNegative", {"--response", "--source-ohms", "-1", "47"}, "--source-ohms", "'-1'"),
        Bad("LoadZero", {"--response", "--load-ohms", "0", "47"}, "--load-ohms", "'0'"),
        Bad("LoadInfinite", {"--response", "--load-ohms", "inf", "47"}, "--load-ohms", "'inf'"),
        Bad("LoadFaradsOverflow", {"--response", "--load-farads", "1e999", "47"}, "--load-farads",
            "'1e999'"),
        Bad("PointsZero", {"--response", "--points-per-decade", "0", "47"}, "--points-per-decade",
            "'0'"),
        Bad("PointsFraction", {"--response", "--points-per-decade", "2.5", "47"},
            "--points-per-decade", "'2.5'"),
        Bad("PointsWithExponent", {"--response", "--points-per-decade", "1e1", "47"},
            "--points-per-decade", "'1e1'"),
        // A modifier a mode would ignore is refused, not silently dropped.
        Bad("PointsWithStandard", {"--standard", "--points-per-decade", "10", "47"},
            "--points-per-decade", "--response"),
        Bad("PointsWithParts", {"--parts", "--points-per-decade=10", "47"}, "--points-per-decade",
            "--response"),
        Bad("SeriesUnknown", {"--standard", "--resistor-series", "E7", "47"}, "--resistor-series",
            "'E7'"),
        Bad("SeriesOfPots", {"--standard", "--capacitor-series", "pot", "47"}, "--capacitor-series",
            "'pot'"),
        Bad("SamplesJustBeyondTheCap",
            {"--tolerance", "--samples", "1000000", "--points-per-decade", "51", "47"},
            "--samples 1000000", "154000000"),
        Bad("SamplesBeyondTheCapDensest",
            {"--summary", "--samples", "5034", "--points-per-decade", "10000", "47"},
            "--points-per-decade 10000", "151025034"),
        Bad("TwoModes", {"--response", "--summary", "47"}, "--response", "--summary"),
        Bad("ModifierWithoutMode", {"--treble", "20", "47"}, "--treble", "--response"),
        Bad("TwoValues", {"--response", "47", "100"}, "--response", "2"),
        Bad("NoValue", {"--response"}, "no value", ""),
        Bad("ResponseInBatch", {"--response", "--batch"}, "--response", "--batch"),
        Bad("ControlCharacterEscaped", {"--response", "--treble", "5\x1b[0m", "47"}, "--treble",
            "'5\\x1b[0m'"),
    };
    cases.insert(cases.end(), bad.begin(), bad.end());
    // Each option its own unit, inside the accepted ranges.
    const auto wrong = [](std::string name, std::string option, std::string value,
                          std::string unit) {
        OptionCase c =
            Bad(std::move(name), {"--summary", option, value, "47"}, option, "'" + value + "'");
        c.errorUnit = std::move(unit);
        return c;
    };
    const std::vector<OptionCase> units = {
        wrong("FaradsGivenOhms", "--load-farads", "10kohm", "farads (F), 0 or from 1 fF to 1 F"),
        wrong("OhmsGivenFarads", "--load-ohms", "10kF", "ohms (Ohm"),
        wrong("SourceGivenFarads", "--source-ohms", "600F", "ohms (Ohm"),
        wrong("PercentWithPrefix", "--treble", "5m", "no SI prefix"),
        wrong("PercentGivenOhms", "--bass", "50ohm", "percent"),
        wrong("PercentInRkm", "--bass", "4k7", "percent"),
        wrong("SubnormalSource", "--source-ohms", "1e-310", "0 or from 1 mΩ to 1 TΩ"),
        wrong("SubnormalLoad", "--load-ohms", "1e-310", "from 1 mΩ to 1 TΩ"),
        wrong("TinyLoad", "--load-ohms", "1e-300", "from 1 mΩ to 1 TΩ"),
        wrong("LoadAboveTera", "--load-ohms", "1.1e12", "from 1 mΩ to 1 TΩ"),
        wrong("HugeCapacitance", "--load-farads", "1e308", "to 1 F"),
        wrong("CapacitanceBelowFemto", "--load-farads", "0.9e-15", "from 1 fF"),
        wrong("PointsWithPercent", "--points-per-decade", "20%", "whole number"),
        // Counts are read as digits: through a double the first two became
        // 1000000 and 1, and the others passed.
        wrong("SamplesRoundedUp", "--samples", "999999.99999999999999", "whole number"),
        wrong("SamplesRoundedDown", "--samples", "1.0000000000000001", "whole number"),
        wrong("SamplesWithExponent", "--samples", "2e0", "whole number"),
        wrong("SamplesWithLeadingSpace", "--samples", " 5", "whole number"),
        wrong("SamplesWithSign", "--samples", "+5", "whole number"),
        wrong("SamplesWithTrailingPoint", "--samples", "5.", "whole number"),
        wrong("SeedWithLeadingSpace", "--seed", " 5", "whole number"),
        wrong("PointsWithLeadingZeroFraction", "--points-per-decade", "10.0", "whole number"),
    };
    cases.insert(cases.end(), units.begin(), units.end());
    OptionCase ends = Ok("EveryKnobPositionAndTheEndsOfTheRanges",
                         {"--summary", "--treble", "1e-310", "--bass", "100 %", "--source-ohms",
                          "1 mOhm", "--load-ohms", "1e12", "--load-farads", "1 F", "47"},
                         Mode::Summary);
    ends.treble = 1e-310;
    ends.bass = 100;
    ends.sourceOhms = 1e-3;
    ends.loadOhms = 1e12;
    ends.loadFarads = 1;
    cases.push_back(ends);
    // Read as written however long: the point moves 100002 places before
    // any bound is applied.
    OptionCase longNumber =
        Ok("LongNumberReadExactly",
           {"--summary", "--load-ohms", "0." + std::string(100001, '0') + "1e100005",
            "--source-ohms", "1" + std::string(100010, '0') + "e-100008", "47"},
           Mode::Summary);
    longNumber.loadOhms = 1000;
    longNumber.sourceOhms = 100;
    cases.push_back(longNumber);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, TheAnalysisOptions, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<OptionCase>& param) {
                             return param.param.name;
                         });

} // namespace
} // namespace sorvane::cli
