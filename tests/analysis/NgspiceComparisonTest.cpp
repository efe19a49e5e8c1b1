// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// ngspice as the oracle of the response: the exported netlist, run unchanged
// in batch mode, must give the library's sweep at every point. ngspice is a
// test dependency (./dev test installs it); a missing ngspice fails here.
#include "sorvane/analysis/Export.h"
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
#include <unistd.h>
#include <vector>

namespace sorvane::analysis {
namespace {

namespace fs = std::filesystem;

constexpr double kMaxDbDeviation = 1e-6;
constexpr double kMaxDegreeDeviation = 1e-5;
constexpr int kPointsPerDecade = 20;

fs::path FindNgspice() {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const fs::path candidate = fs::path(directory) / "ngspice";
        if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SpiceRun {
    int status = -1;
    std::string messages; // standard output and standard error
    std::string raw;      // the ASCII raw file
};

// Runs ngspice on the netlist in a directory of its own, without a shell.
SpiceRun RunNgspice(const fs::path& ngspice, const std::string& netlist, const fs::path& dir) {
    fs::create_directories(dir);
    const fs::path deck = dir / "network.cir";
    const fs::path raw = dir / "network.raw";
    const fs::path log = dir / "ngspice.log";
    std::ofstream(deck, std::ios::binary) << netlist;
    const pid_t child = fork();
    if (child == 0) {
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out == nullptr || chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(out), STDERR_FILENO);
        // The ASCII raw file keeps 16 significant digits; the binary one would too,
        // but text is what a reader can check by eye.
        setenv("SPICE_ASCIIRAWFILE", "1", 1);
        execl(ngspice.c_str(), "ngspice", "-b", "-r", raw.c_str(), deck.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    SpiceRun run;
    int wstatus = 0;
    if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    run.messages = ReadFile(log);
    run.raw = ReadFile(raw);
    return run;
}

struct SpicePoint {
    double frequencyHz;
    std::complex<double> output;
};

// One number of the raw file. ngspice fills the imaginary part of the
// frequency column with whatever its memory held (-8.7e-303 in one run, 0 in
// the next); when that is a subnormal, std::stod throws out_of_range, which
// failed about one run in a few hundred. strtod reads it.
double ParseRawNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
        throw std::runtime_error("not a number in the raw file: " + text);
    }
    return value;
}

// The v(out) column of an ASCII raw file of an AC analysis.
std::vector<SpicePoint> ReadRawFile(const std::string& raw) {
    std::istringstream in(raw);
    std::string line;
    int variables = 0;
    int outputIndex = -1;
    while (std::getline(in, line)) {
        if (line.starts_with("No. Variables:")) {
            variables = std::stoi(line.substr(14));
        } else if (line == "Variables:") {
            for (int i = 0; i < variables && std::getline(in, line); ++i) {
                std::istringstream fields(line);
                int index = 0;
                std::string name;
                fields >> index >> name;
                if (name == "v(out)") {
                    outputIndex = index;
                }
            }
        } else if (line == "Values:") {
            break;
        }
    }
    std::vector<SpicePoint> points;
    if (variables == 0 || outputIndex < 0) {
        return points;
    }
    std::vector<std::complex<double>> row;
    std::string token;
    while (in >> token) {
        const std::size_t comma = token.find(',');
        if (comma == std::string::npos) {
            continue; // the point's index
        }
        row.emplace_back(ParseRawNumber(token.substr(0, comma)),
                         ParseRawNumber(token.substr(comma + 1)));
        if (static_cast<int>(row.size()) == variables) {
            points.push_back({row[0].real(), row[static_cast<std::size_t>(outputIndex)]});
            row.clear();
        }
    }
    return points;
}

Network Designed(float kiloOhms) {
    const core::ElementOutcome outcome =
        core::CalculateElements(core::Extended::fromFloat(kiloOhms));
    return Network::FromDesign(kiloOhms, outcome.values);
}

struct Case {
    float kiloOhms;
    double treble;
    double bass;
    double midShare;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

std::string Token(double value) {
    std::ostringstream out;
    out << value;
    std::string text = out.str();
    std::replace(text.begin(), text.end(), '.', 'p');
    std::replace(text.begin(), text.end(), '-', 'm');
    std::replace(text.begin(), text.end(), '+', '_');
    return text;
}

std::string Name(const Case& c) {
    return "R" + Token(c.kiloOhms) + "k_T" + Token(c.treble) + "_B" + Token(c.bass) + "_Mid" +
           Token(c.midShare * 100) + "_Rs" + Token(c.sourceOhms) + "_RL" +
           (c.loadOhms ? Token(*c.loadOhms) : std::string("open")) + "_CL" +
           Token(c.loadFarads * 1e12) + "p";
}

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << Name(c);
}

// Every design size across the accepted range, every pair of knob ends, the
// centre and one setting between, each with four tapers; the source and the
// load turn over so that each meets several of the others.
std::vector<Case> Cases() {
    const std::vector<float> designs = {0.1001f, 1.0f, 47.0f, 100.0f, 2200.0f, 14999.0f};
    const std::vector<std::pair<double, double>> knobs = {{0, 0},   {100, 100}, {0, 100},
                                                          {100, 0}, {50, 50},   {30, 85}};
    const std::vector<double> tapers = {Taper::kLogMidShare, Taper::kLinearMidShare, 0.2, 0.9};
    struct Load {
        std::optional<double> ohms;
        double farads;
    };
    const std::vector<double> sources = {0, 600, 10e3};
    const std::vector<Load> loads = {
        {std::nullopt, 0}, {10e3, 0}, {1e6, 470e-12}, {{}, 1e-9}, {47, 0}};
    std::vector<Case> cases;
    std::size_t i = 0;
    for (float design : designs) {
        for (const auto& [treble, bass] : knobs) {
            for (double taper : tapers) {
                const Load& load = loads[i % loads.size()];
                cases.push_back({design, treble, bass, taper, sources[(i / 2) % sources.size()],
                                 load.ohms, load.farads});
                ++i;
            }
        }
    }
    return cases;
}

class TheExportedNetlistInNgspice : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ngspice_ = FindNgspice(); }
    static fs::path ngspice_;
};
fs::path TheExportedNetlistInNgspice::ngspice_;

