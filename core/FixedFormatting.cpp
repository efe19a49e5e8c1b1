// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/core/FixedFormatting.h"

#include "sorvane/core/DecimalSeparator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::core {

namespace {
constexpr int kSignificantDigits = 18;
// The formatter's precision: values needing more integer digits than this
// leave fixed notation.
constexpr int kPrecision = 8;

// A positive decimal: digits[0] is the leading digit and `pointPosition` the
// number of digits before the decimal point (zero or negative for values
// below 0.1).
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

// Rounds to `count` leading digits, halves away from zero. A carry out of the
// leading digit adds a digit in front.
DecimalDigits RoundedToDigits(DecimalDigits value, int count) {
    if (count >= static_cast<int>(value.digits.size())) {
        return value;
    }
    if (count < 0) {
        return {"", value.pointPosition};
    }
    const bool up = value.digits[static_cast<std::size_t>(count)] >= '5';
    value.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        for (; i >= 0 && value.digits[static_cast<std::size_t>(i)] == '9'; --i) {
            value.digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i >= 0) {
            ++value.digits[static_cast<std::size_t>(i)];
        } else {
            value.digits.insert(value.digits.begin(), '1');
            ++value.pointPosition;
        }
    }
    return value;
}

// The value's decimal expansion to 18 significant digits.
DecimalDigits SignificantDigits(float magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(magnitude),
                      std::chars_format::scientific, kSignificantDigits - 1);
    // d.ddddddddddddddddde[+-]xx
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    DecimalDigits decimal;
    decimal.digits.reserve(kSignificantDigits);
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            decimal.digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    decimal.pointPosition = exponent + 1;
    return decimal;
}

std::string ExponentNotation(const DecimalDigits& decimal, bool negative, char separator) {
    const DecimalDigits rounded = RoundedToDigits(decimal, kPrecision);
    std::string text = negative ? "-" : "";
    text.push_back(rounded.digits[0]);
    text.push_back(separator);
    text.append(rounded.digits, 1, kPrecision - 1);
    text.append("E+").append(std::to_string(rounded.pointPosition - 1));
    return text;
}

// Rounds with integer arithmetic on the exact binary value. For a float
// m * 2^e (m < 2^24) and up to 9 places this decides exactly as the 18-digit
// rule does: when 10^places * value is not itself a half, it lies at least
// 2^e from one, which relative to the value is more than 1 / (2^24 * 10^9),
// about 6e-17, while the 18-digit expansion moves the value by at most 5e-18
// relative; and a half below 10^8 with at most 10 decimals has at most 18
// significant digits, so the expansion keeps it. No value if it does not
// apply (too many places, or too large for fixed notation).
std::optional<std::string> FormattedExactly(float value, int places, char separator) {
    constexpr int kMostPlaces = 9;
    constexpr std::uint64_t kFixedLimit = 100'000'000; // 10^kPrecision
    if (places > kMostPlaces || !(std::fabs(value) < static_cast<float>(kFixedLimit))) {
        return std::nullopt;
    }
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFFU);
    std::uint64_t significand = bits & 0x7FFFFFU;
    int exponent = -149;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 23;
        exponent = biased - 150;
    }
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    // Below 2^24 * 10^9 < 2^54, and below 10^8 * 10^9 < 2^57 after shifting up.
    const std::uint64_t scaled = significand * scale;
    std::uint64_t units = 0;
    if (exponent >= 0) {
        units = scaled << exponent;
    } else if (-exponent < 64) {
        const int shift = -exponent;
        units = (scaled >> shift) + ((scaled >> (shift - 1)) & 1U); // halves away from zero
    }
    const std::uint64_t integerPart = units / scale;
    if (integerPart >= kFixedLimit) {
        return std::nullopt;
    }
    char buffer[32];
    char* out = buffer;
    if ((bits >> 31) != 0 && units != 0) {
        *out++ = '-';
    }
    out = std::to_chars(out, buffer + sizeof buffer, integerPart).ptr;
    if (places > 0) {
        *out++ = separator;
        const std::uint64_t fraction = units % scale;
        char digits[kMostPlaces];
        const auto end = std::to_chars(digits, digits + kMostPlaces, fraction).ptr;
        const auto length = static_cast<int>(end - digits);
        out = std::fill_n(out, places - length, '0');
        out = std::copy(digits, end, out);
    }
    return std::string(buffer, out);
}

} // namespace

std::string FormatFixed(float value, int places, char separator) {
    RequireUsableDecimalSeparator(separator);
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    if (places < 0) {
        places = 0;
    }
    if (auto text = FormattedExactly(value, places, separator)) {
        return *std::move(text);
    }
    const bool negative = std::signbit(value);
    DecimalDigits decimal;
    if (value != 0) {
        decimal = SignificantDigits(std::fabs(value));
        if (decimal.pointPosition > kPrecision) {
            return ExponentNotation(decimal, negative, separator);
        }
        decimal = RoundedToDigits(decimal, decimal.pointPosition + places);
        if (decimal.pointPosition > kPrecision) {
            return ExponentNotation(decimal, negative, separator);
        }
    }
    // A value that rounds to zero is written without a sign.
    const bool zero = decimal.digits.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text.reserve(static_cast<std::size_t>(kPrecision + places + 2));

    // Digit k of the rounded value, counting from the leading one; zeros
    // outside the digits kept.
    const auto digitAt = [&](int k) {
        return k >= 0 && k < static_cast<int>(decimal.digits.size())
                   ? decimal.digits[static_cast<std::size_t>(k)]
                   : '0';
    };
    if (zero || decimal.pointPosition <= 0) {
        text.push_back('0');
    } else {
        for (int k = 0; k < decimal.pointPosition; ++k) {
            text.push_back(digitAt(k));
        }
    }
    if (places > 0) {
        text.push_back(separator);
        for (int k = 0; k < places; ++k) {
            text.push_back(zero ? '0' : digitAt(decimal.pointPosition + k));
        }
    }
    return text;
}

} // namespace sorvane::core
