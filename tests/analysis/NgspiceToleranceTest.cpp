// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// ngspice as the oracle of the tolerance study: the netlist of sample K,
// run unchanged, gives the response the study took for that sample, and the
// sensitivities are the differences ngspice computes between two netlists.
#include "sorvane/analysis/Export.h"

#include "../common/NgspiceRun.h"
#include "sorvane/analysis/FastResponse.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

using namespace testcases::ngspice;

// Used for the sample's netlist and for SweepFrequencies alike, as their points are compared index
// by index.
constexpr int kPointsPerDecade = 20;

Network Designed(float kiloOhms) {
    return Network::fromDesign(kiloOhms,
                               core::CalculateElements(core::Extended::fromFloat(kiloOhms)).values);
}

// The magnitude in dB at each point ngspice gives for the netlist.
std::vector<SpicePoint> SolveInNgspice(const fs::path& ngspice, const std::string& netlist,
                                       std::string& messages) {
    // mkdtemp writes the finished name into this string, which from then on serves as the
    // directory's path for the run and for its removal.
    std::string pattern = (fs::temp_directory_path() / "sorvane-ngspice-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // An empty result stands for failure. Here `messages` is left as the caller passed it,
        // because ngspice never ran.
        return {};
    }
    const SpiceRun run = RunNgspice(ngspice, netlist, pattern);
    fs::remove_all(pattern);
    messages = run.messages;
    // A non-zero exit status also gives an empty vector, so callers need only check the number of
    // points and print `messages` beside it.
    return run.status == 0 ? ReadRawFile(run.raw) : std::vector<SpicePoint>{};
}

// The netlist's sweep replaced by `sweep` (".ac lin 1 1000 1000").
std::string WithSweep(std::string netlist, const std::string& sweep) {
    // The netlist must contain a ".ac dec" line; without one the position is npos and replace
    // throws std::out_of_range. The replacement stops before the newline, so `sweep` is passed
    // without one.
    const std::size_t ac = netlist.find(".ac dec");
    netlist.replace(ac, netlist.find('\n', ac) - ac, sweep);
    return netlist;
}

// Knobs, source and load; no load when loadOhms is 0.
Conditions Set(double treble, double bass, double sourceOhms, double loadOhms) {
    Conditions conditions;
    conditions.treblePercent = treble;
    conditions.bassPercent = bass;
    conditions.sourceOhms = sourceOhms;
    // A load of 0 leaves loadOhms as a default-built Conditions has it, so the case tables can
    // write "no load" as a plain number.
    if (loadOhms > 0) {
        conditions.loadOhms = loadOhms;
    }
    return conditions;
}

// A gain of 0.1 gives -20 dB, and a gain of zero gives minus infinity.
double Db(std::complex<double> gain) {
    return 20 * std::log10(std::abs(gain));
}

// One build of the study, picked by its sample number, with the setting it is solved at. The mid
// shares set the two tapers, and endShare is a fraction of R1.
struct SampleCase {
    float kiloOhms;
    int sample;
    double treble, bass;
    double trebleMid, bassMid;
    double endShare;
    double sourceOhms;
    double loadOhms;
    Distribution distribution;
};

