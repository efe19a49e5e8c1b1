// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace sorvane::cli::test {

// The program's surroundings where no test asks for others: the C locale,
// so that numbers read and print with ".".
inline const std::vector<std::string> kPlainEnvironment = {"LC_ALL=C"};

struct ProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string output;
    std::string errors;
    long peakResidentKiB = 0; // the child's own peak resident set
    off_t inputRead = 0;      // how far the child read into its standard input file
};

// How the program's surroundings fail, for the tests of its error handling.
struct ProgramSetting {
    enum class Input { File, Directory, Closed };
    Input input = Input::File;
    // Standard output goes to this file instead of being captured.
    std::string outputPath;
    // Standard output is a pipe whose reading end is already closed.
    bool outputPipeClosed = false;
    // SIGPIPE ignored, as a shell's `trap '' PIPE` leaves it for its children.
    bool sigpipeIgnored = false;
    // RLIMIT_AS of the child in bytes; 0 leaves it unlimited.
    unsigned long long addressSpaceLimit = 0;
};

// Runs the built sorvane-calc with exactly these arguments and environment
// (no shell in between), feeding `input` to its standard input. Standard
// output goes to `outputPath` instead of being captured when one is given.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::vector<std::string>& environment,
                         const std::string& outputPath = "");

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::vector<std::string>& environment,
                         const ProgramSetting& setting);

} // namespace sorvane::cli::test
