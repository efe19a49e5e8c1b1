// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// How the analysis reports write their numbers.

#include "sorvane/analysis/ToleranceBand.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace sorvane::cli::report {

// printf in the C locale the program keeps, with the separator put in.
inline std::string Fixed(double value, int places, char separator, bool sign = false) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), sign ? "%+.*f" : "%.*f", places, value);
    std::string text(buffer.data());
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

// A width a sampling study estimates, to the places its standard error
// supports: "3.92 dB ± 0.05 dB" for 1,000 samples, "3.918 dB ± 0.005 dB"
// for 100,000.
inline std::string WithError(double value, double error, const char* unit, char separator) {
    const int places = analysis::PlacesOfError(error);
    const std::string space = unit[0] == '\0' ? "" : " ";
    return Fixed(value, places, separator) + space + unit + " ± " +
           Fixed(error, places, separator) + space + unit;
}

// Round trip: JSON and the CSV of the response carry every bit of a double.
inline std::string Exact(double value, const char* format = "%.17g") {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

inline std::string JsonNumber(double value) {
    return std::isfinite(value) ? Exact(value) : "null";
}

} // namespace sorvane::cli::report
