// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/ElementCalculation.h"

#include "ExtendedRounding.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/FixedFormatting.h"

#include <optional>

namespace sorvane::core {

namespace {

// The constants keep the precisions they were designed with, because those
// decide the last bit of every result: the proportions and the lower limit
// are doubles, the other factors and the upper limit singles.
constexpr double kLowerLimit = 0.1;
constexpr float kUpperLimit = 15000.0f;
constexpr double kR2PerR1 = 0.1;
constexpr double kR4PerR1 = 0.01;
constexpr double kR5PerR1 = 0.06;
constexpr double kMicroPerNano = 0.001;
constexpr float kC1TimesR1 = 100.0f;
constexpr float kC2PerM = 15.0f;
constexpr float kC3PerM = 22.0f;
constexpr float kC4PerM = 220.0f;

const char* const kOverflowMessage = "Floating point overflow";

// A value that left the single range on narrowing raises the overflow error.
float Narrowed(const std::optional<float>& value) {
    if (!value) {
        throw EOverflow(kOverflowMessage);
    }
    return *value;
}

// The steps work on unpacked operands and round each exact result twice
// without packing in between: the same arithmetic as Extended's operations
// followed by narrowing, at a fraction of the cost.
float Product(const ExtendedRounding::Unpacked& constant, float value) {
    return Narrowed(ExtendedRounding::toExtendedThenFloat(
        ExtendedRounding::product(constant, ExtendedRounding::unpackFloat(value))));
}

float Quotient(const ExtendedRounding::Unpacked& constant, float value) {
    return Narrowed(ExtendedRounding::toExtendedThenFloat(
        ExtendedRounding::quotient(constant, ExtendedRounding::unpackFloat(value))));
}

} // namespace

ElementOutcome CalculateElements(const Extended& resistance) {
    const float r1 = Narrowed(resistance.toFloat());

    // Widening a float to double is exact, so these compare exact values.
    if (!(static_cast<double>(r1) > kLowerLimit && r1 < kUpperLimit)) {
        return ElementOutcome{};
    }

    using Rounding = ExtendedRounding;
    ElementValues values;
    values.C1 = Quotient(Rounding::unpackFloat(kC1TimesR1), r1);
    values.R2 = Product(Rounding::unpackDouble(kR2PerR1), r1);
    values.R4 = Product(Rounding::unpackDouble(kR4PerR1), r1);
    values.R5 = Product(Rounding::unpackDouble(kR5PerR1), r1);
    const float microfarads = Product(Rounding::unpackDouble(kMicroPerNano), values.C1);
    values.C2 = Product(Rounding::unpackFloat(kC2PerM), microfarads);
    values.C3 = Product(Rounding::unpackFloat(kC3PerM), microfarads);
    values.C4 = Product(Rounding::unpackFloat(kC4PerM), microfarads);
    return ElementOutcome{false, values};
}

std::array<std::string, kElementCount> FormatElements(const ElementValues& values, char separator) {
    const std::array<float, kElementCount> ordered = {values.R2, values.R4, values.R5, values.C1,
                                                      values.C2, values.C3, values.C4};
    std::array<std::string, kElementCount> texts;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        texts[i] = FormatFixed(ordered[i], kElementPlaces[i], separator);
    }
    return texts;
}

} // namespace sorvane::core
