// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// ngspice's noise analysis as the oracle of the output noise. ngspice sums
// the noise of each resistor through its own transfer function to the
// output; the library takes Nyquist's 4 k T Re Z at the output instead, so
// the two agree only if both the theorem and the impedance are right.
//
// The exported netlist draws each pot section as a current-controlled
// voltage source (exact at the ends of the track), and ngspice gives
// controlled sources no noise: its .noise of the netlist as exported leaves
// the pots out (0.59 against 0.73 uV on the 47 kOhm design behind 600 ohm
// into 10 kOhm). The comparison therefore runs a variant with each section
// as a plain resistor of the same value expression, and at 300 K
// (.temp 26.85; ngspice's default is 27 degrees C).
#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Noise.h"

#include "../common/NgspiceCases.h"
#include "../common/NgspiceProcess.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

namespace fs = std::filesystem;
using testcases::NgspiceCase;

constexpr int kSpectrumPointsPerDecade = 256;
// Measured worst over the table: see the printed figures.
constexpr double kMaxDensityDb = 1e-4;
constexpr double kMaxTotalDb = 1e-3;

// A knob at an end of its travel leaves one section of an ideal pot (no
// end resistance) at exactly 0 ohm: a wire, without noise. As a resistor ngspice would make it 1
// mOhm, a conductance that swamps the rest (totals of NaN at some settings), so it is written as a
// 0 V source instead: "R1A" for the treble pot's top section, "R3B" for the bass pot's bottom one.
std::vector<std::string> ShortedSections(const Conditions& c) {
    std::vector<std::string> shorted;
    if (c.potEndOhms > 0) {
        return shorted;
    }
    for (const auto& [pot, percent] : {std::pair{"R1", c.treblePercent}, {"R3", c.bassPercent}}) {
        if (percent == 0) {
            shorted.push_back(std::string(pot) + "B");
        } else if (percent == 100) {
            shorted.push_back(std::string(pot) + "A");
        }
    }
    return shorted;
}

// The netlist with the pot sections as resistors, at 300 K, and a .control
// block that writes the gain at 1 kHz and the noise analysis (ngspice in
// batch mode runs the netlist's own sweep too, and fails without one).
std::string NoiseVariant(const std::string& netlist, const std::vector<std::string>& shorted) {
    std::istringstream lines(netlist);
    std::string line;
    std::string out;
    std::vector<std::pair<std::string, std::string>> measuring; // "VR1A", its first node
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, a, b, control, value;
        fields >> name >> a >> b;
        if (name.starts_with("VR")) {
            measuring.emplace_back(name, a); // VR1A r1top nr1a DC 0
            continue;
        }
        if (name.starts_with("HR")) {
            fields >> control >> value; // HR1A nr1a out VR1A {expression}
            const auto source =
                std::find_if(measuring.begin(), measuring.end(),
                             [&control](const auto& entry) { return entry.first == control; });
            if (source == measuring.end()) {
                return {};
            }
            const std::string section = name.substr(1);
            const bool isShort =
                std::find(shorted.begin(), shorted.end(), section) != shorted.end();
            out += (isShort ? "V" : "") + section + " " + source->second + " " + b + " " +
                   (isShort ? "DC 0" : value) + "\n";
            continue;
        }
        if (line == ".end") {
            out += ".temp 26.85\n"
                   ".control\n"
                   "set filetype=ascii\n"
                   "ac lin 1 1000 1000\n"
                   "let g = vm(out)\n"
                   "write gain.raw g\n"
                   "noise v(out) V1 dec " +
                   std::to_string(kSpectrumPointsPerDecade) +
                   " 20 20000\n"
                   "setplot noise1\n"
                   "write spectrum.raw onoise_spectrum\n"
                   "setplot noise2\n"
                   "write total.raw onoise_total\n"
                   ".endc\n";
        }
        out += line + "\n";
    }
    return out;
}

Network Designed(float kiloOhms) {
    const core::ElementOutcome outcome =
        core::CalculateElements(core::Extended::fromFloat(kiloOhms));
    return Network::fromDesign(kiloOhms, outcome.values);
}

Conditions ConditionsOf(const NgspiceCase& c) {
    Conditions conditions;
    conditions.treblePercent = c.treble;
    conditions.bassPercent = c.bass;
    conditions.trebleTaper = Taper(c.midShare);
    conditions.bassTaper = Taper(c.bassMidShare);
    conditions.potEndOhms = c.endShare * static_cast<double>(c.kiloOhms) * 1e3;
    conditions.sourceOhms = c.sourceOhms;
    conditions.loadOhms = c.loadOhms;
    conditions.loadFarads = c.loadFarads;
    return conditions;
}

