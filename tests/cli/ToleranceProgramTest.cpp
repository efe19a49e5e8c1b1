// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The tolerance modes of the real program file: the options reach the
// study, the tables carry its figures, and the options are refused where
// they would be ignored.
#include "JsonReader.h"
#include "ProgramRun.h"
#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/AnalysisReport.h"
#include "sorvane/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

// The expected figures come from calling the analysis library directly on this network, so the
// value must stay the "47" that the tests pass to the program.
analysis::Network Design47() {
    return *AnalysisReport::networkOf("47", '.');
}

// Splits a comma-separated row. With `first` given, the leading field goes there as text and is
// left out of the result: "C1,5,0.25" gives "C1" and {5, 0.25}. A field that does not start as a
// number makes std::stod throw, which fails the test.
std::vector<double> Numbers(const std::string& line, std::string* first = nullptr) {
    std::vector<double> numbers;
    std::istringstream fields(line);
    std::string field;
    bool isFirst = true;
    while (std::getline(fields, field, ',')) {
        if (isFirst && first != nullptr) {
            *first = field;
        } else {
            numbers.push_back(std::stod(field));
        }
        isFirst = false;
    }
    return numbers;
}

// Eleven significant digits: the figures within a relative 1e-10.
void ExpectClose(double written, double expected) {
    // An expected 1000 allows a difference of 1e-7. The tiny constant keeps the bound above zero
    // when the expected figure is 0.
    EXPECT_NEAR(written, expected, 1e-10 * std::abs(expected) + 1e-300);
}

// The study with the tolerances the options below give.
analysis::PartTolerances OptionTolerances() {
    // Must agree with kSpecOptions, value for value. The percentages differ from the defaults the
    // summary quotes further down (5, 10, 20, 30 and 8), so an option that failed to reach the
    // study would shift the figures.
    analysis::PartTolerances tolerances;
    tolerances.resistorPercent = 1;
    tolerances.capacitorPercent = 5;
    tolerances.potTrackPercent = 10;
    tolerances.taperSpreadPercent = 20;
    tolerances.linearLawPercent = 3;
    tolerances.samples = 300;
    // Larger than the greatest signed 64-bit number and not exact as a double, so it comes through
    // only if the program reads the seed as an unsigned 64-bit integer.
    tolerances.seed = 12345678901234567890ULL;
    tolerances.distribution = analysis::Distribution::Normal;
    return tolerances;
}
// The command line form of OptionTolerances; change the two together. "5 %" also covers a
// percentage written with a space and its sign.
const std::vector<std::string> kSpecOptions = {"--resistor-tolerance",
                                               "1",
                                               "--capacitor-tolerance",
                                               "5 %",
                                               "--pot-tolerance",
                                               "10",
                                               "--taper-spread",
                                               "20",
                                               "--linear-law",
                                               "3",
                                               "--samples",
                                               "300",
                                               "--seed",
                                               "12345678901234567890",
                                               "--distribution",
                                               "normal"};

// Puts the options behind the first argument, the mode, and before the rest: {"--spice", "47"}
// becomes --spice, the options, 47. The list must not be empty, since the insertion point is one
// past its beginning.
std::vector<std::string> With(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin() + 1, kSpecOptions.begin(), kSpecOptions.end());
    return arguments;
}

