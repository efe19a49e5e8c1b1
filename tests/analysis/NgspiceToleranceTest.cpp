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
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

using namespace testcases::ngspice;

constexpr int kPointsPerDecade = 20;

Network Designed(float kiloOhms) {
    return Network::fromDesign(kiloOhms,
                               core::CalculateElements(core::Extended::fromFloat(kiloOhms)).values);
}

// The magnitude in dB at each point ngspice gives for the netlist.
std::vector<SpicePoint> SolveInNgspice(const fs::path& ngspice, const std::string& netlist,
                                       std::string& messages) {
    std::string pattern = (fs::temp_directory_path() / "sorvane-ngspice-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const SpiceRun run = RunNgspice(ngspice, netlist, pattern);
    fs::remove_all(pattern);
    messages = run.messages;
    return run.status == 0 ? ReadRawFile(run.raw) : std::vector<SpicePoint>{};
}

double Db(std::complex<double> gain) {
    return 20 * std::log10(std::abs(gain));
}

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
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path ASampleInNgspice::ngspice_;

TEST_P(ASampleInNgspice, GivesTheResponseTheStudyTook) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const SampleCase& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    Conditions conditions;
    conditions.treblePercent = c.treble;
    conditions.bassPercent = c.bass;
    conditions.trebleTaper = Taper(c.trebleMid);
    conditions.bassTaper = Taper(c.bassMid);
    conditions.potEndOhms = c.endShare * network.R1;
    conditions.sourceOhms = c.sourceOhms;
    if (c.loadOhms > 0) {
        conditions.loadOhms = c.loadOhms;
    }
    PartTolerances tolerances;
    tolerances.distribution = c.distribution;
    std::string messages;
    const std::vector<SpicePoint> spice = SolveInNgspice(
        ngspice_, SampleSpiceNetlist(network, conditions, tolerances, c.sample, kPointsPerDecade),
        messages);
    const BuiltNetwork built = BuildSample(network, conditions, tolerances, c.sample);
    const FastResponse study(built.network, built.conditions);
    const Response nodal(built.network, built.conditions);
    const std::vector<double> frequencies = SweepFrequencies(kPointsPerDecade);
    ASSERT_EQ(spice.size(), frequencies.size()) << messages;
    double worst = 0;
    for (std::size_t k = 0; k < spice.size(); ++k) {
        ASSERT_NEAR(spice[k].frequencyHz / frequencies[k], 1.0, 1e-12);
        const double expected = Db(spice[k].output);
        EXPECT_NEAR(study.decibels(frequencies[k]), expected, 1e-6) << frequencies[k] << " Hz";
        EXPECT_NEAR(nodal.at(frequencies[k]).magnitudeDb, expected, 1e-6);
        worst = std::max(worst, std::abs(study.decibels(frequencies[k]) - expected));
    }
    std::printf("sample %d: worst %.3g dB\n", c.sample, worst);
}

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
        return "Design" + std::to_string(static_cast<int>(param.param.kiloOhms * 10)) + "_Sample" +
               std::to_string(param.param.sample) + "_" + std::to_string(param.index);
    });

// The sensitivities against ngspice's own differences: each part 0.1 %
// up and down, written to the last digit, solved at 100 Hz, 1 kHz and 10 kHz.
TEST(SensitivityInNgspice, AgreesWithItsFiniteDifferences) {
    const fs::path ngspice = FindNgspice();
    ASSERT_FALSE(ngspice.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const Network network = Designed(100.0f);
    Conditions conditions;
    conditions.treblePercent = 70;
    conditions.bassPercent = 30;
    conditions.sourceOhms = 600;
    conditions.loadOhms = 47e3;
    conditions.potEndOhms = 500;
    const SensitivityReport report = AnalyseSensitivity(network, conditions, PartTolerances{});
    // Decade points from 100 Hz to 10 kHz are exactly the three quoted.
    const auto solve = [&](std::size_t part, double deviation) {
        PartPercents step{};
        step[part] = 0.1;
        PartDeviations deviations{};
        deviations[part] = deviation;
        const BuiltNetwork b = Build(network, conditions, step, deviations);
        std::string netlist = SpiceNetlist(b.network, b.conditions, 1, NetlistValues::Exact);
        const std::size_t ac = netlist.find(".ac dec");
        netlist.replace(ac, netlist.find('\n', ac) - ac, ".ac dec 1 100 10000");
        std::string messages;
        const std::vector<SpicePoint> points = SolveInNgspice(ngspice, netlist, messages);
        EXPECT_EQ(points.size(), kSensitivityHz.size()) << messages;
        return points;
    };
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        const std::vector<SpicePoint> up = solve(i, 1.0);
        const std::vector<SpicePoint> down = solve(i, -1.0);
        ASSERT_EQ(up.size(), kSensitivityHz.size());
        ASSERT_EQ(down.size(), kSensitivityHz.size());
        for (std::size_t j = 0; j < kSensitivityHz.size(); ++j) {
            const double spice = (Db(up[j].output) - Db(down[j].output)) / 0.2;
            const double ours = report.parts[i].dbPerPercent[j];
            std::printf("%-8s %6g Hz: %.6g dB/%% (ngspice %.6g)\n",
                        std::string(Designator(kTolerancedPartList[i])).c_str(), kSensitivityHz[j],
                        ours, spice);
            EXPECT_NEAR(ours, spice, 0.01 * std::abs(spice) + 1e-7)
                << Designator(kTolerancedPartList[i]) << " at " << kSensitivityHz[j] << " Hz";
        }
    }
}

} // namespace
} // namespace sorvane::analysis
