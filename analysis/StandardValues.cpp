// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/StandardValues.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/KnobGrid.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {

namespace {

// Mantissas in hundredths, so that a value is one exact integer scaled by
// one power of ten: 47 kOhm comes out as the double nearest 47000.
using Hundredths = std::vector<int>;

// E6 to E24 are not the rounded powers of 10^(1/n): IEC 60063 keeps older
// values (2.7, 3.0 .. 4.7, 8.2), so they are written out.
const Hundredths kE6 = {100, 150, 220, 330, 470, 680};
const Hundredths kE12 = {100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};
const Hundredths kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                         330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
// What pots are sold in.
const Hundredths kPot = {100, 200, 220, 250, 470, 500};

// E192 is 10^(k/192) rounded to three figures, but for 9.20 where the
// rounding gives 9.19; E96 and E48 take every second and every fourth of it.
Hundredths E192Subset(int step) {
    Hundredths values;
    for (int k = 0; k < 192; k += step) {
        int v = static_cast<int>(std::lround(100.0 * std::pow(10.0, k / 192.0)));
        if (v == 919) {
            v = 920;
        }
        values.push_back(v);
    }
    return values;
}

const Hundredths& Table(Series series) {
    static const Hundredths e48 = E192Subset(4);
    static const Hundredths e96 = E192Subset(2);
    static const Hundredths e192 = E192Subset(1);
    switch (series) {
    case Series::E6:
        return kE6;
    case Series::E12:
        return kE12;
    case Series::E24:
        return kE24;
    case Series::E48:
        return e48;
    case Series::E96:
        return e96;
    case Series::E192:
        return e192;
    case Series::Potentiometer:
        return kPot;
    }
    throw std::invalid_argument("unknown series");
}

// hundredths * 10^(exponent - 2), rounded once.
double Scaled(int hundredths, int exponent) {
    const int shift = exponent - 2;
    const double power = std::pow(10.0, std::abs(shift)); // exact up to 10^22
    return shift >= 0 ? hundredths * power : hundredths / power;
}

constexpr std::array<std::pair<Series, std::string_view>, 7> kNames = {
    {{Series::E6, "E6"},
     {Series::E12, "E12"},
     {Series::E24, "E24"},
     {Series::E48, "E48"},
     {Series::E96, "E96"},
     {Series::E192, "E192"},
     {Series::Potentiometer, "pot"}}};

} // namespace

std::string_view SeriesName(Series series) {
    for (const auto& [s, name] : kNames) {
        if (s == series) {
            return name;
        }
    }
    throw std::invalid_argument("unknown series");
}

std::optional<Series> SeriesFromName(std::string_view name) {
    for (const auto& [s, known] : kNames) {
        if (s == Series::Potentiometer || known.size() != name.size()) {
            continue;
        }
        const bool same = std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
            return a == b || (a == 'E' && b == 'e');
        });
        if (same) {
            return s;
        }
    }
    return std::nullopt;
}

const std::vector<double>& SeriesValues(Series series) {
    auto make = [](Series s) {
        std::vector<double> values;
        for (int v : Table(s)) {
            values.push_back(v / 100.0);
        }
        return values;
    };
    static const std::array<std::vector<double>, 7> all = {
        make(Series::E6),  make(Series::E12),  make(Series::E24),          make(Series::E48),
        make(Series::E96), make(Series::E192), make(Series::Potentiometer)};
    return all.at(static_cast<std::size_t>(series));
}