double Db(double ratio) {
    return 20 * std::log10(ratio);
}

std::string Name(const NgspiceCase& c, std::size_t index) {
    std::ostringstream name;
    name << "R" << c.kiloOhms << "k_T" << c.treble << "_B" << c.bass << "_Mid" << c.midShare * 100
         << "_" << c.bassMidShare * 100 << "_End" << c.endShare * 100 << "_" << index;
    std::string text = name.str();
    std::replace(text.begin(), text.end(), '.', 'p');
    return text;
}

class TheOutputNoiseInNgspice : public testing::TestWithParam<NgspiceCase> {
protected:
    static void SetUpTestSuite() { ngspice_ = testcases::ngspice::FindNgspice(); }
    static fs::path ngspice_;
};
fs::path TheOutputNoiseInNgspice::ngspice_;

TEST_P(TheOutputNoiseInNgspice, AgreesWithTheLibraryInDensityTotalsAndSignal) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const NgspiceCase& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    const Conditions conditions = ConditionsOf(c);
    const std::string deck =
        NoiseVariant(SpiceNetlist(network, conditions), ShortedSections(conditions));
    ASSERT_FALSE(deck.empty());
    const testcases::ScratchDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    const testcases::ngspice::SpiceRun run =
        testcases::ngspice::RunNgspice(ngspice_, deck, dir.path());
    ASSERT_EQ(run.status, 0) << run.messages;
    const auto spectrum =
        testcases::ReadRawRows(testcases::ngspice::ReadFile(dir.path() / "spectrum.raw"));
    const auto total =
        testcases::ReadRawRows(testcases::ngspice::ReadFile(dir.path() / "total.raw"));
    const auto gain = testcases::ReadRawRows(testcases::ngspice::ReadFile(dir.path() / "gain.raw"));
    ASSERT_EQ(spectrum.size(), static_cast<std::size_t>(3 * kSpectrumPointsPerDecade + 1))
        << run.messages;
    ASSERT_EQ(total.size(), 1U) << run.messages;
    ASSERT_EQ(gain.size(), 1U) << run.messages;

    const OutputNoise noise(network, conditions);
    double worstDensityDb = 0;
    // The A-weighted total from ngspice's spectrum: the trapezoidal rule
    // over ln f (its error at 256 points per decade is below 1e-5 dB).
    double weighted = 0;
    double previous = 0;
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const double hz = spectrum[k][0];
        const double density = spectrum[k][1];
        const double a = AWeightingGain(hz);
        const double power = density * density * a * a * hz;
        if (k > 0) {
            weighted += (power + previous) / 2 * std::log(hz / spectrum[k - 1][0]);
        }
        previous = power;
        worstDensityDb = std::max(worstDensityDb, std::abs(Db(noise.density(hz) / density)));
    }
    const OutputNoise::Totals totals = noise.totals();
    const double totalDb = Db(totals.volts / total[0][0]);
    const double weightedDb = Db(totals.aWeightedVolts / std::sqrt(weighted));
    std::printf("%s: density %.2g dB, total %.2g dB, A-weighted %.2g dB (%.6g uV, %.6g uV)\n",
                Name(c, 0).c_str(), worstDensityDb, totalDb, weightedDb, totals.volts * 1e6,
                totals.aWeightedVolts * 1e6);
    EXPECT_LT(worstDensityDb, kMaxDensityDb);
    EXPECT_LT(std::abs(totalDb), kMaxTotalDb);
    EXPECT_LT(std::abs(weightedDb), kMaxTotalDb);

    // The signal-to-noise ratio of the centre setting, all from ngspice.
    if (c.treble == 50 && c.bass == 50) {
        const NoiseFigures figures = MeasureNoise(network, conditions);
        EXPECT_LT(std::abs(figures.snrDb - Db(gain[0].back() / total[0][0])), kMaxTotalDb);
        EXPECT_LT(std::abs(figures.aWeightedSnrDb - Db(gain[0].back() / std::sqrt(weighted))),
                  kMaxTotalDb);
    }
}

INSTANTIATE_TEST_SUITE_P(, TheOutputNoiseInNgspice, testing::ValuesIn(testcases::NgspiceCases()),
                         [](const testing::TestParamInfo<NgspiceCase>& param) {
                             return Name(param.param, param.index);
                         });

} // namespace
} // namespace sorvane::analysis
