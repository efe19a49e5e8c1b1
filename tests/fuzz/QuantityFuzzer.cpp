// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Any bytes through the engineering values of the analysis: ParseQuantity
// of every kind of value and FormatQuantity, with "." and with "," as
// separator. Beyond surviving:
// - what is read is a finite number, and a text without a comma reads the
//   same under both separators ("." is read under either);
// - a value written and read back is exactly the value the C library makes
//   of the same number of significant digits (printf's "%.*e" read back by
//   strtod), so at 17 digits every finite double comes back unchanged.

#include "sorvane/analysis/Quantity.h"

#include "FuzzFailure.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

using sorvane::fuzz::Fail;

using sorvane::analysis::QuantityKind;

constexpr std::array<char, 2> kSeparators = {'.', ','};
constexpr std::array<QuantityKind, 4> kKinds = {QuantityKind::Resistance, QuantityKind::Capacitance,
                                                QuantityKind::Percentage, QuantityKind::Number};
// The units FormatQuantity writes, each with the kind that reads it back.
struct Unit {
    std::string_view text;
    QuantityKind kind;
};
constexpr std::array<Unit, 4> kUnits = {
    Unit{"", QuantityKind::Resistance}, Unit{"\xCE\xA9", QuantityKind::Resistance},
    Unit{"F", QuantityKind::Capacitance}, Unit{"ohm", QuantityKind::Resistance}};

std::optional<double> Parse(std::string_view text, QuantityKind kind, char separator) {
    try {
        return sorvane::analysis::ParseQuantity(text, kind, separator);
    } catch (const std::exception& error) {
        Fail(error.what(), text, separator);
    }
}

void CheckReading(std::string_view text, QuantityKind kind) {
    const std::optional<double> point = Parse(text, kind, '.');
    const std::optional<double> comma = Parse(text, kind, ',');
    for (const std::optional<double>& value : {point, comma}) {
        if (value && !std::isfinite(*value)) {
            Fail("a text was read as a number that is not finite", text, '.');
        }
    }
    if (text.find(',') == std::string_view::npos && point != comma) {
        Fail("a text without a comma reads differently under ',' than under '.'", text, ',');
    }
}

// The number the C library makes of `value` at `digits` significant digits.
double RoundedByTheCLibrary(double value, int digits) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*e", digits - 1, value);
    return std::strtod(text.data(), nullptr);
}

void CheckWriting(double value, int digits, const Unit& unit, char separator) {
    std::string text;
    try {
        text = sorvane::analysis::FormatQuantity(value, unit.text, digits, separator);
    } catch (const std::exception& error) {
        Fail(error.what(), "(formatting)", separator);
    }
    const std::optional<double> read = Parse(text, unit.kind, separator);
    const double expected = RoundedByTheCLibrary(value, digits);
    if (!std::isfinite(expected)) {
        if (read) {
            Fail("a value beyond double precision was read back", text, separator);
        }
        return;
    }
    // Subnormal numbers may be refused as beyond double precision; what is
    // read must still be exact. (A negative zero is written "0", which reads
    // as a zero equal to it.)
    const bool mustRead = expected == 0 || std::fabs(expected) >= DBL_MIN;
    if ((mustRead && !read) || (read && *read != expected)) {
        Fail("a written value does not read back as the value at its digits", text, separator);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const QuantityKind kind : kKinds) {
        CheckReading(text, kind);
    }
    if (const std::optional<double> value = Parse(text, QuantityKind::Capacitance, '.')) {
        for (const char separator : kSeparators) {
            CheckWriting(*value, 17, kUnits[2], separator);
        }
    }
    // The first bytes as a double: every finite value, zeros, subnormals
    // and the extremes, at 1 to 17 digits, with every unit.
    if (size >= 10) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        const int digits = 1 + data[8] % 17;
        const Unit& unit = kUnits[data[9] % kUnits.size()];
        if (std::isfinite(value)) {
            for (const char separator : kSeparators) {
                CheckWriting(value, digits, unit, separator);
            }
        }
    }
    return 0;
}
