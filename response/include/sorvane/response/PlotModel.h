// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// What the Bode plot computes before it draws, apart from any widget so that
// each rule can be checked alone: the frequency labels, the gain relative to
// the curve as set, and which curve the pointer is over.

#include "sorvane/analysis/Response.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::response {

// One frequency of a shaded band (the tolerance band or the worst-case
// envelope): the lowest and the highest gain there.
struct BandPoint {
    double frequencyHz = 0;
    double lowDb = 0;
    double highDb = 0;
};

// A labelled tick of the frequency axis.
struct FrequencyTick {
    double frequencyHz = 0;
    std::string label;
};

// The 1-2-5 steps of each decade between the two frequencies (inclusive),
// labelled as a designer writes them: 20, 50, 100, 200, 500, 1k, 2k, 5k,
// 10k, 20k.
std::vector<FrequencyTick> FrequencyTicks(double lowHz, double highHz);

// The curve's gain and phase at a frequency, interpolated linearly in the
// logarithm of the frequency between the two points around it (the sweep is
// even in that logarithm). Nothing outside the curve's frequencies.
std::optional<analysis::ResponsePoint> PointAt(const std::vector<analysis::ResponsePoint>& curve,
                                               double frequencyHz);

// The curve's gain at analysis::kReferenceHz; 0 when it does not reach it,
// so that nothing moves.
double ReferenceGainDb(const std::vector<analysis::ResponsePoint>& curve);

// The curve with `referenceDb` taken from every gain (boost above zero, cut
// below); the phase stays.
std::vector<analysis::ResponsePoint> Relative(std::vector<analysis::ResponsePoint> curve,
                                              double referenceDb);
std::vector<BandPoint> Relative(std::vector<BandPoint> band, double referenceDb);

// Where the keyboard's frequency marker goes on a sweep: a point back or
// forward (the arrow keys), a decade back or forward (Page Down, Page Up),
// the first or the last point (Home, End); it stays within the sweep.
enum class MarkerMove { Back, Forward, DecadeBack, DecadeForward, First, Last };
std::size_t MovedMarker(const std::vector<analysis::ResponsePoint>& sweep, std::size_t at,
                        MarkerMove move);

// The band's greatest width, high minus low, over its frequencies (the
// figure the command line prints as the band's or the worst case's width);
// none for an empty band.
std::optional<double> WidestDb(const std::vector<BandPoint>& band);

// What the pointer reads: the curve nearest to it at its frequency and that
// curve's gain and phase there.
struct Readout {
    std::size_t curve = 0;
    analysis::ResponsePoint point;
};

// The pane the pointer is over decides which value the distance is
// measured in; at one frequency that distance is the pointer's vertical
// distance on the screen, in the pane's units.
enum class Pane { Magnitude, Phase };

// The curve whose value at `frequencyHz` lies nearest to `value`; the first
// one of equals. Nothing when no curve reaches that frequency.
std::optional<Readout> NearestCurve(const std::vector<std::vector<analysis::ResponsePoint>>& curves,
                                    Pane pane, double frequencyHz, double value);

} // namespace sorvane::response
