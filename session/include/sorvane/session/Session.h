// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/analysis/TitleBlock.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/WorstCase.h"
#include "sorvane/core/TextDesign.h"
#include "sorvane/session/Stale.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane::session {

// What a front end remembers between sessions and restores with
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

// The colour of a kept curve's slot, "#rrggbb", the same in the response
// window and on the page: apart from the family's blues, grey and reds, the
// set curve's text colour and the standard curve's green, and from one
// another; each keeps 3:1 against a white or a near-black background. The
// slots past Session::kMaxKeptCurves take the colours again.
std::string_view KeptColour(std::size_t slot);

// The designer's session without a widget: the design, its values (as
// calculated, set by hand or designed to targets), the conditions it is
// analysed under, the series of the standard values and the curves on the
// plot. The response window and the web page show and edit it; the tests
// read it.
class Session {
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

    explicit Session(char separator);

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
    // The values every analysis works on: the design's calculated ones, some
    // set by hand or designed to targets. A new design from the main window
    // starts again from its calculated values: the edits were made against
    // the proportions of the design they replaced.
    const analysis::Network& network() const { return edited_.network; }
    const analysis::EditedNetwork& edited() const { return edited_; }
    const analysis::Network& calculatedNetwork() const { return calculated_; }
    bool valuesEdited() const { return edited_.network != calculated_; }
    // One value as typed (ohms or farads); the calculated value again is no
    // edit. Throws std::invalid_argument, naming the element, for a value the
    // analysis refuses under the conditions and tolerances as chosen (a pot
    // too short for its ends), leaving the values as they were.
    void setValue(analysis::Element element, double value);
    void backToCalculated();
    // "designed to targets", "values set by hand" (both, with a comma), or
    // empty while every value is the calculated one.
    std::string valuesNote() const;
    // "Set by hand: R2 = 10 kΩ, C3 = 47 nF" and "Designed to targets: …",
    // one line for each origin that has values.
    std::vector<std::string> editedValueLines() const;

    // What the designer asks of the network; refused (std::invalid_argument)
    // as analysis::ValidateTargets refuses.
    const analysis::Targets& targets() const { return targets_; }
    void setTargets(const analysis::Targets& targets);
    // Everything a design to the targets depends on: the calculated values
    // with those set by hand (not the designed ones, which it finds again),
    // the conditions with the knobs at centre (it takes its own positions),
    // the targets and the series.
    struct TargetRequest {
        analysis::EditedNetwork start;
        analysis::Conditions conditions;
        analysis::Targets targets;
        analysis::Series resistorSeries = analysis::kDefaultResistorSeries;
        analysis::Series capacitorSeries = analysis::kDefaultCapacitorSeries;
        bool operator==(const TargetRequest&) const = default;
    };
    // None without a design.
    std::optional<TargetRequest> targetRequest() const;
    static analysis::TargetDesign DesignFor(const TargetRequest& request);
    // Works the design out here (the window does it on a thread of its own
    // and hands the result over with setTargetDesign).
    void designToTargets();
    // Taken only while it answers the request as things stand now.
    void setTargetDesign(const TargetRequest& request, const analysis::TargetDesign& design);
    // The last design while it answers the values, conditions and targets
    // as they are; none once any of them changed.
    const analysis::TargetDesign* targetDesign() const;
    // The design's continuous optimum becomes the values; false without one.
    bool useTargetDesign();
    // The designed network and the calculated one at the knobs as set; empty
    // without a design (or without values that differ from the calculated).
    std::vector<analysis::ResponsePoint> targetDesignSweep() const;
    std::vector<analysis::ResponsePoint> calculatedSweep() const;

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

    // What the changes since the last takeStale() left out of date
    // (everything at first): a front end updates just those views. Each
    // result below is worked out once after a change it depends on and kept.
    Stale stale() const { return stale_; }
    Stale takeStale() { return std::exchange(stale_, Stale{}); }

    // The build the parts as bought are studied on (the band, the parts that
    // matter, the noise and the stereo figures): the standard values while
    // they are drawn, else the values as edited.
    const analysis::Network& studiedNetwork();
    // The figures of `sorvane-calc --summary` for the values as edited; none
    // without a design. A knob leaves the figures that name their own knob
    // settings as they are: only the port impedances and the noise, taken at
    // the knobs as set, are worked out again (Result::Ports, Result::Noise).
    const std::optional<analysis::Summary>& summary();
    const std::optional<analysis::PortImpedanceExtremes>& ports();
    // The noise of the studied build, and what the stage after it needs and
    // adds (with the stage's noise as set).
    struct NoiseResult {
        analysis::NoiseFigures figures;
        analysis::StageFigures stage;
    };
    const std::optional<NoiseResult>& noise();
    const analysis::StageNoise& stageNoise() const { return stageNoise_; }
    // Refused (std::invalid_argument) as analysis::MeasureStage refuses.
    void setStageNoise(const analysis::StageNoise& stage);
    // Each part's share of the spread, the parts in the order a table shows
    // them (analysis::RankedParts) and the advice on the part to buy
    // tighter, for the studied build.
    struct SensitivityResult {
        analysis::SensitivityReport report;
        std::vector<analysis::PartSensitivity> ranked;
        std::optional<analysis::TighterPart> tighter;
    };
    const std::optional<SensitivityResult>& sensitivity();
    // The left-right spread of two channels of the studied build, and the
    // words naming the gangs' tracking it assumes.
    struct StereoResult {
        analysis::StereoSpread spread;
        std::string tracking;
    };
    const std::optional<StereoResult>& stereo();

