// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/DecimalSeparator.h"

#include <stdexcept>
#include <string>

namespace sorvane::core {

bool IsUsableDecimalSeparator(char separator) noexcept {
    const bool printable = separator > ' ' && separator < 0x7F;
    const bool digit = separator >= '0' && separator <= '9';
    // Every letter: 'e' and 'E' are the exponent, and the engineering values
    // of the analysis give most of the others a meaning (the prefixes p, n,
    // u, m, k, K, M, G, the R of RKM codes, the units ohm and F); under "m"
    // a result "4m7" would read back as 4.7 milli.
    const bool letter =
        (separator >= 'a' && separator <= 'z') || (separator >= 'A' && separator <= 'Z');
    const bool sign = separator == '+' || separator == '-';
    return printable && !digit && !letter && !sign;
}

void RequireUsableDecimalSeparator(char separator) {
    if (!IsUsableDecimalSeparator(separator)) {
        throw std::invalid_argument("unusable decimal separator (code " +
                                    std::to_string(static_cast<unsigned char>(separator)) + ")");
    }
}

} // namespace sorvane::core