class ASampleInNgspice : public testing::TestWithParam<SampleCase> {
protected:
    // Searches for ngspice once for the whole suite; every case then checks the stored path.
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path ASampleInNgspice::ngspice_;

TEST_P(ASampleInNgspice, GivesTheResponseTheStudyTook) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const SampleCase& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    Conditions conditions = Set(c.treble, c.bass, c.sourceOhms, c.loadOhms);
    conditions.trebleTaper = Taper(c.trebleMid);
    conditions.bassTaper = Taper(c.bassMid);
    // Taken from the nominal R1, before the sample moves any part.
    conditions.potEndOhms = c.endShare * network.R1;
    PartTolerances tolerances;
    tolerances.distribution = c.distribution;
    std::string messages;
    // SampleSpiceNetlist here and BuildSample below get the same network, conditions, tolerances
    // and sample number. The comparison rests on both arriving at the same deviations from them.
    const std::vector<SpicePoint> spice = SolveInNgspice(
        ngspice_, SampleSpiceNetlist(network, conditions, tolerances, c.sample, kPointsPerDecade),
        messages);
    const BuiltNetwork built = BuildSample(network, conditions, tolerances, c.sample);
    // Two library solvers are held against ngspice on the same build, so a disagreement in only
    // one of them points to that solver.
    const FastResponse study(built.network, built.conditions);
    const Response nodal(built.network, built.conditions);
    const std::vector<double> frequencies = SweepFrequencies(kPointsPerDecade);
    ASSERT_EQ(spice.size(), frequencies.size()) << messages;
    double worst = 0;
    for (std::size_t k = 0; k < spice.size(); ++k) {
        // Checks the frequency as a ratio first, so that the levels below are known to belong to
        // the same point.
        ASSERT_NEAR(spice[k].frequencyHz / frequencies[k], 1.0, 1e-12);
        const double expected = Db(spice[k].output);
        EXPECT_NEAR(study.decibels(frequencies[k]), expected, 1e-6) << frequencies[k] << " Hz";
        EXPECT_NEAR(nodal.at(frequencies[k]).magnitudeDb, expected, 1e-6);
        worst = std::max(worst, std::abs(study.decibels(frequencies[k]) - expected));
    }
    // The printed figure covers FastResponse only; Response is checked in the loop but not
    // summarised.
    std::printf("sample %d: worst %.3g dB\n", c.sample, worst);
}

// The rows mix uniform and normal distributions, knobs at the centre, at the ends and in between,
// and circuits with and without a load.
INSTANTIATE_TEST_SUITE_P(
    , ASampleInNgspice,
    testing::Values(
        SampleCase{100.0f, 1, 50, 50, 0.1, 0.1, 0, 0, 0, Distribution::Uniform},
        SampleCase{100.0f, 1000, 50, 50, 0.1, 0.1, 0, 0, 0, Distribution::Uniform},
        SampleCase{47.0f, 17, 0, 100, 0.1, 0.5, 0.005, 600, 10e3, Distribution::Uniform},
        SampleCase{47.0f, 423, 100, 0, 0.2, 0.9, 0.01, 10e3, 47e3, Distribution::Normal},
        SampleCase{2200.0f, 999, 30, 85, 0.9, 0.1, 0.001, 600, 0, Distribution::Uniform},
        SampleCase{1.0f, 5, 100, 100, 0.5, 0.5, 0, 0, 1e6, Distribution::Normal}),
    [](const testing::TestParamInfo<SampleCase>& param) {
        // Ten times the design value keeps one decimal without a point in the name: 47 kOhm gives
        // "Design470". The index separates rows that share design and sample.
        return "Design" + std::to_string(static_cast<int>(param.param.kiloOhms * 10)) + "_Sample" +
               std::to_string(param.param.sample) + "_" + std::to_string(param.index);
    });

