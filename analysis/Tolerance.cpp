// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace sorvane::analysis {

PartKind KindOf(Part part) {
    switch (part) {
    case Part::R2:
    case Part::R4:
    case Part::R5:
        return PartKind::Resistor;
    case Part::C1:
    case Part::C2:
    case Part::C3:
    case Part::C4:
        return PartKind::Capacitor;
    case Part::R1Track:
    case Part::R3Track:
        return PartKind::PotTrack;
    case Part::R1Taper:
    case Part::R3Taper:
        break;
    }
    return PartKind::Taper;
}

std::string_view Designator(Part part) {
    constexpr std::array<std::string_view, kTolerancedParts> kNames = {
        "R2", "R4", "R5", "C1", "C2", "C3", "C4", "R1", "R3", "R1 taper", "R3 taper"};
    return kNames[static_cast<std::size_t>(part)];
}

double PartTolerances::taperPercentOf(const Taper& taper) const {
    return taper.isLinear() ? linearLawPercent : taperSpreadPercent;
}

double PartTolerances::percentOf(Part part, const Conditions& conditions) const {
    switch (KindOf(part)) {
    case PartKind::Resistor:
        return resistorPercent;
    case PartKind::Capacitor:
        return capacitorPercent;
    case PartKind::PotTrack:
        return potTrackPercent;
    case PartKind::Taper:
        break;
    }
    return taperPercentOf(part == Part::R1Taper ? conditions.trebleTaper : conditions.bassTaper);
}

void Validate(const PartTolerances& tolerances) {
    for (double percent :
         {tolerances.resistorPercent, tolerances.capacitorPercent, tolerances.potTrackPercent,
          tolerances.taperSpreadPercent, tolerances.trackingPercent}) {
        // The negated comparison turns NaN away too.
        if (!(percent >= 0.0 && percent <= PartTolerances::kMaxPercent)) {
            throw std::invalid_argument("a tolerance must be from 0 % to 90 %");
        }
    }
    if (!(tolerances.linearLawPercent >= 0.0 &&
          tolerances.linearLawPercent <= PartTolerances::kMaxLinearLawPercent)) {
        throw std::invalid_argument("a linear pot's law tolerance must be from 0 % to 50 %");
    }
    if (tolerances.trackingDb && !(*tolerances.trackingDb >= 0.0 &&
                                   *tolerances.trackingDb <= PartTolerances::kMaxTrackingDb)) {
        throw std::invalid_argument("the tracking of the gangs must be from 0 dB to 20 dB");
    }
    if (tolerances.samples < 1 || tolerances.samples > PartTolerances::kMaxSamples) {
        throw std::invalid_argument("the number of samples must be from 1 to 1000000");
    }
}

double ShortestTrackOhms(const Network& network, const PartTolerances& tolerances) {
    return std::min(network.R1, network.R3) * (1.0 - tolerances.potTrackPercent / 100.0);
}

bool IsAcceptedEndOhms(double endOhms, const Network& network, const PartTolerances& tolerances) {
    // The negated comparison turns NaN away too.
    return endOhms >= 0.0 && 2.0 * endOhms < ShortestTrackOhms(network, tolerances);
}

void Validate(const Network& network, const Conditions& conditions,
              const PartTolerances& tolerances) {
    Validate(tolerances);
    Validate(network, conditions);
    if (!IsAcceptedEndOhms(conditions.potEndOhms, network, tolerances)) {
        throw std::invalid_argument("the end resistance of a pot must stay below half the "
                                    "shortest track its tolerance allows");
    }
}

PartPercents PartPercentsOf(const PartTolerances& tolerances, const Conditions& conditions) {
    PartPercents percents{};
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        percents[i] = tolerances.percentOf(kTolerancedPartList[i], conditions);
    }
    return percents;
}

