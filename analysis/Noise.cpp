// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sorvane::analysis {

namespace {

// IEC 61672-1's pole frequencies of the A-weighting, in hertz.
constexpr double kPoleLowHz = 20.598997;
constexpr double kPoleMidLowHz = 107.65265;
constexpr double kPoleMidHighHz = 737.86223;
constexpr double kPoleHighHz = 12194.217;

// The unnormalised weighting (its gain at 1 kHz is about 0.794, -2 dB).
double AWeightingShape(double frequencyHz) {
    const double f2 = frequencyHz * frequencyHz;
    const double low = kPoleLowHz * kPoleLowHz;
    const double high = kPoleHighHz * kPoleHighHz;
    return high * f2 * f2 /
           ((f2 + low) *
            std::sqrt((f2 + kPoleMidLowHz * kPoleMidLowHz) *
                      (f2 + kPoleMidHighHz * kPoleMidHighHz)) *
            (f2 + high));
}

// The band is integrated with Simpson's rule over ln f, where the noise
// density of an RC network and the A-curve are smooth: the integrand
// S(f) f in x = ln f is a rational function of e^x whose nearest
// singularities lie pi/2 off the real axis whatever the element values.
// The error falls sixteenfold with each doubling of the points, as it
// should: over the designs, knobs, sources and loads the netlist is checked
// with in ngspice, 8 points per decade are within 3e-4 dB of 4096, 32 within
// 1e-6 dB and the 64 taken here (193 solutions) within 6e-8 dB.
constexpr int kPointsPerDecade = 64;

struct BandIntegrals {
    double plain = 0;     // V^2
    double aWeighted = 0; // V^2
};

// `density` in volts per root hertz.
template <typename Density> BandIntegrals IntegrateBand(const Density& density) {
    static const std::vector<double> frequencies = SweepFrequencies(kPointsPerDecade);
    const int intervals = 3 * kPointsPerDecade; // even, as Simpson's rule needs
    const double step = std::numbers::ln10 / kPointsPerDecade;
    BandIntegrals sum;
    for (int k = 0; k <= intervals; ++k) {
        const double f = frequencies[static_cast<std::size_t>(k)];
        const double weight = k == 0 || k == intervals ? 1.0 : k % 2 == 1 ? 4.0 : 2.0;
        const double v = density(f);
        // d f = f d(ln f).
        const double power = v * v * f * weight;
        const double a = AWeightingGain(f);
        sum.plain += power;
        sum.aWeighted += power * a * a;
    }
    sum.plain *= step / 3.0;
    sum.aWeighted *= step / 3.0;
    return sum;
}

Conditions AtCentre(const Conditions& conditions) {
    Conditions centre = conditions;
    centre.treblePercent = 50;
    centre.bassPercent = 50;
    return centre;
}

double RatioDb(double signal, double noise) {
    return 20.0 * std::log10(signal / noise);
}

} // namespace

double AWeightingGain(double frequencyHz) {
    RequireFrequency(frequencyHz);
    static const double atOneKilohertz = AWeightingShape(1000.0);
    return AWeightingShape(frequencyHz) / atOneKilohertz;
}

double AWeightingDb(double frequencyHz) {
    return 20.0 * std::log10(AWeightingGain(frequencyHz));
}

OutputNoise::OutputNoise(const Network& network, const Conditions& conditions)
    : response_(network, conditions), conditions_(conditions) {}

std::complex<double> OutputNoise::impedance(double frequencyHz) const {
    const std::complex<double> network = response_.outputImpedance(frequencyHz);
    if (network == 0.0) {
        return 0.0; // the output is shorted: no noise
    }
    // The load in parallel, as admittances.
    return 1.0 / (1.0 / network + LoadAdmittance(conditions_, frequencyHz));
}

double OutputNoise::density(double frequencyHz) const {
    // Re Z of a passive network is never negative; a rounding just below 0
    // would be a NaN under the root.
    const double resistance = std::max(0.0, impedance(frequencyHz).real());
    return std::sqrt(4.0 * kBoltzmannJoulesPerKelvin * kNoiseKelvin * resistance);
}

double OutputNoise::density(double frequencyHz, const StageNoise& stage) const {
    const double thermal = density(frequencyHz);
    const double current = stage.ampsPerRootHz * std::abs(impedance(frequencyHz));
    return std::sqrt(thermal * thermal + stage.voltsPerRootHz * stage.voltsPerRootHz +
                     current * current);
}

OutputNoise::Totals OutputNoise::totals() const {
    const BandIntegrals band = IntegrateBand([this](double f) { return density(f); });
    return {std::sqrt(band.plain), std::sqrt(band.aWeighted)};
}

OutputNoise::Totals OutputNoise::totals(const StageNoise& stage) const {
    const BandIntegrals band =
        IntegrateBand([this, &stage](double f) { return density(f, stage); });
    return {std::sqrt(band.plain), std::sqrt(band.aWeighted)};
}

NoiseFigures MeasureNoise(const Network& network, const Conditions& conditions) {
    NoiseFigures figures;
    const OutputNoise::Totals here = OutputNoise(network, conditions).totals();
    figures.volts = here.volts;
    figures.aWeightedVolts = here.aWeightedVolts;
    const Conditions centre = AtCentre(conditions);
    const OutputNoise::Totals atCentre =
        centre == conditions ? here : OutputNoise(network, centre).totals();
    figures.signalVolts = std::abs(Response(network, centre).gain(kReferenceHz));
    figures.snrDb = RatioDb(figures.signalVolts, atCentre.volts);
    figures.aWeightedSnrDb = RatioDb(figures.signalVolts, atCentre.aWeightedVolts);
    return figures;
}

void Validate(const StageNoise& stage) {
    if (!(stage.voltsPerRootHz >= 0.0) || !(stage.ampsPerRootHz >= 0.0) ||
        !std::isfinite(stage.voltsPerRootHz) || !std::isfinite(stage.ampsPerRootHz)) {
        throw std::invalid_argument("a stage's noise densities must be finite and not negative");
    }
}

StageFigures MeasureStage(const Network& network, const Conditions& conditions,
                          const StageNoise& stage) {
    Validate(stage);
    const Conditions centre = AtCentre(conditions);
    const double signal = std::abs(Response(network, centre).gain(kReferenceHz));
    const OutputNoise::Totals noise = OutputNoise(network, centre).totals(stage);
    StageFigures figures;
    figures.makeUpGainDb = -20.0 * std::log10(signal);
    figures.volts = noise.volts;
    figures.aWeightedVolts = noise.aWeightedVolts;
    figures.snrDb = RatioDb(signal, noise.volts);
    figures.aWeightedSnrDb = RatioDb(signal, noise.aWeightedVolts);
    return figures;
}

} // namespace sorvane::analysis
