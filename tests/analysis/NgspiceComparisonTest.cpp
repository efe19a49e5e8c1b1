// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// ngspice as the oracle of the response: the exported netlist, run unchanged
// in batch mode, must give the library's sweep at every point. ngspice is a
// test dependency (./dev test installs it); a missing ngspice fails here.
#include "sorvane/analysis/Export.h"

#include "../common/NgspiceCases.h"
#include "../common/NgspiceRun.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace sorvane::analysis {
namespace {

namespace fs = std::filesystem;
using namespace testcases::ngspice;

// Largest difference in magnitude allowed at a point when both sides solve the same element
// values. 1e-6 dB is a relative error of about 1.2e-7 in the gain.
constexpr double kMaxDbDeviation = 1e-6;
constexpr double kMaxDegreeDeviation = 1e-5;
// Goes into the exported netlist as well as the library's sweep. The points are paired by index,
// so the two must be given the same density.
constexpr int kPointsPerDecade = 20;

Network Designed(float kiloOhms) {
    const core::ElementOutcome outcome =
        core::CalculateElements(core::Extended::fromFloat(kiloOhms));
    return Network::fromDesign(kiloOhms, outcome.values);
}

// The network as the netlist writes it: the element values are written with
// the fewest digits of their single-precision values (4700 for
// 4699.999809265137), and ngspice must be compared with the library solving
// those values.
Network AsWritten(const std::string& netlist) {
    // A field whose line does not occur in the netlist keeps the value a default-built Network
    // gives it.
    Network n;
    std::istringstream lines(netlist);
    std::string line;
    // The prefixes end in a space so that "C1 " cannot match a longer name such as C10. R1 and R3
    // are not in the table because their values come from the .param line below.
    const std::vector<std::pair<std::string, double*>> elements = {
        {"C1 ", &n.C1}, {"C2 ", &n.C2}, {"C3 ", &n.C3}, {"C4 ", &n.C4},
        {"R2 ", &n.R2}, {"R4 ", &n.R4}, {"R5 ", &n.R5}};
    while (std::getline(lines, line)) {
        for (const auto& [prefix, value] : elements) {
            if (line.starts_with(prefix)) {
                *value = ParseRawNumber(line.substr(line.rfind(' ') + 1));
            }
        }
        // The prefix is 15 characters long, so substr(15) starts at the treble value. The stream
        // reads that number into R1 and takes the next word as the bass assignment, of which only
        // the part after '=' counts. This needs the two assignments separated by a space and no
        // space around '='.
        if (line.starts_with(".param rtreble=")) {
            std::istringstream fields(line.substr(15));
            std::string bass;
            fields >> n.R1 >> bass;
            n.R3 = ParseRawNumber(bass.substr(bass.find('=') + 1));
        }
    }
    return n;
}

// The netlist with its knob and taper parameters edited, as a user would.
std::string Edited(const std::string& netlist, double treble, double bass, double mid) {
    std::istringstream lines(netlist);
    std::string line;
    std::string out;
    std::ostringstream knobs;
    // Seventeen digits bring a double back exactly. With the default six, 100 - 1e-9 would be
    // written as 100 and the edit would land on the end of the track instead of beside it.
    knobs.precision(17);
    knobs << ".param treble=" << treble << " bass=" << bass;
    std::ostringstream taper;
    taper.precision(17);
    // One share serves both pots, as the test that calls this gives both tapers the same
    // Taper(e.mid).
    taper << ".param midtreble=" << mid << " midbass=" << mid;
    while (std::getline(lines, line)) {
        // The whole line is replaced, so it may hold no parameters besides the ones written here.
        // All other lines, the element values among them, pass through unchanged.
        if (line.starts_with(".param treble=")) {
            line = knobs.str();
        } else if (line.starts_with(".param midtreble=")) {
            line = taper.str();
        }
        out += line + "\n";
    }
    return out;
}

// The worst deviations mean something only when `ran` is true. They stay 0 when the directory, the
// run or the point count fails, which would look like perfect agreement, so callers assert `ran`
// first.
struct Comparison {
    bool ran = false;
    std::string messages;
    double worstDb = 0;
    double worstDegrees = 0;
};

// ngspice on the netlist against the library's sweep of `network` under `conditions`.
Comparison CompareWithNgspice(const fs::path& ngspice, const std::string& netlist,
                              const Network& network, const Conditions& conditions) {
    Comparison result;
    // mkdtemp replaces the X's in place, which is why the pattern is a modifiable string. After
    // the call it holds the name of the new directory.
    std::string pattern = (fs::temp_directory_path() / "sorvane-ngspice-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return result;
    }
    const fs::path dir = pattern;
    const SpiceRun run = RunNgspice(ngspice, netlist, dir);
    // The results are already held in `run`, so the directory can go before the status is looked
    // at, and a failed run leaves nothing behind.
    fs::remove_all(dir);
    result.messages = run.messages;
    const std::vector<SpicePoint> spice = ReadRawFile(run.raw);
    const std::vector<ResponsePoint> ours = Response(network, conditions).sweep(kPointsPerDecade);
    // The loop below indexes both vectors with one counter, so a different number of points counts
    // as a failed run rather than a deviation.
    if (run.status != 0 || spice.size() != ours.size()) {
        return result;
    }
    result.ran = true;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const double spiceDb = 20 * std::log10(std::abs(spice[k].output));
        // Turns decibels and degrees back into a complex gain: -20 dB at 90 degrees becomes 0.1i.
        // Dividing by it leaves the phase difference as the argument of the quotient, so 179
        // against -179 degrees counts as 2 and not as 358.
        const std::complex<double> ourGain = std::polar(std::pow(10.0, ours[k].magnitudeDb / 20),
                                                        ours[k].phaseDeg * std::numbers::pi / 180);
        const double degrees =
            std::abs(std::arg(spice[k].output / ourGain)) * 180 / std::numbers::pi;
        const double db = std::abs(spiceDb - ours[k].magnitudeDb);
        // std::max(worst, NaN) returns `worst`, so a NaN would vanish from the result. Turning it
        // into HUGE_VAL makes the limits fail, and later points cannot lower it again.
        result.worstDb = std::isnan(db) ? HUGE_VAL : std::max(result.worstDb, db);
        result.worstDegrees =
            std::isnan(degrees) ? HUGE_VAL : std::max(result.worstDegrees, degrees);
    }
    return result;
}

