// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <string>
#include <vector>

namespace sorvane::cli::test {

struct ProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string output;
    std::string errors;
};

// Runs the built sorvane-calc with exactly these arguments and environment
// (no shell in between), feeding `input` to its standard input. Standard
// output goes to `outputPath` instead of being captured when one is given.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::vector<std::string>& environment,
                         const std::string& outputPath = "");

} // namespace sorvane::cli::test
