// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's values as edited and its design to targets, without
// widgets: every curve of an edited network against an independent nodal
// solution, back to the calculated values, a new design from the main
// window, and a design to targets carried over to the values.

#include "sorvane/session/Session.h"

#include "../common/IndependentNodal.h"
#include "SessionDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sorvane::analysis::Element;
using sorvane::analysis::Network;
using sorvane::analysis::ResponsePoint;
using sorvane::analysis::Taper;
using sorvane::analysis::ValueOrigin;
using sorvane::session::Session;
using sorvane::testcases::NodalDb;
using sorvane::testcases::NodalSetting;
using sorvane::testcases::NodalValues;
using sorvane::testcases::TaperShare;
using Knob = Session::Knob;

NodalValues ValuesOf(const Network& n) {
    return {n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
}

struct Edit {
    Element element;
    double value;
};

struct EditCase {
    const char* name;
    const char* kiloOhms;
    std::vector<Edit> edits;
    double treble;
    double bass;
    double midShare;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// The largest difference of a sweep from the nodal solution of `values`.
double LargestGapDb(const std::vector<ResponsePoint>& sweep, const NodalValues& values,
                    const NodalSetting& setting) {
    double gap = 0;
    for (const ResponsePoint& p : sweep) {
        gap = std::max(gap, std::abs(p.magnitudeDb - NodalDb(values, setting, p.frequencyHz)));
    }
    return gap;
}

class EditedValues : public testing::TestWithParam<EditCase> {};

TEST_P(EditedValues, GiveEveryCurveOfANodalSolutionOfThoseValues) {
    const EditCase& c = GetParam();
    Session session('.');
    session.setDesign(DesignOf(c.kiloOhms));
    session.setTaper(Taper(c.midShare));
    session.setSourceOhms(c.sourceOhms);
    session.setLoadOhms(c.loadOhms);
    session.setLoadFarads(c.loadFarads);
    session.setKnob(Knob::Treble, c.treble);
    session.setKnob(Knob::Bass, c.bass);
    NodalValues expected = ValuesOf(
        Network::fromDesign(DesignOf(c.kiloOhms).potKiloOhms, DesignOf(c.kiloOhms).values));
    for (const Edit& edit : c.edits) {
        session.setValue(edit.element, edit.value);
        double* field[] = {&expected.R1, &expected.R2, &expected.R3, &expected.R4, &expected.R5,
                           &expected.C1, &expected.C2, &expected.C3, &expected.C4};
        *field[static_cast<std::size_t>(edit.element)] = edit.value;
        EXPECT_EQ(session.edited().originOf(edit.element), ValueOrigin::SetByHand);
    }
    const NodalSetting setting{TaperShare(c.treble, c.midShare), TaperShare(c.bass, c.midShare),
                               c.sourceOhms, c.loadOhms, c.loadFarads};
    EXPECT_LT(LargestGapDb(session.currentSweep(), expected, setting), 1e-6);
    // The family (the bass swept last) and a kept curve are of the same values.
    const auto& family = session.familySweeps();
    ASSERT_EQ(family.size(), Session::kFamilyPercents.size());
    for (std::size_t i = 0; i < family.size(); ++i) {
        NodalSetting swept = setting;
        swept.bassShare = TaperShare(Session::kFamilyPercents[i], c.midShare);
        EXPECT_LT(LargestGapDb(family[i], expected, swept), 1e-6) << "curve " << i;
    }
    ASSERT_TRUE(session.keepCurrent());
    EXPECT_LT(LargestGapDb(session.kept().back().points, expected, setting), 1e-6);
    EXPECT_NE(session.kept().back().label.find(" values set by hand, treble"), std::string::npos)
        << session.kept().back().label;
    // The standard values are chosen for the values as edited.
    ASSERT_TRUE(session.standardChoice());
    EXPECT_EQ(session.standardChoice()->parts[1].calculated, expected.R2);
    EXPECT_EQ(session.standardChoice()->parts[7].calculated, expected.C3);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedValues,
                         testing::Values(EditCase{"UnequalPotsWithSourceAndLoad",
                                                  "100",
                                                  {{Element::R3, 47e3},
                                                   {Element::R2, 4.7e3},
                                                   {Element::C3, 47e-9},
                                                   {Element::C1, 2.2e-9}},
                                                  30,
                                                  85,
                                                  0.1,
                                                  600,
                                                  47e3,
                                                  100e-12},
                                         EditCase{"EveryOtherElementLinearCapacitiveLoad",
                                                  "47",
                                                  {{Element::R1, 250e3},
                                                   {Element::R4, 820},
                                                   {Element::R5, 10e3},
                                                   {Element::C2, 22e-9},
                                                   {Element::C4, 330e-9}},
                                                  70,
                                                  20,
                                                  0.5,
                                                  1e3,
                                                  std::nullopt,
                                                  1e-9}),
                         [](const testing::TestParamInfo<EditCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(EditedValuesSession, BackToTheCalculatedValuesRestoresTheFixedProportions) {
    Session fresh('.');
    fresh.setDesign(DesignOf("47"));
    Session session('.');
    session.setDesign(DesignOf("47"));
    const double calculatedR2 = session.network().R2;
    session.setValue(Element::R2, 10e3);
    session.setValue(Element::C2, 10e-9);
    EXPECT_TRUE(session.valuesEdited());
    EXPECT_EQ(session.valuesNote(), "values set by hand");
    // The calculated value typed again is no edit.
    session.setValue(Element::R2, calculatedR2);
    EXPECT_EQ(session.edited().originOf(Element::R2), ValueOrigin::Calculated);
    EXPECT_EQ(session.editedValueLines(), std::vector<std::string>{"Set by hand: C2 = 10 nF"});
    session.backToCalculated();
    EXPECT_FALSE(session.valuesEdited());
    EXPECT_EQ(session.valuesNote(), "");
    EXPECT_EQ(session.edited(), fresh.edited());
    EXPECT_EQ(session.currentSweep().back().magnitudeDb, fresh.currentSweep().back().magnitudeDb);
    EXPECT_TRUE(session.calculatedSweep().empty());
}

TEST(EditedValuesSession, ARefusedValueLeavesTheValuesAndANewDesignStartsFromItsOwn) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    session.setValue(Element::R4, 2.2e3);
    const auto before = session.edited();
    EXPECT_THROW(session.setValue(Element::C1, 0), std::invalid_argument);
    // A pot shorter than its ends.
    session.setPotEndOhms(1e3);
    EXPECT_THROW(session.setValue(Element::R3, 1.5e3), std::invalid_argument);
    EXPECT_EQ(session.edited(), before);
    session.setDesign(DesignOf("220"));
    EXPECT_FALSE(session.valuesEdited());
    EXPECT_EQ(session.network(),
              Network::fromDesign(DesignOf("220").potKiloOhms, DesignOf("220").values));
}

// The shelves and the centre's spread a network reaches at the knobs' ends
// and centre (an ideal source, an open load, log 10 % pots), by the nodal
// solution.
double NodalMissDb(const Network& n, const sorvane::analysis::Targets& t) {
    const NodalValues v = ValuesOf(n);
    const auto at = [&v](double treble, double bass, double hz) {
        const auto share = [](double knob) { return knob == 0.5 ? 0.1 : knob; };
        return NodalDb(v, {share(treble), share(bass), 0, std::nullopt, 0}, hz);
    };
    const double bassCentre = at(0.5, 0.5, t.bass.hz);
    const double trebleCentre = at(0.5, 0.5, t.treble.hz);
    return std::max({std::abs(at(0.5, 1, t.bass.hz) - bassCentre - t.bass.db),
                     std::abs(at(0.5, 0, t.bass.hz) - bassCentre + t.bass.db),
                     std::abs(at(1, 0.5, t.treble.hz) - trebleCentre - t.treble.db),
                     std::abs(at(0, 0.5, t.treble.hz) - trebleCentre + t.treble.db)});
}

TEST(EditedValuesSession, ADesignToTargetsCarriesOverToTheValuesKeepingThoseSetByHand) {
    Session session('.');
    session.setDesign(DesignOf("100"));
    const sorvane::analysis::Targets targets{{12, 100}, {12, 10e3}, 1};
    session.setTargets(targets);
    EXPECT_THROW(session.setTargets({{0, 100}, {12, 10e3}, 1}), std::invalid_argument);
    EXPECT_EQ(session.targets(), targets);
    session.setValue(Element::C4, 100e-9);
    EXPECT_FALSE(session.useTargetDesign()); // nothing designed yet
    session.designToTargets();
    ASSERT_NE(session.targetDesign(), nullptr);
    // The fixed proportions miss by some 3.6 dB; an independent optimiser
    // over this topology finds 0.21 dB.
    EXPECT_GT(NodalMissDb(session.network(), targets), 1.0);
    ASSERT_TRUE(session.useTargetDesign());
    EXPECT_LT(NodalMissDb(session.network(), targets), 0.5);
    EXPECT_EQ(session.network().C4, 100e-9);
    EXPECT_EQ(session.edited().originOf(Element::C4), ValueOrigin::SetByHand);
    EXPECT_EQ(session.network().R1, 100e3);
    for (Element e :
         {Element::R2, Element::R4, Element::R5, Element::C1, Element::C2, Element::C3}) {
        EXPECT_EQ(session.edited().originOf(e), ValueOrigin::Designed);
    }
    EXPECT_EQ(session.valuesNote(), "designed to targets, values set by hand");
    // The design still answers the values it carried over; a knob leaves
    // it, a load or another design does not.
    session.setKnob(Knob::Bass, 80);
    EXPECT_NE(session.targetDesign(), nullptr);
    session.setLoadOhms(10e3);
    EXPECT_EQ(session.targetDesign(), nullptr);
    session.setLoadOhms(std::nullopt);
    ASSERT_NE(session.targetDesign(), nullptr);
    session.setDesign(DesignOf("47"));
    EXPECT_EQ(session.targetDesign(), nullptr);
}

TEST(EditedValuesSession, ADesignWorkedOutForAnEarlierRequestIsNotTaken) {
    Session session('.');
    session.setDesign(DesignOf("47"));
    const auto earlier = session.targetRequest();
    ASSERT_TRUE(earlier);
    const auto design = Session::DesignFor(*earlier);
    session.setTargets({{10, 100}, {12, 10e3}, 1});
    session.setTargetDesign(*earlier, design);
    EXPECT_EQ(session.targetDesign(), nullptr);
    // Nor does it push aside the design for the targets as they are.
    session.designToTargets();
    ASSERT_NE(session.targetDesign(), nullptr);
    const double miss = session.targetDesign()->continuousReach.largestMissDb;
    session.setTargetDesign(*earlier, design);
    ASSERT_NE(session.targetDesign(), nullptr);
    EXPECT_EQ(session.targetDesign()->continuousReach.largestMissDb, miss);
    EXPECT_EQ(session.targetDesign()->targets.bass.db, 10);
}

// A front end that keeps its values apart from the session (the web page's
// workers) replays them value by value: the same network, origins and words.
TEST(EditedValuesSession, DesignedValuesReplayedInAnotherSessionKeepTheirOrigin) {
    Session designed('.');
    designed.setDesign(DesignOf("100"));
    designed.setValue(Element::C4, 100e-9);
    designed.designToTargets();
    ASSERT_TRUE(designed.useTargetDesign());
    Session replayed('.');
    replayed.setDesign(DesignOf("100"));
    for (Element e : sorvane::analysis::kElements) {
        const double value = sorvane::analysis::ValueOf(designed.network(), e);
        switch (designed.edited().originOf(e)) {
        case ValueOrigin::SetByHand:
            replayed.setValue(e, value);
            break;
        case ValueOrigin::Designed:
            replayed.setDesignedValue(e, value);
            break;
        case ValueOrigin::Calculated:
            break;
        }
    }
    EXPECT_EQ(replayed.network(), designed.network());
    EXPECT_EQ(replayed.edited().origins, designed.edited().origins);
    EXPECT_EQ(replayed.valuesNote(), "designed to targets, values set by hand");
    EXPECT_EQ(replayed.editedValueLines(), designed.editedValueLines());
    // Refused as a value set by hand is: a pot shorter than its ends.
    replayed.setPotEndOhms(1e3);
    EXPECT_THROW(replayed.setDesignedValue(Element::R1, 1.5e3), std::invalid_argument);
    EXPECT_EQ(replayed.network(), designed.network());
    // The calculated value again is no edit.
    replayed.setDesignedValue(
        Element::R2, sorvane::analysis::ValueOf(replayed.calculatedNetwork(), Element::R2));
    EXPECT_EQ(replayed.edited().originOf(Element::R2), ValueOrigin::Calculated);
}

} // namespace
