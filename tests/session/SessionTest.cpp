// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's state without its widgets: the family kept while only
// its knob moves, the kept curves and their names, the standard values
// following the series, a refused design and the first-run choices.

#include "sorvane/session/Session.h"

#include "SessionDesign.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::Response;
using sorvane::analysis::ResponsePoint;
using sorvane::analysis::Series;
using sorvane::analysis::Taper;
using sorvane::session::Session;
using Knob = Session::Knob;

bool Same(const std::vector<ResponsePoint>& a, const std::vector<ResponsePoint>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].frequencyHz != b[i].frequencyHz || a[i].magnitudeDb != b[i].magnitudeDb ||
            a[i].phaseDeg != b[i].phaseDeg) {
            return false;
        }
    }
    return true;
}

// The family a fresh solution gives for the conditions, the knob swept.
void ExpectFamilyOf(Session& session, Knob knob) {
    const auto& family = session.familySweeps();
    ASSERT_EQ(family.size(), Session::kFamilyPercents.size());
    for (std::size_t i = 0; i < family.size(); ++i) {
        Conditions c = session.conditions();
        (knob == Knob::Treble ? c.treblePercent : c.bassPercent) = Session::kFamilyPercents[i];
        EXPECT_TRUE(Same(family[i], Response(session.network(), c).sweep())) << "curve " << i;
    }
}

TEST(Session, TheFamilyFollowsEveryChangeButItsOwnKnob) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    session.setKnob(Knob::Bass, 30);
    ExpectFamilyOf(session, Knob::Bass);
    // Its own knob: the same family.
    session.setKnob(Knob::Bass, 80);
    ExpectFamilyOf(session, Knob::Bass);
    // The other knob, the taper, the load, a new design: swept anew.
    session.setKnob(Knob::Treble, 20);
    ExpectFamilyOf(session, Knob::Treble);
    session.setKnob(Knob::Bass, 10);
    ExpectFamilyOf(session, Knob::Bass);
    session.setTaper(Taper::linear());
    ExpectFamilyOf(session, Knob::Bass);
    session.setLoadOhms(10e3);
    ExpectFamilyOf(session, Knob::Bass);
    session.setDesign(DesignOf("220"));
    ExpectFamilyOf(session, Knob::Bass);
    // The other knob set at once, as remembered choices set it.
    sorvane::session::SessionChoices choices = session.choices();
    choices.conditions.treblePercent = 90;
    session.setChoices(choices);
    ExpectFamilyOf(session, Knob::Bass);
}

struct LabelCase {
    const char* kiloOhms;
    char separator;
    double treble;
    double bass;
    double midShare;
    const char* label;
};

class KeptCurveLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(KeptCurveLabel, NamesTheDesignTheKnobsAndTheTaper) {
    const LabelCase& c = GetParam();
    Session session(c.separator);
    session.setDesign(DesignOf(c.kiloOhms));
    session.setKnob(Knob::Treble, c.treble);
    session.setKnob(Knob::Bass, c.bass);
    session.setTaper(Taper(c.midShare));
    ASSERT_TRUE(session.keepCurrent());
    EXPECT_EQ(session.kept().back().label, c.label);
    EXPECT_TRUE(Same(session.kept().back().points,
                     Response(session.network(), session.conditions()).sweep()));
}

INSTANTIATE_TEST_SUITE_P(
    Labels, KeptCurveLabel,
    testing::Values(LabelCase{"47", '.', 70, 50, 0.10, "47k, treble 70 %, bass 50 %, log 10 % (A)"},
                    LabelCase{"4.7", ',', 0, 100, 0.5, "4,7k, treble 0 %, bass 100 %, linear (B)"},
                    LabelCase{"33.3", '.', 25, 75, 0.15, "33.3k, treble 25 %, bass 75 %, log 15 %"},
                    LabelCase{"1000", '.', 50, 50, 0.30,
                              "1000k, treble 50 %, bass 50 %, log 30 %"}));

