// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The names and number styles every front end writes.
#include "sorvane/analysis/Words.h"

#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/analysis/ToleranceBand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

struct NameCase {
    double midShare;
    char separator;
    const char* name;
};

// One name per law: a share the catalogue letters stand for gets its letter
// however the taper was given (10 % is the A law whether typed "A", "log" or
// "10"), any other share none.
TEST(ATaperName, IsOneNamePerLawWithItsCatalogueLetter) {
    for (const NameCase& c :
         {NameCase{0.10, '.', "log 10 % (A)"}, NameCase{0.50, '.', "linear (B)"},
          NameCase{0.90, '.', "reverse log 90 % (C)"}, NameCase{0.15, '.', "log 15 %"},
          NameCase{0.075, ',', "log 7,5 %"}, NameCase{0.80, '.', "reverse log 80 %"}}) {
        EXPECT_EQ(TaperName(Taper(c.midShare), c.separator), c.name) << c.midShare;
    }
    EXPECT_EQ(TaperName(*ParseTaper("c")), "reverse log 90 % (C)");
    EXPECT_EQ(TaperName(*ParseTaper("log")), "log 10 % (A)");
    EXPECT_EQ(CatalogueTaperNames(), "log 10 % (A), linear (B), reverse log 90 % (C)");
}

struct FixedCase {
    double value;
    int places;
    char separator;
    bool sign;
    const char* text;
};

TEST(AFixedNumber, KeepsItsPlacesSignAndSeparator) {
    for (const FixedCase& c :
         {FixedCase{-21.704, 2, '.', false, "-21.70"},
          FixedCase{17.25, 1, ',', true, "+17,2"}, // ties to even, as printf
          FixedCase{0.0, 1, '.', true, "+0.0"}, FixedCase{-0.04, 1, ',', true, "-0,0"},
          FixedCase{1234.5, 0, '.', false, "1234"}}) {
        EXPECT_EQ(FormatFixed(c.value, c.places, c.separator, c.sign), c.text) << c.value;
    }
}

TEST(AQuantity, IsWrittenWithItsUnitSignAndAPrefix) {
    EXPECT_EQ(HertzText(20000), "20 kHz");
    EXPECT_EQ(HertzText(20.0), "20 Hz");
    EXPECT_EQ(OhmsText(4660.4, ','), "4,66 k\xCE\xA9");
    EXPECT_EQ(FaradsText(22e-9), "22 nF");
    EXPECT_EQ(FaradsText(1e-6), "1 \xC2\xB5"
                                "F");
    EXPECT_EQ(DecibelsText(-3.0, '.', true), "-3.00 dB");
}

// Each width to the places its own standard error supports: two for an
// error of 0.03 dB, three for one of 0.005 dB.
TEST(TheBandWidths, AreOneSentenceWithTheirErrors) {
    EXPECT_EQ(BandWidthsText({3.9182, 0.03}, {1.7349, 0.005}),
              "Middle 90 % of builds: 3.92 dB \u00b1 0.03 dB; without the taper spread, which the "
              "listener corrects by turning the knob: 1.735 dB \u00b1 0.005 dB.");
    EXPECT_EQ(BandWidthsText({12.25, 0.4}, {0.5, 0.0}, ','),
              "Middle 90 % of builds: 12,2 dB \u00b1 0,4 dB; without the taper spread, which the "
              "listener corrects by turning the knob: 0,50 dB \u00b1 0,00 dB.");
}

struct ReachCase {
    TargetReach reach;
    char separator;
    const char* text;
};

// Boost and cut always signed; one that rounds to nothing reads "+0.00",
// whichever side of zero it came from and whatever the separator.
TEST(AReach, NamesBothShelvesTheCentreAndTheLargestMiss) {
    for (const ReachCase& c :
         {ReachCase{{12.004, -11.8, 12.1, -12.0, 0.404, 0.213},
                    '.',
                    "bass +12.00/-11.80 dB, treble +12.10/-12.00 dB, centre 0.40 dB; largest "
                    "miss 0.21 dB"},
          ReachCase{{0.004, -0.004, 3.457, -0.006, 1.0, 12.0},
                    ',',
                    "bass +0,00/+0,00 dB, treble +3,46/-0,01 dB, centre 1,00 dB; largest "
                    "miss 12,00 dB"}}) {
        EXPECT_EQ(ReachText(c.reach, c.separator), c.text);
    }
}

TEST(ADesignToTargets, IsTheVerdictAndThreeReaches) {
    TargetDesign design;
    design.startReach = {10.0, -10.0, 9.0, -9.0, 0.5, 3.0};
    design.continuousReach = {11.9, -12.0, 12.0, -12.0, 0.3, 0.104};
    design.standardReach = {11.5, -12.2, 12.0, -11.9, 0.6, 0.5};
    design.met = true;
    const std::vector<std::string> met = TargetDesignLines(design, Series::E24, Series::E12);
    EXPECT_EQ(met, (std::vector<std::string>{
                       "The targets are met: the design misses by at most 0.10 dB.",
                       "Fixed proportions: bass +10.00/-10.00 dB, treble +9.00/-9.00 dB, centre "
                       "0.50 dB; largest miss 3.00 dB",
                       "Designed: bass +11.90/-12.00 dB, treble +12.00/-12.00 dB, centre 0.30 dB; "
                       "largest miss 0.10 dB",
                       "In standard values (E24, E12): bass +11.50/-12.20 dB, treble "
                       "+12.00/-11.90 dB, centre 0.60 dB; largest miss 0.50 dB"}));
    design.met = false;
    EXPECT_EQ(TargetDesignLines(design, Series::E96, Series::E6, ',').front(),
              "The targets cannot be met: the closest design misses by 0,10 dB.");
}

} // namespace
} // namespace sorvane::analysis
