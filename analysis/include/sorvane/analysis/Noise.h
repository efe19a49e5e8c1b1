// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"

#include <complex>

namespace sorvane::analysis {

// Boltzmann's constant, exact in the SI since 2019, and the temperature the
// noise is quoted at (26.85 °C, a warm room).
inline constexpr double kBoltzmannJoulesPerKelvin = 1.380649e-23;
inline constexpr double kNoiseKelvin = 300.0;

// The A-weighting of IEC 61672-1 (the four pole frequencies of its annex),
// normalised to exactly 1 (0 dB) at 1 kHz: as a gain and in decibels.
double AWeightingGain(double frequencyHz);
double AWeightingDb(double frequencyHz);

// The amplifier stage after the network, by its input noise: a voltage
// density in series with its input and a current density into it, which
// flows through the impedance the input sees (OutputNoise::impedance). The
// defaults are those of a good bipolar or JFET op amp of audio catalogues.
struct StageNoise {
    static constexpr double kDefaultNanovoltsPerRootHz = 5;
    static constexpr double kDefaultPicoampsPerRootHz = 1;
    double voltsPerRootHz = kDefaultNanovoltsPerRootHz * 1e-9;
    double ampsPerRootHz = kDefaultPicoampsPerRootHz * 1e-12;
};

// The thermal noise at the output node of the network under its conditions:
// by Nyquist's theorem the voltage density there is sqrt(4 k T Re Z), where
// Z is the impedance between the output and ground with the source shorted
// through its resistance and the load attached. It counts every resistance
// present, the pots', the source's and the load's, and no capacitor.
class OutputNoise {
public:
    OutputNoise(const Network& network, const Conditions& conditions);

    // Z above: the output impedance of the network in parallel with the load.
    std::complex<double> impedance(double frequencyHz) const;
    // Volts per root hertz.
    double density(double frequencyHz) const;
    // With the stage after the network: its voltage noise and its current
    // noise through the impedance added, as powers.
    double density(double frequencyHz, const StageNoise& stage) const;

    // The rms noise over 20 Hz to 20 kHz, in volts: plain and A-weighted.
    struct Totals {
        double volts = 0;
        double aWeightedVolts = 0;
    };
    Totals totals() const;
    Totals totals(const StageNoise& stage) const;

private:
    Response response_;
    Conditions conditions_;
};

// The noise figures a designer quotes. The totals are taken at the knobs of
// the conditions; the signal-to-noise ratios refer to 1 V rms at the input
// with both knobs at centre, where the signal at the output is 1 V times the
// gain at 1 kHz, and the noise is that of the centre setting too.
struct NoiseFigures {
    double volts = 0;          // rms, 20 Hz to 20 kHz, knobs as set
    double aWeightedVolts = 0; // the same, A-weighted
    double signalVolts = 0;    // 1 V in, both knobs at centre, at 1 kHz
    double snrDb = 0;          // the signal over the unweighted noise, both knobs at centre
    double aWeightedSnrDb = 0; // the signal over the A-weighted noise, both knobs at centre
};

NoiseFigures MeasureNoise(const Network& network, const Conditions& conditions);

// What the stage after the network needs and adds, both knobs at centre.
// The make-up gain brings the signal at 1 kHz back to the level at the
// input. The noise at the stage's input adds, as powers, the network's
// thermal noise, the stage's voltage noise and its current noise times |Z|;
// the stage's gain lifts the signal and that noise alike, so the ratio
// after it is the ratio at its input.
struct StageFigures {
    double makeUpGainDb = 0;   // 20 log10 of 1 over the gain at 1 kHz
    double volts = 0;          // rms, 20 Hz to 20 kHz, referred to the stage's input
    double aWeightedVolts = 0; // the same, A-weighted
    double snrDb = 0;          // 1 V in: the signal over the unweighted noise
    double aWeightedSnrDb = 0; // the signal over the A-weighted noise
};

// Throws std::invalid_argument for a density that is negative or not finite.
void Validate(const StageNoise& stage);
StageFigures MeasureStage(const Network& network, const Conditions& conditions,
                          const StageNoise& stage);

} // namespace sorvane::analysis