namespace {

// splitmix64 (Steele, Lea and Flood, 2014): a 64-bit state stepped by the
// golden-ratio constant and mixed; every output is fixed by integer
// arithmetic alone.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}
    std::uint64_t next() {
        state_ += std::uint64_t{0x9E3779B97F4A7C15};
        return Mix(state_);
    }
    // 53 random bits as a double in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * std::uint64_t{0xBF58476D1CE4E5B9};
        z = (z ^ (z >> 27)) * std::uint64_t{0x94D049BB133111EB};
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// A standard normal deviate within +-3 (Box-Muller, redrawn beyond), over 3.
double TruncatedNormal(SplitMix64& random) {
    for (;;) {
        const double u1 = 1.0 - random.unit(); // (0, 1]: the logarithm stays finite
        const double u2 = random.unit();
        const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
        if (std::abs(z) <= 3.0) {
            return z / 3.0;
        }
    }
}

} // namespace

PartDeviations DrawDeviations(std::uint64_t seed, int k, Distribution distribution) {
    // The sample's own stream: the seed and the sample number mixed apart,
    // so that neighbouring seeds or samples share no run of outputs.
    constexpr std::uint64_t kSampleSalt = 0x5EED5EED5EED;
    const auto sample = static_cast<std::uint64_t>(k);
    SplitMix64 random(SplitMix64::Mix(seed) ^ SplitMix64::Mix(sample + kSampleSalt));
    PartDeviations deviations{};
    for (double& d : deviations) {
        d = distribution == Distribution::Uniform ? 2.0 * random.unit() - 1.0
                                                  : TruncatedNormal(random);
    }
    return deviations;
}

Taper ScaledTaper(const Taper& taper, double factor) {
    const double mid = taper.midShare();
    // Not kept within the shares a designer names: a clamp there would pile
    // up the samples of a 1 % taper at 1 %, leave its band one-sided and
    // halve the central difference of its sensitivity. A factor within the
    // largest tolerance (0.1 to 1.9) keeps the share inside (0, 1): at most
    // 0.95 from a share of a half or below, at least 0.05 from one above it.
    if (mid <= Taper::kLinearMidShare) {
        return Taper::asBuilt(mid * factor);
    }
    // A reverse-log pot: the share above the wiper is the small one.
    return Taper::asBuilt(1.0 - (1.0 - mid) * factor);
}

BuiltNetwork Build(const Network& network, const Conditions& conditions,
                   const PartPercents& percents, const PartDeviations& deviations) {
    const auto factor = [&](Part part) {
        const auto i = static_cast<std::size_t>(part);
        return 1.0 + percents[i] / 100.0 * deviations[i];
    };
    BuiltNetwork built{network, conditions};
    Network& n = built.network;
    n.R2 *= factor(Part::R2);
    n.R4 *= factor(Part::R4);
    n.R5 *= factor(Part::R5);
    n.C1 *= factor(Part::C1);
    n.C2 *= factor(Part::C2);
    n.C3 *= factor(Part::C3);
    n.C4 *= factor(Part::C4);
    n.R1 *= factor(Part::R1Track);
    n.R3 *= factor(Part::R3Track);
    Conditions& c = built.conditions;
    c.trebleTaper = ScaledTaper(c.trebleTaper, factor(Part::R1Taper));
    c.bassTaper = ScaledTaper(c.bassTaper, factor(Part::R3Taper));
    return built;
}

BuiltNetwork BuildSample(const Network& network, const Conditions& conditions,
                         const PartTolerances& tolerances, int k) {
    Validate(network, conditions, tolerances);
    if (k < 1 || k > tolerances.samples) {
        throw std::invalid_argument("a sample number must be from 1 to the number of samples (" +
                                    std::to_string(tolerances.samples) + ")");
    }
    return Build(network, conditions, PartPercentsOf(tolerances, conditions),
                 DrawDeviations(tolerances.seed, k, tolerances.distribution));
}

} // namespace sorvane::analysis