// The sensitivities against ngspice's own differences: each part 0.1 %
// up and down, written to the last digit, solved at 100 Hz, 1 kHz and 10 kHz.
TEST(SensitivityInNgspice, AgreesWithItsFiniteDifferences) {
    const fs::path ngspice = FindNgspice();
    ASSERT_FALSE(ngspice.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const Network network = Designed(100.0f);
    Conditions conditions = Set(70, 30, 600, 47e3);
    conditions.potEndOhms = 500;
    const SensitivityReport report = AnalyseSensitivity(network, conditions, PartTolerances{});
    // Decade points from 100 Hz to 10 kHz are exactly the three quoted.
    const auto solve = [&](std::size_t part, double deviation) {
        // Only the chosen part gets a tolerance, 0.1, and all others stay at 0. A deviation of 1
        // or -1 then moves that part by its full 0.1 % and leaves the rest nominal.
        PartPercents step{};
        step[part] = 0.1;
        PartDeviations deviations{};
        deviations[part] = deviation;
        const BuiltNetwork b = Build(network, conditions, step, deviations);
        std::string messages;
        const std::vector<SpicePoint> points =
            SolveInNgspice(ngspice,
                           WithSweep(SpiceNetlist(b.network, b.conditions, 1, NetlistValues::Exact),
                                     ".ac dec 1 100 10000"),
                           messages);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda returns the points. The caller asserts the sizes again before it indexes.
        EXPECT_EQ(points.size(), kSensitivityHz.size()) << messages;
        return points;
    };
    // Each part costs two runs of ngspice, one up and one down, so the 11 parts take 22.
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        const std::vector<SpicePoint> up = solve(i, 1.0);
        const std::vector<SpicePoint> down = solve(i, -1.0);
        ASSERT_EQ(up.size(), kSensitivityHz.size());
        ASSERT_EQ(down.size(), kSensitivityHz.size());
        for (std::size_t j = 0; j < kSensitivityHz.size(); ++j) {
            // The two builds lie 0.2 % apart, from -0.1 % to +0.1 %, so dividing by 0.2 gives dB
            // per percent: a difference of 0.002 dB is 0.01 dB/%. Taking the difference across the
            // nominal value cancels the curvature of the response to second order.
            const double spice = (Db(up[j].output) - Db(down[j].output)) / 0.2;
            const double ours = report.parts[i].dbPerPercent[j];
            std::printf("%-8s %6g Hz: %.6g dB/%% (ngspice %.6g)\n",
                        std::string(Designator(kTolerancedPartList[i])).c_str(), kSensitivityHz[j],
                        ours, spice);
            // One percent of ngspice's figure, plus a floor of 1e-7 dB/% for parts with almost no
            // effect at a frequency, where a purely relative limit would shrink towards zero.
            EXPECT_NEAR(ours, spice, 0.01 * std::abs(spice) + 1e-7)
                << Designator(kTolerancedPartList[i]) << " at " << kSensitivityHz[j] << " Hz";
        }
    }
}

// The worst case against builds inside the tolerance box. An independent
// scan, written here, puts every part at each of the 2048 corners but one
// pot's track or taper, which it moves over 81 points of its range (the
// builds where the response peaks inside); the highest and the lowest
// build it finds at one frequency go through ngspice, and each must lie
// inside the worst case the study prints for that frequency.
struct InteriorCase {
    float kiloOhms;
    double treble, bass;
    std::size_t sweepPoint; // of SweepFrequencies(kDefaultPointsPerDecade)
    double sourceOhms;
    double loadOhms;
    double midShare; // both pots' law: 0.1 log, 0.5 linear
};

// The deviations are kept beside the level so that the caller can rebuild this very network for
// ngspice.
struct ScannedBuild {
    double db;
    PartDeviations deviations;
};

std::pair<ScannedBuild, ScannedBuild> ScanOnePotInside(const Network& network,
                                                       const Conditions& conditions,
                                                       const PartPercents& percents,
                                                       double frequencyHz) {
    constexpr std::array<Part, 4> kPotParts = {Part::R1Track, Part::R1Taper, Part::R3Track,
                                               Part::R3Taper};
    constexpr int kSteps = 80;
    // The infinite starting values make the first finite level replace both. A NaN loses both
    // comparisons below and is never picked.
    ScannedBuild low{HUGE_VAL, {}}, high{-HUGE_VAL, {}};
    // Bit i of `corner` puts part i at the top of its tolerance when set and at the bottom when
    // clear: corner 5, binary 101, raises parts 0 and 2 and lowers the rest.
    for (std::uint32_t corner = 0; corner < (1U << kTolerancedParts); ++corner) {
        PartDeviations d{};
        for (std::size_t i = 0; i < kTolerancedParts; ++i) {
            d[i] = ((corner >> i) & 1U) != 0 ? 1.0 : -1.0;
        }
        for (Part part : kPotParts) {
            // A fresh copy for each pot part, so the one moved before is back at its corner value.
            PartDeviations moved = d;
            // Steps 1 to 79 run from -0.975 to 0.975, strictly inside the range. With 2048 corners
            // and four pot parts that makes 647168 evaluations. Two corners that differ only in
            // the moved part lead to the same builds, so each build is visited twice.
            for (int step = 1; step < kSteps; ++step) {
                moved[static_cast<std::size_t>(part)] = -1.0 + 2.0 * step / kSteps;
                const BuiltNetwork b = Build(network, conditions, percents, moved);
                const double db = FastResponse(b.network, b.conditions).decibels(frequencyHz);
                if (db < low.db) {
                    low = {db, moved};
                }
                // Tested separately from the low side, not as an else, because the first build
                // must become both the lowest and the highest.
                if (db > high.db) {
                    high = {db, moved};
                }
            }
        }
    }
    // Lowest first, then highest; the caller unpacks them in this order.
    return {low, high};
}

