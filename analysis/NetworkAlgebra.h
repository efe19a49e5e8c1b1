// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The network's gain in closed form. Every inner node of the network lies on
// a chain of two elements in series, so only three nodes carry more than
// two branches: the input I, the bass wiper X and the output W. Between them
//     Ya = C1 in series with the treble pot's upper section   (I to W)
//     Yo = the lower section in series with C2, and the load   (W to ground)
//     Yb = R2 in series with (upper bass section || C3)        (I to X)
//     Yy = (lower bass section || C4) in series with R4        (X to ground)
//     G5 = 1 / R5                                              (X to W)
// and the source's resistance Rs from the 1 V source to I. Solving the three
// node equations by hand (Schur complement of I, then Cramer) gives
//     H = N / (D0 + Rs E),
//     N  = Ya (Yb + Yy) + G5 (Ya + Yb),
//     D0 = (Ya + Yo)(Yb + Yy) + G5 (Ya + Yb + Yy + Yo),
//     E  = Ya Yb (Yo + Yy) + (Ya + Yb) Yy Yo + G5 (Ya + Yb)(Yy + Yo),
// with no subtraction anywhere: each branch of an RC network has an
// admittance in the closed first quadrant, so no sum cancels, and a section
// of 0 ohm at a knob's end is simply 0 in its chain (each chain also holds a
// capacitor or R2, R4, which keeps it finite). A handful of real operations
// per frequency, against an LU factorisation of up to ten unknowns.

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"

#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace sorvane::analysis::algebra {

// Complex arithmetic without std::complex's checks for infinities (which
// make GCC call a library routine for each division).
struct Cx {
    double re = 0;
    double im = 0;
};

inline Cx operator+(Cx a, Cx b) {
    return {a.re + b.re, a.im + b.im};
}
inline Cx operator*(Cx a, Cx b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Cx operator*(double a, Cx b) {
    return {a * b.re, a * b.im};
}
inline double Norm(Cx a) {
    return a.re * a.re + a.im * a.im;
}
inline Cx Inverse(Cx a) {
    const double n = Norm(a);
    return {a.re / n, -a.im / n};
}

// A resistor in series with a capacitor: j w C / (1 + j w C R).
inline Cx SeriesRC(double ohms, double farads, double omega) {
    const double wc = omega * farads;
    const double x = wc * ohms;
    const double d = 1.0 / (1.0 + x * x);
    return {wc * x * d, wc * d};
}

// The impedance of a resistor across a capacitor: R / (1 + j w C R).
inline Cx ParallelRC(double ohms, double farads, double omega) {
    const double x = omega * farads * ohms;
    const double d = ohms / (1.0 + x * x);
    return {d, -x * d};
}

// The five branch admittances at one frequency.
struct Branches {
    Cx ya, yo, yb, yy;
    double g5 = 0;
};

// The sections of both pots in ohms and everything else the branches need.
struct Elements {
    double trebleAbove = 0, trebleBelow = 0, bassAbove = 0, bassBelow = 0;
    double R2 = 0, R4 = 0, R5 = 0, C1 = 0, C2 = 0, C3 = 0, C4 = 0;
    double loadSiemens = 0, loadFarads = 0, sourceOhms = 0;
};

// Validates the network and the conditions; the sections from the tapers
// and the end resistance exactly as Response takes them.
Elements ElementsOf(const Network& network, const Conditions& conditions);
// ElementsOf in pieces, for a search that moves one part at a time and
// works out a pot's sections (seven exponentials and logarithms each) only
// when that pot moves: everything but the sections (validated), then each
// pot's two sections.
Elements FixedElementsOf(const Network& network, const Conditions& conditions);
void SetTrebleSections(Elements& elements, const Network& network, const Conditions& conditions);
void SetBassSections(Elements& elements, const Network& network, const Conditions& conditions);

// The same elements with the network's other parts than the pots: the
// sections stay, so a search over those parts need not work them out again.
inline Elements WithParts(Elements e, const Network& n) {
    e.R2 = n.R2;
    e.R4 = n.R4;
    e.R5 = n.R5;
    e.C1 = n.C1;
    e.C2 = n.C2;
    e.C3 = n.C3;
    e.C4 = n.C4;
    return e;
}

inline Cx TrebleTop(const Elements& e, double omega) {
    return SeriesRC(e.trebleAbove, e.C1, omega);
}
inline Cx TrebleFootAndLoad(const Elements& e, double omega) {
    return SeriesRC(e.trebleBelow, e.C2, omega) + Cx{e.loadSiemens, omega * e.loadFarads};
}
inline Cx BassTop(const Elements& e, double omega) {
    return Inverse(Cx{e.R2, 0} + ParallelRC(e.bassAbove, e.C3, omega));
}
inline Cx BassFoot(const Elements& e, double omega) {
    return Inverse(ParallelRC(e.bassBelow, e.C4, omega) + Cx{e.R4, 0});
}

inline Branches BranchesAt(const Elements& e, double omega) {
    return {TrebleTop(e, omega), TrebleFootAndLoad(e, omega), BassTop(e, omega), BassFoot(e, omega),
            1.0 / e.R5};
}

struct Fraction {
    Cx numerator, denominator;
};

inline Fraction Gain(const Branches& b, double sourceOhms) {
    const Cx ab = b.ya + b.yb;
    const Cx by = b.yb + b.yy;
    const Cx oy = b.yo + b.yy;
    const Cx n = b.ya * by + b.g5 * ab;
    const Cx d0 = (b.ya + b.yo) * by + b.g5 * (ab + oy);
    const Cx e = b.ya * b.yb * oy + ab * b.yy * b.yo + b.g5 * (ab * oy);
    return {n, d0 + sourceOhms * e};
}

inline double GainNorm(const Branches& b, double sourceOhms) {
    const Fraction f = Gain(b, sourceOhms);
    return Norm(f.numerator) / Norm(f.denominator);
}

// 2 pi f for each frequency; throws std::invalid_argument for one that is
// not positive and finite.
inline std::vector<double> AngularFrequencies(std::span<const double> frequenciesHz) {
    std::vector<double> omegas;
    omegas.reserve(frequenciesHz.size());
    for (double f : frequenciesHz) {
        omegas.push_back(AngularFrequency(f));
    }
    return omegas;
}

} // namespace sorvane::analysis::algebra
