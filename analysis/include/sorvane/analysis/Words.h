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

struct BandWidth;
struct TargetDesign;
struct TargetReach;
enum class Series;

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

// A figure a sampling study estimates, to the places its standard error
// supports (PlacesOfError): "3.92 dB ± 0.05 dB" for 1,000 samples,
// "3.918 dB ± 0.005 dB" for 100,000.
std::string WithErrorText(double value, double error, std::string_view unit, char separator = '.');
// The width of the middle 90 % of builds with and without the taper
// spread, the sentence under the tolerances: "Middle 90 % of builds:
// 3.92 dB ± 0.03 dB; without the taper spread, which the listener corrects
// by turning the knob: 1.73 dB ± 0.02 dB."
std::string BandWidthsText(const BandWidth& band, const BandWidth& withoutTaper,
                           char separator = '.');

// What a design reaches against the targets: "bass +12.00/-11.80 dB,
// treble +12.10/-12.00 dB, centre 0.40 dB; largest miss 0.21 dB".
std::string ReachText(const TargetReach& reach, char separator = '.');
// A design to targets in four lines: the verdict, then the reach of the
// fixed proportions it started from, of the design and of the design in
// the standard values of the series given.
std::vector<std::string> TargetDesignLines(const TargetDesign& design, Series resistors,
                                           Series capacitors, char separator = '.');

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
