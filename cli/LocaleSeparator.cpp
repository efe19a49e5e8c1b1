// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/LocaleSeparator.h"

#include "sorvane/core/DecimalSeparator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <langinfo.h>
#include <locale.h>

namespace sorvane::cli {

namespace {

// Taken from the LC_NUMERIC sections of glibc's locale sources: languages
// all of whose locales use a decimal comma, ...
constexpr std::string_view kCommaLanguages[] = {
    "ab",  "agr", "an",  "ast", "ayc", "az",  "be", "bg",  "br",  "bs", "ca", "ce",  "crh",
    "cs",  "csb", "cv",  "da",  "de",  "dsb", "el", "es",  "et",  "eu", "ff", "fi",  "fo",
    "fr",  "fur", "fy",  "gl",  "hr",  "hsb", "ht", "hu",  "ia",  "id", "is", "it",  "ka",
    "kab", "kk",  "kl",  "ku",  "ky",  "lb",  "li", "lij", "ln",  "lt", "lv", "mg",  "mhr",
    "mk",  "mn",  "nb",  "nds", "nl",  "nn",  "oc", "os",  "pap", "pl", "pt", "quz", "ro",
    "ru",  "rw",  "sah", "sc",  "se",  "sgs", "sk", "sl",  "sq",  "sr", "sv", "szl", "tg",
    "tr",  "tt",  "uk",  "vi",  "wa",  "wo",  "no"};

// ... and the locales that differ from their language's rule.
constexpr std::string_view kPointLocales[] = {"az_IR", "de_CH", "de_LI", "es_DO", "es_GT",
                                              "es_HN", "es_MX", "es_NI", "es_PA", "es_PR",
                                              "es_SV", "es_US", "fr_CH", "it_CH"};
constexpr std::string_view kCommaLocales[] = {"en_DK"};

template <std::size_t N> bool contains(const std::string_view (&table)[N], std::string_view item) {
    return std::find(std::begin(table), std::end(table), item) != std::end(table);
}

} // namespace

std::string LocaleSeparator::numericLocaleName(const Environment& environment) {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = environment(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

char LocaleSeparator::forLocale(const std::string& name) {
    // newlocale() leaves the process's own locale alone and fails cleanly
    // when the locale is not installed, which on a minimal system is the
    // rule rather than the exception.
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), locale_t{});
        locale != locale_t{}) {
        const char* radix = nl_langinfo_l(RADIXCHAR, locale);
        const bool singleByte = radix != nullptr && std::strlen(radix) == 1;
        const char separator = singleByte ? radix[0] : '\0';
        freelocale(locale);
        if (singleByte && core::IsUsableDecimalSeparator(separator)) {
            return separator;
        }
    }
    return knownSeparator(name);
}

char LocaleSeparator::knownSeparator(std::string_view name) {
    const std::string_view languageAndTerritory = name.substr(0, name.find_first_of(".@"));
    const std::string_view language =
        languageAndTerritory.substr(0, languageAndTerritory.find('_'));
    if (contains(kCommaLocales, languageAndTerritory)) {
        return ',';
    }
    if (contains(kPointLocales, languageAndTerritory)) {
        return '.';
    }
    return contains(kCommaLanguages, language) ? ',' : '.';
}

} // namespace sorvane::cli
