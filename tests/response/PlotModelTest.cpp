// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The plot's arithmetic and texts, against hand computation and the
// analysis' own gain at frequencies the sweep does not hold.

#include "sorvane/response/PlotModel.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/TitleBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using sorvane::analysis::ResponsePoint;
using namespace sorvane::response;
using sorvane::analysis::ExportKind;
using sorvane::analysis::ProposedFileName;
using sorvane::analysis::TitleBlock;
using sorvane::analysis::TitleLines;

struct TickCase {
    double lowHz;
    double highHz;
    std::vector<std::string> labels;
};

TEST(FrequencyTicksTest, OneTwoFiveStepsLabelledAsADesignerWritesThem) {
    const std::vector<TickCase> cases = {
        {20, 20000, {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}},
        {100, 1000, {"100", "200", "500", "1k"}},
        {30, 400, {"50", "100", "200"}},
        {20, 20, {"20"}},
        {1000, 100, {}},
    };
    for (const TickCase& c : cases) {
        std::vector<std::string> labels;
        for (const FrequencyTick& tick : FrequencyTicks(c.lowHz, c.highHz)) {
            labels.push_back(tick.label);
            // The label names the tick's own frequency.
            const std::string digits = tick.label.back() == 'k'
                                           ? tick.label.substr(0, tick.label.size() - 1) + "000"
                                           : tick.label;
            EXPECT_DOUBLE_EQ(tick.frequencyHz, std::stod(digits)) << tick.label;
        }
        EXPECT_EQ(labels, c.labels) << c.lowHz << " .. " << c.highHz;
    }
}

// Two points a decade apart: 0 dB and 0 degrees at 100 Hz, -20 dB and -90
// degrees at 1 kHz. Between them the gain falls linearly with the logarithm
// of the frequency: at the geometric mean, 316.2 Hz, half way.
const std::vector<ResponsePoint> kDecade = {{100, 0, 0}, {1000, -20, -90}};

struct PointCase {
    double frequencyHz;
    bool inside;
    double magnitudeDb;
    double phaseDeg;
};

TEST(PointAtTest, InterpolatesInTheLogarithmOfTheFrequency) {
    const std::vector<PointCase> cases = {
        {100, true, 0, 0},
        {1000, true, -20, -90},
        {std::sqrt(1e5), true, -10, -45},
        {200, true, -20 * std::log10(2.0), -90 * std::log10(2.0)},
        {99.9, false, 0, 0},
        {1000.1, false, 0, 0},
        {std::nan(""), false, 0, 0},
    };
    for (const PointCase& c : cases) {
        const auto point = PointAt(kDecade, c.frequencyHz);
        ASSERT_EQ(point.has_value(), c.inside) << c.frequencyHz;
        if (point) {
            EXPECT_DOUBLE_EQ(point->frequencyHz, c.frequencyHz);
            EXPECT_NEAR(point->magnitudeDb, c.magnitudeDb, 1e-12) << c.frequencyHz;
            EXPECT_NEAR(point->phaseDeg, c.phaseDeg, 1e-12) << c.frequencyHz;
        }
    }
    EXPECT_FALSE(PointAt({}, 100).has_value());
}

// The 47 kOhm design (C1 = 100 / 47 nF, C2, C3, C4 = 15, 22, 220 x C1), a knob
// turned up: a curve with a real boost, which its sweep samples off 1 kHz.
sorvane::analysis::Network FortySevenK() {
    sorvane::analysis::Network network;
    network.R1 = network.R3 = 47e3;
    network.R2 = 4.7e3;
    network.R4 = 470;
    network.R5 = 2.82e3;
    network.C1 = 100.0 / 47.0 * 1e-9;
    network.C2 = network.C1 * 15;
    network.C3 = network.C1 * 22;
    network.C4 = network.C1 * 220;
    return network;
}

