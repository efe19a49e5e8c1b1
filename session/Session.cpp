// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/session/Session.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sorvane::session {

namespace {

// What each kind of change leaves out of date. The design's own figures
// name their knob settings, the standard values' worst change and the
// design to the targets take fixed ones: a knob leaves them alone. The
// tolerances decide only the study of the parts as bought.
constexpr Stale kAfterKnob = {Result::Ports, Result::Noise,  Result::Sensitivity, Result::Stereo,
                              Result::Band,  Result::Curves, Result::Choices};
constexpr Stale kAfterConditions =
    kAfterKnob | Stale{Result::Standard, Result::Summary, Result::Targets};
constexpr Stale kAfterValues = kAfterConditions.without(Result::Choices) | Result::Values;
constexpr Stale kAfterTolerance = {Result::Sensitivity, Result::Stereo, Result::Band,
                                   Result::Choices};
constexpr Stale kStudiedBuild = {Result::Noise, Result::Sensitivity, Result::Stereo, Result::Band,
                                 Result::Curves};

} // namespace

SessionChoices Session::Defaults() {
    // analysis::Conditions starts as the command line does: knobs at centre,
    // a log pot, an ideal source and an open load.
    return SessionChoices{};
}

Session::Session(char separator) : separator_(separator) {}

void Session::setDesign(const std::optional<core::Design>& design) {
    analysis::Network network;
    if (design) {
        network = analysis::Network::fromDesign(design->potKiloOhms, design->values);
        // A design the calculation never makes is refused before it replaces
        // the one shown.
        analysis::Validate(network, choices_.conditions);
    }
    design_ = design;
    calculated_ = network;
    edited_ = {network, {}};
    targetDesign_.reset();
    familyKey_.reset();
    changed(Stale::All().without(Result::Choices));
}

bool Session::offerDesign(const std::optional<core::Design>& design) {
    if (design) {
        const analysis::Network network =
            analysis::Network::fromDesign(design->potKiloOhms, design->values);
        try {
            analysis::Validate(network, choices_.conditions, choices_.tolerance);
        } catch (const std::invalid_argument&) {
            analysis::Conditions idealEnds = choices_.conditions;
            idealEnds.potEndOhms = 0.0;
            // Thrown again when the design is refused for anything else.
            analysis::Validate(network, idealEnds, choices_.tolerance);
            waiting_ = design;
            changed(Result::Values);
            return true;
        }
    }
    setDesign(design);
    waiting_.reset();
    return false;
}

double Session::potEndLimitOhms(const core::Design& design) const {
    return analysis::ShortestTrackOhms(
               analysis::Network::fromDesign(design.potKiloOhms, design.values),
               choices_.tolerance) /
           2.0;
}

void Session::setChoices(const SessionChoices& choices) {
    choices_ = choices;
    changed(Stale::All().without({Result::Values, Result::Kept}));
}

void Session::setKnob(Knob knob, double percent) {
    (knob == Knob::Treble ? choices_.conditions.treblePercent : choices_.conditions.bassPercent) =
        percent;
    lastMoved_ = knob;
    changed(kAfterKnob);
}

void Session::setTaper(const analysis::Taper& taper) {
    choices_.conditions.trebleTaper = taper;
    choices_.conditions.bassTaper = taper;
    conditionsChanged();
}

void Session::setTaper(Knob knob, const analysis::Taper& taper) {
    (knob == Knob::Treble ? choices_.conditions.trebleTaper : choices_.conditions.bassTaper) =
        taper;
    conditionsChanged();
}

void Session::setPotEndOhms(double ohms) {
    analysis::Conditions conditions = choices_.conditions;
    conditions.potEndOhms = ohms;
    if (waiting_) {
        // The waiting design decides, not the one shown in its place.
        analysis::Validate(analysis::Network::fromDesign(waiting_->potKiloOhms, waiting_->values),
                           conditions, choices_.tolerance);
        choices_.conditions = conditions;
        conditionsChanged();
        setDesign(std::exchange(waiting_, std::nullopt));
        return;
    }
    if (design_) {
        // An end resistance the pot cannot hold, or that the shortest track
        // of the tolerance study cannot, is refused before it is taken.
        analysis::Validate(edited_.network, conditions, choices_.tolerance);
    }
    choices_.conditions = conditions;
    conditionsChanged();
}

void Session::setTolerance(const analysis::PartTolerances& tolerance) {
    if (design_) {
        // A wider pot tolerance shortens the shortest track the study builds,
        // which must still hold the end resistance.
        analysis::Validate(edited_.network, choices_.conditions, tolerance);
    } else {
        analysis::Validate(tolerance);
    }
    choices_.tolerance = tolerance;
    changed(kAfterTolerance);
}

void Session::setShowBand(bool show) {
    choices_.showBand = show;
    changed({Result::Band, Result::Choices});
}

void Session::setShowEnvelope(bool show) {
    choices_.showEnvelope = show;
    changed({Result::Band, Result::Choices});
}

void Session::setRelativeGain(bool relative) {
    choices_.relativeGain = relative;
    changed({Result::Curves, Result::Choices});
}

void Session::setSourceOhms(double ohms) {
    choices_.conditions.sourceOhms = ohms;
    conditionsChanged();
}

