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

// The conditions of the session: knobs in percent, each pot's taper by its
// share at mid rotation, the resistance left at each end of a pot's track,
// the source in ohms, the load in ohms (negative: open) and its parallel
// capacitance in farads. Returns 0 when they are refused (the previous ones
// stay), as pot ends the tracks of the tolerance study cannot hold are.
SV_EXPORT int sv_set_conditions(double treble, double bass, double trebleShare, double bassShare,
                                double potEndOhms, double sourceOhms, double loadOhms,
                                double loadFarads);

// The parts' tolerances in percent (fixed resistors, capacitors, pot tracks,
// the taper spread, a linear pot's law); 0 when refused (the previous ones
// stay).
SV_EXPORT int sv_set_tolerance(double resistorPercent, double capacitorPercent, double trackPercent,
                               double taperSpreadPercent, double linearLawPercent);

// The largest pot end resistance (exclusive) the design holds with the
// tolerances as set; NaN without a design.
SV_EXPORT double sv_pot_end_limit(void);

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
// [{"share": 0.1, "letter": "A", "name": "log 10 % (A)"}, ...].
SV_EXPORT const char* sv_tapers(int separator);

// A taper as a designer names it (a catalogue letter, "log", "linear" or a
// share in percent): its share at mid rotation, NaN for none.
SV_EXPORT double sv_parse_taper(const char* text, int separator);

// The lines a saved plot carries, as the response window's exports write
// them, for the design, values and conditions as set, with the tolerances
// when the band or the worst case is drawn (bandShown != 0):
// ["Tone control R1 = R3 = 47 kΩ", ...].
SV_EXPORT const char* sv_title_lines(int separator, int bandShown);

// Gains drawn relative to the curve as set at 1 kHz (relative != 0), as
// the window's switch draws them (the title block then says so).
SV_EXPORT void sv_set_relative_gain(int relative);
// The gain of the curve as set at 1 kHz in dB, what relative gains are
// measured from; NaN without a design.
SV_EXPORT double sv_reference_gain_db(void);

// Computed in RealParts.cpp, for the design and conditions as set.
// The 5-95 % band of builds within the tolerances (band != 0) and the
// worst-case envelope (envelope != 0) at the sweep's frequencies:
// {"hz", "p5", "p95", "min", "max", "bandText", "spreadText"}.
SV_EXPORT const char* sv_band(int band, int envelope, int separator);
// The parts by their share of the spread, with the advice on the part to buy
// tighter: {"shareHeader", "rows": [[part, tolerance, share, dB per %, share 0-1]], "advice"}.
SV_EXPORT const char* sv_parts_matter(int separator);
// The left-right difference of a stereo build: {"medianDb", "p95Db", "text"}.
SV_EXPORT const char* sv_stereo(int separator);

// Computed in Values.cpp. An element's own value (0 .. 8: R1 .. R5, C1 ..
// C4, in ohms or farads), set by hand or (designed != 0) as a design to
// targets found it; the calculated value again is no edit. 0 when refused
// (the values stay), as the session refuses a value.
SV_EXPORT int sv_set_value(int element, double value, int designed);
SV_EXPORT void sv_back_to_calculated(void);
// {"note": "values set by hand", "lines": the title block's lines of them,
// "values": [{"name", "value", "origin"}], "calculated": [{"name", "value"}]}.
SV_EXPORT const char* sv_values(void);
// Bass and treble boost and cut in dB at their frequencies, and the centre
// curve's flatness; 0 when refused (the targets stay).
SV_EXPORT int sv_set_targets(double bassDb, double bassHz, double trebleDb, double trebleHz,
                             double flatWithinDb);
// The design to the targets from the values as set: {"met", "values",
// "startReach", "reach", "standardReach", "lines": the verdict and the
// reaches as the window words them, "sweep": {"hz", "db", "deg"}} at the
// knobs as set.
SV_EXPORT const char* sv_design_to_targets(int separator);

// Computed in Kept.cpp. The curves kept to compare against, as the response
// window keeps and colours them (each colour kept for the curve's life):
// {"most": 8, "curves": [{"label", "colour": "#rrggbb", "hz", "db", "deg"}]}.
// sv_keep_current adds the
// curve as set (0 when it cannot: no design, or 8 kept already).
SV_EXPORT int sv_keep_current(void);
SV_EXPORT void sv_remove_kept(int index);
SV_EXPORT const char* sv_kept(void);

} // extern "C"