using Case = testcases::NgspiceCase;

// googletest accepts only letters, digits and underscores in parameter names, so the other
// characters a number can contain are replaced: 0.1 becomes "0p1", 1e-09 becomes "1em09" and 1e+06
// becomes "1e_06". The stream writes six significant digits, so values closer together than that
// share a token.
std::string Token(double value) {
    std::ostringstream out;
    out << value;
    std::string text = out.str();
    std::replace(text.begin(), text.end(), '.', 'p');
    std::replace(text.begin(), text.end(), '-', 'm');
    std::replace(text.begin(), text.end(), '+', '_');
    return text;
}

// Shares appear as percentages and the load capacitance in picofarads, so 1e-9 F gives "_CL1000p".
// No index is appended: two cases that agree in every token would have the same name, which
// googletest rejects.
std::string Name(const Case& c) {
    return "R" + Token(c.kiloOhms) + "k_T" + Token(c.treble) + "_B" + Token(c.bass) + "_Mid" +
           Token(c.midShare * 100) + "_" + Token(c.bassMidShare * 100) + "_End" +
           Token(c.endShare * 100) + "_Rs" + Token(c.sourceOhms) + "_RL" +
           (c.loadOhms ? Token(*c.loadOhms) : std::string("open")) + "_CL" +
           Token(c.loadFarads * 1e12) + "p";
}

class TheExportedNetlistInNgspice : public testing::TestWithParam<Case> {
protected:
    // Runs once before the first case of the suite, so the search for ngspice is not repeated for
    // each one. The path is static for that reason, and an empty path means ngspice was not found.
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path TheExportedNetlistInNgspice::ngspice_;

// The exporter gets the designed network, while the library solves the values read back from the
// exporter's text. Rounding in the written values therefore cannot show up as a deviation, and
// what remains is the difference between the two solvers.
TEST_P(TheExportedNetlistInNgspice, GivesTheLibrarysSweepAtEveryPointWithoutAWarning) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const Case& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    Conditions conditions;
    conditions.treblePercent = c.treble;
    conditions.bassPercent = c.bass;
    conditions.trebleTaper = Taper(c.midShare);
    conditions.bassTaper = Taper(c.bassMidShare);
    // The end resistance is given as a share of the nominal track, in ohms: 0.005 of 47 kOhm is
    // 235 ohm.
    conditions.potEndOhms = c.endShare * static_cast<double>(c.kiloOhms) * 1e3;
    conditions.sourceOhms = c.sourceOhms;
    conditions.loadOhms = c.loadOhms;
    conditions.loadFarads = c.loadFarads;

