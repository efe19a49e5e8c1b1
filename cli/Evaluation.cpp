// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Evaluation.h"

#include "sorvane/core/ErrorText.h"
#include "sorvane/core/TextDesign.h"

#include <utility>

namespace sorvane::cli {

Evaluation Evaluation::of(std::string_view input, char separator) {
    Evaluation result;
    core::TextDesign design = core::TryDesignFromText(input, separator);
    result.outcome_ = design.outcome;
    result.message_ = std::move(design.message);
    if (design.design) {
        result.texts_ = core::FormatElements(design.design->values, separator);
        result.potKiloOhms_ = design.design->potKiloOhms;
        result.values_ = design.design->values;
    }
    return result;
}

std::string Evaluation::shownMessage() const {
    // Room for the closing period from the start: the message repeats an
    // invalid input, and growing a copy of a long one would hold it twice.
    std::string message;
    message.reserve(message_.size() + 1);
    message = message_;
    return core::ErrorText(std::move(message));
}

} // namespace sorvane::cli
