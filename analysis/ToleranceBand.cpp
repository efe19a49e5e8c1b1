// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/ToleranceBand.h"

#include "NetworkAlgebra.h"
#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/FastResponse.h"
#include "sorvane/analysis/GangTracking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sorvane::analysis {

namespace {

using algebra::Elements;

// The p-quantile of the values as Percentile defines it, interpolated
// between the two order statistics around its position after `scale` takes
// them: the order of |gain|^2 values is that of their decibels, so only
// those two need a logarithm.
template <typename Scale> double ScaledPercentile(std::span<double> values, double p, Scale scale) {
    if (values.empty() || !(p >= 0.0 && p <= 1.0)) {
        throw std::invalid_argument("a percentile needs values and a share from 0 to 1");
    }
    const double position = static_cast<double>(values.size() - 1) * p;
    const auto below = static_cast<std::size_t>(position);
    const auto nth = values.begin() + static_cast<std::ptrdiff_t>(below);
    std::nth_element(values.begin(), nth, values.end());
    const double low = scale(*nth);
    if (below + 1 >= values.size()) {
        return low;
    }
    const double high = scale(*std::min_element(nth + 1, values.end()));
    return low + (position - static_cast<double>(below)) * (high - low);
}

double PercentileDb(std::span<double> norms, double p) {
    return ScaledPercentile(norms, p, DbOfNorm);
}

// The p-quantile's standard error from the samples' order statistics (see
// SampledBand): sqrt(p (1 - p) / n) over the density at the quantile, the
// density read off the quantiles that many ranks either side. Near the ends
// the span is cut to the samples and its slope taken over what is left.
double PercentileErrorDb(std::span<double> norms, double p) {
    const auto n = static_cast<double>(norms.size());
    const double ranks = std::sqrt(n * p * (1.0 - p));
    const double low = std::max(0.0, p - ranks / n);
    const double high = std::min(1.0, p + ranks / n);
    if (!(high > low)) {
        return 0.0;
    }
    return ranks / n * (PercentileDb(norms, high) - PercentileDb(norms, low)) / (high - low);
}

// The 5th and 95th percentiles of one study are nearly independent: their
// estimates' correlation is 0.05 * 0.05 / (0.05 * 0.95) = 1/19.
constexpr double kTailCorrelation = 1.0 / 19.0;

} // namespace

double Percentile(std::span<double> values, double p) {
    return ScaledPercentile(values, p, [](double value) { return value; });
}

SampledBand SampleBand(const Network& network, const Conditions& conditions,
                       const PartTolerances& tolerances, const PartPercents& percents,
                       std::span<const double> frequenciesHz) {
    Validate(tolerances);
    const std::vector<double> omegas = algebra::AngularFrequencies(frequenciesHz);
    const auto n = static_cast<std::size_t>(tolerances.samples);
    // The responses are held for a block of frequencies at a time, so that a
    // million samples over a dense sweep take no more than 32 MB; the default
    // study (1,000 samples, 151 points) is one block. Each block builds the
    // samples again, a small part of the work of their responses.
    constexpr std::size_t kMaxHeld = std::size_t{1} << 22;
    const std::size_t block = std::max<std::size_t>(1, kMaxHeld / n);
    std::vector<double> norms(n * std::min(block, omegas.size()));
    SampledBand band;
    for (std::size_t first = 0; first < omegas.size(); first += block) {
        const std::size_t count = std::min(block, omegas.size() - first);
        for (std::size_t k = 0; k < n; ++k) {
            const BuiltNetwork built = Build(
                network, conditions, percents,
                DrawDeviations(tolerances.seed, static_cast<int>(k) + 1, tolerances.distribution));
            const Elements e = algebra::ElementsOf(built.network, built.conditions);
            // Frequency-major, so that each frequency's samples are one run.
            for (std::size_t f = 0; f < count; ++f) {
                norms[f * n + k] =
                    algebra::GainNorm(algebra::BranchesAt(e, omegas[first + f]), e.sourceOhms);
            }
        }
        for (std::size_t f = 0; f < count; ++f) {
            const std::span<double> at(norms.data() + f * n, n);
            band.p5Db.push_back(PercentileDb(at, 0.05));
            band.p50Db.push_back(PercentileDb(at, 0.50));
            band.p95Db.push_back(PercentileDb(at, 0.95));
            const double low = PercentileErrorDb(at, 0.05);
            const double high = PercentileErrorDb(at, 0.95);
            band.widthErrorDb.push_back(std::sqrt(
                std::max(0.0, low * low + high * high - 2 * kTailCorrelation * low * high)));
        }
    }
    return band;
}

BandWidth WidestBand(const SampledBand& band) {
    BandWidth widest;
    for (std::size_t f = 0; f < band.p5Db.size(); ++f) {
        const double width = band.p95Db[f] - band.p5Db[f];
        if (f == 0 || width > widest.widthDb) {
            widest = {width, band.widthErrorDb[f]};
        }
    }
    return widest;
}

int PlacesOfError(double standardErrorDb) {
    constexpr int kMostPlaces = 3;
    constexpr int kPlacesWithoutError = 2;
    if (!(standardErrorDb > 0.0)) {
        return kPlacesWithoutError;
    }
    return std::clamp(static_cast<int>(-std::floor(std::log10(standardErrorDb))), 0, kMostPlaces);
}

