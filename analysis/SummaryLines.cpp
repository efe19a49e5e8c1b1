// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/SummaryLines.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/SourceLoadFit.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Words.h"

namespace sorvane::analysis {

namespace {

class Lines {
public:
    explicit Lines(char separator) : separator_(separator) {}

    void add(std::string_view caption, std::string text) {
        lines_.push_back({std::string(caption), std::move(text)});
    }
    std::string db(double value, bool sign = false, int places = 2) const {
        return DecibelsText(value, separator_, sign, places);
    }
    std::string boostAndCut(double boost, double cut) const {
        return db(boost, true) + ", " + db(cut, true);
    }
    std::string ohms(double value) const { return OhmsText(value, separator_); }
    std::string hz(double value) const { return HertzText(value, separator_); }
    std::string farads(double value) const { return FaradsText(value, separator_); }
    std::string number(double value, int digits = 3) const {
        return FormatNumber(value, digits, separator_);
    }
    std::string fixed(double value, int places, bool sign = false) const {
        return FormatFixed(value, places, separator_, sign);
    }
    std::string where(double ohms, double hz) const {
        return this->ohms(ohms) + " at " + this->hz(hz);
    }
    std::string where(const KnobSquareExtreme& e) const {
        return where(e.ohms, e.hz) + " (treble " + number(e.treblePercent) + " %, bass " +
               number(e.bassPercent) + " %)";
    }
    void rotation(const KnobAction& action, const char* knob, const char* at) {
        std::string text;
        for (double value : action.db) {
            text += text.empty() ? "" : " ";
            text += fixed(value, 1, value != 0.0);
        }
        add(std::string(knob) + " at " + at + " by rotation 0, 10 .. 100 %",
            text + " dB; the last 10 % gives " + fixed(action.lastTenthDb(), 1) + " of the " +
                fixed(action.boostDb(), 1) + " dB boost");
    }
    std::vector<FigureLine> take() { return std::move(lines_); }

private:
    char separator_;
    std::vector<FigureLine> lines_;
};

void SourceLoadLines(const Summary& summary, Lines& l) {
    if (summary.hasSourceOrLoad) {
        l.add("Source and load, at the nine knob settings",
              "shape ±" + l.db(summary.sourceLoad.shapeDb) + ", level " +
                  l.db(summary.sourceLoad.levelDb, true));
    } else {
        l.add("Source and load", "none attached");
    }
    const R1Range& buildable = summary.buildableR1;
    l.add("R1 that can be built (C4 up to " + l.farads(kLargestFilmC4Farads) + ", C1 from " +
              l.farads(kSmallestC1Farads) + ", pots of " + l.ohms(kSmallestSoldPotOhms) + " to " +
              l.ohms(kLargestSoldPotOhms) + ", input impedance from " +
              l.ohms(kLowestDrivableOhms) + ")",
          l.ohms(buildable.lowestOhms) + " to " + l.ohms(buildable.highestOhms));
    const std::string within =
        "R1 that keeps the shape within ±" + l.fixed(kShapeToleranceDb, 1) + " dB";
    const SuitableR1& fit = summary.suitableR1;
    if (!summary.hasSourceOrLoad) {
        l.add(within, "none needed, nothing attached");
    } else if (fit.lowestOhms && fit.highestOhms) {
        l.add(within + " and can be built",
              l.ohms(*fit.lowestOhms) + " to " + l.ohms(*fit.highestOhms));
    } else {
        l.add(within + " and can be built",
              "none; closest " + l.ohms(fit.bestOhms) + " with ±" + l.db(fit.bestShapeDb));
    }
}

// The network's own thermal noise: what the stage after it must stay below.
void NoiseLines(const NoiseFigures& noise, Lines& l) {
    const auto microvolts = [&l](double volts) { return l.number(volts * 1e6) + " µV"; };
    l.add("Output noise over 20 Hz to 20 kHz at 300 K", microvolts(noise.volts) + ", A-weighted " +
                                                            microvolts(noise.aWeightedVolts) +
                                                            " (knobs as set)");
    l.add("Signal-to-noise ratio, 1 V in, both knobs at centre",
          l.db(noise.snrDb, false, 1) + ", A-weighted " + l.db(noise.aWeightedSnrDb, false, 1));
}

} // namespace

std::vector<FigureLine> SummaryFigureLines(const Summary& s, char separator) {
    Lines l(separator);
    l.add(caption::kLossAt1kHz, l.db(s.lossAt1kHzDb));
    l.add(caption::kBassAt100Hz, l.boostAndCut(s.bassBoostDb, s.bassCutDb));
    l.add(caption::kTrebleAt10kHz, l.boostAndCut(s.trebleBoostDb, s.trebleCutDb));
    l.add(caption::kBassAt20Hz, l.boostAndCut(s.bassBoostAt20HzDb, s.bassCutAt20HzDb));
    l.add(caption::kTrebleAt20kHz, l.boostAndCut(s.trebleBoostAt20kHzDb, s.trebleCutAt20kHzDb));
    l.add(caption::kCentreSpread, l.db(s.centreSpreadDb));
    l.add(caption::kMinInputImpedance, l.where(s.minInputImpedanceOhms, s.minInputImpedanceHz));
    l.add(caption::kMinInputImpedanceAllKnobs, l.where(s.allKnobs.minInput));
    l.add(caption::kMaxOutputImpedance, l.where(s.maxOutputImpedanceOhms, s.maxOutputImpedanceHz));
    l.add(caption::kMaxOutputImpedanceAllKnobs, l.where(s.allKnobs.maxOutput));
    l.rotation(s.evenness.bass, "Bass", "100 Hz");
    l.rotation(s.evenness.treble, "Treble", "10 kHz");
    l.add(caption::kFlattestTaper, l.fixed(100 * s.flattestTaper.midShare, 1) +
                                       " % at mid rotation, centre curve " +
                                       l.db(s.flattestTaper.spreadDb) + " peak to peak");
    SourceLoadLines(s, l);
    NoiseLines(s.noise, l);
    return l.take();
}

std::vector<FigureLine> StageFigureLines(const StageFigures& stage, const StageNoise& noise,
                                         char separator) {
    Lines l(separator);
    const auto microvolts = [&l](double volts) { return l.number(volts * 1e6) + " µV"; };
    l.add("Make-up gain of the next stage, back to the input level at 1 kHz, both knobs at centre",
          l.db(stage.makeUpGainDb));
    // The densities in the units of their options, which the next stage's
    // datasheet gives (a JFET's 10 fA/√Hz is 0.01 pA/√Hz).
    l.add("After a stage of " + l.number(noise.voltsPerRootHz * 1e9) + " nV/√Hz and " +
              l.number(noise.ampsPerRootHz * 1e12) + " pA/√Hz",
          "noise at its input " + microvolts(stage.volts) + ", A-weighted " +
              microvolts(stage.aWeightedVolts) + "; signal-to-noise ratio " +
              l.db(stage.snrDb, false, 1) + ", A-weighted " + l.db(stage.aWeightedSnrDb, false, 1));
    return l.take();
}

} // namespace sorvane::analysis