TEST_P(TheExportedNetlistInNgspice, GivesTheLibrarysSweepAtEveryPointWithoutAWarning) {
    ASSERT_FALSE(ngspice_.empty()) << "ngspice is not on the PATH; ./dev test installs it";
    const Case& c = GetParam();
    const Network network = Designed(c.kiloOhms);
    Conditions conditions;
    conditions.treblePercent = c.treble;
    conditions.bassPercent = c.bass;
    conditions.taper = Taper(c.midShare);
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
    fs::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.messages;
    std::string lower = run.messages;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    EXPECT_EQ(lower.find("warning"), std::string::npos) << run.messages;
    EXPECT_EQ(lower.find("error"), std::string::npos) << run.messages;

    const std::vector<SpicePoint> spice = ReadRawFile(run.raw);
    const std::vector<ResponsePoint> ours = Response(network, conditions).sweep(kPointsPerDecade);
    ASSERT_EQ(spice.size(), ours.size()) << run.raw.substr(0, 400);
    double worstDb = 0;
    double worstDegrees = 0;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        ASSERT_NEAR(spice[k].frequencyHz / ours[k].frequencyHz, 1.0, 1e-12) << "point " << k;
        const double spiceDb = 20 * std::log10(std::abs(spice[k].output));
        // The phase difference is taken on the circle, so that +180 and -180 agree.
        const std::complex<double> ourGain = std::polar(std::pow(10.0, ours[k].magnitudeDb / 20),
                                                        ours[k].phaseDeg * std::numbers::pi / 180);
        const double degrees =
            std::abs(std::arg(spice[k].output / ourGain)) * 180 / std::numbers::pi;
        worstDb = std::max(worstDb, std::abs(spiceDb - ours[k].magnitudeDb));
        worstDegrees = std::max(worstDegrees, degrees);
        EXPECT_NEAR(ours[k].magnitudeDb, spiceDb, kMaxDbDeviation) << ours[k].frequencyHz << " Hz";
        EXPECT_LT(degrees, kMaxDegreeDeviation) << ours[k].frequencyHz << " Hz";
    }
    RecordProperty("worst_db", std::to_string(worstDb));
    RecordProperty("worst_degrees", std::to_string(worstDegrees));
    std::printf("worst deviation %s: %.3g dB, %.3g degrees\n", Name(c).c_str(), worstDb,
                worstDegrees);
}

INSTANTIATE_TEST_SUITE_P(, TheExportedNetlistInNgspice, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             return Name(param.param);
                         });

} // namespace
} // namespace sorvane::analysis
