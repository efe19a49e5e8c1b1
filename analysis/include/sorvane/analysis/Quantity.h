// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::analysis {

// Reads an engineering value as a designer writes it: a decimal number with
// "." or the given separator, an optional exponent (1e-10, 2.2E+3), an
// optional SI prefix (p, n, u or µ, m, k, M, G) and an optional unit word
// (ohm, Ohm, Ω, F), or RKM code (4k7, 2n2, 1M, 4R7). Spaces around it are
// allowed. Returns nothing for anything else, for NaN and for infinities.
// Both functions throw std::invalid_argument for a separator that
// core::IsUsableDecimalSeparator rejects.
std::optional<double> ParseQuantity(std::string_view text, char separator = '.');

// Writes a value with an SI prefix and the unit, at the given significant
// digits, with the separator: FormatQuantity(4700, "Ω") = "4.7 kΩ".
std::string FormatQuantity(double value, std::string_view unit, int significantDigits = 3,
                           char separator = '.');

} // namespace sorvane::analysis
