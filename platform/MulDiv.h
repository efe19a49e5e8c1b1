// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

namespace sorvane::platform {

// value × numerator ÷ denominator, rounded halves away from zero: the
// arithmetic every scaling of a design uses, so that places and sizes scaled
// in different steps still line up.
constexpr int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

} // namespace sorvane::platform
