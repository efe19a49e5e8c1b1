// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The session's values as edited, set by hand or designed to targets.

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/session/Session.h"

#include <algorithm>

namespace sorvane::session {

void Session::setValue(analysis::Element element, double value) {
    if (!design_) {
        return;
    }
    analysis::EditedNetwork edited = edited_;
    const std::size_t index = static_cast<std::size_t>(element);
    if (value == analysis::ValueOf(calculated_, element)) {
        analysis::ValueOf(edited.network, element) = value;
        edited.origins[index] = analysis::ValueOrigin::Calculated;
    } else {
        const analysis::HandValue hand{element, value};
        // The one home of what a value may be.
        analysis::ValueOf(edited.network, element) = analysis::ValueOf(
            analysis::WithHandValues(edited.network, {&hand, 1}).network, element);
        edited.origins[index] = analysis::ValueOrigin::SetByHand;
    }
    // A pot shorter than its ends, or than the ends of the shortest track
    // the tolerance study builds, is refused before it is taken.
    analysis::Validate(edited.network, choices_.conditions, choices_.tolerance);
    edited_ = edited;
    valuesChanged();
}

void Session::backToCalculated() {
    edited_ = {calculated_, {}};
    valuesChanged();
}

namespace {

bool AnyOf(const analysis::EditedNetwork& edited, analysis::ValueOrigin origin) {
    return std::find(edited.origins.begin(), edited.origins.end(), origin) != edited.origins.end();
}

} // namespace

std::string Session::valuesNote() const {
    using analysis::ValueOrigin;
    std::string note;
    if (AnyOf(edited_, ValueOrigin::Designed)) {
        note = std::string(analysis::OriginName(ValueOrigin::Designed));
    }
    if (AnyOf(edited_, ValueOrigin::SetByHand)) {
        note += (note.empty() ? "values " : ", values ") +
                std::string(analysis::OriginName(ValueOrigin::SetByHand));
    }
    return note;
}

std::vector<std::string> Session::editedValueLines() const {
    using analysis::ValueOrigin;
    std::vector<std::string> lines;
    for (const ValueOrigin origin : {ValueOrigin::SetByHand, ValueOrigin::Designed}) {
        std::string values;
        for (const analysis::Element e : analysis::kElements) {
            if (edited_.originOf(e) == origin) {
                values +=
                    (values.empty() ? "" : ", ") + std::string(analysis::ElementName(e)) + " = " +
                    analysis::FormatQuantity(analysis::ValueOf(edited_.network, e),
                                             analysis::IsCapacitor(e) ? "F" : "Ω", 4, separator_);
            }
        }
        if (!values.empty()) {
            std::string name(analysis::OriginName(origin));
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            lines.push_back(name + ": " + values);
        }
    }
    return lines;
}

void Session::setTargets(const analysis::Targets& targets) {
    analysis::ValidateTargets(targets);
    targets_ = targets;
    changed({Result::Targets, Result::Curves});
}

std::optional<Session::TargetRequest> Session::targetRequest() const {
    if (!design_) {
        return std::nullopt;
    }
    TargetRequest request{{calculated_, {}},
                          choices_.conditions,
                          targets_,
                          choices_.resistorSeries,
                          choices_.capacitorSeries};
    for (const analysis::Element e : analysis::kElements) {
        if (edited_.isSetByHand(e)) {
            analysis::ValueOf(request.start.network, e) = analysis::ValueOf(edited_.network, e);
            request.start.origins[static_cast<std::size_t>(e)] = analysis::ValueOrigin::SetByHand;
        }
    }
    request.conditions.treblePercent = 50;
    request.conditions.bassPercent = 50;
    return request;
}

analysis::TargetDesign Session::DesignFor(const TargetRequest& request) {
    return analysis::DesignToTargets(
        request.start, request.conditions,
        {request.targets, request.resistorSeries, request.capacitorSeries});
}

void Session::designToTargets() {
    if (const std::optional<TargetRequest> request = targetRequest()) {
        targetDesign_.emplace(*request, DesignFor(*request));
        changed({Result::Targets, Result::Curves});
    }
}

void Session::setTargetDesign(const TargetRequest& request, const analysis::TargetDesign& design) {
    if (request == targetRequest()) {
        targetDesign_.emplace(request, design);
        changed({Result::Targets, Result::Curves});
    }
}

const analysis::TargetDesign* Session::targetDesign() const {
    if (!targetDesign_ || targetDesign_->first != targetRequest()) {
        return nullptr;
    }
    return &targetDesign_->second;
}

bool Session::useTargetDesign() {
    const analysis::TargetDesign* designed = targetDesign();
    if (designed == nullptr) {
        return false;
    }
    // Validated as every design is: the pots are the ones as given.
    analysis::Validate(designed->continuous.network, choices_.conditions, choices_.tolerance);
    edited_ = designed->continuous;
    valuesChanged();
    return true;
}

std::vector<analysis::ResponsePoint> Session::targetDesignSweep() const {
    const analysis::TargetDesign* designed = targetDesign();
    if (designed == nullptr) {
        return {};
    }
    return analysis::Response(designed->continuous.network, choices_.conditions).sweep();
}

std::vector<analysis::ResponsePoint> Session::calculatedSweep() const {
    if (!design_ || !valuesEdited()) {
        return {};
    }
    return analysis::Response(calculated_, choices_.conditions).sweep();
}

} // namespace sorvane::session
