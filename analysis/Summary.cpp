// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Summary.h"

#include "sorvane/analysis/Response.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace sorvane::analysis {

namespace {

// Band figures look between the sweep points too: 100 points per decade
// changes the spread of the 100 kOhm design by under 0.001 dB against 1000.
constexpr int kFinePointsPerDecade = 100;
// Beyond these the centre curve is no longer flat, or source and load move it.
constexpr double kUnevenCentreDb = 3.0;
constexpr double kSourceLoadShiftDb = 0.5;
// R1 at least this many times the source resistance and at most the load's
// impedance over this.
constexpr double kSourceFactor = 100.0;
constexpr double kLoadFactor = 10.0;

// Locale-independent: the window may have set a locale with a decimal comma.
std::string Number(double value, int significantDigits) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, significantDigits);
    return std::string(buffer.data(), result.ptr);
}

std::string Decibels(double db) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), db,
                                      std::chars_format::fixed, 1);
    return std::string(buffer.data(), result.ptr) + " dB";
}

std::string Ohms(double ohms) {
    if (ohms >= 1e6) {
        return Number(ohms / 1e6, 3) + " MOhm";
    }
    if (ohms >= 1e3) {
        return Number(ohms / 1e3, 3) + " kOhm";
    }
    return Number(ohms, 3) + " Ohm";
}

std::string Farads(double farads) {
    if (farads >= 1e-6) {
        return Number(farads / 1e-6, 3) + " µF";
    }
    if (farads >= 1e-9) {
        return Number(farads / 1e-9, 3) + " nF";
    }
    return Number(farads / 1e-12, 3) + " pF";
}

double Db(std::complex<double> gain) {
    return 20.0 * std::log10(std::abs(gain));
}

Conditions At(const Conditions& conditions, double treble, double bass) {
    Conditions at = conditions;
    at.treblePercent = treble;
    at.bassPercent = bass;
    return at;
}

double Spread(const Response& response) {
    double low = INFINITY;
    double high = -INFINITY;
    for (double f : SweepFrequencies(kFinePointsPerDecade)) {
        const double db = Db(response.gain(f));
        low = std::min(low, db);
        high = std::max(high, db);
    }
    return high - low;
}

// The largest |dB difference| over the band between two conditions, at the
// nine knob settings of the standard-value check.
double LargestShiftDb(const Network& network, const Conditions& a, const Conditions& b) {
    double largest = 0;
    for (double treble : {0.0, 50.0, 100.0}) {
        for (double bass : {0.0, 50.0, 100.0}) {
            const Response ra(network, At(a, treble, bass));
            const Response rb(network, At(b, treble, bass));
            for (double f : SweepFrequencies(kDefaultPointsPerDecade)) {
                largest = std::max(largest, std::abs(Db(ra.gain(f)) - Db(rb.gain(f))));
            }
        }
    }
    return largest;
}

void AdviseTaper(const Network& network, const Conditions& conditions, double spread,
                 std::vector<std::string>& advice) {
    if (spread <= kUnevenCentreDb) {
        return;
    }
    std::string text = "With both knobs at the centre the response varies by " + Decibels(spread) +
                       " over 20 Hz to 20 kHz";
    const Taper log = Taper::Log();
    if (conditions.taper.midShare() > log.midShare()) {
        Conditions withLog = At(conditions, 50, 50);
        withLog.taper = log;
        const double logSpread = Spread(Response(network, withLog));
        if (logSpread < spread) {
            text += "; log pots (10 % at mid rotation) would bring that to " + Decibels(logSpread);
        }
    }
    advice.push_back(text + ".");
}

