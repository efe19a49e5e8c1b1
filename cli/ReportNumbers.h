// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// How the analysis reports write their numbers.

#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/Words.h"

#include <array>
#include <cstdio>
#include <string>

namespace sorvane::cli::report {

// A width a sampling study estimates, to the places its standard error
// supports: "3.92 dB ± 0.05 dB" for 1,000 samples, "3.918 dB ± 0.005 dB"
// for 100,000.
inline std::string WithError(double value, double error, const char* unit, char separator) {
    const int places = analysis::PlacesOfError(error);
    const std::string space = unit[0] == '\0' ? "" : " ";
    return analysis::FormatFixed(value, places, separator) + space + unit + " ± " +
           analysis::FormatFixed(error, places, separator) + space + unit;
}

// Round trip: the CSV of the response carries every bit of a double.
inline std::string Exact(double value, const char* format = "%.17g") {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

} // namespace sorvane::cli::report
