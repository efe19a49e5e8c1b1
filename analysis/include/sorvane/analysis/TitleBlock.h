// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// What an exported plot says about itself, and the names the save dialogs
// propose: a plot handed on must name the design and the conditions it was
// drawn under, or it reads as any tone control.

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Tolerance.h"

#include <optional>
#include <string>
#include <vector>

namespace sorvane::analysis {

struct TitleBlock {
    float potKiloOhms = 0;     // R1 = R3 as calculated
    std::string trebleTaper;   // as the window names it, e.g. "log 10 %"
    std::string bassTaper;     // the same text when both pots share a taper
    double treblePercent = 50; // knob settings
    double bassPercent = 50;
    double sourceOhms = 0;          // 0: an ideal source
    std::optional<double> loadOhms; // none: no resistive load
    double loadFarads = 0;          // 0: no load capacitance
    // The tolerances behind the shaded band or the worst case, when the
    // plot shows either; gains relative to 1 kHz instead of absolute.
    std::optional<PartTolerances> tolerances;
    bool relativeGain = false;
    // The values no longer the calculated ones, a line for each origin:
    // "Set by hand: R2 = 10 kΩ", "Designed to targets: R4 = 1.2 kΩ, …".
    std::vector<std::string> editedValues;
    // The laws the tapers name, whose tolerances the parts line gives.
    Taper trebleLaw;
    Taper bassLaw;
};

// The lines of the title block, in kΩ, nF, µF with the given decimal
// separator:
//   "Tone control R1 = R3 = 47 kΩ"
//   the edited values' lines, as given
//   "Taper log 10 %"  (or "Taper treble log 10 %, bass linear")
//   "Knobs treble 70 %, bass 50 %"
//   "Source 100 Ω, load 1 MΩ with 100 pF"  ("ideal source", "open load")
//   "Parts R ±5 %, C ±10 %, pot tracks ±20 %, taper spread ±30 %" (with a band;
//   "linear law ±8 %" for a linear pot)
//   "Gain relative to 1 kHz" (when so drawn)
std::vector<std::string> TitleLines(const TitleBlock& block, char separator);

// The block of a design drawn under the conditions given: its tapers named as
// every front end names them, its knobs, source and load; no band, absolute
// gains, no edited values (the caller adds what its plot shows).
TitleBlock TitleBlockOf(float potKiloOhms, const Conditions& conditions, char separator);

enum class ExportKind { Netlist, PartsList, PlotPng, PlotSvg };

// The file name the save dialog proposes, naming the design in the
// resistor code a designer writes on a schematic, which needs no decimal
// separator: "sorvane-47k-response.svg", "sorvane-4k7.cir",
// "sorvane-0k1-parts.csv".
std::string ProposedFileName(float potKiloOhms, ExportKind kind);

} // namespace sorvane::analysis
