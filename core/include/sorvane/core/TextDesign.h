// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementValues.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::core {

// What one input text came to, taken the way "Calculate!" takes it.
enum class DesignOutcome {
    Calculated, // a number in the accepted range: there is a design
    OutOfRange, // a number outside the accepted range: no element values
    Invalid,    // not a number (EConvertError)
    Overflow,   // a number beyond single precision (EOverflow)
};

// One designed network: the pot resistance typed (kilo-ohms, R1 = R3) as the
// calculation narrowed it to single precision, and the seven element values
// derived from it.
struct Design {
    float potKiloOhms = 0;
    ElementValues values;

    bool operator==(const Design&) const = default;
};

struct TextDesign {
    DesignOutcome outcome = DesignOutcome::Calculated;
    std::optional<Design> design; // set only for Calculated
    std::string message;          // the error's own message for Invalid and Overflow
};

// Parses `text` (ParseDecimal, EConvertError), calls `beforeCalculation`, then
// calculates the elements (CalculateElements, EOverflow). The outcome is
// Calculated or OutOfRange; the errors are raised. The step between parsing
// and calculating is where the main window hides its range warning, so that a
// text that is not a number leaves the window as it was.
TextDesign DesignFromText(std::string_view text, char separator,
                          const std::function<void()>& beforeCalculation = {});

// The same with the two errors captured as outcomes and their messages kept.
TextDesign TryDesignFromText(std::string_view text, char separator);

} // namespace sorvane::core
