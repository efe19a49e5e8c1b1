// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Words.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/analysis/ToleranceBand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace sorvane::analysis {

// Finds the letter by building the taper of each one and comparing, so the table of laws stays in
// Taper alone.
char CatalogueLetterOf(const Taper& taper) {
    for (const char letter : {'A', 'B', 'C'}) {
        if (Taper::fromCatalogueLetter(letter) == taper) {
            return letter;
        }
    }
    // No catalogue taper matches; TaperName tests for this zero and leaves the bracket out.
    return 0;
}

// The share at mid-travel is shown in percent: 0.1 reads as a log taper of 10 %, 0.9 as a reverse
// log one of 90 %. A linear taper gets no figure.
std::string TaperName(const Taper& taper, char separator) {
    std::string name = "linear";
    if (!taper.isLinear()) {
        name = std::string(taper.midShare() > Taper::kLinearMidShare ? "reverse log " : "log ") +
               FormatNumber(100.0 * taper.midShare(), 3, separator) + " %";
    }
    if (const char letter = CatalogueLetterOf(taper); letter != 0) {
        name += std::string(" (") + letter + ")";
    }
    return name;
}

// Follows the same split as PartTolerances::taperPercentOf, so the names match the percentages the
// analysis applies to the two pots. Each tolerance is listed once even if both pots use it, and
// the list is never empty, as a taper is either linear or not.
std::vector<NamedPercent> TaperTolerances(const Taper& treble, const Taper& bass,
                                          const PartTolerances& tolerances) {
    std::vector<NamedPercent> named;
    if (!treble.isLinear() || !bass.isLinear()) {
        named.push_back({"taper spread", tolerances.taperSpreadPercent});
    }
    if (treble.isLinear() || bass.isLinear()) {
        named.push_back({"linear law", tolerances.linearLawPercent});
    }
    return named;
}

std::string CatalogueTaperNames(char separator) {
    std::string names;
    for (const char letter : {'A', 'B', 'C'}) {
        names += names.empty() ? "" : ", ";
        // The dereference relies on Taper accepting all three letters; one it does not know must
        // not be added to this list.
        names += TaperName(*Taper::fromCatalogueLetter(letter), separator);
    }
    return names;
}

// With two places, a comma and the sign asked for, 2.5 becomes "+2,50". Zero gets a plus too, but
// a small negative value that rounds to zero keeps its minus: -0.001 becomes "-0.00".
std::string FormatFixed(double value, int places, char separator, bool sign) {
    // to_chars, not printf: the response window runs under the user's
    // LC_NUMERIC, where printf would already write a comma.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, places);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    if (sign && !text.empty() && text.front() != '-') {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string OhmsText(double ohms, char separator) {
    return FormatQuantity(ohms, "Ω", 3, separator);
}

std::string FaradsText(double farads, char separator) {
    return FormatQuantity(farads, "F", 3, separator);
}

std::string HertzText(double hertz, char separator) {
    return FormatQuantity(hertz, "Hz", 3, separator);
}

std::string DecibelsText(double db, char separator, bool sign, int places) {
    return FormatFixed(db, places, separator, sign) + " dB";
}

// The error sets the decimals of both figures, so the value shows no finer digits than its
// uncertainty bears out: 1.234 with an error of 0.03 dB reads "1.23 dB ± 0.03 dB", with 0.2 dB
// "1.2 dB ± 0.2 dB". An error of zero falls back to two places.
std::string WithErrorText(double value, double error, std::string_view unit, char separator) {
    const int places = PlacesOfError(error);
    // Without a unit the space goes too, so no stray blank is left before the ± or at the end.
    const std::string space = unit.empty() ? "" : " ";
    const std::string suffix = space + std::string(unit);
    return FormatFixed(value, places, separator) + suffix + " \u00b1 " +
           FormatFixed(error, places, separator) + suffix;
}

// Each width is rounded by its own error, so the two may show different numbers of decimals.
std::string BandWidthsText(const BandWidth& band, const BandWidth& withoutTaper, char separator) {
    return "Middle 90 % of builds: " +
           WithErrorText(band.widthDb, band.standardErrorDb, "dB", separator) +
           "; without the taper spread, which the listener corrects by turning the knob: " +
           WithErrorText(withoutTaper.widthDb, withoutTaper.standardErrorDb, "dB", separator) + ".";
}

namespace {

// Two places; a gain or change that rounds to zero reads "+0.00", a gain
// of nothing rather than a cut.
std::string SignedDb(double db, char separator) {
    // 0.005 is half of the last place shown. Without the test, FormatFixed would turn -0.004 into
    // "-0.00".
    return FormatFixed(std::abs(db) < 0.005 ? 0.0 : db, 2, separator, true);
}

} // namespace

// Boosts, cuts and changes of direction need their sign; the centre spread and the largest miss
// are written without one.
std::string ReachText(const TargetReach& r, char separator) {
    return "bass " + SignedDb(r.bassBoostDb, separator) + "/" + SignedDb(r.bassCutDb, separator) +
           " dB, treble " + SignedDb(r.trebleBoostDb, separator) + "/" +
           SignedDb(r.trebleCutDb, separator) + " dB, centre " +
           FormatFixed(r.centreSpreadDb, 2, separator) + " dB; largest miss " +
           FormatFixed(r.largestMissDb, 2, separator) + " dB";
}

std::vector<std::string> TargetDesignLines(const TargetDesign& design, Series resistors,
                                           Series capacitors, char separator) {
    // The verdict quotes the miss of the continuous design, before rounding to standard values, so
    // the last line may show a different one.
    const std::string miss = FormatFixed(design.continuousReach.largestMissDb, 2, separator);
    // The wording follows design.met alone; the miss is not compared with any limit here.
    return {design.met ? "The targets are met: the design misses by at most " + miss + " dB."
                       : "The targets cannot be met: the closest design misses by " + miss + " dB.",
            "Fixed proportions: " + ReachText(design.startReach, separator),
            "Designed: " + ReachText(design.continuousReach, separator),
            "In standard values (" + std::string(SeriesName(resistors)) + ", " +
                std::string(SeriesName(capacitors)) +
                "): " + ReachText(design.standardReach, separator)};
}

} // namespace sorvane::analysis
