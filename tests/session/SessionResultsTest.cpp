// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The session's results and what each change leaves out of date. For every
// change of the table, the results it names must be the ones whose value a
// fresh analysis of the new state changes (no result shown out of date, no
// work done for nothing), and every result the session gives afterwards
// must be the fresh analysis'.

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/SummaryJson.h"
#include "sorvane/session/Session.h"

#include "SessionDesign.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::Network;
using sorvane::analysis::Series;
using sorvane::analysis::Taper;
using sorvane::session::Result;
using sorvane::session::Session;
using sorvane::session::Stale;
namespace analysis = sorvane::analysis;

// Each computed result of a state, written out to the last digit, worked
// out by the analysis directly (not through the session's caches).
struct Fingerprints {
    std::string standard, summary, summaryAtKnobs, ports, noise, sensitivity, stereo, band, targets;
};

std::string Digits(std::initializer_list<double> values) {
    std::ostringstream out;
    out.precision(17);
    for (const double v : values) {
        out << v << ' ';
    }
    return out.str();
}

std::string SummaryWithoutKnobs(analysis::Summary s) {
    s.minInputImpedanceOhms = s.minInputImpedanceHz = 0;
    s.maxOutputImpedanceOhms = s.maxOutputImpedanceHz = 0;
    s.noise = {};
    return analysis::SummaryJsonMembers(s);
}

std::string PortsText(const analysis::PortImpedanceExtremes& p) {
    return Digits({p.minInputOhms, p.minInputHz, p.maxOutputOhms, p.maxOutputHz});
}

std::string NoiseText(const analysis::NoiseFigures& n, const analysis::StageFigures& s) {
    return Digits({n.volts, n.aWeightedVolts, n.snrDb, s.volts, s.aWeightedSnrDb});
}

std::string SensitivityText(const analysis::SensitivityReport& r,
                            const std::vector<analysis::PartSensitivity>& ranked,
                            const std::optional<analysis::TighterPart>& t) {
    std::string text = Digits({r.worstHz, r.boughtWorstHz});
    for (const analysis::PartSensitivity& p : ranked) {
        text += std::string(analysis::Designator(p.part)) + ' ';
    }
    for (const analysis::PartSensitivity& p : r.parts) {
        text += Digits({p.shareAtWorst, p.largestDbPerPercent});
    }
    return text + (t ? Digits({t->fromPercent, t->toPercent, t->band90ToDb}) : "none");
}

std::string NetworkText(const Network& n) {
    std::string text;
    for (const analysis::Element e : analysis::kElements) {
        text += Digits({analysis::ValueOf(n, e)});
    }
    return text;
}

std::string ConditionsText(const Conditions& c) {
    return Digits({c.treblePercent, c.bassPercent, c.trebleTaper.midShare(), c.bassTaper.midShare(),
                   c.potEndOhms, c.sourceOhms, c.loadOhms.value_or(-1), c.loadFarads});
}

std::string BandText(const std::optional<Session::BandRequest>& b) {
    if (!b) {
        return "none";
    }
    const analysis::PartTolerances& t = b->tolerance;
    return NetworkText(b->network) + ConditionsText(b->conditions) +
           Digits({t.resistorPercent, t.capacitorPercent, t.potTrackPercent, t.taperSpreadPercent,
                   double(b->band), double(b->envelope)});
}

std::string TargetsText(const std::optional<Session::TargetRequest>& t) {
    if (!t) {
        return "none";
    }
    return NetworkText(t->start.network) + ConditionsText(t->conditions) +
           Digits({t->targets.bass.db, t->targets.treble.hz, t->targets.flatWithinDb,
                   double(t->resistorSeries), double(t->capacitorSeries)});
}

// The studied build, from the session's public state only.
Network Studied(Session& session) {
    const Network& values = session.network();
    if (!session.choices().drawStandard) {
        return values;
    }
    return analysis::ChooseStandardValues(values, session.conditions(),
                                          session.choices().resistorSeries,
                                          session.choices().capacitorSeries)
        .network;
}

Fingerprints Fresh(Session& session) {
    const Network& values = session.network();
    const Network studied = Studied(session);
    const Conditions& c = session.conditions();
    const auto& choices = session.choices();
    Fingerprints f;
    const analysis::StandardChoice standard =
        analysis::ChooseStandardValues(values, c, choices.resistorSeries, choices.capacitorSeries);
    f.standard = NetworkText(standard.network) + Digits({standard.worstChangeDb});
    const analysis::Summary summary = analysis::Summarize(values, c, session.separator());
    f.summary = SummaryWithoutKnobs(summary);
    f.summaryAtKnobs = analysis::SummaryJsonMembers(summary);
    f.ports = PortsText(analysis::FindPortImpedanceExtremes(values, c));
    f.noise = NoiseText(analysis::MeasureNoise(studied, c),
                        analysis::MeasureStage(studied, c, session.stageNoise()));
    const analysis::SensitivityReport report =
        analysis::AnalyseSensitivity(studied, c, choices.tolerance);
    f.sensitivity =
        SensitivityText(report, analysis::RankedParts(report),
                        analysis::AdviseTighterPart(studied, c, choices.tolerance, report));
    const std::vector<double> hz = analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    const analysis::StereoSpread stereo =
        analysis::AnalyseStereo(studied, c, choices.tolerance, hz);
    f.stereo = Digits({stereo.medianDb, stereo.p95Db}) +
               analysis::GangTrackingText(c, choices.tolerance, session.separator());
    f.band = choices.showBand || choices.showEnvelope
                 ? BandText(Session::BandRequest{studied, c, choices.tolerance, choices.showBand,
                                                 choices.showEnvelope})
                 : "none";
    f.targets = TargetsText(session.targetRequest());
    return f;
}