TEST(RelativeGainTest, MeasuresBoostAndCutFromTheGainAtOneKilohertz) {
    sorvane::analysis::Conditions conditions;
    conditions.treblePercent = 80;
    conditions.bassPercent = 30;
    const sorvane::analysis::Response response(FortySevenK(), conditions);
    const std::vector<ResponsePoint> curve = response.sweep();
    // 1 kHz is not one of the sweep's frequencies (20 * 10^(k/50)).
    bool sampled = false;
    for (const ResponsePoint& point : curve) {
        sampled = sampled || point.frequencyHz == 1000.0;
    }
    ASSERT_FALSE(sampled);

    const double reference = response.at(1000).magnitudeDb;
    EXPECT_NEAR(ReferenceGainDb(curve), reference, 0.01);
    const std::vector<ResponsePoint> relative = Relative(curve, ReferenceGainDb(curve));
    ASSERT_EQ(relative.size(), curve.size());
    EXPECT_NEAR(PointAt(relative, 1000)->magnitudeDb, 0.0, 1e-12);
    for (const double f : {20.0, 20000.0}) {
        const ResponsePoint exact = response.at(f);
        EXPECT_NEAR(PointAt(relative, f)->magnitudeDb, exact.magnitudeDb - reference, 0.01) << f;
        EXPECT_DOUBLE_EQ(PointAt(relative, f)->phaseDeg, exact.phaseDeg) << f;
    }

    const std::vector<BandPoint> band = Relative(std::vector<BandPoint>{{20, -30, -25}}, -20);
    EXPECT_DOUBLE_EQ(band.front().lowDb, -10);
    EXPECT_DOUBLE_EQ(band.front().highDb, -5);
    EXPECT_DOUBLE_EQ(band.front().frequencyHz, 20);
    // A curve that does not reach 1 kHz moves nothing.
    EXPECT_DOUBLE_EQ(ReferenceGainDb({{20, -5, 0}, {500, -6, 0}}), 0.0);
}

struct NearestCase {
    Pane pane;
    double frequencyHz;
    double value;
    bool found;
    std::size_t curve;
};

TEST(NearestCurveTest, PicksTheCurveNearestThePointerInItsPane) {
    // Three straight curves: -10, 0, +10 dB at phases 0, 30, 60 degrees, and
    // a kept curve that covers only the top of the band, above them all.
    const std::vector<std::vector<ResponsePoint>> curves = {
        {{20, -10, 0}, {20000, -10, 0}},
        {{20, 0, 30}, {20000, 0, 30}},
        {{20, 10, 60}, {20000, 10, 60}},
        {{5000, 40, 90}, {20000, 40, 90}},
    };
    const std::vector<NearestCase> cases = {
        {Pane::Magnitude, 1000, 4, true, 1},   {Pane::Magnitude, 1000, 6, true, 2},
        {Pane::Magnitude, 1000, -30, true, 0}, {Pane::Magnitude, 1000, 5, true, 1},
        {Pane::Phase, 1000, 50, true, 2},      {Pane::Phase, 1000, 14, true, 0},
        {Pane::Magnitude, 8000, 30, true, 3},  {Pane::Phase, 8000, 80, true, 3},
        {Pane::Magnitude, 10, 0, false, 0},    {Pane::Magnitude, 30000, 0, false, 0},
    };
    for (const NearestCase& c : cases) {
        const auto readout = NearestCurve(curves, c.pane, c.frequencyHz, c.value);
        ASSERT_EQ(readout.has_value(), c.found) << c.frequencyHz << " " << c.value;
        if (readout) {
            EXPECT_EQ(readout->curve, c.curve) << c.frequencyHz << " " << c.value;
            // The readout gives the curve's gain and phase, not the pointer's.
            const ResponsePoint expected = *PointAt(curves[c.curve], c.frequencyHz);
            EXPECT_DOUBLE_EQ(readout->point.magnitudeDb, expected.magnitudeDb);
            EXPECT_DOUBLE_EQ(readout->point.phaseDeg, expected.phaseDeg);
            EXPECT_DOUBLE_EQ(readout->point.frequencyHz, c.frequencyHz);
        }
    }
}

struct TitleCase {
    TitleBlock block;
    char separator;
    std::vector<std::string> lines;
};

TEST(MovedMarkerTest, StepsPointsDecadesAndToTheEndsWithinTheSweep) {
    // 20 Hz to 20 kHz, ten points a decade.
    std::vector<ResponsePoint> sweep;
    for (int k = 0; k <= 30; ++k) {
        sweep.push_back({20.0 * std::pow(10.0, k / 10.0), 0, 0});
    }
    struct Case {
        std::size_t at;
        MarkerMove move;
        std::size_t to;
    };
    const std::vector<Case> cases = {
        {5, MarkerMove::Forward, 6},        {5, MarkerMove::Back, 4},
        {0, MarkerMove::Back, 0},           {30, MarkerMove::Forward, 30},
        {5, MarkerMove::DecadeForward, 15}, {25, MarkerMove::DecadeForward, 30},
        {15, MarkerMove::DecadeBack, 5},    {3, MarkerMove::DecadeBack, 0},
        {12, MarkerMove::First, 0},         {12, MarkerMove::Last, 30},
        {99, MarkerMove::Back, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedMarker(sweep, c.at, c.move), c.to)
            << c.at << " " << static_cast<int>(c.move);
    }
    EXPECT_EQ(MovedMarker({}, 3, MarkerMove::Forward), 0U);
}