class AnInteriorBuildInNgspice : public testing::TestWithParam<InteriorCase> {};

TEST_P(AnInteriorBuildInNgspice, LiesInsideTheWorstCase) {
    const fs::path ngspice = FindNgspice();
    ASSERT_FALSE(ngspice.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const InteriorCase& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    Conditions conditions = Set(c.treble, c.bass, c.sourceOhms, c.loadOhms);
    conditions.trebleTaper = conditions.bassTaper = Taper(c.midShare);
    const PartTolerances tolerances;
    // The band is calculated first and supplies the frequency for everything after it. at() throws
    // if sweepPoint lies beyond the sweep.
    const BandPoint printed =
        AnalyseTolerance(network, conditions, tolerances).points.at(c.sweepPoint);
    const double f = printed.frequencyHz;
    const auto [low, high] =
        ScanOnePotInside(network, conditions, PartPercentsOf(tolerances, conditions), f);
    for (const ScannedBuild& build : {low, high}) {
        // The percentages must be those the scan was given, since a deviation is a fraction of
        // them. Otherwise the rebuilt network would not be the one the scan found.
        const BuiltNetwork b =
            Build(network, conditions, PartPercentsOf(tolerances, conditions), build.deviations);
        char sweep[64];
        // Equal start and stop with one linear step make ngspice solve a single point, and 17
        // digits hand it the same double the scan used.
        std::snprintf(sweep, sizeof sweep, ".ac lin 1 %.17g %.17g", f, f);
        std::string messages;
        const std::vector<SpicePoint> points = SolveInNgspice(
            ngspice,
            WithSweep(SpiceNetlist(b.network, b.conditions, 1, NetlistValues::Exact), sweep),
            messages);
        ASSERT_EQ(points.size(), 1u) << messages;
        const double spice = Db(points[0].output);
        // Confirms first that ngspice reproduces the level FastResponse found for this build. A
        // failure of the two bounds below then concerns the worst case and not the solver.
        EXPECT_NEAR(spice, build.db, 1e-6);
        std::printf("%.2f Hz: ngspice %.5f dB in worst case %.5f .. %.5f dB\n", f, spice,
                    printed.minDb, printed.maxDb);
        // The margin of 1e-5 dB is ten times the agreement required above, so a build lying right
        // on the edge of the band does not fail through rounding.
        EXPECT_GE(spice, printed.minDb - 1e-5);
        EXPECT_LE(spice, printed.maxDb + 1e-5);
    }
}

// There is no name generator, so googletest names these cases by their position, and a row
// inserted in the middle renumbers those after it. Zeros in the source and load columns mean an
// ideal source and no load.
INSTANTIATE_TEST_SUITE_P(, AnInteriorBuildInNgspice,
                         testing::Values(InteriorCase{47.0f, 70, 30, 64, 0, 0, 0.1},
                                         InteriorCase{47.0f, 70, 30, 20, 0, 0, 0.1},
                                         InteriorCase{100.0f, 50, 50, 50, 0, 0, 0.1},
                                         InteriorCase{100.0f, 50, 50, 110, 600, 47e3, 0.1},
                                         InteriorCase{220.0f, 30, 85, 35, 600, 0, 0.1},
                                         InteriorCase{10.0f, 100, 0, 90, 0, 10e3, 0.1},
                                         InteriorCase{47.0f, 0, 100, 140, 1e3, 0, 0.1},
                                         // Linear pots, their laws within 50 % +-4 points.
                                         InteriorCase{47.0f, 70, 30, 20, 0, 0, 0.5},
                                         InteriorCase{100.0f, 25, 60, 110, 600, 47e3, 0.5}));

} // namespace
} // namespace sorvane::analysis