Fingerprints FromSession(Session& session) {
    Fingerprints f;
    f.standard = NetworkText(session.standardChoice()->network) +
                 Digits({session.standardChoice()->worstChangeDb});
    f.summary = SummaryWithoutKnobs(*session.summary());
    f.summaryAtKnobs = analysis::SummaryJsonMembers(*session.summary());
    f.ports = PortsText(*session.ports());
    f.noise = NoiseText(session.noise()->figures, session.noise()->stage);
    f.sensitivity = SensitivityText(session.sensitivity()->report, session.sensitivity()->ranked,
                                    session.sensitivity()->tighter);
    f.stereo = Digits({session.stereo()->spread.medianDb, session.stereo()->spread.p95Db}) +
               session.stereo()->tracking;
    f.band = BandText(session.bandRequest());
    f.targets = TargetsText(session.targetRequest());
    return f;
}

struct StaleCase {
    const char* change;
    std::function<void(Session&)> apply;
    Stale expected;
    bool standardDrawn = false; // before the change
    // Named, as it depends on the change, though this fixture leaves it as
    // it was.
    Stale sameHere = {};
};

void PrintTo(const StaleCase& c, std::ostream* out) {
    *out << c.change;
}

constexpr Stale kFigures = {Result::Ports,    Result::Noise,   Result::Sensitivity,
                            Result::Stereo,   Result::Band,    Result::Curves,
                            Result::Standard, Result::Summary, Result::Targets};

class ChangeLeavesOutOfDate : public testing::TestWithParam<StaleCase> {};

TEST_P(ChangeLeavesOutOfDate, ExactlyTheResultsItChanges) {
    const StaleCase& c = GetParam();
    Session session('.');
    session.setDesign(DesignOf("47"));
    session.setKnob(Session::Knob::Treble, 70);
    session.setLoadOhms(47e3);
    session.setDrawStandard(c.standardDrawn);
    (void)session.takeStale();
    const Fingerprints before = FromSession(session); // every result worked out and kept

    c.apply(session);
    EXPECT_EQ(session.takeStale(), c.expected);
    const Fingerprints fresh = Fresh(session);
    const Fingerprints kept = FromSession(session);
    EXPECT_TRUE(session.stale().empty()) << "reading the results changes nothing";
    const struct {
        Result result;
        const std::string Fingerprints::*text;
    } results[] = {{Result::Standard, &Fingerprints::standard},
                   {Result::Summary, &Fingerprints::summary},
                   {Result::Ports, &Fingerprints::ports},
                   {Result::Noise, &Fingerprints::noise},
                   {Result::Sensitivity, &Fingerprints::sensitivity},
                   {Result::Stereo, &Fingerprints::stereo},
                   {Result::Band, &Fingerprints::band},
                   {Result::Targets, &Fingerprints::targets}};
    for (const auto& r : results) {
        const auto name = static_cast<unsigned>(r.result);
        EXPECT_EQ(kept.*r.text, fresh.*r.text) << "result " << name << " kept out of date";
        if (c.sameHere.has(r.result)) {
            EXPECT_EQ(before.*r.text, fresh.*r.text) << "result " << name;
            continue;
        }
        EXPECT_EQ(c.expected.has(r.result), before.*r.text != fresh.*r.text)
            << "result " << name
            << (c.expected.has(r.result) ? " named but unchanged" : " changed but not named");
    }
    EXPECT_EQ(kept.summaryAtKnobs, fresh.summaryAtKnobs);
}

