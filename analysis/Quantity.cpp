// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Quantity.h"

#include "sorvane/core/DecimalSeparator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace sorvane::analysis {

namespace {

struct Prefix {
    std::string_view text;
    int exponent;
};

// Longest spellings first is not needed: every prefix is one character or one
// UTF-8 sequence, and none is the start of another. "K" is the kilo of IEC
// 60062's RKM code (4K7) and of many parts lists.
constexpr std::array<Prefix, 11> kPrefixes = {{{"p", -12},
                                               {"n", -9},
                                               {"u", -6},
                                               {"\xC2\xB5", -6}, // U+00B5 MICRO SIGN
                                               {"\xCE\xBC", -6}, // U+03BC GREEK SMALL LETTER MU
                                               {"m", -3},
                                               {"k", 3},
                                               {"K", 3},
                                               {"M", 6},
                                               {"G", 9},
                                               {"R", 0}}}; // RKM's decimal point of plain ohms

constexpr std::array<std::string_view, 8> kUnits = {
    "ohms", "ohm", "Ohms", "Ohm", "OHM", "\xCE\xA9" /* U+03A9 */, "\xE2\x84\xA6" /* U+2126 */, "F"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Digits(std::string_view& rest) {
    std::size_t n = 0;
    while (n < rest.size() && IsDigit(rest[n])) {
        ++n;
    }
    const std::string_view digits = rest.substr(0, n);
    rest.remove_prefix(n);
    return digits;
}

std::optional<int> TakePrefix(std::string_view& rest, bool allowR) {
    for (const Prefix& prefix : kPrefixes) {
        if (prefix.text == "R" && !allowR) {
            continue;
        }
        if (rest.starts_with(prefix.text)) {
            rest.remove_prefix(prefix.text.size());
            return prefix.exponent;
        }
    }
    return std::nullopt;
}

// What may follow the number: spaces, then a unit word alone, or a prefix
// (glued to the unit or not), or nothing.
bool TakeUnit(std::string_view rest) {
    rest = Trimmed(rest);
    if (rest.empty()) {
        return true;
    }
    for (std::string_view unit : kUnits) {
        if (rest == unit) {
            return true;
        }
    }
    return false;
}

// Builds "digits.digitsE<exponent>" and lets from_chars round it once, so
// that 2.2n is the double nearest to 2.2e-9 and not 2.2 * 1e-9.
std::optional<double> Convert(bool negative, std::string_view whole, std::string_view fraction,
                              long long exponent) {
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    std::string canonical = negative ? "-" : "";
    canonical += whole.empty() ? "0" : whole;
    canonical += '.';
    canonical += fraction.empty() ? "0" : fraction;
    canonical += 'e';
    canonical += std::to_string(exponent);
    double value = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (error != std::errc() || end != canonical.data() + canonical.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A huge exponent is only kept bounded here; from_chars rejects what it makes.
constexpr long long kExponentBound = 100000;

std::optional<double> ParseRkm(std::string_view text) {
    // digits, a prefix letter standing for the point, digits: 4k7, 2n2, 4R7, R47.
    std::string_view rest = text;
    const std::string_view whole = Digits(rest);
    const std::optional<int> exponent = TakePrefix(rest, true);
    if (!exponent) {
        return std::nullopt;
    }
    // 47R is 47 ohms; a letter alone after the digits is otherwise a prefix,
    // which the decimal form reads the same way.
    const std::string_view fraction = Digits(rest);
    if ((whole.empty() && fraction.empty()) || !TakeUnit(rest)) {
        return std::nullopt;
    }
    return Convert(false, whole, fraction, *exponent);
}

} // namespace

std::optional<double> ParseQuantity(std::string_view text, char separator) {
    // The core's rule: a separator that could be part of a number ("e", a
    // digit, a sign) would make texts ambiguous.
    core::RequireUsableDecimalSeparator(separator);
    text = Trimmed(text);
    if (const std::optional<double> rkm = ParseRkm(text)) {
        return rkm;
    }
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const std::string_view whole = Digits(rest);
    std::string_view fraction;
    if (!rest.empty() && (rest.front() == '.' || rest.front() == separator)) {
        rest.remove_prefix(1);
        fraction = Digits(rest);
    }
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (rest.size() >= 2 && (rest.front() == 'e' || rest.front() == 'E')) {
        std::string_view afterE = rest.substr(1);
        bool negativeExponent = false;
        if (afterE.front() == '+' || afterE.front() == '-') {
            negativeExponent = afterE.front() == '-';
            afterE.remove_prefix(1);
        }
        const std::string_view digits = Digits(afterE);
        if (digits.empty()) {
            return std::nullopt;
        }
        for (char c : digits) {
            exponent = std::min(exponent * 10 + (c - '0'), kExponentBound);
        }
        exponent = negativeExponent ? -exponent : exponent;
        rest = afterE;
    }
    // "47 k", "47k", "47 kohm", "47kΩ", "47 ohm", "2.2u F".
    std::string_view afterSpaces = Trimmed(rest);
    if (const std::optional<int> prefix = TakePrefix(afterSpaces, false)) {
        exponent += *prefix;
        rest = afterSpaces;
    }
    if (!TakeUnit(rest)) {
        return std::nullopt;
    }
    return Convert(negative, whole, fraction, exponent);
}

std::string FormatQuantity(double value, std::string_view unit, int significantDigits,
                           char separator) {
    core::RequireUsableDecimalSeparator(separator);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    const int digits = std::clamp(significantDigits, 1, 17);
    // Round first: 999.96 at three digits is 1.00 k, not 1000.
    std::array<char, 64> scientific{};
    std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, value);
    const std::string_view text(scientific.data());
    const std::size_t ePosition = text.find('e');
    const int decimalExponent = std::stoi(std::string(text.substr(ePosition + 1)));
    int prefixExponent = value == 0             ? 0
                         : decimalExponent >= 0 ? decimalExponent / 3 * 3
                                                : -((-decimalExponent + 2) / 3 * 3);
    prefixExponent = std::clamp(prefixExponent, -12, 9);

    std::string mantissaDigits;
    for (char c : text.substr(0, ePosition)) {
        if (IsDigit(c)) {
            mantissaDigits += c;
        }
    }
    // The mantissa's point sits after (decimalExponent - prefixExponent + 1) digits.
    const int pointAfter = decimalExponent - prefixExponent + 1;
    std::string number;
    if (pointAfter <= 0) {
        number = "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + mantissaDigits;
    } else if (static_cast<std::size_t>(pointAfter) >= mantissaDigits.size()) {
        number = mantissaDigits +
                 std::string(static_cast<std::size_t>(pointAfter) - mantissaDigits.size(), '0');
    } else {
        number = mantissaDigits.substr(0, static_cast<std::size_t>(pointAfter)) + "." +
                 mantissaDigits.substr(static_cast<std::size_t>(pointAfter));
    }
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') {
            number.pop_back();
        }
        if (number.back() == '.') {
            number.pop_back();
        }
        if (const std::size_t point = number.find('.'); point != std::string::npos) {
            number[point] = separator;
        }
    }
    if (value < 0) {
        number.insert(0, "-");
    }
    std::string prefix;
    for (const Prefix& p : kPrefixes) {
        if (p.exponent == prefixExponent && prefixExponent != 0 && p.text != "K" && p.text != "u" &&
            p.text != "\xCE\xBC") {
            prefix = p.text;
            break;
        }
    }
    const std::string suffix = prefix + std::string(unit);
    return suffix.empty() ? number : number + " " + suffix;
}

} // namespace sorvane::analysis
