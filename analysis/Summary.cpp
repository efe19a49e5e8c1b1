// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Summary.h"

#include "sorvane/analysis/Decibels.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Words.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvane::analysis {

namespace {

// Band figures look between the sweep points too: 100 points per decade
// changes the spread of the 100 kOhm design by under 0.001 dB against 1000.
constexpr int kFinePointsPerDecade = 100;
// A taper whose centre curve is this much less flat than the flattest one is
// worth changing: at 10 % the 100 kOhm design's curve spreads 1.59 dB against
// 0.67 dB at the best share (8.4 %), a difference few would hear.
constexpr double kTaperMarginDb = 1.0;

Conditions At(const Conditions& conditions, double treble, double bass) {
    Conditions at = conditions;
    at.treblePercent = treble;
    at.bassPercent = bass;
    return at;
}

// The sentences, with numbers written with one separator.
class Writer {
public:
    explicit Writer(char separator) : separator_(separator) {}
    std::string db(double value, int places = 2) const {
        return DecibelsText(value, separator_, false, places);
    }
    std::string ohms(double value) const { return OhmsText(value, separator_); }
    std::string farads(double value) const { return FaradsText(value, separator_); }
    std::string percent(double share) const {
        return FormatFixed(100.0 * share, 1, separator_) + " %";
    }

private:
    char separator_;
};

// The pots' centre shares: one figure when both pots share a taper.
std::string NowTapers(const Conditions& c, const Writer& w) {
    const std::string treble = w.percent(c.trebleTaper.midShare());
    if (c.trebleTaper == c.bassTaper) {
        return treble;
    }
    return "treble " + treble + ", bass " + w.percent(c.bassTaper.midShare());
}

void AdviseTaper(const Summary& s, const Conditions& conditions, const Writer& w,
                 std::vector<std::string>& advice) {
    if (s.centreSpreadDb - s.flattestTaper.spreadDb <= kTaperMarginDb) {
        return;
    }
    advice.push_back("With both knobs at the centre the response varies by " +
                     w.db(s.centreSpreadDb, 1) + " over 20 Hz to 20 kHz; pots with " +
                     w.percent(s.flattestTaper.midShare) +
                     " of the track below the wiper at mid rotation make it flattest, at " +
                     w.db(s.flattestTaper.spreadDb) + " (now " + NowTapers(conditions, w) + ").");
}

std::string SourceAndLoad(const Conditions& c, const Writer& w) {
    std::string text;
    if (c.sourceOhms > 0) {
        text = "The source of " + w.ohms(c.sourceOhms);
    }
    if (c.loadOhms || c.loadFarads > 0) {
        std::string load = c.loadOhms ? w.ohms(*c.loadOhms) : "";
        if (c.loadFarads > 0) {
            load += (load.empty() ? "" : " with ") + w.farads(c.loadFarads);
        }
        text += (text.empty() ? "The load of " : " and the load of ") + load;
    }
    return text;
}

void AdviseSourceAndLoad(const Summary& s, const Network& network, const Conditions& conditions,
                         const Writer& w, std::vector<std::string>& advice) {
    if (!s.hasSourceOrLoad || s.sourceLoad.shapeDb <= kShapeToleranceDb) {
        return;
    }
    const std::string tolerance = "±" + w.db(kShapeToleranceDb, 1);
    const bool both =
        conditions.sourceOhms > 0 && (conditions.loadOhms || conditions.loadFarads > 0);
    advice.push_back(SourceAndLoad(conditions, w) + (both ? " change" : " changes") +
                     " the shape of the response by up to ±" + w.db(s.sourceLoad.shapeDb) +
                     " at the nine knob settings, beside a level change of " +
                     w.db(s.sourceLoad.levelDb) + " that a make-up gain absorbs (R1 now " +
                     w.ohms(network.R1) + ").");
    const SuitableR1& fit = s.suitableR1;
    if (fit.lowestOhms && fit.highestOhms) {
        advice.push_back("R1 from " + w.ohms(*fit.lowestOhms) + " to " + w.ohms(*fit.highestOhms) +
                         " keeps the change of shape within " + tolerance +
                         " and the parts within what can be built.");
    } else {
        advice.push_back("No R1 that can be built (" + w.ohms(s.buildableR1.lowestOhms) + " to " +
                         w.ohms(s.buildableR1.highestOhms) + ") keeps the change of shape within " +
                         tolerance + "; the closest, " + w.ohms(fit.bestOhms) + ", leaves ±" +
                         w.db(fit.bestShapeDb) + ": put a buffer before or after the network.");
    }
}

// The network with R1 at r1Ohms and every other part, the pots' end
// resistance too, following it as the design makes them.
std::pair<Network, Conditions> ScaledTo(const Network& n, const Conditions& c, double r1Ohms) {
    const double k = r1Ohms / n.R1;
    Network scaled = n;
    for (double* ohms : {&scaled.R1, &scaled.R2, &scaled.R3, &scaled.R4, &scaled.R5}) {
        *ohms *= k;
    }
    for (double* farads : {&scaled.C1, &scaled.C2, &scaled.C3, &scaled.C4}) {
        *farads /= k;
    }
    Conditions at = c;
    at.potEndOhms *= k;
    return {scaled, at};
}

R1Range BuildableR1(const Network& network, const Conditions& conditions, double minInputOhms) {
    R1Range range{kSmallestSoldPotOhms, kLargestSoldPotOhms};
    range.lowestOhms = std::max(range.lowestOhms, network.R1 * network.C4 / kLargestFilmC4Farads);
    range.highestOhms = std::min(range.highestOhms, network.R1 * network.C1 / kSmallestC1Farads);
    // The network's own input impedance follows R1; a load or its
    // capacitance does not, so with one attached the R1 where the lowest
    // input impedance meets the limit is found by rescaling until it is
    // within 1 % (two or three rounds, each one search of every knob
    // setting). A source does not change the input impedance.
    double r1 = network.R1 * kLowestDrivableOhms / minInputOhms;
    const bool loaded = conditions.loadOhms.has_value() || conditions.loadFarads > 0;
    for (int round = 0; loaded && round < 6 && r1 >= kMinOhms && r1 <= kMaxOhms; ++round) {
        const auto [n, c] = ScaledTo(network, conditions, r1);
        const double ohms = FindKnobSquareExtremes(n, c).minInput.ohms;
        if (std::abs(ohms / kLowestDrivableOhms - 1.0) < 0.01) {
            break;
        }
        r1 *= kLowestDrivableOhms / ohms;
    }
    range.lowestOhms = std::max(range.lowestOhms, r1);
    return range;
}

// The suitable R1 within what can be built: the stretch of `fit` that lies
// inside `buildable`, or, when none does, the buildable R1 nearest the one
// that comes closest.
SuitableR1 Buildable(const SuitableR1& fit, const R1Range& buildable, const SourceLoadFit& fitter) {
    SuitableR1 kept = fit;
    if (fit.lowestOhms && fit.highestOhms) {
        const double low = std::max(*fit.lowestOhms, buildable.lowestOhms);
        const double high = std::min(*fit.highestOhms, buildable.highestOhms);
        if (low <= high) {
            kept.lowestOhms = low;
            kept.highestOhms = high;
            kept.bestOhms = std::clamp(fit.bestOhms, low, high);
        } else {
            kept.lowestOhms.reset();
            kept.highestOhms.reset();
            kept.bestOhms = *fit.highestOhms < buildable.lowestOhms ? buildable.lowestOhms
                                                                    : buildable.highestOhms;
        }
    } else {
        kept.bestOhms = std::clamp(fit.bestOhms, buildable.lowestOhms, buildable.highestOhms);
    }
    kept.bestShapeDb = fitter.effectAt(kept.bestOhms).shapeDb;
    return kept;
}

void WarnAboutBuilding(const Summary& s, const Network& network, const Writer& w,
                       std::vector<std::string>& warnings) {
    if (network.C4 > kLargestFilmC4Farads) {
        warnings.push_back("C4 of " + w.farads(network.C4) + " is large: a film capacitor of " +
                           "that size is bulky and dear, and an electrolytic one would sit in the "
                           "signal path.");
    }
    if (network.C1 < kSmallestC1Farads) {
        warnings.push_back("C1 of " + w.farads(network.C1) +
                           " is comparable to the capacitance of the wiring itself.");
    }
    for (double pot : {network.R1, network.R3}) {
        if (pot > kLargestSoldPotOhms || pot < kSmallestSoldPotOhms) {
            warnings.push_back("Pots of " + w.ohms(pot) + " are rarely sold (most lie between " +
                               w.ohms(kSmallestSoldPotOhms) + " and " +
                               w.ohms(kLargestSoldPotOhms) + ").");
            break;
        }
    }
    if (s.allKnobs.minInput.ohms < kLowestDrivableOhms) {
        warnings.push_back("The input impedance falls to " + w.ohms(s.allKnobs.minInput.ohms) +
                           ", which is hard to drive.");
    }
}

} // namespace

