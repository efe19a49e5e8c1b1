// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::analysis {

// What a value stands for. Each kind reads its own unit and no other:
// resistances an ohm word (ohm, ohms, Ohm, Ohms, OHM, Ω) or RKM code with R
// (4R7); capacitances F; frequencies Hz (10k, 2k2); percentages nothing or %,
// and no SI prefix; a plain number (a count) nothing at all.
enum class QuantityKind { Resistance, Capacitance, Percentage, Number, Frequency };

// The unit a kind reads, as a designer names it: "ohms (Ohm, Ω)".
std::string_view UnitDescription(QuantityKind kind);

// Reads an engineering value as a designer writes it: a decimal number with
// "." or the given separator, an optional exponent (1e-10, 2.2E+3), an
// optional SI prefix (p, n, u or µ, m, k, M, G; not for percentages) and an
// optional unit word of the kind, or RKM code (4k7, 2n2, 1M, 4R7). Spaces
// around it are allowed. Every digit counts, however long the number.
// Returns nothing for anything else, for NaN, infinities and values beyond
// the range of a double. Both parse and format functions throw
// std::invalid_argument for a separator that core::IsUsableDecimalSeparator
// rejects.
std::optional<double> ParseQuantity(std::string_view text, QuantityKind kind, char separator = '.');

// Writes a value with an SI prefix and the unit, at the given significant
// digits (1 to 17), with the separator: FormatQuantity(4700, "Ω") = "4.7 kΩ".
// Beyond the prefixes (below 1 p, from 1000 G) the value is written with an
// exponent, 4.7e+13 Ω, so that no text grows with the value.
std::string FormatQuantity(double value, std::string_view unit, int significantDigits = 3,
                           char separator = '.');

// A plain number without prefix (percentages): at most the given significant
// digits, an exponent beyond 1e-5 .. 1e6: "5", "0.005", "1e-300".
std::string FormatNumber(double value, int significantDigits = 6, char separator = '.');

// An element value of the calculation (a single-precision result widened to
// double in SI units, 4.7f kOhm = 4699.999809265137 ohm), with the fewest
// significant digits that stay within half a single-precision step of it:
// "4.7 kΩ", and "14.999 MΩ" for 14999 kOhm, never a rounding across a limit
// such as 15 MΩ.
std::string FormatElementValue(double value, std::string_view unit, char separator = '.');
// Those fewest digits, and the double nearest to the short decimal they make.
struct ShortDecimal {
    double value;
    int digits;
};
ShortDecimal ShortestSinglePrecision(double value);

} // namespace sorvane::analysis
