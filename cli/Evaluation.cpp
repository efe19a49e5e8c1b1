// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Evaluation.h"

#include "sorvane/core/DecimalParsing.h"

#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ErrorText.h"

#include <utility>

namespace sorvane::cli {

Evaluation Evaluation::of(std::string_view input, char separator) {
    Evaluation result;
    try {
        const core::Extended resistance = core::ParseDecimal(input, separator);
        const core::ElementOutcome outcome = core::CalculateElements(resistance);
        if (outcome.OutOfRange) {
            result.outcome_ = Outcome::OutOfRange;
        } else {
            result.texts_ = core::FormatElements(outcome.values, separator);
            // CalculateElements has narrowed the same number without overflow.
            result.potKiloOhms_ = resistance.toFloat().value_or(0.0f);
            result.values_ = outcome.values;
        }
    } catch (const core::EConvertError& error) {
        result.outcome_ = Outcome::Invalid;
        result.message_ = error.message();
    } catch (const core::EOverflow& error) {
        result.outcome_ = Outcome::Overflow;
        result.message_ = error.message();
    } catch (const core::Exception& error) {
        result.outcome_ = Outcome::Failed;
        result.message_ = error.message();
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
