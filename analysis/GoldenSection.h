// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

namespace sorvane::analysis {

// The x in [a, b] where f is least, for an f with one minimum there, found to
// within `tolerance`: golden-section search, one evaluation per step.
template <typename F>
double GoldenSectionMinimum(const F& f, double a, double b, double tolerance) {
    constexpr double kGolden = 0.6180339887498949; // (sqrt 5 - 1) / 2
    double c = b - kGolden * (b - a);
    double d = a + kGolden * (b - a);
    double fc = f(c);
    double fd = f(d);
    while (b - a > tolerance) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kGolden * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kGolden * (b - a);
            fd = f(d);
        }
    }
    return 0.5 * (a + b);
}

} // namespace sorvane::analysis
