// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "TargetSearch.h"

#include <cmath>
#include <string>
#include <vector>

namespace sorvane::analysis::search {

namespace {

Series SeriesOf(Element e, const TargetDesignOptions& options) {
    return IsPot(e)         ? Series::Potentiometer
           : IsCapacitor(e) ? options.capacitorSeries
                            : options.resistorSeries;
}

// The standard value at or just below `wanted`.
double StandardBelow(double wanted, Series series) {
    const double nearest = NearestStandard(wanted, series);
    return nearest > wanted ? StepStandard(nearest, series, -1) : nearest;
}

struct Tried {
    Network network;
    double cost;
};

// Of the sets within kEqualMissDb of the best, the one nearest the wanted
// values in log ratio: the least change from the continuous optimum, and
// the same set whichever last bits two sets' costs differ by.
Network NearestOfTheBest(const std::vector<Tried>& tried, double bestCost,
                         const std::vector<Element>& searched, const std::vector<double>& wanted) {
    const Tried* chosen = nullptr;
    double nearest = INFINITY;
    for (const Tried& t : tried) {
        if (t.cost > bestCost + kEqualMissDb) {
            continue;
        }
        double distance = 0;
        for (std::size_t i = 0; i < searched.size(); ++i) {
            const double ratio = std::log(ValueOf(t.network, searched[i]) / wanted[i]);
            distance += ratio * ratio;
        }
        if (distance < nearest) {
            nearest = distance;
            chosen = &t;
        }
    }
    return chosen->network;
}

} // namespace

// The parts in standard values around the continuous optimum. The pots go
// first, to the values sold, and the other parts follow them as the
// calculation makes them (resistors in proportion, capacitors inversely);
// then every part the search found takes the standard value below or above
// its own and the next beyond the nearer, all 3^n combinations, and single steps
// up or down from the best of them while one helps. Rounding each part to
// its nearest value alone ignores how their errors add: on the seven target
// sets of the tests that set missed by 0.42 to 1.03 dB, this one by 0.17 to
// 0.97 dB.
StandardChoice StandardSet(const EditedNetwork& continuous, const Conditions& conditions,
                           const TargetDesignOptions& options) {
    StandardChoice choice;
    Network n = continuous.network;
    n.R1 = NearestStandard(n.R1, Series::Potentiometer);
    n.R3 = NearestStandard(n.R3, Series::Potentiometer);
    const double scale = n.R1 / continuous.network.R1;
    std::vector<Element> searched;
    for (Element e : kElements) {
        const Series series = SeriesOf(e, options);
        const double calculated = ValueOf(continuous.network, e);
        const double wanted = IsPot(e)         ? calculated
                              : IsCapacitor(e) ? calculated / scale
                                               : calculated * scale;
        choice.parts.push_back({std::string(ElementName(e)), IsCapacitor(e), IsPot(e), wanted,
                                NearestStandard(wanted, series), series});
        if (!IsPot(e)) {
            if (continuous.isSetByHand(e)) {
                ValueOf(n, e) = choice.parts.back().standard;
            } else {
                ValueOf(n, e) = StandardBelow(wanted, series);
                searched.push_back(e);
            }
        }
    }
    const Shelves shelves(n, conditions, options.targets);
    Network best = n;
    double bestCost = INFINITY;
    // Each searched part: the standard values either side of its own and the
    // next one beyond the nearer of them, even past the continuous search's
    // bounds (a part the search left on a bound may round best to the value
    // beyond it).
    std::vector<std::vector<double>> candidates;
    std::vector<double> wantedValues;
    for (Element e : searched) {
        const Series series = SeriesOf(e, options);
        const double below = ValueOf(n, e);
        const double above = StepStandard(below, series, 1);
        const double wanted = ValueOf(continuous.network, e) * (IsCapacitor(e) ? 1 / scale : scale);
        wantedValues.push_back(wanted);
        const bool nearerBelow = wanted * wanted < below * above;
        candidates.push_back(
            {below, above,
             nearerBelow ? StepStandard(below, series, -1) : StepStandard(above, series, 1)});
    }
    std::vector<Tried> tried;
    std::vector<std::size_t> digits(searched.size(), 0);
    for (bool more = true; more;) {
        Network trial = n;
        for (std::size_t i = 0; i < searched.size(); ++i) {
            ValueOf(trial, searched[i]) = candidates[i][digits[i]];
        }
        const double cost = shelves.cost(trial);
        tried.push_back({trial, cost});
        if (cost < bestCost) {
            bestCost = cost;
            best = trial;
        }
        // The next combination, counting in mixed radix.
        more = false;
        for (std::size_t i = 0; i < searched.size() && !more; ++i) {
            more = ++digits[i] < candidates[i].size();
            if (!more) {
                digits[i] = 0;
            }
        }
    }
    for (bool improved = true; improved;) {
        improved = false;
        for (Element e : searched) {
            for (int step : {-1, 1}) {
                Network trial = best;
                double& v = ValueOf(trial, e);
                v = StepStandard(v, SeriesOf(e, options), step);
                // Within a decade of the bounds: the descent must not follow
                // a part that only helps as it vanishes.
                const auto [low, high] = Bounds(e, n);
                if (v < low / 10 || v > high * 10) {
                    continue;
                }
                const double cost = shelves.cost(trial);
                tried.push_back({trial, cost});
                if (cost < bestCost) {
                    bestCost = cost;
                    best = trial;
                    improved = true;
                }
            }
        }
    }
    best = NearestOfTheBest(tried, bestCost, searched, wantedValues);
    for (StandardPart& part : choice.parts) {
        part.standard = ValueOf(best, *ElementFromName(part.designator));
    }
    choice.network = best;
    choice.worstChangeDb = WorstChangeDb(continuous.network, best, conditions);
    return choice;
}

} // namespace sorvane::analysis::search