    // A directory of its own, made by mkdtemp, so that parallel runs from
    // several build folders on one machine never share files.
    std::string pattern = (fs::temp_directory_path() / "sorvane-ngspice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const SpiceRun run =
        RunNgspice(ngspice_, SpiceNetlist(network, conditions, kPointsPerDecade), dir);
    // Comes before the assertions because a failing ASSERT returns from the test at once and would
    // leave the directory on disk.
    fs::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.messages;
    std::string lower = run.messages;
    // The messages are lowered so that "Warning" and "ERROR" are found too. std::tolower is
    // undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    EXPECT_EQ(lower.find("warning"), std::string::npos) << run.messages;
    EXPECT_EQ(lower.find("error"), std::string::npos) << run.messages;

    const std::vector<SpicePoint> spice = ReadRawFile(run.raw);
    const std::vector<ResponsePoint> ours =
        Response(AsWritten(SpiceNetlist(network, conditions, kPointsPerDecade)), conditions)
            .sweep(kPointsPerDecade);
    ASSERT_EQ(spice.size(), ours.size()) << run.raw.substr(0, 400);
    double worstDb = 0;
    double worstDegrees = 0;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        // Comparing the ratio makes the limit relative: at 20 kHz, 1e-12 allows 2e-8 Hz. A shifted
        // frequency grid stops the test here instead of appearing as a deviation in level.
        ASSERT_NEAR(spice[k].frequencyHz / ours[k].frequencyHz, 1.0, 1e-12) << "point " << k;
        const double spiceDb = 20 * std::log10(std::abs(spice[k].output));
        // The phase difference is taken on the circle, so that +180 and -180 agree.
        const std::complex<double> ourGain = std::polar(std::pow(10.0, ours[k].magnitudeDb / 20),
                                                        ours[k].phaseDeg * std::numbers::pi / 180);
        const double degrees =
            std::abs(std::arg(spice[k].output / ourGain)) * 180 / std::numbers::pi;
        worstDb = std::max(worstDb, std::abs(spiceDb - ours[k].magnitudeDb));
        worstDegrees = std::max(worstDegrees, degrees);
        // The pass or fail decision is taken at each point, where a NaN fails both expectations.
        // The running maxima above can lose a NaN and serve only the report.
        EXPECT_NEAR(ours[k].magnitudeDb, spiceDb, kMaxDbDeviation) << ours[k].frequencyHz << " Hz";
        EXPECT_LT(degrees, kMaxDegreeDeviation) << ours[k].frequencyHz << " Hz";
    }
    RecordProperty("worst_db", std::to_string(worstDb));
    RecordProperty("worst_degrees", std::to_string(worstDegrees));
    std::printf("worst deviation %s: %.3g dB, %.3g degrees\n", Name(c).c_str(), worstDb,
                worstDegrees);
}

INSTANTIATE_TEST_SUITE_P(, TheExportedNetlistInNgspice,
                         testing::ValuesIn(testcases::NgspiceCases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             return Name(param.param);
                         });

// A netlist exported at one setting and edited to another: the knob and
// taper parameters alone must carry it to the library's response there,
// the ends of the track and a hair's breadth from them included.
struct Edit {
    // The setting at export. The values on the next line are the ones written over it, and each
    // mid share applies to both pots.
    double fromTreble, fromBass, fromMid;
    double treble, bass, mid;
};

// Gives 2 x 5 x 3 x 3 = 90 edits. One start has both knobs at an end, so it also shows that an
// export made there can still be turned away from the end.
std::vector<Edit> Edits() {
    std::vector<Edit> edits;
    for (const auto& [t0, b0, m0] : {std::tuple{100.0, 0.0, 0.1}, std::tuple{50.0, 50.0, 0.5}}) {
        for (double treble : {0.0, 1e-9, 50.0, 100 - 1e-9, 100.0}) {
            for (double bass : {0.0, 30.0, 100.0}) {
                for (double mid : {0.1, 0.5, 0.9}) {
                    edits.push_back({t0, b0, m0, treble, bass, mid});
                }
            }
        }
    }
    return edits;
}