analysis::Targets HigherBass() {
    analysis::Targets t;
    t.bass.db = 15;
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeLeavesOutOfDate,
    testing::Values(
        StaleCase{"treble knob",
                  [](Session& s) { s.setKnob(Session::Knob::Treble, 20); },
                  {Result::Ports, Result::Noise, Result::Sensitivity, Result::Stereo, Result::Band,
                   Result::Curves, Result::Choices}},
        // The standard values' worst change is taken at the knobs' ends and
        // centres: a taper moves it where it falls at a centre, not here.
        StaleCase{"bass taper",
                  [](Session& s) { s.setTaper(Session::Knob::Bass, Taper::linear()); },
                  kFigures | Result::Choices, false, Result::Standard},
        StaleCase{"pot ends", [](Session& s) { s.setPotEndOhms(300); }, kFigures | Result::Choices},
        StaleCase{"load capacitance", [](Session& s) { s.setLoadFarads(1e-9); },
                  kFigures | Result::Choices},
        StaleCase{"resistor tolerance",
                  [](Session& s) {
                      analysis::PartTolerances tighter = s.choices().tolerance;
                      tighter.resistorPercent = 2;
                      s.setTolerance(tighter);
                  },
                  {Result::Sensitivity, Result::Stereo, Result::Band, Result::Choices}},
        StaleCase{"envelope shown",
                  [](Session& s) { s.setShowEnvelope(true); },
                  {Result::Band, Result::Choices}},
        StaleCase{"gain relative to 1 kHz",
                  [](Session& s) { s.setRelativeGain(true); },
                  {Result::Curves, Result::Choices}},
        StaleCase{"series, standard values not drawn",
                  [](Session& s) { s.setSeries(Series::E6, Series::E6); },
                  {Result::Standard, Result::Targets, Result::Curves, Result::Choices}},
        StaleCase{"series, standard values drawn",
                  [](Session& s) { s.setSeries(Series::E6, Series::E6); },
                  {Result::Standard, Result::Targets, Result::Choices, Result::Noise,
                   Result::Sensitivity, Result::Stereo, Result::Band, Result::Curves},
                  true},
        StaleCase{"standard values drawn",
                  [](Session& s) { s.setDrawStandard(true); },
                  {Result::Noise, Result::Sensitivity, Result::Stereo, Result::Band, Result::Curves,
                   Result::Choices}},
        StaleCase{"a value set by hand", [](Session& s) { s.setValue(analysis::Element::R2, 5e3); },
                  kFigures | Result::Values},
        StaleCase{"targets",
                  [](Session& s) { s.setTargets(HigherBass()); },
                  {Result::Targets, Result::Curves}},
        StaleCase{"stage noise",
                  [](Session& s) {
                      s.setStageNoise({20e-9, 1e-12});
                  },
                  {Result::Noise}},
        StaleCase{"a curve kept",
                  [](Session& s) { (void)s.keepCurrent(); },
                  {Result::Kept, Result::Curves}},
        StaleCase{"a new design", [](Session& s) { s.setDesign(DesignOf("10")); },
                  Stale::All().without(Result::Choices)}),
    [](const testing::TestParamInfo<StaleCase>& param) {
        std::string name;
        for (const char ch : std::string(param.param.change)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(SessionResults, NoneWithoutADesignAndAllAtFirst) {
    Session session('.');
    EXPECT_EQ(session.stale(), Stale::All());
    EXPECT_FALSE(session.summary());
    EXPECT_FALSE(session.ports());
    EXPECT_FALSE(session.noise());
    EXPECT_FALSE(session.sensitivity());
    EXPECT_FALSE(session.stereo());
    EXPECT_FALSE(session.bandRequest());
    EXPECT_THROW(session.setStageNoise({-1e-9, 0}), std::invalid_argument);
}

TEST(SessionResults, TheBandIsTakenOnlyWhileItAnswersTheState) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    const Session::BandRequest asked = *session.bandRequest();
    const Session::BandAnswer answer = Session::BandFor(asked);
    session.setKnob(Session::Knob::Bass, 80); // the knob moved while it was worked out
    (void)session.takeStale();
    session.setBand(asked, answer);
    EXPECT_EQ(session.band(), nullptr);
    EXPECT_TRUE(session.stale().empty());
    session.setBand(*session.bandRequest(), Session::BandFor(*session.bandRequest()));
    ASSERT_NE(session.band(), nullptr);
    EXPECT_EQ(session.takeStale(), Stale(Result::Band));
    // Both asked: each 5-95 % point lies within the worst case.
    session.setShowEnvelope(true);
    EXPECT_EQ(session.band(), nullptr);
    session.setBand(*session.bandRequest(), Session::BandFor(*session.bandRequest()));
    const Session::BandAnswer& both = *session.band();
    ASSERT_TRUE(both.band && both.envelope && both.width && both.withoutTaper);
    ASSERT_EQ(both.band->p5Db.size(), both.frequenciesHz.size());
    for (std::size_t i = 0; i < both.frequenciesHz.size(); ++i) {
        EXPECT_LE(both.envelope->minDb[i], both.band->p5Db[i] + 1e-9);
        EXPECT_GE(both.envelope->maxDb[i], both.band->p95Db[i] - 1e-9);
    }
    EXPECT_LE(both.withoutTaper->widthDb, both.width->widthDb);
    session.setShowBand(false);
    session.setShowEnvelope(false);
    EXPECT_FALSE(session.bandRequest());
    EXPECT_EQ(session.band(), nullptr);
}

} // namespace
