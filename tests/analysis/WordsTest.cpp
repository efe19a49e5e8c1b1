// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The names and number styles every front end writes.
#include "sorvane/analysis/Words.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace sorvane::analysis
