// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The closed-form gain against the nodal solution of Response, which shares
// no code with it: the ngspice table of designs, knobs, tapers, end
// resistances, sources and loads, and knobs a hair's breadth from the ends.
#include "sorvane/analysis/FastResponse.h"

#include "../common/NgspiceCases.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sorvane::analysis {
namespace {

Network Designed(float kiloOhms) {
    return Network::fromDesign(kiloOhms,
                               core::CalculateElements(core::Extended::fromFloat(kiloOhms)).values);
}

Conditions ConditionsOf(const testcases::NgspiceCase& c) {
    Conditions conditions;
    conditions.treblePercent = c.treble;
    conditions.bassPercent = c.bass;
    conditions.trebleTaper = Taper(c.midShare);
    conditions.bassTaper = Taper(c.bassMidShare);
    conditions.potEndOhms = c.endShare * static_cast<double>(c.kiloOhms) * 1e3;
    conditions.sourceOhms = c.sourceOhms;
    conditions.loadOhms = c.loadOhms;
    conditions.loadFarads = c.loadFarads;
    return conditions;
}

// The largest difference in dB and the largest relative difference of the
// complex gain over a fine sweep.
struct Difference {
    double db = 0;
    double relative = 0;
};

Difference Compare(const Network& network, const Conditions& conditions) {
    const Response nodal(network, conditions);
    const FastResponse closed(network, conditions);
    Difference worst;
    for (double f : SweepFrequencies(100)) {
        const std::complex<double> expected = nodal.gain(f);
        worst.db = std::max(worst.db, std::abs(closed.decibels(f) - nodal.at(f).magnitudeDb));
        worst.relative =
            std::max(worst.relative, std::abs(closed.gain(f) - expected) / std::abs(expected));
    }
    return worst;
}

TEST(FastResponse, AgreesWithTheNodalSolutionOverTheNgspiceTable) {
    for (const testcases::NgspiceCase& c : testcases::NgspiceCases()) {
        const Difference d = Compare(Designed(c.kiloOhms), ConditionsOf(c));
        EXPECT_LT(d.db, 1e-9) << c.kiloOhms << " k, knobs " << c.treble << "/" << c.bass
                              << ", tapers " << c.midShare << "/" << c.bassMidShare << ", end "
                              << c.endShare << ", source " << c.sourceOhms;
        EXPECT_LT(d.relative, 1e-10);
    }
}

TEST(FastResponse, AgreesAHairsBreadthFromTheKnobsEnds) {
    for (float design : {0.1001f, 100.0f, 14999.0f}) {
        for (double position : {1e-12, 1e-6, 100 - 1e-6, 100 - 1e-12}) {
            for (bool treble : {true, false}) {
                Conditions c;
                (treble ? c.treblePercent : c.bassPercent) = position;
                c.sourceOhms = 600;
                c.loadOhms = 47e3;
                const Difference d = Compare(Designed(design), c);
                EXPECT_LT(d.db, 1e-9) << design << " k at " << position;
            }
        }
    }
}

TEST(FastResponse, RefusesWhatResponseRefuses) {
    Conditions c;
    c.potEndOhms = -1;
    EXPECT_THROW(FastResponse(Designed(100), c), std::invalid_argument);
    EXPECT_THROW((void)FastResponse(Designed(100), Conditions{}).decibels(0),
                 std::invalid_argument);
}

} // namespace
} // namespace sorvane::analysis