Summary Summarize(const Network& network, const Conditions& conditions, char separator) {
    Summary s;
    const Response centre(network, At(conditions, 50, 50));
    s.lossAt1kHzDb = -DecibelsOf(centre.gain(kReferenceHz));
    const auto relative = [&](double treble, double bass, double hz) {
        return DecibelsOf(Response(network, At(conditions, treble, bass)).gain(hz)) -
               DecibelsOf(centre.gain(hz));
    };
    s.bassBoostDb = relative(50, 100, 100.0);
    s.bassCutDb = relative(50, 0, 100.0);
    s.trebleBoostDb = relative(100, 50, 10000.0);
    s.trebleCutDb = relative(0, 50, 10000.0);
    s.bassBoostAt20HzDb = relative(50, 100, kBandLowHz);
    s.bassCutAt20HzDb = relative(50, 0, kBandLowHz);
    s.trebleBoostAt20kHzDb = relative(100, 50, kBandHighHz);
    s.trebleCutAt20kHzDb = relative(0, 50, kBandHighHz);
    s.centreSpreadDb = CentreSpreadDb(network, conditions);

    const PortImpedanceExtremes ports = FindPortImpedanceExtremes(network, conditions);
    s.minInputImpedanceOhms = ports.minInputOhms;
    s.minInputImpedanceHz = ports.minInputHz;
    s.maxOutputImpedanceOhms = ports.maxOutputOhms;
    s.maxOutputImpedanceHz = ports.maxOutputHz;
    s.allKnobs = FindKnobSquareExtremes(network, conditions);
    s.evenness = MeasureKnobEvenness(network, conditions);
    s.flattestTaper = FindFlattestTaper(network, conditions);

    s.hasSourceOrLoad =
        conditions.sourceOhms > 0 || conditions.loadOhms.has_value() || conditions.loadFarads > 0;
    s.buildableR1 = BuildableR1(network, conditions, s.allKnobs.minInput.ohms);
    if (s.hasSourceOrLoad) {
        const SourceLoadFit fit(network, conditions);
        s.sourceLoad = fit.effectHere();
        s.suitableR1 = Buildable(fit.suitableR1(), s.buildableR1, fit);
    } else {
        s.suitableR1 = {s.buildableR1.lowestOhms, s.buildableR1.highestOhms, network.R1, 0.0};
    }

    s.noise = MeasureNoise(network, conditions);

    const Writer writer(separator);
    AdviseTaper(s, conditions, writer, s.advice);
    AdviseSourceAndLoad(s, network, conditions, writer, s.advice);
    WarnAboutBuilding(s, network, writer, s.warnings);
    return s;
}

PortImpedanceExtremes FindPortImpedanceExtremes(const Network& network,
                                                const Conditions& conditions) {
    PortImpedanceExtremes extremes;
    const Response here(network, conditions);
    extremes.minInputOhms = INFINITY;
    for (double f : SweepFrequencies(kFinePointsPerDecade)) {
        const double zin = std::abs(here.inputImpedance(f));
        if (zin < extremes.minInputOhms) {
            extremes.minInputOhms = zin;
            extremes.minInputHz = f;
        }
        const double zout = std::abs(here.outputImpedance(f));
        if (zout > extremes.maxOutputOhms) {
            extremes.maxOutputOhms = zout;
            extremes.maxOutputHz = f;
        }
    }
    return extremes;
}

} // namespace sorvane::analysis
