// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/DecimalParsing.h"

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/EConvertError.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace sorvane::core {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a number accumulated as "value times ten plus digit", each
// operation rounded to extended precision. While the value fits in 64 bits
// every step is exact, so plain integers stand in for the slow path.
class DigitAccumulator {
public:
    // False when the value leaves the extended range.
    bool append(int digit) {
        if (!inExtended_) {
            constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
            if (integer_ <= (kMax - static_cast<std::uint64_t>(digit)) / 10) {
                integer_ = integer_ * 10 + static_cast<std::uint64_t>(digit);
                return true;
            }
            extended_ = Extended::fromInteger(integer_);
            inExtended_ = true;
        }
        static const Extended kTen = Extended::fromInteger(10);
        const auto times10 = Extended::multiply(extended_, kTen);
        if (!times10) {
            return false;
        }
        const auto plusDigit =
            Extended::add(*times10, Extended::fromInteger(static_cast<std::uint64_t>(digit)));
        if (!plusDigit) {
            return false;
        }
        extended_ = *plusDigit;
        return true;
    }

    Extended value() const { return inExtended_ ? extended_ : Extended::fromInteger(integer_); }

private:
    std::uint64_t integer_ = 0;
    Extended extended_;
    bool inExtended_ = false;
};

[[noreturn]] void RaiseInvalid(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message.append("'").append(text).append("' is not a valid floating point value");
    throw EConvertError(std::move(message));
}

constexpr int kExponentCutOff = 500;

} // namespace

Extended ParseDecimal(std::string_view text, char separator) {
    RequireUsableDecimalSeparator(separator);
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    DigitAccumulator accumulator;
    bool mantissaRead = false;
    std::int64_t fractionDigits = 0;
    for (; i < end && IsDigit(text[i]); ++i) {
        if (!accumulator.append(text[i] - '0')) {
            RaiseInvalid(text);
        }
        mantissaRead = true;
    }
    if (i < end && text[i] == separator) {
        ++i;
        mantissaRead = true;
        for (; i < end && IsDigit(text[i]); ++i) {
            if (!accumulator.append(text[i] - '0')) {
                RaiseInvalid(text);
            }
            ++fractionDigits;
        }
    }
    if (!mantissaRead) {
        RaiseInvalid(text);
    }

    int exponent = 0;
    bool negativeExponent = false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Once the exponent reaches the cut-off no further digit is taken; a
        // digit left unread then fails the end-of-text check below.
        for (; i < end && IsDigit(text[i]) && exponent < kExponentCutOff; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    while (i < end && text[i] == ' ') {
        ++i;
    }
    if (i != end) {
        RaiseInvalid(text);
    }

    const std::int64_t power = (negativeExponent ? -exponent : exponent) - fractionDigits;
    const auto value = accumulator.value().scaledByPowerOfTen(power);
    if (!value) {
        RaiseInvalid(text);
    }
    return negative ? value->negated() : *value;
}

} // namespace sorvane::core
