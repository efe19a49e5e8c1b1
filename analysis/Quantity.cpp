// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Quantity.h"

#include "sorvane/core/DecimalSeparator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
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

constexpr std::array<std::string_view, 7> kOhmWords = {
    "ohms", "ohm", "Ohms", "Ohm", "OHM", "\xCE\xA9" /* U+03A9 */, "\xE2\x84\xA6" /* U+2126 */};
constexpr std::array<std::string_view, 1> kFaradWords = {"F"};
constexpr std::array<std::string_view, 1> kPercentWords = {"%"};
constexpr std::array<std::string_view, 1> kHertzWords = {"Hz"};

// Each kind reads its own unit only: "10kohm" is no capacitance.
std::span<const std::string_view> UnitWords(QuantityKind kind) {
    switch (kind) {
    case QuantityKind::Resistance:
        return kOhmWords;
    case QuantityKind::Capacitance:
        return kFaradWords;
    case QuantityKind::Percentage:
        return kPercentWords;
    case QuantityKind::Frequency:
        return kHertzWords;
    case QuantityKind::Number:
        break;
    }
    return {};
}

bool TakesPrefixes(QuantityKind kind) {
    return kind == QuantityKind::Resistance || kind == QuantityKind::Capacitance ||
           kind == QuantityKind::Frequency;
}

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

// What may follow the number and its prefix: spaces, then the kind's unit
// word or nothing.
bool TakeUnit(std::string_view rest, QuantityKind kind) {
    rest = Trimmed(rest);
    if (rest.empty()) {
        return true;
    }
    for (std::string_view unit : UnitWords(kind)) {
        if (rest == unit) {
            return true;
        }
    }
    return false;
}

// A value whose first significant digit is more than this many decades
// from the point is far outside every double; the written exponent is only
// bounded so that adding it up cannot overflow.
constexpr long long kDecadeBound = 400;
constexpr long long kExponentBound = 1'000'000'000'000'000LL;

// Builds "0.<significant digits>e<exponent>" and lets from_chars round it
// once, so that 2.2n is the double nearest to 2.2e-9 and not 2.2 * 1e-9. The
// exponent is the written one plus the places the point moves to the first
// significant digit, taken before any bound: "0.<100001 zeros>1e100005" is
// 1000, however long the mantissa.
std::optional<double> Convert(bool negative, std::string_view whole, std::string_view fraction,
                              long long exponent) {
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }
    const std::size_t last = digits.find_last_not_of('0');
    const long long pointShift =
        static_cast<long long>(whole.size()) - static_cast<long long>(first);
    const long long decimalExponent = exponent + pointShift;
    if (decimalExponent > kDecadeBound || decimalExponent < -kDecadeBound) {
        return std::nullopt; // no double comes near it
    }
    std::string canonical = negative ? "-0." : "0.";
    canonical.append(digits, first, last - first + 1);
    canonical += 'e';
    canonical += std::to_string(decimalExponent);
    double value = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (error != std::errc() || end != canonical.data() + canonical.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseRkm(std::string_view text, QuantityKind kind) {
    // digits, a prefix letter standing for the point, digits: 4k7, 2n2, 4R7, R47.
    std::string_view rest = text;
    const std::string_view whole = Digits(rest);
    const std::optional<int> exponent = TakePrefix(rest, kind == QuantityKind::Resistance);
    if (!exponent) {
        return std::nullopt;
    }
    // 47R is 47 ohms; a letter alone after the digits is otherwise a prefix,
    // which the decimal form reads the same way.
    const std::string_view fraction = Digits(rest);
    if ((whole.empty() && fraction.empty()) || !TakeUnit(rest, kind)) {
        return std::nullopt;
    }
    return Convert(false, whole, fraction, *exponent);
}

} // namespace

std::optional<double> ParseQuantity(std::string_view text, QuantityKind kind, char separator) {
    // The core's rule: a separator that could be part of a number ("e", a
    // digit, a sign) would make texts ambiguous.
    core::RequireUsableDecimalSeparator(separator);
    text = Trimmed(text);
    if (TakesPrefixes(kind)) {
        if (const std::optional<double> rkm = ParseRkm(text, kind)) {
            return rkm;
        }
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
    // "47 k", "47k", "47 kohm", "47kΩ", "47 ohm", "2.2u F"; a percentage
    // takes no prefix ("5m %" is no knob position).
    std::string_view afterSpaces = Trimmed(rest);
    if (TakesPrefixes(kind)) {
        if (const std::optional<int> prefix = TakePrefix(afterSpaces, false)) {
            exponent += *prefix;
            rest = afterSpaces;
        }
    }
    if (!TakeUnit(rest, kind)) {
        return std::nullopt;
    }
    return Convert(negative, whole, fraction, exponent);
}

std::string_view UnitDescription(QuantityKind kind) {
    switch (kind) {
    case QuantityKind::Resistance:
        return "ohms (Ohm, \xCE\xA9 or RKM code such as 4k7)";
    case QuantityKind::Capacitance:
        return "farads (F)";
    case QuantityKind::Percentage:
        return "percent (a plain number or %, no SI prefix)";
    case QuantityKind::Frequency:
        return "hertz (Hz, with an SI prefix such as 10k)";
    case QuantityKind::Number:
        break;
    }
    return "a plain number";
}

std::string FormatNumber(double value, int significantDigits, char separator) {
    core::RequireUsableDecimalSeparator(separator);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    const int digits = std::clamp(significantDigits, 1, 17);
    std::array<char, 64> text{};
    const double magnitude = std::abs(value);
    // %g switches at 1e-5 and at 10^digits; a position of 1e-300 % keeps its exponent.
    std::snprintf(text.data(), text.size(), "%.*g", digits, value);
    std::string out(text.data());
    if (magnitude != 0 && (magnitude < 1e-5 || magnitude >= 1e6) &&
        out.find('e') == std::string::npos) {
        std::snprintf(text.data(), text.size(), "%.*e", digits - 1, value);
        out = text.data();
        // Trailing zeros of the mantissa say nothing.
        const std::size_t e = out.find('e');
        std::size_t end = e;
        while (end > 0 && out[end - 1] == '0') {
            --end;
        }
        if (end > 0 && out[end - 1] == '.') {
            --end;
        }
        out.erase(end, e - end);
    }
    if (const std::size_t point = out.find('.'); point != std::string::npos) {
        out[point] = separator;
    }
    return out;
}

ShortDecimal ShortestSinglePrecision(double value) {
    constexpr double kHalfSinglePrecisionStep = 0x1p-24;
    constexpr int kSinglePrecisionDigits = 9; // always enough to tell two floats apart
    std::array<char, 64> buffer{};
    for (int digits = 1;; ++digits) {
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                           std::chars_format::scientific, digits - 1);
        double back = 0;
        std::from_chars(buffer.data(), written.ptr, back);
        if (std::abs(back - value) <= std::abs(value) * kHalfSinglePrecisionStep ||
            digits >= kSinglePrecisionDigits) {
            return {back, digits};
        }
    }
}

std::string FormatElementValue(double value, std::string_view unit, char separator) {
    const ShortDecimal shortest = ShortestSinglePrecision(value);
    return FormatQuantity(shortest.value, unit, shortest.digits, separator);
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
    if (prefixExponent < -12 || prefixExponent > 9) {
        // No prefix: the number with its exponent, as many digits as asked.
        const std::string number = FormatNumber(value, digits, separator);
        return unit.empty() ? number : number + " " + std::string(unit);
    }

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