    // Everything the band and the envelope around the curve as set depend
    // on; none without a design or with neither shown. Some 20 ms each, so a
    // front end works them out off its own thread (BandFor) and hands the
    // answer back with setBand.
    struct BandRequest {
        analysis::Network network;
        analysis::Conditions conditions;
        analysis::PartTolerances tolerance;
        bool band = true;
        bool envelope = false;
        bool operator==(const BandRequest&) const = default;
    };
    std::optional<BandRequest> bandRequest();
    // At SweepFrequencies(kDefaultPointsPerDecade): the 5-95 % band with its
    // widest width and that with the taper spread at 0, and the worst-case
    // envelope, each where asked for.
    struct BandAnswer {
        std::vector<double> frequenciesHz;
        std::optional<analysis::SampledBand> band;
        std::optional<analysis::BandWidth> width;
        std::optional<analysis::BandWidth> withoutTaper;
        std::optional<analysis::Envelope> envelope;
    };
    static BandAnswer BandFor(const BandRequest& request);
    // Taken only while it answers the request as things stand now.
    void setBand(const BandRequest& request, BandAnswer answer);
    // The last answer while it answers the state; none once it changed.
    const BandAnswer* band();

    // The files a front end offers for the values as edited; empty without a
    // design. The SPICE netlist writes values set by hand or designed to the
    // last digit and names them under its title line; the parts list buys
    // the standard values. The plot's title block names the design, the
    // conditions, the edited values and, with a band or envelope drawn, the
    // tolerances behind them.
    std::string spiceNetlist() const;
    std::string partsListCsv();
    analysis::TitleBlock titleBlock() const;

    // The family of the knob last moved, one sweep a position of
    // kFamilyPercents. Kept while only that knob moves: a drag sweeps just
    // the curve as set. Empty without a design.
    const std::vector<std::vector<analysis::ResponsePoint>>& familySweeps();
    std::vector<analysis::ResponsePoint> currentSweep() const;
    // The gain in dB of the curve as set at analysis::kReferenceHz, which
    // gains drawn relative start from; none without a design.
    std::optional<double> referenceGainDb() const;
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

    // One value a design to targets found, carried into another session (the
    // web page's workers replay the page's values with each request): taken
    // and refused as setValue takes it, and marked as designed.
    void setDesignedValue(analysis::Element element, double value);
    // The kept curves of another session, carried into this one (the web
    // page starts a session for each design; the kept curves stay).
    void takeKeptCurves(const Session& other) { kept_ = other.kept_; }

private:
    void conditionsChanged();
    void valuesChanged();
    // Forgets the results `stale` names and keeps them for takeStale().
    void changed(Stale stale);
    // What the studied build's change leaves out of date, while the standard
    // values are drawn.
    Stale studiedBuildStale() const;

    char separator_;
    std::optional<core::Design> design_;
    std::optional<core::Design> waiting_;
    analysis::Network calculated_;
    analysis::EditedNetwork edited_;
    analysis::Targets targets_;
    std::optional<std::pair<TargetRequest, analysis::TargetDesign>> targetDesign_;
    SessionChoices choices_ = Defaults();
    Knob lastMoved_ = Knob::Bass;
    std::optional<analysis::StandardChoice> standard_;
    bool standardStale_ = true;
    std::vector<std::vector<analysis::ResponsePoint>> family_;
    // The conditions the family was swept for, with its knob at 0 %.
    std::optional<std::pair<analysis::Conditions, Knob>> familyKey_;
    std::vector<KeptCurve> kept_;
    Stale stale_ = Stale::All();
    analysis::StageNoise stageNoise_;
    std::optional<analysis::Summary> summary_;
    // Whether the summary's port impedances and noise are those at the knobs
    // as set.
    bool summaryAtKnobs_ = false;
    std::optional<analysis::PortImpedanceExtremes> ports_;
    std::optional<NoiseResult> noise_;
    std::optional<SensitivityResult> sensitivity_;
    std::optional<StereoResult> stereo_;
    std::optional<std::pair<BandRequest, BandAnswer>> band_;
};

} // namespace sorvane::session