PartPercents WithoutTaperSpread(PartPercents percents) {
    for (Part taper : {Part::R1Taper, Part::R3Taper}) {
        percents[static_cast<std::size_t>(taper)] = 0.0;
    }
    return percents;
}

ToleranceBand AnalyseTolerance(const Network& network, const Conditions& conditions,
                               const PartTolerances& tolerances, int pointsPerDecade) {
    Validate(network, conditions, tolerances);
    const std::vector<double> frequencies = SweepFrequencies(pointsPerDecade);
    const PartPercents percents = PartPercentsOf(tolerances, conditions);
    const SampledBand sampled = SampleBand(network, conditions, tolerances, percents, frequencies);
    const Envelope envelope = WorstCaseEnvelope(network, conditions, percents, frequencies);
    const std::vector<double> nominal = FastResponse(network, conditions).decibels(frequencies);
    ToleranceBand band;
    for (std::size_t f = 0; f < frequencies.size(); ++f) {
        BandPoint& p = band.points.emplace_back();
        p.frequencyHz = frequencies[f];
        p.nominalDb = nominal[f];
        p.p5Db = sampled.p5Db[f];
        p.p50Db = sampled.p50Db[f];
        p.p95Db = sampled.p95Db[f];
        p.minDb = envelope.minDb[f];
        p.maxDb = envelope.maxDb[f];
        band.envelopeWidthDb = std::max(band.envelopeWidthDb, p.maxDb - p.minDb);
    }
    const BandWidth widest = WidestBand(sampled);
    band.band90WidthDb = widest.widthDb;
    band.band90WidthErrorDb = widest.standardErrorDb;
    const BandWidth parts = WidestBand(
        SampleBand(network, conditions, tolerances, WithoutTaperSpread(percents), frequencies));
    band.band90WithoutTaperDb = parts.widthDb;
    band.band90WithoutTaperErrorDb = parts.standardErrorDb;
    return band;
}

namespace {

// The gangs' shares, in percent, of the treble and the bass pot: worked out
// once for all samples (a bisection over the law of each).
struct GangShares {
    double treble = 0;
    double bass = 0;
};

GangShares GangSharesOf(const Conditions& conditions, const PartTolerances& tolerances) {
    return {GangTrackingOf(conditions.trebleTaper, tolerances).sharePercent,
            GangTrackingOf(conditions.bassTaper, tolerances).sharePercent};
}

StereoPair PairOf(const Network& network, const Conditions& conditions,
                  const PartTolerances& tolerances, const GangShares& shares, int k) {
    // The right channel's own stream: the seed mixed with a constant of its
    // own, so that its parts share nothing with any sample of the study.
    constexpr std::uint64_t kRightChannelSalt = 0x5713E0C4A77E15ULL;
    const PartPercents percents = PartPercentsOf(tolerances, conditions);
    const PartDeviations own =
        DrawDeviations(tolerances.seed ^ kRightChannelSalt, k, tolerances.distribution);
    StereoPair pair{BuildSample(network, conditions, tolerances, k),
                    Build(network, conditions, percents, own)};
    const auto gangs = [&](Taper Conditions::*taper, Part part, double share) {
        // The right gang tracks the left one as built, law error and all.
        const auto i = static_cast<std::size_t>(part);
        pair.right.conditions.*taper =
            GangTaper(pair.left.conditions.*taper, 1.0 + share / 100.0 * own[i], conditions.*taper);
    };
    gangs(&Conditions::trebleTaper, Part::R1Taper, shares.treble);
    gangs(&Conditions::bassTaper, Part::R3Taper, shares.bass);
    return pair;
}

} // namespace

StereoPair BuildStereoPair(const Network& network, const Conditions& conditions,
                           const PartTolerances& tolerances, int k) {
    return PairOf(network, conditions, tolerances, GangSharesOf(conditions, tolerances), k);
}

StereoSpread AnalyseStereo(const Network& network, const Conditions& conditions,
                           const PartTolerances& tolerances,
                           std::span<const double> frequenciesHz) {
    Validate(network, conditions, tolerances);
    const std::vector<double> omegas = algebra::AngularFrequencies(frequenciesHz);
    const GangShares shares = GangSharesOf(conditions, tolerances);
    std::vector<double> largest;
    largest.reserve(static_cast<std::size_t>(tolerances.samples));
    for (int k = 1; k <= tolerances.samples; ++k) {
        const StereoPair pair = PairOf(network, conditions, tolerances, shares, k);
        const Elements left = algebra::ElementsOf(pair.left.network, pair.left.conditions);
        const Elements right = algebra::ElementsOf(pair.right.network, pair.right.conditions);
        double widest = 0;
        for (double omega : omegas) {
            const double ratio =
                algebra::GainNorm(algebra::BranchesAt(left, omega), left.sourceOhms) /
                algebra::GainNorm(algebra::BranchesAt(right, omega), right.sourceOhms);
            widest = std::max(widest, std::abs(DbOfNorm(ratio)));
        }
        largest.push_back(widest);
    }
    return {Percentile(largest, 0.5), Percentile(largest, 0.95)};
}

} // namespace sorvane::analysis
