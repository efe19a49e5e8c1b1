// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <complex>
#include <vector>

namespace sorvane::analysis {

struct ResponsePoint {
    double frequencyHz = 0;
    double magnitudeDb = 0;
    double phaseDeg = 0;
};

// The audio band every sweep and every band figure covers.
inline constexpr double kBandLowHz = 20.0;
inline constexpr double kBandHighHz = 20000.0;
inline constexpr int kDefaultPointsPerDecade = 50;
// The frequency gains and cuts are measured from, the centre of the band in
// the designer's sense: the loss of the network, the signal its noise is
// weighed against and the gains drawn relative are all taken at 1 kHz.
inline constexpr double kReferenceHz = 1000.0;

// f_k = 20 * 10^(k/N) Hz, k = 0 .. 3N (the last one exactly 20 kHz).
std::vector<double> SweepFrequencies(int pointsPerDecade);

// Throws std::invalid_argument for a frequency that is not positive and
// finite.
void RequireFrequency(double frequencyHz);
// 2 pi f, for a frequency RequireFrequency takes.
double AngularFrequency(double frequencyHz);
// The load's conductance (0 for an open load), and its admittance with the
// load capacitance in parallel.
double LoadSiemens(const Conditions& conditions);
std::complex<double> LoadAdmittance(const Conditions& conditions, double frequencyHz);

// The nodal solution of the network (the values checked by Validate): gain (output voltage over the
// source's open-circuit voltage) and the impedances at the two ports.
class Response {
public:
    Response(const Network& network, const Conditions& conditions);

    std::complex<double> gain(double frequencyHz) const;
    ResponsePoint at(double frequencyHz) const;
    std::vector<ResponsePoint> sweep(int pointsPerDecade = kDefaultPointsPerDecade) const;
    // Seen by the source at the input node (load attached, source removed).
    std::complex<double> inputImpedance(double frequencyHz) const;
    // Seen by the load at the output node (source shorted through its resistance, load removed).
    std::complex<double> outputImpedance(double frequencyHz) const;

private:
    Network network_;
    Conditions conditions_;
    // Each pot's sections below and above the wiper as shares of its track,
    // the end resistance included.
    double trebleBelow_;
    double trebleAbove_;
    double bassBelow_;
    double bassAbove_;
};

} // namespace sorvane::analysis