double NearestStandard(double value, Series series) {
    if (!(value > 0.0) || !std::isfinite(value)) {
        throw std::invalid_argument("only a positive, finite value has a nearest standard value");
    }
    const Hundredths& table = Table(series);
    const double logValue = std::log10(value);
    const int decade = static_cast<int>(std::floor(logValue));
    // The neighbours may lie in the decade below or above (9.6 -> 10).
    double best = 0;
    double bestDistance = INFINITY;
    for (int d = decade - 1; d <= decade + 1; ++d) {
        for (int v : table) {
            const double candidate = Scaled(v, d);
            const double distance = std::abs(std::log(candidate / value));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    if (series == Series::Potentiometer) {
        return std::clamp(best, kSmallestSoldPotOhms, kLargestSoldPotOhms);
    }
    return best;
}

StandardChoice ChooseStandardValues(const Network& network, const Conditions& conditions,
                                    Series resistorSeries, Series capacitorSeries,
                                    Rounding rounding) {
    StandardChoice choice;
    choice.rounding = rounding;
    const double pot = NearestStandard(network.R1, Series::Potentiometer);
    // Pot first: the other parts as the design makes them for the standard pot.
    const double scale = rounding == Rounding::PotFirst ? pot / network.R1 : 1.0;
    auto part = [&](const char* designator, double calculated, bool capacitor, bool isPot) {
        const Series series = isPot       ? Series::Potentiometer
                              : capacitor ? capacitorSeries
                                          : resistorSeries;
        const double wanted = isPot       ? calculated
                              : capacitor ? calculated / scale
                                          : calculated * scale;
        const double standard = NearestStandard(wanted, series);
        choice.parts.push_back({designator, capacitor, isPot, wanted, standard, series});
        return standard;
    };
    Network& n = choice.network;
    n.R1 = part("R1", network.R1, false, true);
    n.R2 = part("R2", network.R2, false, false);
    n.R3 = part("R3", network.R3, false, true);
    n.R4 = part("R4", network.R4, false, false);
    n.R5 = part("R5", network.R5, false, false);
    n.C1 = part("C1", network.C1, true, false);
    n.C2 = part("C2", network.C2, true, false);
    n.C3 = part("C3", network.C3, true, false);
    n.C4 = part("C4", network.C4, true, false);

    choice.worstChangeDb = WorstChangeDb(network, n, conditions);
    return choice;
}

double WorstChangeDb(const Network& calculated, const Network& standard,
                     const Conditions& conditions) {
    double worst = 0;
    const std::vector<double> frequencies = SweepFrequencies(kDefaultPointsPerDecade);
    for (const Conditions& at : KnobGrid(conditions)) {
        const Response exact(calculated, at);
        const Response rounded(standard, at);
        for (double f : frequencies) {
            worst = std::max(worst, std::abs(DecibelsOf(rounded.gain(f) / exact.gain(f))));
        }
    }
    return worst;
}

double StepStandard(double standard, Series series, int steps) {
    const Hundredths& table = Table(series);
    const int size = static_cast<int>(table.size());
    // Where the value sits: its decade and its place in the table.
    const int decade = static_cast<int>(std::floor(std::log10(standard) + 1e-9));
    int place = 0;
    double nearest = INFINITY;
    for (int i = 0; i < size; ++i) {
        const double distance =
            std::abs(std::log(Scaled(table[static_cast<std::size_t>(i)], decade) / standard));
        if (distance < nearest) {
            nearest = distance;
            place = i;
        }
    }
    const int index = decade * size + place + steps;
    const int newDecade = static_cast<int>(std::floor(static_cast<double>(index) / size));
    return Scaled(table[static_cast<std::size_t>(index - newDecade * size)], newDecade);
}

namespace {

bool LacksE24Values(Series series) {
    return series == Series::E48 || series == Series::E96 || series == Series::E192;
}

} // namespace

std::string FinerSeriesNote(const Network& network, const Conditions& conditions,
                            const StandardChoice& choice, Series resistorSeries,
                            Series capacitorSeries, char separator) {
    if (!LacksE24Values(resistorSeries) && !LacksE24Values(capacitorSeries)) {
        return {};
    }
    const Series resistors = LacksE24Values(resistorSeries) ? Series::E24 : resistorSeries;
    const Series capacitors = LacksE24Values(capacitorSeries) ? Series::E24 : capacitorSeries;
    const StandardChoice coarser =
        ChooseStandardValues(network, conditions, resistors, capacitors, choice.rounding);
    if (!(coarser.worstChangeDb < choice.worstChangeDb)) {
        return {};
    }
    // The part that E24 brings closest to its wanted value, against the finer series.
    std::size_t worst = 0;
    double largestGain = -INFINITY;
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const StandardPart& fine = choice.parts[i];
        const StandardPart& coarse = coarser.parts[i];
        const double gain = std::abs(std::log(fine.standard / fine.calculated)) -
                            std::abs(std::log(coarse.standard / coarse.calculated));
        if (gain > largestGain) {
            largestGain = gain;
            worst = i;
        }
    }
    const StandardPart& fine = choice.parts[worst];
    const StandardPart& coarse = coarser.parts[worst];
    const std::string_view unit = fine.isCapacitor ? "F" : "Ω";
    const auto db = [separator](double value) {
        std::array<char, 32> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, 3)
                             .ptr;
        std::string text(buffer.data(), end);
        std::replace(text.begin(), text.end(), '.', separator);
        return text + " dB";
    };
    return std::string(SeriesName(coarse.series)) + " would change the response less (" +
           db(coarser.worstChangeDb) + " against " + db(choice.worstChangeDb) +
           "): " + std::string(SeriesName(fine.series)) + " does not hold every " +
           std::string(SeriesName(coarse.series)) + " value, and " + fine.designator + ", " +
           FormatQuantity(fine.calculated, unit, 3, separator) + " as calculated, becomes " +
           FormatQuantity(fine.standard, unit, 3, separator) + " in " +
           std::string(SeriesName(fine.series)) + " but " +
           FormatQuantity(coarse.standard, unit, 3, separator) + " in " +
           std::string(SeriesName(coarse.series)) + ".";
}

} // namespace sorvane::analysis
