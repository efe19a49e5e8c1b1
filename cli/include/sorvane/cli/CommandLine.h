// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvane::cli {

// What the arguments ask for. Options may stand anywhere before "--"; every
// argument after "--" is a value, so that "-5" can be given.
struct CommandLine {
    enum class Action {
        Calculate, // the values on the command line
        Batch,     // one input per line of standard input
        Help,
        Version,
    };

    Action action = Action::Calculate;
    std::optional<char> separator; // --separator; otherwise the locale's
    std::vector<std::string> values;
    // Why the arguments cannot be used; empty when they can.
    std::string usageError;

    // The arguments after the program's name. --help and --version win over
    // anything that follows them. Repeated options are refused before, by
    // AnalysisOptions::extract, which reads every argument first.
    static CommandLine parse(std::span<const std::string> arguments);

    // A separator must leave the number grammars unambiguous: one printable
    // ASCII character that is not a letter, a digit, a sign or a space.
};

} // namespace sorvane::cli
