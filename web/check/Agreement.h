// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The units of work that compare the WebAssembly build of the core and the
// analysis with the native one. The same source is compiled for both; each
// unit gives a line of text (empty past the last unit), and the test compares
// the lines of the two builds. A block's digest covers the outcome's bits and
// the seven texts of every input in it, so one differing bit or digit shows.
#pragma once

#include <string>

namespace sorvane::web::check {

// Blocks of consecutive single-precision bit patterns from a few values below
// 0.1 to a few above 15000, as the native exhaustive test enumerates them:
// "index digest inputs inRange".
std::string ExhaustiveBlock(int index);
// Every binade between the limits is a stratum: its first and last 1024
// patterns and `perStratum` patterns drawn at random (a fixed seed) from it.
std::string SampleStratum(int index, int perStratum);
// One typed text, read with "." and with ",": the outcome, the seven texts or
// the error text, as the window shows them.
std::string TypedText(const std::string& text);
// One of the ngspice comparison's cases: its name, then the sweep at 50
// points a decade as "hz dB degrees" lines at 17 digits, then the summary's
// figures.
std::string AnalysisCase(int index);
// The summary of the design of `kiloOhms` at the conditions given (knobs in
// percent, the taper's share at centre, source and load in ohms, the load
// negative for open, its capacitance in farads): the figures as the command
// line prints them ("caption: text" lines), then "warning: " and "advice: "
// lines, then "json {...}", the members the batch records carry.
// One design to targets of a table (the pots of 10 k to 1 M, uneven
// targets, a source and load, a value set by hand, targets no design
// meets): the designed values and the standard set as the front ends show
// them, "design N: R1=47 kΩ ...; R1=...;".
std::string DesignCase(int index);
std::string SummaryCase(float kiloOhms, double treble, double bass, double midShare,
                        double sourceOhms, double loadOhms, double loadFarads, char separator);

} // namespace sorvane::web::check
