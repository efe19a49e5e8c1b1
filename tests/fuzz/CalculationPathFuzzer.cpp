// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Any bytes through the whole path the window takes: ParseDecimal,
// CalculateElements, FormatElements, with "." and with "," as separator.
// Beyond surviving, the path must accept exactly the texts of the number
// grammar (matched independently below), raise the overflow exactly for the
// numbers beyond single precision, decide the range on the narrowed value,
// and write texts that are the values rounded to their places.

#include "sorvane/core/DecimalParsing.h"

#include "FuzzFailure.h"

#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ElementCalculation.h"

#include "NumberRegex.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using sorvane::fuzz::Fail;

constexpr std::size_t kRegexLimit = 256;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The grammar, one step per line:
//   spaces, [sign], digits [separator digits] (at least one of those
//   characters), [("e"|"E") [sign] digits], spaces, end.
// Besides the verdict it measures what decides an overflow: the exponent as
// the cut-off rule reads it and the size of the digit string.
struct GrammarMatch {
    bool matches = false;
    bool exponentReaches500 = false;    // the cut-off is involved
    std::int64_t significantDigits = 0; // digits from the first nonzero one on
    std::int64_t power = 0;             // exponent minus fraction digits, exponent capped
};

GrammarMatch MatchGrammar(std::string_view t, char separator) {
    GrammarMatch m;
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ') {
        ++i;
    }
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::int64_t fractionDigits = 0;
    const auto countDigit = [&](char c) {
        if (m.significantDigits > 0 || c != '0') {
            ++m.significantDigits;
        }
    };
    while (i < n && IsDigit(t[i])) {
        countDigit(t[i++]);
    }
    if (i < n && t[i] == separator) {
        ++i;
        while (i < n && IsDigit(t[i])) {
            countDigit(t[i++]);
            ++fractionDigits;
        }
    }
    if (i == mantissaStart) {
        return m;
    }
    std::int64_t exponent = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            negative = t[i++] == '-';
        }
        while (i < n && IsDigit(t[i])) {
            if (exponent < 500) {
                exponent = exponent * 10 + (t[i] - '0');
            }
            m.exponentReaches500 = m.exponentReaches500 || exponent >= 500;
            ++i;
        }
        exponent = negative ? -exponent : exponent;
    }
    while (i < n && t[i] == ' ') {
        ++i;
    }
    m.matches = i == n;
    m.power = exponent - fractionDigits;
    return m;
}

// Magnitude at or above the midpoint between the largest single-precision
// number and 2^128, which rounds (ties to even) to 2^128: that is overflow.
bool BeyondSinglePrecision(const sorvane::core::Extended& value) {
    const unsigned biased = value.signAndExponent() & 0x7FFFU;
    constexpr unsigned kExponentOf2To127 = 16383 + 127;
    constexpr std::uint64_t kMidpointSignificand = 0xFFFFFF8000000000ULL;
    return biased > kExponentOf2To127 ||
           (biased == kExponentOf2To127 && value.significand() >= kMidpointSignificand);
}

void CheckTexts(const sorvane::core::ElementValues& v, const std::array<std::string, 7>& texts,
                std::string_view input, char separator) {
    const std::array<float, 7> values = {v.R2, v.R4, v.R5, v.C1, v.C2, v.C3, v.C4};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string& text = texts[k];
        const int places = sorvane::core::kElementPlaces[k];
        const std::size_t point = text.find(separator);
        const bool shaped = point != std::string::npos && point > 0 &&
                            text.size() - point - 1 == static_cast<std::size_t>(places) &&
                            (point == 1 || text[0] != '0');
        if (!shaped) {
            Fail("a result text is not digits, separator and its places", input, separator);
        }
        std::string digits = text;
        digits[point] = '.';
        for (std::size_t j = 0; j < digits.size(); ++j) {
            if (j != point && !IsDigit(digits[j])) {
                Fail("a result text holds a character other than digits", input, separator);
            }
        }
        const double shown = std::strtod(digits.c_str(), nullptr);
        const double halfStep = 0.5 * std::pow(10.0, -places);
        if (std::fabs(shown - static_cast<double>(values[k])) > halfStep * (1 + 1e-9)) {
            Fail("a result text is not its value rounded to its places", input, separator);
        }
    }
}

void RunPath(std::string_view text, char separator) {
    const GrammarMatch grammar = MatchGrammar(text, separator);
    if (text.size() <= kRegexLimit &&
        fuzz::RegexMatchesNumber(text, separator) != grammar.matches) {
        Fail("the grammar matcher and the regular expression disagree", text, separator);
    }
    // Orders of magnitude: the value lies in
    // [10^(digits - 1 + power), 10^(digits + power)); the extended range
    // ends just below 1.19e4932. The accumulated digits alone must fit too.
    const std::int64_t digits = grammar.significantDigits;
    const bool surelyFits = digits == 0 || (digits + grammar.power <= 4931 && digits <= 4931);
    const bool surelyOverflows = digits > 0 && digits - 1 + grammar.power >= 4933;

    sorvane::core::Extended number;
    try {
        number = sorvane::core::ParseDecimal(text, separator);
    } catch (const sorvane::core::EConvertError& error) {
        // Compared in place: a copy of a long input at every rejection was
        // a good part of the target's allocations.
        const std::string_view message = error.message();
        constexpr std::string_view kTail = "' is not a valid floating point value";
        if (message.size() != text.size() + 1 + kTail.size() || message.front() != '\'' ||
            message.substr(1, text.size()) != text || !message.ends_with(kTail)) {
            Fail("the conversion error's message is not the expected one", text, separator);
        }
        if (grammar.matches && !grammar.exponentReaches500 && surelyFits) {
            Fail("a text of the grammar was rejected", text, separator);
        }
        return;
    }
    if (!grammar.matches) {
        Fail("a text outside the grammar was accepted", text, separator);
    }
    if (!grammar.exponentReaches500 && surelyOverflows) {
        Fail("a number beyond the extended range was accepted", text, separator);
    }

    sorvane::core::ElementOutcome outcome;
    try {
        outcome = sorvane::core::CalculateElements(number);
    } catch (const sorvane::core::EOverflow& error) {
        if (error.message() != "Floating point overflow") {
            Fail("the overflow error's message is not the expected one", text, separator);
        }
        if (!BeyondSinglePrecision(number)) {
            Fail("overflow raised for a number within single precision", text, separator);
        }
        return;
    }
    if (BeyondSinglePrecision(number)) {
        Fail("no overflow for a number beyond single precision", text, separator);
    }
    const std::optional<float> narrowed = number.toFloat();
    const bool inRange = narrowed && static_cast<double>(*narrowed) > 0.1 && *narrowed < 15000.0f;
    if (outcome.OutOfRange == inRange) {
        Fail("the range verdict is not the one of the narrowed value", text, separator);
    }
    if (outcome.OutOfRange) {
        if (outcome.values != sorvane::core::ElementValues{}) {
            Fail("values were computed for an input out of range", text, separator);
        }
        return;
    }
    CheckTexts(outcome.values, sorvane::core::FormatElements(outcome.values, separator), text,
               separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RunPath(text, '.');
    RunPath(text, ',');
    return 0;
}