TEST(TheToleranceMode, WritesTheStudysBandWithTheHeaderAsDocumented) {
    const auto result = RunProgram(With({"--tolerance", "--bass", "80", "--treble-taper", "B",
                                         "--points-per-decade", "10", "47"}),
                                   "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = SplitLines(result.output);
    // A header and 31 points, which is what three decades at 10 points each come to with both ends
    // counted.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "frequency_hz,nominal_db,p5_db,p50_db,p95_db,min_db,max_db");
    // Repeats --bass 80 and --treble-taper B from the command line; conditions not named there
    // stay at their defaults on both sides.
    analysis::Conditions conditions;
    conditions.bassPercent = 80;
    conditions.trebleTaper = analysis::Taper::linear();
    // The last argument stands for --points-per-decade 10. With another density the rows would
    // belong to other frequencies.
    const analysis::ToleranceBand band =
        analysis::AnalyseTolerance(Design47(), conditions, OptionTolerances(), 10);
    for (std::size_t k = 0; k < band.points.size(); ++k) {
        const std::vector<double> row = Numbers(lines[k + 1]);
        // Fatal, because the inner loop uses the row's length to index the seven expected figures.
        ASSERT_EQ(row.size(), 7u) << lines[k + 1];
        const analysis::BandPoint& p = band.points[k];
        // In the order of the header's columns.
        const std::vector<double> expected = {p.frequencyHz, p.nominalDb, p.p5Db, p.p50Db,
                                              p.p95Db,       p.minDb,     p.maxDb};
        for (std::size_t i = 0; i < row.size(); ++i) {
            ExpectClose(row[i], expected[i]);
        }
    }
}

// Compares the program's table with a sensitivity study run here under the same options.
TEST(TheSensitivityMode, WritesOneLinePerPart) {
    const auto result =
        RunProgram(With({"--sensitivity", "--source-ohms", "600", "47"}), "", kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = SplitLines(result.output);
    // One line for each part with a tolerance, after the header.
    ASSERT_EQ(lines.size(), 1 + analysis::kTolerancedParts);
    // Ten columns: the part's name and nine figures. The literals join into one line, so each but
    // the last must end with its comma.
    EXPECT_EQ(lines[0], "part,tolerance_percent,db_per_percent_100hz,db_per_percent_1khz,"
                        "db_per_percent_10khz,largest_db_per_percent,largest_at_hz,"
                        "spread_share_100hz,spread_share_1khz,spread_share_10khz");
    analysis::Conditions conditions;
    // The counterpart of --source-ohms 600 above.
    conditions.sourceOhms = 600;
    const analysis::SensitivityReport report =
        analysis::AnalyseSensitivity(Design47(), conditions, OptionTolerances());
    for (std::size_t i = 0; i < report.parts.size(); ++i) {
        std::string part;
        // The part's name is no number, so it is taken out of the row, leaving nine figures of the
        // ten columns.
        const std::vector<double> row = Numbers(lines[i + 1], &part);
        const analysis::PartSensitivity& s = report.parts[i];
        // The lines must come in the order of the report's parts, as they are matched by position.
        EXPECT_EQ(part, analysis::Designator(s.part));
        ASSERT_EQ(row.size(), 9u);
        // Indices 0, 1 and 2 stand for 100 Hz, 1 kHz and 10 kHz, as the header names them. The
        // shares of the spread come last, after the largest sensitivity and its frequency.
        const std::vector<double> expected = {
            s.tolerancePercent, s.dbPerPercent[0],     s.dbPerPercent[1],
            s.dbPerPercent[2],  s.largestDbPerPercent, s.largestAtHz,
            s.spreadShare[0],   s.spreadShare[1],      s.spreadShare[2]};
        for (std::size_t k = 0; k < row.size(); ++k) {
            ExpectClose(row[k], expected[k]);
        }
    }
}

// The netlist is compared as text, so each part value of the drawn sample has to agree with the
// library's to the last digit written.
TEST(TheSpiceMode, WritesTheNetlistOfTheSampleAsked) {
    const auto result = RunProgram(With({"--spice", "--sample", "299", "--treble", "0", "47"}), "",
                                   kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    analysis::Conditions conditions;
    // The counterpart of --treble 0 above.
    conditions.treblePercent = 0;
    EXPECT_EQ(result.output,
              analysis::SampleSpiceNetlist(Design47(), conditions, OptionTolerances(), 299));
    // Not the nominal netlist, and another sample is another network.
    EXPECT_NE(result.output, analysis::SpiceNetlist(Design47(), conditions));
    // Sample 298 comes from the same seed and tolerances, so a program that ignored the sample
    // number could not pass both comparisons.
    EXPECT_NE(result.output,
              analysis::SampleSpiceNetlist(Design47(), conditions, OptionTolerances(), 298));
}

// The figures the summary quotes, with the locale's separator.
double NumberAfter(const std::string& text, const std::string& label) {
    // Finds the first occurrence only. A caller that needs a later one passes the text from a
    // point behind the earlier ones.
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in\n" << text;
    if (at == std::string::npos) {
        // A fatal assertion cannot be used in a function that returns a value. NAN makes the
        // caller's comparison fail as well, because no comparison with it holds.
        return NAN;
    }
    // Twelve characters are cut out, fewer at the end of the text. std::stod stops at the first
    // character that is not part of a number, so "3,42 dB wide" becomes "3.42 dB wide" and gives
    // 3.42.
    std::string number = text.substr(at + label.size(), 12);
    for (char& c : number) {
        c = c == ',' ? '.' : c;
    }
    return std::stod(number);
}

TEST(TheSummaryMode, QuotesTheStudysWidthsPartAndStereoDifference) {
    // The German locale makes the program write decimal commas, which NumberAfter turns back into
    // points.
    const auto result = RunProgram({"--summary", "--tracking", "20", "47"}, "", {"LANG=de_DE"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // Left at the defaults, though the run is given --tracking 20: the band and the sensitivities
    // are expected not to depend on the tracking.
    const analysis::PartTolerances tolerances;
    const analysis::Conditions conditions;
    const analysis::ToleranceBand band =
        analysis::AnalyseTolerance(Design47(), conditions, tolerances);
    const analysis::SensitivityReport report =
        analysis::AnalyseSensitivity(Design47(), conditions, tolerances);
    const std::string& text = result.output;
    // Half a unit of the second decimal. A width of 3.4167 written as 3,42 is off by 0.0033 and
    // passes.
    EXPECT_NEAR(NumberAfter(text, "(5th to 95th percentile), widest over the band: "),
                band.band90WidthDb, 0.005);
    // The search starts at the width just checked, so that the figure found is the error belonging
    // to it and not one quoted earlier.
    EXPECT_NEAR(NumberAfter(text.substr(text.find("widest over the band: ")), " dB ± "),
                band.band90WidthErrorDb, 0.005);
    EXPECT_NEAR(NumberAfter(text, "the band the fixed parts and the pot tracks set: "),
                band.band90WithoutTaperDb, 0.005);
    EXPECT_NEAR(NumberAfter(text, "every build within the tolerances, widest: "),
                band.envelopeWidthDb, 0.005);
    // The taper spread matters most, but the part to buy is one that is sold.
    const auto tighter = analysis::AdviseTighterPart(Design47(), conditions, tolerances, report);
    // Fatal, because the advice is optional and is dereferenced next.
    ASSERT_TRUE(tighter.has_value());
    EXPECT_NE(text.find("(the knob's calibration); of the parts one buys, " +
                        std::string(Designator(tighter->part)) + " matters most; bought within"),
              std::string::npos)
        << text;
    // Two parts are quoted: this one from the whole sensitivity report, the one above from the
    // advice on what to buy. They need not be the same.
    EXPECT_NE(text.find("Part that matters most: " + std::string(Designator(report.mostSensitive)) +
                        " gives "),
              std::string::npos)
        << text;
    // The stereo study is the one that gets the tracking of 20 from the command line; the other
    // settings stay as above.
    analysis::PartTolerances tracking20;
    tracking20.trackingPercent = 20;
    // The sweep of 50 points a decade must match the program's own, since the largest difference
    // depends on the frequencies looked at.
    const analysis::StereoSpread stereo =
        analysis::AnalyseStereo(Design47(), conditions, tracking20, analysis::SweepFrequencies(50));
    EXPECT_NEAR(NumberAfter(text, "the channels differ by up to "), stereo.medianDb, 0.005);
    // The 95th percentile follows the median in the same sentence, so the end of the median serves
    // as its label.
    EXPECT_NEAR(NumberAfter(text, " dB (median), "), stereo.p95Db, 0.005);
}

// The tracking options reach the stereo study, and the line says the
// tracking in the datasheet form. With the fixed parts and tracks exact, the
// difference is the gangs' parting alone, which a linear pot has too.
struct TrackingCase {
    // Goes between the fixed options and the value 47.
    std::vector<std::string> options;
    // Without a value the study keeps its default tracking, as the program does when the option is
    // not given.
    std::optional<double> trackingDb;
    // The law the options lead to, in a form ParseTaper reads; it is used for both pots. The first
    // row names no taper on its command line, so its "log" stands for the program's default.
    const char* taper;
    const char* says; // the tracking as the line gives it
};

TEST(TheSummaryMode, QuotesTheStereoDifferenceAtTheTrackingGiven) {
    // The second row gives no tracking and expects the default, 1,00 dB. The third enters "2,5"
    // with the comma of the German locale and expects it back as 2,50.
    for (const TrackingCase& c : std::vector<TrackingCase>{
             {{"--tracking-db", "3"}, 3.0, "log", "gangs tracking within 3,00 dB from 0 to -40 dB"},
             {{"--taper", "linear"},
              std::nullopt,
              "linear",
              "gangs tracking within 1,00 dB from 0 to -40 dB"},
             {{"--taper", "B", "--tracking-db", "2,5"},
              2.5,
              "linear",
              "gangs tracking within 2,50 dB from 0 to -40 dB"}}) {
        // The number of samples is repeated in the expected study below. With other samples the
        // median and the percentile would differ.
        std::vector<std::string> arguments = {"--summary", "--samples",
                                              "300",       "--resistor-tolerance",
                                              "0",         "--capacitor-tolerance",
                                              "0",         "--pot-tolerance",
                                              "0"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("47");
        const auto result = RunProgram(arguments, "", {"LANG=de_DE"});
        ASSERT_EQ(result.status, 0) << result.errors;
        analysis::PartTolerances tolerances;
        tolerances.samples = 300;
        tolerances.trackingDb = c.trackingDb;
        // The counterpart of the three zero tolerances on the command line.
        tolerances.resistorPercent = tolerances.capacitorPercent = tolerances.potTrackPercent = 0;
        analysis::Conditions conditions;
        // ParseTaper returns an optional, so a name in the table that it does not know would be
        // dereferenced empty.
        conditions.trebleTaper = conditions.bassTaper = *analysis::ParseTaper(c.taper);
        const analysis::StereoSpread stereo = analysis::AnalyseStereo(
            Design47(), conditions, tolerances, analysis::SweepFrequencies(50));
        const double median = NumberAfter(result.output, "the channels differ by up to ");
        EXPECT_NEAR(median, stereo.medianDb, 0.005) << c.says;
        // The comparison above would also pass if both sides were 0. This bound, ten times its
        // margin, makes sure that the gangs do differ.
        EXPECT_GE(median, 0.05) << c.says;
        EXPECT_NEAR(NumberAfter(result.output, " dB (median), "), stereo.p95Db, 0.005) << c.says;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
}

// Each pot's law is named with its own tolerance: a log pot's spread, a
// linear pot's linearity, both when the pots differ.
TEST(TheSummaryMode, NamesTheTolerancesOfThePotsLaws) {
    struct Case {
        std::vector<std::string> arguments;
        // What follows the resistors and capacitors in the line, up to the name of the
        // distribution.
        std::string tolerances;
    };
    // Each text runs on to "(uniform", so a law listed without belonging there breaks the match.
    // In the first row both pots are log and no linear law may follow the spread; in the third
    // only the bass pot is linear, and both laws appear.
    for (const Case& c : std::vector<Case>{
             {{"--summary", "47"}, "pot tracks 20 %, taper spread 30 % (uniform"},
             {{"--summary", "--taper", "B", "--linear-law", "6", "47"},
              "pot tracks 20 %, linear law 6 % (uniform"},
             {{"--summary", "--bass-taper", "B", "47"},
              "pot tracks 20 %, taper spread 30 %, linear law 8 % (uniform"},
         }) {
        const auto result = RunProgram(c.arguments, "", kPlainEnvironment);
        ASSERT_EQ(result.status, 0) << result.errors;
        // The resistors and capacitors keep their defaults of 5 % and 10 % in each row, so this
        // beginning is common to them all.
        EXPECT_NE(result.output.find("Tolerances: resistors 5 %, capacitors 10 %, " + c.tolerances),
                  std::string::npos)
            << result.output;
    }
}

TEST(TheSummaryInBatchMode, AddsTheStudysFields) {
    // In batch mode the value comes from standard input, one a line, while the study's options
    // stay on the command line.
    const auto result = RunProgram({"--summary", "--capacitor-tolerance", "2", "--batch"}, "47\n",
                                   kPlainEnvironment);
    ASSERT_EQ(result.status, 0) << result.errors;
    // at() throws on a missing line, where the index operator would read past the end.
    const auto record = ReadJsonObject(SplitLines(result.output).at(0));
    ASSERT_TRUE(record.has_value()) << result.output;
    // std::get throws when the member is of another type, so a summary that is no JSON object
    // fails the test here.
    const JsonObject summary = std::get<JsonObject>(record->at("summary").value);
    analysis::PartTolerances tolerances;
    tolerances.capacitorPercent = 2;
    const analysis::Conditions conditions;
    const analysis::ToleranceBand band =
        analysis::AnalyseTolerance(Design47(), conditions, tolerances);
    // Compared exactly, unlike the rounded tables: the JSON numbers have to carry enough digits to
    // give back the same double.
    EXPECT_EQ(std::get<double>(summary.at("band90_width_db").value), band.band90WidthDb);
    EXPECT_EQ(std::get<double>(summary.at("band90_width_standard_error_db").value),
              band.band90WidthErrorDb);
    EXPECT_EQ(std::get<double>(summary.at("band90_width_without_taper_db").value),
              band.band90WithoutTaperDb);
    EXPECT_EQ(std::get<double>(summary.at("band90_width_without_taper_standard_error_db").value),
              band.band90WithoutTaperErrorDb);
    EXPECT_EQ(std::get<double>(summary.at("envelope_width_db").value), band.envelopeWidthDb);
    // Depends on the tolerances, so the study here needs the 2 % for capacitors too.
    EXPECT_EQ(std::get<std::string>(summary.at("most_sensitive_part").value),
              analysis::Designator(
                  analysis::AnalyseSensitivity(Design47(), conditions, tolerances).mostSensitive));
    const analysis::StereoSpread stereo =
        analysis::AnalyseStereo(Design47(), conditions, tolerances, analysis::SweepFrequencies(50));
    // The plain name holds the 95th percentile; the median has a member of its own.
    EXPECT_EQ(std::get<double>(summary.at("stereo_difference_db").value), stereo.p95Db);
    EXPECT_EQ(std::get<double>(summary.at("stereo_difference_median_db").value), stereo.medianDb);
    // 10 % log gangs within 10 % of their share, by hand: the worst pair is
    // 10 % against 9 % where the first attenuates by exactly 40 dB, at the
    // rotation p = ln(1 + 0.01 (b - 1)) / ln b = 0.1337566 (b = 81); there
    // the 9 % gang (b = 102.2346) gives 0.0084649, 1.4476059 dB below.
    const auto& tracking = std::get<test::JsonArray>(summary.at("gang_tracking_db").value);
    // One entry for each pot. Both are log by default, so they share the figure worked out above.
    ASSERT_EQ(tracking.size(), 2u);
    for (const test::JsonValue& pot : tracking) {
        // The figure by hand has seven decimals, so it cannot be held to exact equality like the
        // others.
        EXPECT_NEAR(std::get<double>(pot.value), 1.4476059, 1e-6);
    }
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string message; // a part of the usage error
};

// Each row is a command line with one thing wrong, and the message has to name the option or the
// reason.
TEST(TheToleranceOptions, AreRefusedWithAReasonWhereTheyWouldBeIgnoredOrAreOutOfRange) {
    // The seed 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit
    // number holds. Some limits are seen from both sides: --linear-law 51 and --tracking-db 21 are
    // refused by their own ranges, while 50 and 20 pass those and fail only on what the pot's law
    // can track. The pair of tracking options is tried in both orders and in both ways of writing
    // a value.
    for (const RefusedCase& c : std::vector<RefusedCase>{
             {{"--tolerance", "--resistor-tolerance", "95", "47"}, "--resistor-tolerance needs"},
             {{"--tolerance", "--pot-tolerance", "-1", "47"}, "--pot-tolerance"},
             {{"--tolerance", "--samples", "0", "47"}, "--samples needs a whole number"},
             {{"--tolerance", "--samples", "2.5", "47"}, "--samples needs a whole number"},
             {{"--tolerance", "--seed", "-3", "47"}, "--seed needs a whole number"},
             {{"--tolerance", "--seed", "18446744073709551616", "47"}, "--seed needs"},
             {{"--tolerance", "--distribution", "gauss", "47"}, "uniform or normal"},
             {{"--tolerance", "--sample", "3", "47"}, "--sample works with --spice only"},
             {{"--response", "--samples", "10", "47"}, "--samples works with --tolerance"},
             {{"--standard", "--tracking", "5", "47"}, "--tracking works with"},
             {{"--spice", "--seed", "3", "47"}, "--seed works with"},
             {{"--spice", "--sample", "1001", "47"}, "beyond the 1000 samples"},
             {{"--spice", "--samples", "5", "--sample", "6", "47"}, "beyond the 5 samples"},
             {{"--tolerance", "--samples", "5", "--samples", "6", "47"}, "more than once"},
             {{"--summary", "--tracking", "5", "--tracking-db", "3", "47"},
              "--tracking and --tracking-db cannot be combined"},
             {{"--summary", "--tracking-db=3", "--tracking=5", "47"},
              "--tracking and --tracking-db cannot be combined"},
             {{"--summary", "--tracking-db", "21", "47"}, "--tracking-db needs"},
             {{"--summary", "--tracking-db", "-1", "47"}, "--tracking-db needs"},
             {{"--response", "--tracking-db", "3", "47"}, "--tracking-db works with"},
             {{"--tolerance", "--stage-noise-nv", "3", "47"}, "--stage-noise-nv works with"},
             {{"--summary", "--stage-current-noise-pa", "-1", "47"},
              "--stage-current-noise-pa needs"},
             {{"--summary", "--stage-noise-nv", "1001", "47"}, "--stage-noise-nv needs"},
             {{"--summary", "--linear-law", "51", "47"}, "--linear-law needs"},
             {{"--summary", "--taper", "99", "--tracking-db", "20", "47"},
              "--tracking-db is beyond what a reverse log 99 % pot can track"},
             {{"--summary", "--taper", "B", "--linear-law", "50", "--tracking-db", "10", "47"},
              "--tracking-db is beyond what a linear (B) pot can track"},
             {{"--response", "--linear-law", "3", "47"}, "--linear-law works with"},
         }) {
        const auto result = RunProgram(c.arguments, "", kPlainEnvironment);
        // Status 2 marks a refused command line; a value refused by the calculation would give 1.
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.output, "") << c.message;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}

} // namespace
} // namespace sorvane::cli
