// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/FastResponse.h"

#include "NetworkAlgebra.h"
#include "sorvane/analysis/Decibels.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sorvane::analysis {

namespace algebra {

Elements FixedElementsOf(const Network& n, const Conditions& c) {
    Validate(n, c);
    Elements e;
    e = WithParts(e, n);
    e.loadSiemens = LoadSiemens(c);
    e.loadFarads = c.loadFarads;
    e.sourceOhms = c.sourceOhms;
    return e;
}

namespace {

double Section(double share, double endOhms, double trackOhms) {
    return SectionShare(share, endOhms, trackOhms) * trackOhms;
}

} // namespace

void SetTrebleSections(Elements& e, const Network& n, const Conditions& c) {
    e.trebleAbove = Section(c.trebleTaper.trackShareAbove(c.treblePercent), c.potEndOhms, n.R1);
    e.trebleBelow = Section(c.trebleTaper.trackShare(c.treblePercent), c.potEndOhms, n.R1);
}

void SetBassSections(Elements& e, const Network& n, const Conditions& c) {
    e.bassAbove = Section(c.bassTaper.trackShareAbove(c.bassPercent), c.potEndOhms, n.R3);
    e.bassBelow = Section(c.bassTaper.trackShare(c.bassPercent), c.potEndOhms, n.R3);
}

Elements ElementsOf(const Network& n, const Conditions& c) {
    Elements e = FixedElementsOf(n, c);
    SetTrebleSections(e, n, c);
    SetBassSections(e, n, c);
    return e;
}

} // namespace algebra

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
