// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <complex>
#include <span>
#include <vector>

namespace sorvane::analysis {

// The gain of Response, from the network's closed-form transfer function
// instead of a nodal solution: about forty times faster, for the thousands
// of networks a tolerance study builds. It agrees with Response to 1e-9 dB
// over the accepted values, the knobs' ends included.
class FastResponse {
public:
    // Validates like Response.
    FastResponse(const Network& network, const Conditions& conditions);

    std::complex<double> gain(double frequencyHz) const;
    double decibels(double frequencyHz) const;
    // The gain in dB at each frequency, exactly as decibels(f) gives it.
    std::vector<double> decibels(std::span<const double> frequenciesHz) const;
    // |gain|^2 at each frequency, written to out (same size).
    void gainNorms(std::span<const double> frequenciesHz, std::span<double> out) const;

private:
    Network network_;
    Conditions conditions_;
};

} // namespace sorvane::analysis
