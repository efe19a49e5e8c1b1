// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// Which part matters: the table's order and the advice under it by one rule.
#include "HandDesign.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/Words.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane::analysis {
namespace {

struct RuleCase {
    const char* name;
    double potOhms;
    double endOhms;
};

// At 47 k the largest share anywhere in the band (the bass taper's, at 20 Hz)
// and the largest at 100 Hz, 1 kHz or 10 kHz (the treble taper's) belong to
// different parts: a table ranked by the one and advice by the other
// contradict each other. Pot ends of 2 kΩ on 22 kΩ move the worst frequency.
TEST(WhichPartMatters, RanksAndAdvisesByTheShareWhereTheSpreadIsLargest) {
    for (const RuleCase& c : {RuleCase{"47k", 47e3, 0}, RuleCase{"22k, 2k ends", 22e3, 2e3}}) {
        Conditions conditions;
        conditions.potEndOhms = c.endOhms;
        const SensitivityReport report =
            AnalyseSensitivity(HandDesign(c.potOhms), conditions, PartTolerances{});
        const std::vector<PartSensitivity> ranked = RankedParts(report);
        ASSERT_EQ(ranked.size(), report.parts.size()) << c.name;
        EXPECT_EQ(ranked.front().part, report.mostSensitive) << c.name;
        EXPECT_EQ(ranked.front().shareAtWorst, report.mostSensitiveShare) << c.name;
        double total = 0;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            total += ranked[i].shareAtWorst;
            if (i > 0) {
                EXPECT_GE(ranked[i - 1].shareAtWorst, ranked[i].shareAtWorst) << c.name << i;
            }
        }
        // Shares of one variance: they add up to the whole of it.
        EXPECT_NEAR(total, 1.0, 1e-12) << c.name;
        // The advice names the table's first part and the frequency of its share.
        const std::string advice = MattersMostText(report, std::nullopt);
        EXPECT_EQ(advice.rfind(std::string(Designator(ranked.front().part)) + " gives ", 0), 0U)
            << c.name << ": " << advice;
        EXPECT_NE(advice.find(" of the spread at " + HertzText(report.worstHz)), std::string::npos)
            << c.name << ": " << advice;
    }
}

} // namespace
} // namespace sorvane::analysis
