// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The words and number styles every front end writes (the command line, the
// response window and the page), so that a taper, a unit or a figure reads
// the same wherever a designer meets it.

#include "sorvane/analysis/Taper.h"
#include "sorvane/analysis/Tolerance.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::analysis {

// The tapers the response window and the page offer: the catalogue letters'
// laws first (A log, B linear, C reverse log), then the log laws catalogues
// quote by their share at centre.
inline constexpr std::array<double, 6> kOfferedTaperShares = {
    Taper::kLogMidShare, Taper::kLinearMidShare, Taper::kReverseLogMidShare, 0.15, 0.20, 0.30};

// The catalogue letter of a law ('A', 'B' or 'C', as Taper::fromCatalogueLetter
// reads them), or 0 for a law no catalogue letter names.
char CatalogueLetterOf(const Taper& taper);

// One name per law, with its catalogue letter beside it when it has one:
// "log 10 % (A)", "linear (B)", "reverse log 90 % (C)", "log 15 %".
std::string TaperName(const Taper& taper, char separator = '.');
// The laws the catalogue letters stand for, named as above:
// "log 10 % (A), linear (B), reverse log 90 % (C)".
std::string CatalogueTaperNames(char separator = '.');

// The tolerances of the pots' laws, named as every text names them: the
// "taper spread" of log and reverse-log pots, the "linear law" of linear
// ones; one or both, as the two pots' laws need.
struct NamedPercent {
    std::string_view name;
    double percent = 0;
};
std::vector<NamedPercent> TaperTolerances(const Taper& treble, const Taper& bass,
                                          const PartTolerances& tolerances);

// Fixed places in the C locale with the separator put in, "+" before a
// positive value when `sign` is set: "-21.70", "+17.3".
std::string FormatFixed(double value, int places, char separator = '.', bool sign = false);

// Quantities with their unit signs and three significant digits: "4.66 kΩ",
// "22 nF", "20 kHz" (never "2e+04 Hz").
std::string OhmsText(double ohms, char separator = '.');
std::string FaradsText(double farads, char separator = '.');
std::string HertzText(double hertz, char separator = '.');
// "-21.70 dB", or "+17.30 dB" with `sign`; two places unless told.
std::string DecibelsText(double db, char separator = '.', bool sign = false, int places = 2);

// The captions of the figures that more than one front end shows.
namespace caption {
inline constexpr std::string_view kLossAt1kHz = "Loss at 1 kHz, knobs at centre";
inline constexpr std::string_view kBassAt100Hz = "Bass at 100 Hz, boost and cut";
inline constexpr std::string_view kTrebleAt10kHz = "Treble at 10 kHz, boost and cut";
inline constexpr std::string_view kBassAt20Hz = "Bass at 20 Hz, boost and cut";
inline constexpr std::string_view kTrebleAt20kHz = "Treble at 20 kHz, boost and cut";
inline constexpr std::string_view kCentreSpread = "Centre curve, peak to peak over 20 Hz to 20 kHz";
inline constexpr std::string_view kMinInputImpedance = "Lowest input impedance, knobs as set";
inline constexpr std::string_view kMinInputImpedanceAllKnobs =
    "Lowest input impedance, any knob setting";
inline constexpr std::string_view kMaxOutputImpedance = "Highest output impedance, knobs as set";
inline constexpr std::string_view kMaxOutputImpedanceAllKnobs =
    "Highest output impedance, any knob setting";
inline constexpr std::string_view kFlattestTaper = "Flattest taper";
inline constexpr std::string_view kBuildWarnings = "Build warnings";
inline constexpr std::string_view kAdvice = "Advice";
inline constexpr std::string_view kMattersMost = "Part that matters most";
} // namespace caption

} // namespace sorvane::analysis
