// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sorvane::cli {

// The decimal separator of the user's locale, as POSIX programs find it.
class LocaleSeparator {
public:
    // Reads one environment variable; null when it is not set (getenv).
    using Environment = std::function<const char*(const char*)>;

    // The first non-empty one of LC_ALL, LC_NUMERIC and LANG, or "C".
    static std::string numericLocaleName(const Environment& environment);

    // The radix character of the named locale when that locale is installed
    // and its radix is a single byte; otherwise the one of knownSeparator.
    static char forLocale(const std::string& name);

    // Without asking the C library: a locale name of the form
    // language[_TERRITORY][.codeset][@modifier] mapped by a table of the
    // languages and territories whose glibc locales write a decimal comma.
    // Anything else, "C" and "POSIX" included, gives ".".
    static char knownSeparator(std::string_view name);

    static char fromEnvironment(const Environment& environment) {
        return forLocale(numericLocaleName(environment));
    }
};

} // namespace sorvane::cli