TEST(WidestTest, IsTheGreatestHighMinusLowOrNoneForNoBand) {
    EXPECT_FALSE(WidestDb({}).has_value());
    const std::vector<BandPoint> band = {
        {20, -22.0, -19.5}, {1000, -21.9, -21.5}, {20000, -23, -20}};
    EXPECT_DOUBLE_EQ(*WidestDb(band), 3.0);
}

TEST(TitleLinesTest, NamesDesignTapersKnobsSourceAndLoad) {
    using sorvane::analysis::Taper;
    TitleBlock shared{47.0f,   "log 10 %", "log 10 %", 70, 50,      100,    1e6,
                      100e-12, {},         false,      {}, Taper(), Taper()};
    TitleBlock split{4.7f, "log 10 %", "linear",       0, 100, 0, std::nullopt, 0, {}, false,
                     {},   Taper(),    Taper::linear()};
    TitleBlock capacitive{0.1f, "linear",        "linear",       12.5, 50,
                          4700, std::nullopt,    2.2e-9,         {},   false,
                          {},   Taper::linear(), Taper::linear()};
    TitleBlock banded = shared;
    banded.tolerances = sorvane::analysis::PartTolerances{};
    banded.tolerances->capacitorPercent = 2.5;
    banded.relativeGain = true;
    // A linear pot's law has its own tolerance beside the log pot's spread.
    TitleBlock bandedSplit = split;
    bandedSplit.tolerances = sorvane::analysis::PartTolerances{};
    TitleBlock bandedLinear = capacitive;
    bandedLinear.tolerances = sorvane::analysis::PartTolerances{};
    bandedLinear.tolerances->linearLawPercent = 6;
    TitleBlock edited = split;
    edited.editedValues = {"Set by hand: R2 = 4,7 kΩ", "Designed to targets: C1 = 1,2 nF"};
    const std::vector<TitleCase> cases = {
        {shared,
         '.',
         {"Tone control R1 = R3 = 47 kΩ", "Taper log 10 %", "Knobs treble 70 %, bass 50 %",
          "Source 100 Ω, load 1 MΩ with 100 pF"}},
        {split,
         ',',
         {"Tone control R1 = R3 = 4,7 kΩ", "Taper treble log 10 %, bass linear",
          "Knobs treble 0 %, bass 100 %", "Ideal source, open load"}},
        {capacitive,
         ',',
         {"Tone control R1 = R3 = 100 Ω", "Taper linear", "Knobs treble 12,5 %, bass 50 %",
          "Source 4,7 kΩ, load 2,2 nF"}},
        {banded,
         ',',
         {"Tone control R1 = R3 = 47 kΩ", "Taper log 10 %", "Knobs treble 70 %, bass 50 %",
          "Source 100 Ω, load 1 MΩ with 100 pF",
          "Parts R ±5 %, C ±2,5 %, pot tracks ±20 %, taper spread ±30 %",
          "Gain relative to 1 kHz"}},
        {bandedSplit,
         '.',
         {"Tone control R1 = R3 = 4.7 kΩ", "Taper treble log 10 %, bass linear",
          "Knobs treble 0 %, bass 100 %", "Ideal source, open load",
          "Parts R ±5 %, C ±10 %, pot tracks ±20 %, taper spread ±30 %, linear law ±8 %"}},
        {bandedLinear,
         '.',
         {"Tone control R1 = R3 = 100 Ω", "Taper linear", "Knobs treble 12.5 %, bass 50 %",
          "Source 4.7 kΩ, load 2.2 nF",
          "Parts R ±5 %, C ±10 %, pot tracks ±20 %, linear law ±6 %"}},
        {edited,
         ',',
         {"Tone control R1 = R3 = 4,7 kΩ", "Set by hand: R2 = 4,7 kΩ",
          "Designed to targets: C1 = 1,2 nF", "Taper treble log 10 %, bass linear",
          "Knobs treble 0 %, bass 100 %", "Ideal source, open load"}},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(TitleLines(c.block, c.separator), c.lines);
    }
}

TEST(ProposedFileNameTest, NamesTheDesignInResistorCode) {
    EXPECT_EQ(ProposedFileName(47.0f, ExportKind::PlotSvg), "sorvane-47k-response.svg");
    EXPECT_EQ(ProposedFileName(47.0f, ExportKind::PlotPng), "sorvane-47k-response.png");
    EXPECT_EQ(ProposedFileName(4.7f, ExportKind::Netlist), "sorvane-4k7.cir");
    EXPECT_EQ(ProposedFileName(0.1f, ExportKind::PartsList), "sorvane-0k1-parts.csv");
    EXPECT_EQ(ProposedFileName(15000.0f, ExportKind::PlotSvg), "sorvane-15000k-response.svg");
    EXPECT_EQ(ProposedFileName(2.2f, ExportKind::PlotSvg), "sorvane-2k2-response.svg");
}

} // namespace
