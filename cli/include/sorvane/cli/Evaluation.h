// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/TextDesign.h"

#include <array>
#include <string>
#include <string_view>

namespace sorvane::cli {

// One input taken the way the window's "Calculate!" takes it
// (core::TryDesignFromText), with the texts formatted for the separator.
class Evaluation {
public:
    // Calculated: the seven texts are set; OutOfRange: the window shows its
    // range warning; Invalid, Overflow: the message is set.
    using Outcome = core::DesignOutcome;

    static Evaluation of(std::string_view input, char separator);

    Outcome outcome() const { return outcome_; }
    bool computed() const { return outcome_ == Outcome::Calculated; }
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
    Outcome outcome_ = Outcome::Calculated;
    std::array<std::string, core::kElementCount> texts_;
    float potKiloOhms_ = 0;
    core::ElementValues values_;
    std::string message_;
};

} // namespace sorvane::cli
