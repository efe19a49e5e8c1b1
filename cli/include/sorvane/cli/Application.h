// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/LocaleSeparator.h"

#include <iosfwd>
#include <span>
#include <string>

namespace sorvane::cli {

// sorvane-calc itself, with its streams and environment handed in.
class Application {
public:
    static constexpr int kAllComputed = 0;
    static constexpr int kSomeRejected = 1; // out of range, invalid or overflowing
    static constexpr int kUsageError = 2;

    Application(std::istream& input, std::ostream& output, std::ostream& errors,
                LocaleSeparator::Environment environment);

    // The arguments after the program's name; returns the exit status.
    int run(std::span<const std::string> arguments);

    static std::string usage();

private:
    int calculate(std::span<const std::string> values, char separator);
    int batch(char separator);

    std::istream& input_;
    std::ostream& output_;
    std::ostream& errors_;
    LocaleSeparator::Environment environment_;
};

} // namespace sorvane::cli