TEST(Session, KeepsUpToEightCurvesThroughANewDesignAndRemovesTheOneChosen) {
    Session session('.');
    EXPECT_FALSE(session.keepCurrent()); // nothing to keep without a design
    session.setDesign(DesignOf("47"));
    for (int percent = 0; percent < 8; ++percent) {
        session.setKnob(Knob::Treble, 10 * percent);
        ASSERT_TRUE(session.keepCurrent()) << percent;
    }
    EXPECT_FALSE(session.keepCurrent());
    ASSERT_EQ(session.kept().size(), 8U);
    session.setDesign(DesignOf("100"));
    ASSERT_EQ(session.kept().size(), 8U);
    EXPECT_EQ(session.kept().front().label, "47k, treble 0 %, bass 50 %, log 10 % (A)");
    session.removeKept(1);
    ASSERT_EQ(session.kept().size(), 7U);
    EXPECT_EQ(session.kept()[0].label, "47k, treble 0 %, bass 50 %, log 10 % (A)");
    EXPECT_EQ(session.kept()[1].label, "47k, treble 20 %, bass 50 %, log 10 % (A)");
    EXPECT_EQ(session.kept()[6].label, "47k, treble 70 %, bass 50 %, log 10 % (A)");
    EXPECT_THROW(session.removeKept(7), std::out_of_range);
    ASSERT_TRUE(session.keepCurrent());
    EXPECT_EQ(session.kept().back().label, "100k, treble 70 %, bass 50 %, log 10 % (A)");
}

TEST(Session, AKeptCurveKeepsItsColourWhenAnotherIsRemoved) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    for (int keep = 0; keep < 3; ++keep) {
        ASSERT_TRUE(session.keepCurrent());
    }
    session.removeKept(0);
    ASSERT_EQ(session.kept().size(), 2U);
    EXPECT_EQ(session.kept()[0].colourSlot, 1U);
    EXPECT_EQ(session.kept()[1].colourSlot, 2U);
    // The next one takes the colour that was freed.
    ASSERT_TRUE(session.keepCurrent());
    EXPECT_EQ(session.kept()[2].colourSlot, 0U);
}

TEST(Session, ADesignThePotEndsDoNotFitWaitsForEndsThatDo) {
    Session session('.');
    ASSERT_FALSE(session.offerDesign(DesignOf("22")));
    session.setPotEndOhms(2000);
    // 2.2 kΩ tracks, 20 % short at worst: 880 Ω at each end at most.
    const sorvane::core::Design small = DesignOf("2.2");
    EXPECT_NEAR(session.potEndLimitOhms(small), 2200 * 0.8 / 2, 1e-3); // 2.2f is 2.2000000477
    ASSERT_TRUE(session.offerDesign(small));
    EXPECT_FLOAT_EQ(session.design()->potKiloOhms, 22.0f); // the last valid one stays
    ASSERT_TRUE(session.waitingDesign().has_value());
    // Ends the waiting design cannot hold either are refused, nothing changes.
    EXPECT_THROW(session.setPotEndOhms(900), std::invalid_argument);
    EXPECT_DOUBLE_EQ(session.conditions().potEndOhms, 2000);
    session.setPotEndOhms(470);
    EXPECT_FALSE(session.waitingDesign().has_value());
    EXPECT_FLOAT_EQ(session.design()->potKiloOhms, 2.2f);
    EXPECT_DOUBLE_EQ(session.conditions().potEndOhms, 470);
    // A design refused for another reason than the ends does not wait.
    sorvane::core::Design broken = DesignOf("47");
    broken.values.R2 = 0.0f;
    EXPECT_THROW((void)session.offerDesign(broken), std::invalid_argument);
    EXPECT_FALSE(session.waitingDesign().has_value());
}

TEST(Session, TheStandardValuesFollowTheSeriesAndTheConditions) {
    Session session('.');
    EXPECT_FALSE(session.standardChoice());
    session.setDesign(DesignOf("47"));
    const auto expect = [&](Series r, Series c) {
        const auto fresh =
            sorvane::analysis::ChooseStandardValues(session.network(), session.conditions(), r, c);
        ASSERT_TRUE(session.standardChoice());
        EXPECT_EQ(session.standardChoice()->network, fresh.network);
        EXPECT_EQ(session.standardChoice()->worstChangeDb, fresh.worstChangeDb);
    };
    expect(Series::E24, Series::E12);
    session.setSeries(Series::E6, Series::E6);
    expect(Series::E6, Series::E6);
    session.setLoadOhms(2.2e3); // a heavy load changes the worst change
    expect(Series::E6, Series::E6);
    session.setDesign(DesignOf("10"));
    expect(Series::E6, Series::E6);
}

