// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/SourceLoadFit.h"

#include "GoldenSection.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/KnobGrid.h"
#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane::analysis {

namespace {

// The coarse scan steps R1 by about 20 %: the shape change moves smoothly
// with R1 (it depends on R1 through Rs / R1 and R1 / |Z load| only), so a
// stretch within tolerance narrower than a step does not occur in practice;
// the tests scan R1 in 5 % steps to check it.
constexpr int kScanPoints = 64;
// Bisection on log R1 until the bracket is this narrow (relative).
constexpr double kEdgeTolerance = 1e-4;

} // namespace

SourceLoadFit::SourceLoadFit(const Network& network, const Conditions& conditions)
    : r1Ohms_(network.R1), sourceOhms_(conditions.sourceOhms) {
    Conditions ideal = conditions;
    ideal.sourceOhms = 0;
    ideal.loadOhms.reset();
    ideal.loadFarads = 0;
    const std::vector<double> frequencies = SweepFrequencies(kDefaultPointsPerDecade);
    perSetting_ = frequencies.size();
    points_.reserve(kKnobGridSize * perSetting_);
    // Without a load the output impedance drops out of the formula below,
    // without a source the input impedance, and the open gain needs both:
    // solve only for what is there (a third of the work each time).
    const bool hasSource = conditions.sourceOhms > 0;
    const bool hasLoad = conditions.loadOhms.has_value() || conditions.loadFarads > 0;
    for (const Conditions& at : KnobGrid(ideal)) {
        const Response response(network, at);
        for (double f : frequencies) {
            const std::complex<double> load = LoadAdmittance(conditions, f);
            points_.push_back({hasSource ? response.inputImpedance(f) : 1.0,
                               hasLoad ? response.outputImpedance(f) : 0.0,
                               hasSource && hasLoad ? response.gain(f) : 0.0, load});
        }
    }
}

SourceLoadEffect SourceLoadFit::effectAt(double r1Ohms) const {
    // Scaling every impedance of the network by k = R1'/R1 leaves its
    // open-circuit gain alone and is the same as dividing the source
    // resistance by k and multiplying the load admittance by k.
    const double k = r1Ohms / r1Ohms_;
    const double source = sourceOhms_ / k;
    SourceLoadEffect effect;
    double largestLevel = 0;
    for (std::size_t s = 0; s < kKnobGridSize; ++s) {
        double low = INFINITY;
        double high = -INFINITY;
        for (std::size_t i = 0; i < perSetting_; ++i) {
            const TwoPort& p = points_[s * perSetting_ + i];
            const std::complex<double> load = k * p.loadSiemens;
            // Gain with source and load over the ideal gain: with
            // z21 = z12 = h z11 and z22 = zout + h^2 z11 (a passive, so
            // reciprocal, network), V2 / Vs = z21 / ((z11 + Rs)(1 + z22 YL) - z21^2 YL)
            // = h z11 / ((z11 + Rs)(1 + zout YL) + Rs h^2 z11 YL).
            const std::complex<double> z11 = p.inputOhms;
            const std::complex<double> h2 = p.openGain * p.openGain;
            const std::complex<double> ratio =
                z11 / ((z11 + source) * (1.0 + p.outputOhms * load) + source * h2 * z11 * load);
            const double d = DecibelsOf(ratio);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        effect.shapeDb = std::max(effect.shapeDb, 0.5 * (high - low));
        const double level = 0.5 * (high + low);
        if (std::abs(level) > std::abs(largestLevel)) {
            largestLevel = level;
        }
    }
    effect.levelDb = largestLevel;
    return effect;
}

// The R1 between `inside` (within tolerance) and `outside` (not) where the
// shape change reaches the tolerance.
double SourceLoadFit::edge(double inside, double outside) const {
    double in = std::log(inside);
    double out = std::log(outside);
    while (std::abs(out - in) > kEdgeTolerance) {
        const double mid = 0.5 * (in + out);
        (shapeAt(std::exp(mid)) <= kShapeToleranceDb ? in : out) = mid;
    }
    return std::exp(in);
}

SuitableR1 SourceLoadFit::suitableR1() const {
    const double logLow = std::log(kLowestR1Ohms);
    const double logHigh = std::log(kHighestR1Ohms);
    std::vector<double> r1(kScanPoints);
    std::vector<double> shape(kScanPoints);
    std::size_t best = 0;
    for (std::size_t i = 0; i < r1.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(kScanPoints - 1);
        r1[i] = i == 0               ? kLowestR1Ohms
                : i + 1 == r1.size() ? kHighestR1Ohms
                                     : std::exp(logLow + t * (logHigh - logLow));
        shape[i] = shapeAt(r1[i]);
        if (shape[i] < shape[best]) {
            best = i;
        }
    }
    SuitableR1 fit;
    // The least shape change lies between the scan points beside the best one.
    const double middle = std::exp(
        GoldenSectionMinimum([this](double logR1) { return shapeAt(std::exp(logR1)); },
                             std::log(r1[best == 0 ? 0 : best - 1]),
                             std::log(r1[std::min(best + 1, r1.size() - 1)]), kEdgeTolerance));
    fit.bestOhms = r1[best];
    fit.bestShapeDb = shape[best];
    const double middleShape = shapeAt(middle);
    if (middleShape < fit.bestShapeDb) {
        fit.bestOhms = middle;
        fit.bestShapeDb = middleShape;
    }
    if (shape[best] > kShapeToleranceDb) {
        if (middleShape <= kShapeToleranceDb) {
            // A stretch narrower than a scan step, around the least change;
            // the scan points on either side of it are outside.
            const bool above = middle > r1[best];
            fit.lowestOhms = above ? edge(middle, r1[best]) : edge(middle, r1[best - 1]);
            fit.highestOhms = above ? edge(middle, r1[best + 1]) : edge(middle, r1[best]);
        }
        return fit;
    }
    // The stretch within tolerance around the best scan point.
    std::size_t first = best;
    while (first > 0 && shape[first - 1] <= kShapeToleranceDb) {
        --first;
    }
    std::size_t last = best;
    while (last + 1 < r1.size() && shape[last + 1] <= kShapeToleranceDb) {
        ++last;
    }
    fit.lowestOhms = first == 0 ? r1.front() : edge(r1[first], r1[first - 1]);
    fit.highestOhms = last + 1 == r1.size() ? r1.back() : edge(r1[last], r1[last + 1]);
    return fit;
}

} // namespace sorvane::analysis
