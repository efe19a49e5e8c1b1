// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Forced into every translation unit of the WebAssembly build (-include).
// Emscripten 3.1.6's libc++ has neither std::bit_cast nor the floating-point
// overloads of std::to_chars / std::from_chars, which the core and the
// analysis use. They are supplied here only where the library lacks them, so
// the sources stay the same for every build. Its libc (musl) formats and
// reads doubles correctly rounded in the C locale, which is all the page
// ever uses, so printf and strtod give the same digits as the native
// overloads (checked against the native build by the agreement tests).
#pragma once

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
    To to;
    memcpy(&to, &from, sizeof to);
    return to;
}
} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
namespace sorvane::compat {

inline std::to_chars_result Written(char* first, char* last, int length) {
    if (length < 0 || length >= last - first) {
        return {last, std::errc::value_too_large};
    }
    return {first + length, std::errc()};
}

inline std::to_chars_result Printed(char* first, char* last, const char* format, int precision,
                                    double value) {
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

// The shortest digits that read back as the value, then fixed or scientific
// notation, whichever is shorter (fixed on a tie), as the standard asks.
// The shortest round-trip digits of `value`, written as libstdc++ writes
// them: plain to_chars picks the shorter of fixed and scientific (a tie goes
// to fixed); chars_format::general picks as printf's %g does at its default
// precision of 6 (fixed for exponents from -4 to 5); fixed and scientific
// are what they say.
inline std::to_chars_result Shortest(char* first, char* last, double value,
                                     std::optional<std::chars_format> format = std::nullopt) {
    char buffer[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const std::string scientific = buffer;
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') {
            mantissa += scientific[i];
        }
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }
    const int exponent = value == 0 ? 0 : std::atoi(scientific.c_str() + e + 1);
    std::string shortScientific = negative ? "-" : "";
    shortScientific += mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        shortScientific += '.';
        shortScientific += mantissa.substr(1);
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    shortScientific += exponentText;
    std::string fixed = negative ? "-" : "";
    const int count = static_cast<int>(mantissa.size());
    if (exponent >= count - 1) {
        fixed += mantissa + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        fixed += mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    bool useFixed = fixed.size() <= shortScientific.size();
    if (format == std::chars_format::general) {
        useFixed = exponent >= -4 && exponent < 6;
    } else if (format == std::chars_format::fixed) {
        useFixed = true;
    } else if (format == std::chars_format::scientific) {
        useFixed = false;
    }
    if (useFixed && (value >= 0x1p53 || value <= -0x1p53)) {
        // Where doubles are integers spaced wider than 1, libstdc++ writes
        // the exact integer value rather than the shortest digits padded
        // with zeros.
        std::array<char, 400> exact{};
        std::snprintf(exact.data(), exact.size(), "%.0f", value);
        fixed = exact.data();
    }
    const std::string& chosen = useFixed ? fixed : shortScientific;
    if (static_cast<std::ptrdiff_t>(chosen.size()) > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, chosen.data(), chosen.size());
    return {first + chosen.size(), std::errc()};
}

} // namespace sorvane::compat

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
    return sorvane::compat::Shortest(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return sorvane::compat::Shortest(first, last, value, format);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    switch (format) {
    case chars_format::scientific:
        return sorvane::compat::Printed(first, last, "%.*e", precision, value);
    case chars_format::fixed:
        return sorvane::compat::Printed(first, last, "%.*f", precision, value);
    default:
        return sorvane::compat::Printed(first, last, "%.*g", precision, value);
    }
}

// Reads what strtod reads, less what from_chars refuses: a leading "+",
// leading space, hexadecimal numbers.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || text[0] == ' ' ||
        text.find_first_of("xX") != std::string::npos) {
        return {first, errc::invalid_argument};
    }
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = read;
    return {stop, errc()};
}

} // namespace std
#endif
