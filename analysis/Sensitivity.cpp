// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Sensitivity.h"

#include "sorvane/analysis/FastResponse.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/Words.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane::analysis {

namespace {

// A step of 0.1 % of the part: the central difference's error goes with
// its square (1e-6 of the slope), rounding with 1e-16 / 1e-3. Both steps
// stay within every part's range, a taper's too: a built taper's share
// takes anything between 0 and 1 (ScaledTaper), so a 1 % or 99 % taper is
// stepped to 0.999 % or 99.001 % as it is, not held at the end.
constexpr double kStepPercent = 0.1;
// The variance of a standard normal deviate kept within +-3:
// 1 - 2 * 3 * phi(3) / (2 Phi(3) - 1).
constexpr double kTruncatedNormalVariance = 0.9733369246625415;

// The tolerance is the half-width of the spread. A uniform ±5 % gives 5 / sqrt(3) = 2.89 %. In the
// other case the tolerance is three standard deviations of a normal cut off at its ends, and the
// cut takes a little more off: 5 / 3 * sqrt(0.97334) = 1.644 %.
double StandardDeviation(double tolerancePercent, Distribution distribution) {
    if (distribution == Distribution::Uniform) {
        return tolerancePercent / std::sqrt(3.0);
    }
    return tolerancePercent / 3.0 * std::sqrt(kTruncatedNormalVariance);
}

// The response in dB of the network with one part moved by `deviation` of
// kStepPercent.
std::vector<double> Moved(const Network& network, const Conditions& conditions,
                          std::size_t partIndex, double deviation,
                          const std::vector<double>& frequencies) {
    PartPercents percents{};
    // Every other entry stays zero, so the difference between two calls with opposite deviations
    // belongs to this part alone.
    percents[partIndex] = kStepPercent;
    PartDeviations deviations{};
    deviations[partIndex] = deviation;
    const BuiltNetwork built = Build(network, conditions, percents, deviations);
    return FastResponse(built.network, built.conditions).decibels(frequencies);
}

} // namespace

// Linearises the response around the nominal parts: each part gets a central-difference slope in
// dB per percent, and slope times standard deviation is its share of the spread. The variances are
// summed as for independent parts. The cost is two whole sweeps for each part.
SensitivityReport AnalyseSensitivity(const Network& network, const Conditions& conditions,
                                     const PartTolerances& tolerances, int pointsPerDecade) {
    Validate(network, conditions, tolerances);
    // The band's sweep, with the quoted frequencies after it.
    std::vector<double> frequencies = SweepFrequencies(pointsPerDecade);
    // Indices below bandPoints are the sweep, those from it on are the quoted frequencies. The
    // list is not in ascending order after the insert, and the searches for the largest slope and
    // the worst frequency must stop at bandPoints.
    const std::size_t bandPoints = frequencies.size();
    frequencies.insert(frequencies.end(), kSensitivityHz.begin(), kSensitivityHz.end());

    SensitivityReport report;
    // Each part's first-order variance at every frequency, and their sum.
    std::vector<double> total(frequencies.size());
    std::vector<double> bought(frequencies.size());
    std::vector<std::vector<double>> variance;
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        const std::vector<double> up = Moved(network, conditions, i, 1.0, frequencies);
        const std::vector<double> down = Moved(network, conditions, i, -1.0, frequencies);
        PartSensitivity& s = report.parts.emplace_back();
        // The index i also picks the part that Moved steps, so kTolerancedPartList must keep the
        // order of PartPercents.
        s.part = kTolerancedPartList[i];
        s.tolerancePercent = tolerances.percentOf(s.part, conditions);
        const double sigma = StandardDeviation(s.tolerancePercent, tolerances.distribution);
        std::vector<double>& v = variance.emplace_back(frequencies.size());
        for (std::size_t k = 0; k < frequencies.size(); ++k) {
            // The two responses lie two steps apart: +0.002 dB and -0.002 dB around nominal give
            // 0.004 / 0.2 = 0.02 dB per percent.
            const double slope = (up[k] - down[k]) / (2.0 * kStepPercent);
            // Magnitudes are compared but the signed slope is kept. On a tie the lower frequency
            // stays.
            if (k < bandPoints && std::abs(slope) > std::abs(s.largestDbPerPercent)) {
                s.largestDbPerPercent = slope;
                s.largestAtHz = frequencies[k];
            }
            if (k >= bandPoints) {
                s.dbPerPercent[k - bandPoints] = slope;
            }
            // A slope of 0.02 dB per percent with a sigma of 1.644 % is 0.0329 dB, or 0.00108 dB
            // squared. Variances add up across parts, standard deviations would not.
            v[k] = std::pow(slope * sigma, 2);
            total[k] += v[k];
            // Tapers are left out of this sum, so its peak can fall at another frequency than that
            // of the total.
            bought[k] += CanBeBoughtTighter(s.part) ? v[k] : 0.0;
        }
    }
    // With all tolerances or slopes zero the total is zero too, and the share is then 0 instead of
    // 0 / 0.
    const auto share = [&](std::size_t i, std::size_t k) {
        return total[k] > 0.0 ? variance[i][k] / total[k] : 0.0;
    };
    // The range is never empty, since a sweep has at least four points. If the variance is zero
    // throughout, the first frequency is reported.
    const auto worst = static_cast<std::size_t>(std::distance(
        total.begin(),
        std::max_element(total.begin(), total.begin() + static_cast<std::ptrdiff_t>(bandPoints))));
    report.worstHz = frequencies[worst];
    const auto boughtWorst = static_cast<std::size_t>(
        std::distance(bought.begin(),
                      std::max_element(bought.begin(),
                                       bought.begin() + static_cast<std::ptrdiff_t>(bandPoints))));
    report.boughtWorstHz = frequencies[boughtWorst];
    for (std::size_t i = 0; i < kTolerancedParts; ++i) {
        for (std::size_t j = 0; j < kSensitivityHz.size(); ++j) {
            report.parts[i].spreadShare[j] = share(i, bandPoints + j);
        }
        report.parts[i].shareAtWorst = share(i, worst);
        if (CanBeBoughtTighter(report.parts[i].part) && bought[boughtWorst] > 0.0) {
            report.parts[i].boughtShare = variance[i][boughtWorst] / bought[boughtWorst];
        }
    }
    // Copied, not bound to a reference: the ranked vector is a temporary that is gone after this
    // statement.
    const PartSensitivity most = RankedParts(report).front();
    report.mostSensitive = most.part;
    report.mostSensitiveShare = most.shareAtWorst;
    return report;
}

