// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementCalculation.h"

#include <array>
#include <string>
#include <string_view>

namespace sorvane::cli {

// One input taken the way the window's "Calculate!" takes it: parsed,
// range-checked, calculated and formatted, with any error of the core
// captured instead of thrown.
class Evaluation {
public:
    enum class Outcome {
        Computed,   // the seven texts are set
        OutOfRange, // the window shows its range warning
        Invalid,    // the text is not a number (EConvertError)
        Overflow,   // the number does not fit in single precision (EOverflow)
        Failed,     // any other error of the core
    };

    static Evaluation of(std::string_view input, char separator);

    Outcome outcome() const { return outcome_; }
    bool computed() const { return outcome_ == Outcome::Computed; }
    // Empty unless computed, in the order R2, R4, R5, C1, C2, C3, C4.
    const std::array<std::string, core::kElementCount>& texts() const { return texts_; }
    // What the texts were made of, for the analysis of the design: the pot
    // resistance narrowed to single precision, in kilo-ohms, and the element
    // values. Zero unless computed.
    float potKiloOhms() const { return potKiloOhms_; }
    const core::ElementValues& values() const { return values_; }
    // The error's own message; empty unless an error was raised.
    const std::string& message() const { return message_; }
    // The message as the error box shows it.
    std::string shownMessage() const;

private:
    Outcome outcome_ = Outcome::Computed;
    std::array<std::string, core::kElementCount> texts_;
    float potKiloOhms_ = 0;
    core::ElementValues values_;
    std::string message_;
};

} // namespace sorvane::cli
