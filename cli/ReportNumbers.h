// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// How the analysis reports write their numbers.

#include <array>
#include <cstdio>
#include <string>

namespace sorvane::cli::report {

// Round trip: the CSV of the response carries every bit of a double.
inline std::string Exact(double value, const char* format = "%.17g") {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

} // namespace sorvane::cli::report