TEST(Session, ARefusedDesignLeavesTheOneShown) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    sorvane::core::Design bad = DesignOf("47");
    bad.values.R2 = -1;
    EXPECT_THROW(session.setDesign(bad), std::invalid_argument);
    ASSERT_TRUE(session.design());
    EXPECT_EQ(*session.design(), DesignOf("47"));
    EXPECT_TRUE(Same(session.currentSweep(),
                     Response(sorvane::analysis::Network::fromDesign(DesignOf("47").potKiloOhms,
                                                                     DesignOf("47").values),
                              session.conditions())
                         .sweep()));
}

// As the command line starts (its manual: an ideal source, an open load, no
// load capacitance, a log pot with 10 % at centre; E24 and E12).
TEST(Session, FirstRunChoicesAreTheCommandLines) {
    const auto defaults = Session::Defaults();
    EXPECT_EQ(defaults.conditions.sourceOhms, 0.0);
    EXPECT_FALSE(defaults.conditions.loadOhms);
    EXPECT_EQ(defaults.conditions.loadFarads, 0.0);
    EXPECT_EQ(defaults.conditions.trebleTaper.midShare(), 0.10);
    EXPECT_EQ(defaults.conditions.treblePercent, 50.0);
    EXPECT_EQ(defaults.conditions.bassPercent, 50.0);
    EXPECT_EQ(defaults.resistorSeries, Series::E24);
    EXPECT_EQ(defaults.capacitorSeries, Series::E12);
    EXPECT_FALSE(defaults.drawStandard);
    EXPECT_EQ(Session('.').choices(), defaults);
}

} // namespace

namespace {

TEST(Session, AKeptCurveNamesEachPotsTaperWhenTheyDiffer) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    session.setKnob(Knob::Treble, 70);
    session.setTaper(Knob::Bass, Taper(0.90));
    ASSERT_TRUE(session.keepCurrent());
    EXPECT_EQ(session.kept().back().label,
              "47k, treble 70 % log 10 % (A), bass 50 % reverse log 90 % (C)");
    Conditions expected = session.conditions();
    expected.bassTaper = Taper(0.90);
    EXPECT_TRUE(Same(session.kept().back().points, Response(session.network(), expected).sweep()));
}

TEST(Session, AnEndResistanceOrToleranceTheAnalysisRefusesLeavesTheChoices) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    session.setPotEndOhms(100);
    EXPECT_EQ(session.conditions().potEndOhms, 100.0);
    // Half of the 47 kOhm track at each end leaves nothing for the wiper.
    EXPECT_THROW(session.setPotEndOhms(30e3), std::invalid_argument);
    EXPECT_EQ(session.conditions().potEndOhms, 100.0);
    sorvane::analysis::PartTolerances tolerances;
    tolerances.resistorPercent = 95; // beyond the 90 % every part keeps
    EXPECT_THROW(session.setTolerance(tolerances), std::invalid_argument);
    EXPECT_EQ(session.choices().tolerance, sorvane::analysis::PartTolerances{});
}

// The study builds the 47 kOhm pot down to 37.6 kOhm at the default -20 %:
// 20 kOhm at each end fits the pot but not that track, and a pot tolerance
// that shortens the track below the ends already set is refused too.
TEST(Session, AnEndResistanceTheShortestStudiedTrackCannotHoldIsRefused) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    EXPECT_THROW(session.setPotEndOhms(20e3), std::invalid_argument);
    EXPECT_EQ(session.conditions().potEndOhms, 0.0);
    session.setPotEndOhms(18e3);
    EXPECT_EQ(session.conditions().potEndOhms, 18e3);
    sorvane::analysis::PartTolerances wider;
    wider.potTrackPercent = 30; // 32.9 kOhm, so below 16.45 kOhm at each end
    EXPECT_THROW(session.setTolerance(wider), std::invalid_argument);
    EXPECT_EQ(session.choices().tolerance, sorvane::analysis::PartTolerances{});
}

} // namespace