// Sorts a copy, largest share at the worst frequency first. The sort is stable, so parts with
// equal shares keep the report's order and the result is repeatable.
std::vector<PartSensitivity> RankedParts(const SensitivityReport& report) {
    std::vector<PartSensitivity> parts = report.parts;
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.shareAtWorst > b.shareAtWorst; });
    return parts;
}

std::string MattersMostText(const SensitivityReport& report,
                            const std::optional<TighterPart>& tighter, char separator) {
    const auto percent = [separator](double value) {
        return FormatNumber(value, 3, separator) + " %";
    };
    std::string text = std::string(Designator(report.mostSensitive)) + " gives " +
                       percent(100 * report.mostSensitiveShare) + " of the spread at " +
                       HertzText(report.worstHz, separator);
    // A taper's spread is not bought tighter: the listener corrects it with
    // the knob. The advice names the part one can buy.
    if (!CanBeBoughtTighter(report.mostSensitive)) {
        text += " (the knob's calibration)";
    }
    // Without this test the sentence would name the same part twice when the most sensitive part
    // is also the one to buy tighter.
    if (tighter && tighter->part != report.mostSensitive) {
        text +=
            "; of the parts one buys, " + std::string(Designator(tighter->part)) + " matters most";
    }
    if (tighter) {
        text += "; bought within ±" + percent(tighter->toPercent) + " instead of ±" +
                percent(tighter->fromPercent) + ", the band the parts set narrows from " +
                FormatFixed(tighter->band90FromDb, 2, separator) + " to " +
                FormatFixed(tighter->band90ToDb, 2, separator) + " dB";
    }
    return text;
}

// The next grade strictly below `percent`, which need not be a grade itself: a resistor at 5 %
// gives 1 %, a capacitor at 3 % gives 2 %, a track at 40 % gives 30 %. At or below the tightest
// grade there is none.
std::optional<double> NextTighterPercent(Part part, double percent) {
    // The binary search below needs each ladder in ascending order.
    static const std::vector<double> kResistor = {0.1, 1, 5, 10};
    static const std::vector<double> kCapacitor = {1, 2, 5, 10, 20};
    static const std::vector<double> kTrack = {5, 10, 20, 30};
    static const std::vector<double> kTaper = {10, 20, 30, 50};
    const std::vector<double>* ladder = &kTaper;
    switch (KindOf(part)) {
    case PartKind::Resistor:
        ladder = &kResistor;
        break;
    case PartKind::Capacitor:
        ladder = &kCapacitor;
        break;
    case PartKind::PotTrack:
        ladder = &kTrack;
        break;
    case PartKind::Taper:
        break;
    }
    const auto below = std::lower_bound(ladder->begin(), ladder->end(), percent);
    if (below == ladder->begin()) {
        return std::nullopt;
    }
    return *(below - 1);
}

bool CanBeBoughtTighter(Part part) {
    return KindOf(part) != PartKind::Taper;
}

// Picks the part with the largest share of the bought variance, then samples the band twice, with
// its present tolerance and with the next tighter one. The report should come from the same
// network, conditions and tolerances, as its shares choose the part.
std::optional<TighterPart> AdviseTighterPart(const Network& network, const Conditions& conditions,
                                             const PartTolerances& tolerances,
                                             const SensitivityReport& report, int pointsPerDecade) {
    const PartSensitivity* most = nullptr;
    for (const PartSensitivity& p : report.parts) {
        if (CanBeBoughtTighter(p.part) && (!most || p.boughtShare > most->boughtShare)) {
            most = &p;
        }
    }
    // A zero share means that no part one buys adds to the spread.
    if (!most || most->boughtShare == 0.0) {
        return std::nullopt;
    }
    const Part part = most->part;
    const std::optional<double> tighter =
        NextTighterPercent(part, tolerances.percentOf(part, conditions));
    // The part that matters most is already at its tightest grade; the next in rank is not tried.
    if (!tighter) {
        return std::nullopt;
    }
    const std::vector<double> frequencies = SweepFrequencies(pointsPerDecade);
    const auto widest = [&](const PartPercents& percents) {
        return WidestBand(SampleBand(network, conditions, tolerances, percents, frequencies))
            .widthDb;
    };
    // The taper spread is taken out of both bands, so that it does not hide what the tighter part
    // gains.
    PartPercents percents = WithoutTaperSpread(PartPercentsOf(tolerances, conditions));
    TighterPart result;
    result.part = part;
    result.fromPercent = tolerances.percentOf(part, conditions);
    result.toPercent = *tighter;
    result.band90FromDb = widest(percents);
    // Uses the numeric value of Part as the index. The band before must be sampled by now, as this
    // overwrites its tolerance.
    percents[static_cast<std::size_t>(part)] = *tighter;
    result.band90ToDb = widest(percents);
    return result;
}

} // namespace sorvane::analysis
