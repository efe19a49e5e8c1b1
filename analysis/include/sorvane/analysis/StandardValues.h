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
// The nearest value of the series (nearest on a logarithmic scale).
double NearestStandard(double value, Series series);

struct StandardPart {
    std::string designator; // "R1" .. "C4"
    bool isCapacitor = false;
    bool isPotentiometer = false;
    double calculated = 0; // ohms or farads
    double standard = 0;
    Series series = Series::E24;
};

struct StandardChoice {
    std::vector<StandardPart> parts; // R1, R2, R3, R4, R5, C1, C2, C3, C4
    Network network;                 // with the standard values
    // The largest |change in dB| of the response over the band at the nine
    // knob settings {0, 50, 100} x {0, 50, 100}, with the given taper, source and load.
    double worstChangeDb = 0;
};

inline constexpr Series kDefaultResistorSeries = Series::E24;
inline constexpr Series kDefaultCapacitorSeries = Series::E12;

StandardChoice ChooseStandardValues(const Network& network, const Conditions& conditions,
                                    Series resistorSeries = kDefaultResistorSeries,
                                    Series capacitorSeries = kDefaultCapacitorSeries);

} // namespace sorvane::analysis
