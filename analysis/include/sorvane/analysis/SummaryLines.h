// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Summary.h"

#include <string>
#include <vector>

namespace sorvane::analysis {

// One figure of the summary as a designer reads it: "Loss at 1 kHz, knobs at
// centre" and "21.70 dB". The command line prints "caption: text"; the page
// shows the caption beside the text.
struct FigureLine {
    std::string caption;
    std::string text;
};

// The summary's figures in the order the command line prints them, with the
// separator given.
std::vector<FigureLine> SummaryFigureLines(const Summary& summary, char separator = '.');

// The stage after the network (its make-up gain, and the noise and
// signal-to-noise ratio behind it), to follow the lines above.
std::vector<FigureLine> StageFigureLines(const StageFigures& stage, const StageNoise& noise,
                                         char separator = '.');

} // namespace sorvane::analysis