void AdviseSourceAndLoad(const Network& network, const Conditions& conditions,
                         std::vector<std::string>& advice) {
    const bool hasSource = conditions.sourceOhms > 0;
    const bool hasLoad = conditions.loadOhms.has_value() || conditions.loadFarads > 0;
    if (!hasSource && !hasLoad) {
        return;
    }
    Conditions ideal = conditions;
    ideal.sourceOhms = 0;
    ideal.loadOhms.reset();
    ideal.loadFarads = 0;
    bool moved = false;
    if (hasSource) {
        Conditions sourceOnly = ideal;
        sourceOnly.sourceOhms = conditions.sourceOhms;
        const double shift = LargestShiftDb(network, ideal, sourceOnly);
        if (shift > kSourceLoadShiftDb) {
            moved = true;
            advice.push_back("The source resistance of " + Ohms(conditions.sourceOhms) + " (" +
                             Number(100.0 * conditions.sourceOhms / network.R1, 3) +
                             " % of R1) moves the response by up to " + Decibels(shift) + ".");
        }
    }
    // The load's impedance at the top of the band, where its capacitance
    // matters most.
    double loadImpedance = INFINITY;
    if (hasLoad) {
        Conditions loadOnly = conditions;
        loadOnly.sourceOhms = 0;
        const double shift = LargestShiftDb(network, ideal, loadOnly);
        std::string load;
        if (conditions.loadOhms) {
            load = Ohms(*conditions.loadOhms);
            loadImpedance = *conditions.loadOhms;
        }
        if (conditions.loadFarads > 0) {
            load += std::string(load.empty() ? "" : " with ") + Farads(conditions.loadFarads);
            const double reactance =
                1.0 / (2.0 * std::numbers::pi * kBandHighHz * conditions.loadFarads);
            loadImpedance = std::min(loadImpedance, reactance);
        }
        if (shift > kSourceLoadShiftDb) {
            moved = true;
            advice.push_back("The load of " + load + " moves the response by up to " +
                             Decibels(shift) + ".");
        }
    }
    if (!moved) {
        return;
    }
    const double lowest = kSourceFactor * conditions.sourceOhms;
    const double highest = loadImpedance / kLoadFactor;
    if (hasSource && hasLoad && lowest > highest) {
        advice.push_back("No pot resistance suits both: R1 should be at least " + Ohms(lowest) +
                         " (100 times the source resistance) and at most " + Ohms(highest) +
                         " (a tenth of the load's impedance at 20 kHz); put a buffer before or "
                         "after the network.");
    } else if (hasSource && hasLoad) {
        advice.push_back("For this source and load choose R1 between " + Ohms(lowest) + " and " +
                         Ohms(highest) + " (now " + Ohms(network.R1) + ").");
    } else if (hasSource) {
        advice.push_back("For this source choose R1 of at least " + Ohms(lowest) + " (now " +
                         Ohms(network.R1) + ").");
    } else {
        advice.push_back("For this load choose R1 of at most " + Ohms(highest) + " (now " +
                         Ohms(network.R1) + ").");
    }
}

} // namespace

Summary Summarize(const Network& network, const Conditions& conditions) {
    Summary s;
    const Response centre(network, At(conditions, 50, 50));
    s.lossAt1kHzDb = -Db(centre.gain(1000.0));
    const double centreAt100 = Db(centre.gain(100.0));
    const double centreAt10k = Db(centre.gain(10000.0));
    s.bassBoostDb = Db(Response(network, At(conditions, 50, 100)).gain(100.0)) - centreAt100;
    s.bassCutDb = Db(Response(network, At(conditions, 50, 0)).gain(100.0)) - centreAt100;
    s.trebleBoostDb = Db(Response(network, At(conditions, 100, 50)).gain(10000.0)) - centreAt10k;
    s.trebleCutDb = Db(Response(network, At(conditions, 0, 50)).gain(10000.0)) - centreAt10k;
    s.centreSpreadDb = Spread(centre);

    const PortImpedanceExtremes ports = FindPortImpedanceExtremes(network, conditions);
    s.minInputImpedanceOhms = ports.minInputOhms;
    s.minInputImpedanceHz = ports.minInputHz;
    s.maxOutputImpedanceOhms = ports.maxOutputOhms;
    s.maxOutputImpedanceHz = ports.maxOutputHz;

    AdviseTaper(network, conditions, s.centreSpreadDb, s.advice);
    AdviseSourceAndLoad(network, conditions, s.advice);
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
