// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Words.h"

#include "sorvane/analysis/Quantity.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace sorvane::analysis {

char CatalogueLetterOf(const Taper& taper) {
    for (const char letter : {'A', 'B', 'C'}) {
        if (Taper::fromCatalogueLetter(letter) == taper) {
            return letter;
        }
    }
    return 0;
}

std::string TaperName(const Taper& taper, char separator) {
    std::string name = "linear";
    if (!taper.isLinear()) {
        name = std::string(taper.midShare() > Taper::kLinearMidShare ? "reverse log " : "log ") +
               FormatNumber(100.0 * taper.midShare(), 3, separator) + " %";
    }
    if (const char letter = CatalogueLetterOf(taper); letter != 0) {
        name += std::string(" (") + letter + ")";
    }
    return name;
}

std::vector<NamedPercent> TaperTolerances(const Taper& treble, const Taper& bass,
                                          const PartTolerances& tolerances) {
    std::vector<NamedPercent> named;
    if (!treble.isLinear() || !bass.isLinear()) {
        named.push_back({"taper spread", tolerances.taperSpreadPercent});
    }
    if (treble.isLinear() || bass.isLinear()) {
        named.push_back({"linear law", tolerances.linearLawPercent});
    }
    return named;
}

std::string CatalogueTaperNames(char separator) {
    std::string names;
    for (const char letter : {'A', 'B', 'C'}) {
        names += names.empty() ? "" : ", ";
        names += TaperName(*Taper::fromCatalogueLetter(letter), separator);
    }
    return names;
}

std::string FormatFixed(double value, int places, char separator, bool sign) {
    // to_chars, not printf: the response window runs under the user's
    // LC_NUMERIC, where printf would already write a comma.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, places);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    if (sign && !text.empty() && text.front() != '-') {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string OhmsText(double ohms, char separator) {
    return FormatQuantity(ohms, "Ω", 3, separator);
}

std::string FaradsText(double farads, char separator) {
    return FormatQuantity(farads, "F", 3, separator);
}

std::string HertzText(double hertz, char separator) {
    return FormatQuantity(hertz, "Hz", 3, separator);
}

std::string DecibelsText(double db, char separator, bool sign, int places) {
    return FormatFixed(db, places, separator, sign) + " dB";
}

} // namespace sorvane::analysis
