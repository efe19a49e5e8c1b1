// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Taper.h"

#include "sorvane/analysis/Quantity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {

Taper::Taper(double midShare) : midShare_(midShare) {
    // The negated test also turns NaN away.
    if (!(midShare >= kMinMidShare && midShare <= kMaxMidShare)) {
        throw std::invalid_argument("the mid-rotation share of a taper must lie between 1 % and "
                                    "99 %");
    }
}

Taper Taper::asBuilt(double midShare) {
    // The negated test also turns NaN away.
    if (!(midShare > 0.0 && midShare < 1.0)) {
        throw std::invalid_argument("the mid-rotation share of a built pot's taper must lie "
                                    "between 0 and 1");
    }
    return Taper(midShare, Unchecked{});
}

std::optional<Taper> Taper::fromCatalogueLetter(char letter) {
    switch (letter) {
    case 'A':
    case 'a':
        return log();
    case 'B':
    case 'b':
        return linear();
    case 'C':
    case 'c':
        return Taper(kReverseLogMidShare);
    default:
        return std::nullopt;
    }
}

std::optional<Taper> ParseTaper(std::string_view text, char separator) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "linear") {
        return Taper::linear();
    }
    if (lower == "log") {
        return Taper::log();
    }
    if (text.size() == 1) {
        if (std::optional<Taper> lettered = Taper::fromCatalogueLetter(text.front())) {
            return lettered;
        }
    }
    const std::optional<double> percent = ParseQuantity(text, QuantityKind::Percentage, separator);
    if (!percent ||
        !(*percent >= Taper::kMinMidShare * 100 && *percent <= Taper::kMaxMidShare * 100)) {
        return std::nullopt;
    }
    return Taper(*percent / 100.0);
}

namespace {

void RequirePosition(double positionPercent) {
    if (!(positionPercent >= 0.0 && positionPercent <= 100.0)) {
        throw std::invalid_argument("a knob position must lie between 0 % and 100 %");
    }
}

} // namespace

double Taper::trackShare(double positionPercent) const {
    RequirePosition(positionPercent);
    const double p = positionPercent / 100.0;
    // ln b = 2 ln(1/m - 1); b = 1 is the linear law, where the quotient below
    // is 0/0.
    const double logBase = 2.0 * std::log(1.0 / midShare_ - 1.0);
    if (logBase == 0.0) {
        return p;
    }
    // expm1 keeps the digits that b^p - 1 and b - 1 lose when m is near 50 %;
    // p = 0 and p = 1 give exactly 0 and 1 (0/x and x/x).
    return std::expm1(p * logBase) / std::expm1(logBase);
}

double Taper::trackShareAbove(double positionPercent) const {
    RequirePosition(positionPercent);
    // Below centre the share above is at least a half, and 1 - t loses no
    // significant digit of it; this also makes 0 % give exactly 1.
    if (positionPercent <= 50.0) {
        return 1.0 - trackShare(positionPercent);
    }
    // 100 - x is exact for x from 50 to 100 (Sterbenz), so q is the distance
    // to full rotation to a rounding.
    const double q = (100.0 - positionPercent) / 100.0;
    const double logBase = 2.0 * std::log(1.0 / midShare_ - 1.0);
    if (logBase == 0.0) {
        return q;
    }
    // 1 - (b^p - 1)/(b - 1) = (b - b^p)/(b - 1) = -b (b^-q - 1)/(b - 1).
    return -std::exp(logBase) * std::expm1(-q * logBase) / std::expm1(logBase);
}

} // namespace sorvane::analysis
