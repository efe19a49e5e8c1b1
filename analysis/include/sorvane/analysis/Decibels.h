// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cmath>
#include <complex>

namespace sorvane::analysis {

// The level of a gain (a voltage ratio) in decibels: 20 log10 |g|.
inline double DecibelsOf(std::complex<double> gain) {
    return 20.0 * std::log10(std::abs(gain));
}

// The level in dB of a gain given as |gain|^2, which the fast solutions give
// without the square root: 10 log10 |g|^2.
inline double DbOfNorm(double norm) {
    return 10.0 * std::log10(norm);
}

} // namespace sorvane::analysis
