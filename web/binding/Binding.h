// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page's C interface to the core and the analysis, declared once: each
// function is exported from the WebAssembly module by its declaration here
// (SV_EXPORT), so the build lists none of them. Texts come back as JSON, one
// string a call, valid until the next call.
#pragma once

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define SV_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define SV_EXPORT
#endif

extern "C" {

// 1 when the character can be the decimal separator, else 0.
SV_EXPORT int sv_usable_separator(int code);

// The calculation as the window's Calculate! does it, with the page's
// separator: {"outcome": "calculated" | "outOfRange" | "invalid" | "overflow",
// "results": seven texts, "message": the error box's text}.
SV_EXPORT const char* sv_calculate(const char* input, int separator);

// Knobs in percent, the taper's share at mid rotation, the source in ohms,
// the load in ohms (negative: open) and its parallel capacitance in farads.
// Returns 0 when the conditions are refused (the previous ones stay).
SV_EXPORT int sv_set_conditions(double treble, double bass, double midShare, double sourceOhms,
                                double loadOhms, double loadFarads);

// The sweep of the last design at the conditions with the two knobs given:
// [count, f0, dB0, deg0, f1, ...], valid until the next call; null without a
// design.
SV_EXPORT const double* sv_sweep(double treble, double bass, int pointsPerDecade);

// The summary as the command line's batch records carry it (the same names
// and numbers), with "lines": the figures as the command line prints them,
// [{"caption": ..., "text": ...}], written with the separator given.
SV_EXPORT const char* sv_summary(int separator);

SV_EXPORT const char* sv_standard_values(const char* resistorSeries, const char* capacitorSeries);

// The exports, as the texts of the files: {"text": ...}.
SV_EXPORT const char* sv_netlist();
SV_EXPORT const char* sv_parts_csv(const char* resistorSeries, const char* capacitorSeries);

// A source or load value as the command line reads it, in its own unit and
// within the accepted range; NaN for none. kind: 0 a resistance, 1 a
// resistance or 0 (the source), 2 a capacitance.
SV_EXPORT double sv_parse_quantity(const char* text, int kind, int separator);

SV_EXPORT const char* sv_format_quantity(double value, const char* unit, int digits, int separator);

// The names of the tapers the page offers, as every front end names them:
// [{"share": 0.1, "name": "log 10 % (A)"}, ...].
SV_EXPORT const char* sv_tapers(int separator);

// The lines a saved plot carries, as the response window's exports write
// them, for the design and conditions as set: ["Tone control R1 = R3 = 47 kΩ", ...].
SV_EXPORT const char* sv_title_lines(int separator);

} // extern "C"
