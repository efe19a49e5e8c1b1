// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/TextDesign.h"

#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ElementCalculation.h"

namespace sorvane::core {

// Turns typed text into a design in a fixed order: parse, run the caller's hook, calculate. A
// parse error therefore leaves before the hook runs, while an overflow is raised after it.
TextDesign DesignFromText(std::string_view text, char separator,
                          const std::function<void()>& beforeCalculation) {
    const Extended resistance = ParseDecimal(text, separator);
    // The default hook is an empty std::function, and calling that would throw.
    if (beforeCalculation) {
        beforeCalculation();
    }
    const ElementOutcome outcome = CalculateElements(resistance);
    // The outcome starts as Calculated, so only the out-of-range branch sets it.
    TextDesign result;
    if (outcome.OutOfRange) {
        result.outcome = DesignOutcome::OutOfRange;
    } else {
        // CalculateElements has narrowed the same number without overflow.
        result.design = Design{resistance.toFloat().value_or(0.0F), outcome.values};
    }
    return result;
}

// An unusable separator still raises std::invalid_argument, which neither handler catches.
TextDesign TryDesignFromText(std::string_view text, char separator) {
    try {
        return DesignFromText(text, separator);
    } catch (const EConvertError& error) {
        return TextDesign{DesignOutcome::Invalid, std::nullopt, error.message()};
    } catch (const EOverflow& error) {
        return TextDesign{DesignOutcome::Overflow, std::nullopt, error.message()};
    }
}

} // namespace sorvane::core
