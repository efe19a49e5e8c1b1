// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/FastResponse.h"

#include "NetworkAlgebra.h"
#include "sorvane/analysis/Decibels.h"

#include <stdexcept>

namespace sorvane::analysis {

FastResponse::FastResponse(const Network& network, const Conditions& conditions)
    : network_(network), conditions_(conditions) {
    Validate(network, conditions);
}

std::complex<double> FastResponse::gain(double frequencyHz) const {
    const algebra::Elements e = algebra::ElementsOf(network_, conditions_);
    const algebra::Fraction f =
        algebra::Gain(algebra::BranchesAt(e, AngularFrequency(frequencyHz)), e.sourceOhms);
    return std::complex<double>(f.numerator.re, f.numerator.im) /
           std::complex<double>(f.denominator.re, f.denominator.im);
}

double FastResponse::decibels(double frequencyHz) const {
    const algebra::Elements e = algebra::ElementsOf(network_, conditions_);
    return DbOfNorm(
        algebra::GainNorm(algebra::BranchesAt(e, AngularFrequency(frequencyHz)), e.sourceOhms));
}

std::vector<double> FastResponse::decibels(std::span<const double> frequenciesHz) const {
    const algebra::Elements e = algebra::ElementsOf(network_, conditions_);
    std::vector<double> db;
    db.reserve(frequenciesHz.size());
    for (const double f : frequenciesHz) {
        db.push_back(
            DbOfNorm(algebra::GainNorm(algebra::BranchesAt(e, AngularFrequency(f)), e.sourceOhms)));
    }
    return db;
}

void FastResponse::gainNorms(std::span<const double> frequenciesHz, std::span<double> out) const {
    if (out.size() != frequenciesHz.size()) {
        throw std::invalid_argument("one result per frequency");
    }
    const algebra::Elements e = algebra::ElementsOf(network_, conditions_);
    for (std::size_t k = 0; k < frequenciesHz.size(); ++k) {
        out[k] = algebra::GainNorm(algebra::BranchesAt(e, AngularFrequency(frequenciesHz[k])),
                                   e.sourceOhms);
    }
}

} // namespace sorvane::analysis
