// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::analysis {

// IEC 60063 preferred-number series, and the values pots are sold in.
enum class Series { E6, E12, E24, E48, E96, E192, Potentiometer };

std::string_view SeriesName(Series series);                  // "E24", "pot"
std::optional<Series> SeriesFromName(std::string_view name); // "E24" or "e24"; not "pot"
// The mantissas of one decade, ascending, from 1.0 (E192: 1.00 .. 9.88).
const std::vector<double>& SeriesValues(Series series);
// The nearest value of the series (nearest on a logarithmic scale). Pots
// are sold from 1 kOhm to 2 MOhm: beyond those the nearest is the end.
double NearestStandard(double value, Series series);

// The standard value `steps` places above (or, negative, below) a value of
// the series, across decades: StepStandard(4700, E12, 1) = 5600.
double StepStandard(double standard, Series series, int steps);

// The pot resistances a designer can buy without a special order.
inline constexpr double kSmallestSoldPotOhms = 1e3;
inline constexpr double kLargestSoldPotOhms = 2e6;

struct StandardPart {
    std::string designator; // "R1" .. "C4"
    bool isCapacitor = false;
    bool isPotentiometer = false;
    double calculated = 0; // ohms or farads the design asks for (pot first: at the standard pot)
    double standard = 0;
    Series series = Series::E24;
};

// How the parts are rounded. A designer picks the pot first, since few pot
// values are sold; the other parts then follow the standard pot as the
// design makes them (resistors in proportion to R1, capacitors inversely)
// and are rounded from there. Rounding every part on its own from the
// calculated values leaves the pot's error uncorrected: 1.95 dB against
// 0.86 dB for the 33.3 kOhm design.
enum class Rounding { PotFirst, EachOnItsOwn };

struct StandardChoice {
    Rounding rounding = Rounding::PotFirst;
    std::vector<StandardPart> parts; // R1, R2, R3, R4, R5, C1, C2, C3, C4
    Network network;                 // with the standard values
    // The largest |change in dB| of the response against the calculated
    // network over the band at the nine settings of KnobGrid, with the given
    // taper, source and load.
    double worstChangeDb = 0;
};

inline constexpr Series kDefaultResistorSeries = Series::E24;
inline constexpr Series kDefaultCapacitorSeries = Series::E12;

StandardChoice ChooseStandardValues(const Network& network, const Conditions& conditions,
                                    Series resistorSeries = kDefaultResistorSeries,
                                    Series capacitorSeries = kDefaultCapacitorSeries,
                                    Rounding rounding = Rounding::PotFirst);

// The largest |change in dB| of the response of `standard` against
// `calculated` over the band at the nine settings of KnobGrid.
double WorstChangeDb(const Network& calculated, const Network& standard,
                     const Conditions& conditions);

// Why a finer series can change the response more than a coarser one: E48,
// E96 and E192 do not hold every E24 value (E48 has 4.64 kOhm and 4.87 kOhm
// but no 4.7 kOhm), so a part the design puts on an E24 value can land
// further from it in the finer series. For a choice in the E48 family, the
// same choice with E24 in its place; a sentence saying so (numbers written
// with the separator) when E24 changes the response less, else empty.
std::string FinerSeriesNote(const Network& network, const Conditions& conditions,
                            const StandardChoice& choice, Series resistorSeries,
                            Series capacitorSeries, char separator = '.');

} // namespace sorvane::analysis
