// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/core/TextDesign.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::response {

// What the response window remembers between sessions and restores with
// "Reset to defaults": knobs, taper, source and load, the standard series and
// the switches.
struct SessionChoices {
    analysis::Conditions conditions;
    analysis::Series resistorSeries = analysis::kDefaultResistorSeries;
    analysis::Series capacitorSeries = analysis::kDefaultCapacitorSeries;
    bool drawStandard = false;
    // The parts' tolerances, with the analysis' defaults; the 5-95 % band
    // and the worst-case envelope around the curve as set.
    analysis::PartTolerances tolerance;
    bool showBand = true;
    bool showEnvelope = false;
    // Gains drawn relative to the curve as set at 1 kHz (boost and cut).
    bool relativeGain = false;

    bool operator==(const SessionChoices&) const = default;
};

// A curve the designer kept to compare against, with the words naming it.
struct KeptCurve {
    std::string label;
    std::vector<analysis::ResponsePoint> points;
    // Its colour, kept for its life: the first one no other kept curve has,
    // so removing one curve leaves the others' colours as they were.
    std::size_t colourSlot = 0;
};

// The state of the response window without a widget: the design, its
// network, the conditions it is analysed under, the series of the standard
// values and the curves on the plot. The window shows it; the tests read it.
class ResponseSession {
public:
    enum class Knob { Treble, Bass };

    // The family of the knob last moved is drawn at these positions.
    static constexpr std::array<int, 5> kFamilyPercents = {0, 25, 50, 75, 100};
    static constexpr std::size_t kMaxKeptCurves = 8;

    // The one home of the window's first-run choices: the command line's
    // (an ideal source, an open load, a log pot with 10 % at centre, knobs
    // at centre), so that the window's figures agree with
    // `sorvane-calc --summary` for the same input.
    static SessionChoices Defaults();

    explicit ResponseSession(char separator);

    char separator() const { return separator_; }

    // A new design (none: nothing to show yet). The kept curves stay.
    void setDesign(const std::optional<core::Design>& design);
    // A new design as it comes from the main window: shown, or, when only
    // the pot ends as chosen keep it from being drawn (ends of 2 kΩ kept from
    // a 22 kΩ design when a 2.2 kΩ one comes), waiting while the last valid
    // design stays, until setPotEndOhms gives ends that fit it. Whether it
    // waits; what else the analysis refuses is thrown as setDesign throws.
    bool offerDesign(const std::optional<core::Design>& design);
    const std::optional<core::Design>& waitingDesign() const { return waiting_; }
    // The largest pot end resistance, exclusive, that a design holds with
    // the tolerances as chosen: half the shortest track the study builds.
    double potEndLimitOhms(const core::Design& design) const;
    const std::optional<core::Design>& design() const { return design_; }
    const analysis::Network& network() const { return network_; }

    const SessionChoices& choices() const { return choices_; }
    const analysis::Conditions& conditions() const { return choices_.conditions; }
    void setChoices(const SessionChoices& choices);
    void setKnob(Knob knob, double percent);
    Knob lastMoved() const { return lastMoved_; }
    // Both pots' tapers, or one pot's.
    void setTaper(const analysis::Taper& taper);
    void setTaper(Knob knob, const analysis::Taper& taper);
    void setPotEndOhms(double ohms);
    void setTolerance(const analysis::PartTolerances& tolerance);
    void setShowBand(bool show);
    void setShowEnvelope(bool show);
    void setRelativeGain(bool relative);
    void setSourceOhms(double ohms);
    void setLoadOhms(std::optional<double> ohms);
    void setLoadFarads(double farads);
    void setSeries(analysis::Series resistors, analysis::Series capacitors);
    void setDrawStandard(bool draw);

    // The standard values for the design, the conditions and the series;
    // none without a design.
    const std::optional<analysis::StandardChoice>& standardChoice();

    // The family of the knob last moved, one sweep a position of
    // kFamilyPercents. Kept while only that knob moves: a drag sweeps just
    // the curve as set. Empty without a design.
    const std::vector<std::vector<analysis::ResponsePoint>>& familySweeps();
    std::vector<analysis::ResponsePoint> currentSweep() const;
    // With standard values; empty without a design.
    std::vector<analysis::ResponsePoint> standardSweep();

    // "47k" (with the separator: "4,7k"), empty without a design.
    std::string designName() const;
    // "47k, treble 70 %, bass 50 %, log 10 %": the curve as set (with a
    // taper per pot when they differ: "treble 70 % log 10 %, bass 50 % linear").
    std::string currentLabel() const;
    // Adds the curve as set to the kept ones; false when there is no design
    // or kMaxKeptCurves are kept already.
    bool keepCurrent();
    void removeKept(std::size_t index);
    const std::vector<KeptCurve>& kept() const { return kept_; }

private:
    void conditionsChanged();

    char separator_;
    std::optional<core::Design> design_;
    std::optional<core::Design> waiting_;
    analysis::Network network_;
    SessionChoices choices_ = Defaults();
    Knob lastMoved_ = Knob::Bass;
    std::optional<analysis::StandardChoice> standard_;
    bool standardStale_ = true;
    std::vector<std::vector<analysis::ResponsePoint>> family_;
    // The conditions the family was swept for, with its knob at 0 %.
    std::optional<std::pair<analysis::Conditions, Knob>> familyKey_;
    std::vector<KeptCurve> kept_;
};

} // namespace sorvane::response