class TheEditedNetlistInNgspice : public testing::TestWithParam<Edit> {
protected:
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path TheEditedNetlistInNgspice::ngspice_;

TEST_P(TheEditedNetlistInNgspice, GivesTheLibrarysResponseAtTheNewSetting) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const Edit& e = GetParam();
    const Network network = Designed(100.0f);
    Conditions exported;
    exported.treblePercent = e.fromTreble;
    exported.bassPercent = e.fromBass;
    exported.trebleTaper = exported.bassTaper = Taper(e.fromMid);
    // Source and load are the same before and after the edit, since Edited changes only the knob
    // and taper lines.
    exported.sourceOhms = 600;
    exported.loadOhms = 10e3;
    exported.loadFarads = 1e-9;
    const std::string netlist = SpiceNetlist(network, exported, kPointsPerDecade);
    Conditions edited = exported;
    edited.treblePercent = e.treble;
    edited.bassPercent = e.bass;
    edited.trebleTaper = edited.bassTaper = Taper(e.mid);
    // The elements may be read from the netlist before editing because the edit does not touch the
    // lines AsWritten reads. The library gets the new setting through `edited`, ngspice through
    // the text.
    const Comparison c = CompareWithNgspice(ngspice_, Edited(netlist, e.treble, e.bass, e.mid),
                                            AsWritten(netlist), edited);
    ASSERT_TRUE(c.ran) << c.messages;
    std::printf("edited to treble %.17g, bass %g, mid %g: %.3g dB, %.3g degrees\n", e.treble,
                e.bass, e.mid, c.worstDb, c.worstDegrees);
    // This limit is a thousand times wider than kMaxDbDeviation. The phase deviation is printed
    // but not tested.
    EXPECT_LT(c.worstDb, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(, TheEditedNetlistInNgspice, testing::ValuesIn(Edits()),
                         [](const testing::TestParamInfo<Edit>& param) {
                             const Edit& e = param.param;
                             // The index is needed for uniqueness: Token writes both 100 - 1e-9
                             // and 100 as "100".
                             return "From" + Token(e.fromTreble) + "_" + Token(e.fromMid * 100) +
                                    "_To" + Token(e.treble) + "_" + Token(e.bass) + "_" +
                                    Token(e.mid * 100) + "_" + std::to_string(param.index);
                         });

// A knob a hair's breadth from an end, the other at centre: ngspice, whose
// sections carry their currents as unknowns, agrees with the library.
class AKnobNearAnEndInNgspice : public testing::TestWithParam<std::tuple<bool, double>> {
protected:
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path AKnobNearAnEndInNgspice::ngspice_;

TEST_P(AKnobNearAnEndInNgspice, AgreesWithTheLibrary) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const auto [treble, position] = GetParam();
    for (float design : {100.0f, 14999.0f}) {
        const Network network = Designed(design);
        // Only the knob chosen by `treble` is moved; the other keeps the position of a
        // default-built Conditions.
        Conditions c;
        (treble ? c.treblePercent : c.bassPercent) = position;
        c.sourceOhms = 600;
        c.loadOhms = 47e3;
        const std::string netlist = SpiceNetlist(network, c, kPointsPerDecade);
        const Comparison result = CompareWithNgspice(ngspice_, netlist, AsWritten(netlist), c);
        ASSERT_TRUE(result.ran) << result.messages;
        std::printf("%gk %s at %.17g %%: %.3g dB, %.3g degrees\n", static_cast<double>(design),
                    treble ? "treble" : "bass", position, result.worstDb, result.worstDegrees);
        EXPECT_LT(result.worstDb, kMaxDbDeviation);
        EXPECT_LT(result.worstDegrees, kMaxDegreeDeviation);
    }
}

// Doubles just below 100 are about 1.4e-14 apart. 100 - 1e-14 is therefore the nearest neighbour
// of 100, while 100 - 1e-20 and 100 - 1e-300 round to 100 itself and test the end of the track.
// Near 0 the small values stay distinct from zero.
INSTANTIATE_TEST_SUITE_P(
    , AKnobNearAnEndInNgspice,
    testing::Combine(testing::Bool(),
                     testing::Values(1e-300, 1e-20, 1e-14, 1e-12, 1e-9, 100 - 1e-9, 100 - 1e-12,
                                     100 - 1e-14, 100 - 1e-20, 100 - 1e-300)),
    [](const testing::TestParamInfo<std::tuple<bool, double>>& param) {
        const double position = std::get<1>(param.param);
        char text[32];
        // The name carries the distance to the nearer end. For the positions that round to 100
        // that distance is 0, printed as "0e+00", so their names differ only in the index added at
        // the end.
        std::snprintf(text, sizeof text, "%.0e", position < 50 ? position : 100 - position);
        std::string name = std::string(std::get<0>(param.param) ? "Treble" : "Bass") +
                           (position < 50 ? "Above0_" : "Below100_") + text;
        std::replace(name.begin(), name.end(), '-', 'm');
        std::replace(name.begin(), name.end(), '+', 'p');
        return name + "_" + std::to_string(param.index);
    });

} // namespace
} // namespace sorvane::analysis
