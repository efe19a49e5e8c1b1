// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// ngspice as a program the tests run: found on the PATH, run in batch mode
// on a netlist in a directory of its own, its ASCII raw file read back.

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sorvane::testcases::ngspice {

namespace fs = std::filesystem;

inline fs::path FindNgspice() {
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

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SpiceRun {
    int status = -1;
    std::string messages; // standard output and standard error
    std::string raw;      // the ASCII raw file
};

// Runs ngspice on the netlist in a directory of its own, without a shell.
inline SpiceRun RunNgspice(const fs::path& ngspice, const std::string& netlist,
                           const fs::path& dir) {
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
inline double ParseRawNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
        throw std::runtime_error("not a number in the raw file: " + text);
    }
    return value;
}

// The v(out) column of an ASCII raw file of an AC analysis.
inline std::vector<SpicePoint> ReadRawFile(const std::string& raw) {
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

} // namespace sorvane::testcases::ngspice