void Session::setLoadOhms(std::optional<double> ohms) {
    choices_.conditions.loadOhms = ohms;
    conditionsChanged();
}

void Session::setLoadFarads(double farads) {
    choices_.conditions.loadFarads = farads;
    conditionsChanged();
}

void Session::setSeries(analysis::Series resistors, analysis::Series capacitors) {
    choices_.resistorSeries = resistors;
    choices_.capacitorSeries = capacitors;
    // The design to the targets is for the series: its curve goes with it.
    changed(Stale{Result::Standard, Result::Targets, Result::Curves, Result::Choices} |
            studiedBuildStale());
}

void Session::setDrawStandard(bool draw) {
    choices_.drawStandard = draw;
    changed(kStudiedBuild | Result::Choices);
}

void Session::conditionsChanged() {
    changed(kAfterConditions);
}

Stale Session::studiedBuildStale() const {
    return choices_.drawStandard ? kStudiedBuild : Stale{};
}

const std::optional<analysis::StandardChoice>& Session::standardChoice() {
    if (standardStale_) {
        standard_.reset();
        if (design_) {
            standard_ =
                analysis::ChooseStandardValues(edited_.network, choices_.conditions,
                                               choices_.resistorSeries, choices_.capacitorSeries);
        }
        standardStale_ = false;
    }
    return standard_;
}

const std::vector<std::vector<analysis::ResponsePoint>>& Session::familySweeps() {
    if (!design_) {
        family_.clear();
        familyKey_.reset();
        return family_;
    }
    const bool treble = lastMoved_ == Knob::Treble;
    analysis::Conditions key = choices_.conditions;
    (treble ? key.treblePercent : key.bassPercent) = 0;
    if (!familyKey_ || familyKey_->first != key || familyKey_->second != lastMoved_) {
        family_.clear();
        for (const int percent : kFamilyPercents) {
            analysis::Conditions family = choices_.conditions;
            (treble ? family.treblePercent : family.bassPercent) = percent;
            family_.push_back(analysis::Response(edited_.network, family).sweep());
        }
        familyKey_.emplace(key, lastMoved_);
    }
    return family_;
}

std::vector<analysis::ResponsePoint> Session::currentSweep() const {
    if (!design_) {
        return {};
    }
    return analysis::Response(edited_.network, choices_.conditions).sweep();
}

std::optional<double> Session::referenceGainDb() const {
    if (!design_) {
        return std::nullopt;
    }
    return analysis::Response(edited_.network, choices_.conditions)
        .at(analysis::kReferenceHz)
        .magnitudeDb;
}

std::vector<analysis::ResponsePoint> Session::standardSweep() {
    const std::optional<analysis::StandardChoice>& choice = standardChoice();
    if (!choice) {
        return {};
    }
    return analysis::Response(choice->network, choices_.conditions).sweep();
}

std::string Session::designName() const {
    if (!design_) {
        return {};
    }
    // Six digits give back every pot value the calculation accepts as typed
    // (47, 4.7, 33.3, 15000) from its single-precision value.
    return analysis::FormatNumber(design_->potKiloOhms, 6, separator_) + "k";
}

std::string Session::currentLabel() const {
    const analysis::Conditions& c = choices_.conditions;
    const std::string note = valuesNote();
    const std::string name = note.empty() ? designName() : designName() + " " + note;
    const std::string treble =
        "treble " + analysis::FormatNumber(c.treblePercent, 3, separator_) + " %";
    const std::string bass = "bass " + analysis::FormatNumber(c.bassPercent, 3, separator_) + " %";
    if (c.trebleTaper == c.bassTaper) {
        return name + ", " + treble + ", " + bass + ", " +
               analysis::TaperName(c.trebleTaper, separator_);
    }
    return name + ", " + treble + " " + analysis::TaperName(c.trebleTaper, separator_) + ", " +
           bass + " " + analysis::TaperName(c.bassTaper, separator_);
}

void Session::valuesChanged() {
    familyKey_.reset();
    changed(kAfterValues);
}

bool Session::keepCurrent() {
    if (!design_ || kept_.size() >= kMaxKeptCurves) {
        return false;
    }
    std::size_t slot = 0;
    while (std::any_of(kept_.begin(), kept_.end(),
                       [slot](const KeptCurve& kept) { return kept.colourSlot == slot; })) {
        ++slot;
    }
    kept_.push_back({currentLabel(), currentSweep(), slot});
    changed({Result::Kept, Result::Curves});
    return true;
}

void Session::removeKept(std::size_t index) {
    if (index >= kept_.size()) {
        throw std::out_of_range("no kept curve " + std::to_string(index));
    }
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(index));
    changed({Result::Kept, Result::Curves});
}

void Session::setDesignedValue(analysis::Element element, double value) {
    setValue(element, value);
    const std::size_t index = static_cast<std::size_t>(element);
    if (edited_.origins[index] == analysis::ValueOrigin::SetByHand) {
        edited_.origins[index] = analysis::ValueOrigin::Designed;
    }
}

std::string_view KeptColour(std::size_t slot) {
    static constexpr std::array<std::string_view, Session::kMaxKeptCurves> kColours = {
        "#a05cd6", "#008b8b", "#c07000", "#e0457b", "#6b8e23", "#b8860b", "#a07060", "#e040fb"};
    return kColours[slot % kColours.size()];
}

} // namespace sorvane::session
