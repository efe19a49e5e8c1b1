// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The session's results: each worked out on the first request after a change
// that left it out of date, and kept until the next such change.

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/session/Session.h"

#include <utility>

namespace sorvane::session {

void Session::changed(Stale stale) {
    stale_ |= stale;
    if (stale.has(Result::Standard)) {
        standardStale_ = true;
    }
    if (stale.has(Result::Summary)) {
        summary_.reset();
    }
    if (stale.any({Result::Ports, Result::Noise})) {
        summaryAtKnobs_ = false;
    }
    if (stale.has(Result::Ports)) {
        ports_.reset();
    }
    if (stale.has(Result::Noise)) {
        noise_.reset();
    }
    if (stale.has(Result::Sensitivity)) {
        sensitivity_.reset();
    }
    if (stale.has(Result::Stereo)) {
        stereo_.reset();
    }
}

const analysis::Network& Session::studiedNetwork() {
    // With the standard values drawn, the parts as bought are those the
    // parts list buys.
    const std::optional<analysis::StandardChoice>& standard = standardChoice();
    if (choices_.drawStandard && standard) {
        return standard->network;
    }
    return edited_.network;
}

const std::optional<analysis::Summary>& Session::summary() {
    if (!design_) {
        summary_.reset();
        return summary_;
    }
    if (!summary_) {
        summary_ = analysis::Summarize(edited_.network, choices_.conditions, separator_);
        summaryAtKnobs_ = true;
    }
    if (!summaryAtKnobs_) {
        // The whole summary is several times a knob step's 20 ms of
        // processor time; the figures at the knobs are a tenth of it.
        const analysis::PortImpedanceExtremes& p = *ports();
        summary_->minInputImpedanceOhms = p.minInputOhms;
        summary_->minInputImpedanceHz = p.minInputHz;
        summary_->maxOutputImpedanceOhms = p.maxOutputOhms;
        summary_->maxOutputImpedanceHz = p.maxOutputHz;
        summary_->noise = &studiedNetwork() == &edited_.network
                              ? noise()->figures
                              : analysis::MeasureNoise(edited_.network, choices_.conditions);
        summaryAtKnobs_ = true;
    }
    return summary_;
}

const std::optional<analysis::PortImpedanceExtremes>& Session::ports() {
    if (!design_) {
        ports_.reset();
    } else if (!ports_) {
        ports_ = analysis::FindPortImpedanceExtremes(edited_.network, choices_.conditions);
    }
    return ports_;
}

void Session::setStageNoise(const analysis::StageNoise& stage) {
    analysis::Validate(stage);
    stageNoise_ = stage;
    changed(Result::Noise);
}

const std::optional<Session::NoiseResult>& Session::noise() {
    if (!design_) {
        noise_.reset();
    } else if (!noise_) {
        const analysis::Network& network = studiedNetwork();
        noise_ = NoiseResult{analysis::MeasureNoise(network, choices_.conditions),
                             analysis::MeasureStage(network, choices_.conditions, stageNoise_)};
    }
    return noise_;
}

const std::optional<Session::SensitivityResult>& Session::sensitivity() {
    if (!design_) {
        sensitivity_.reset();
    } else if (!sensitivity_) {
        const analysis::Network& network = studiedNetwork();
        const analysis::Conditions& c = choices_.conditions;
        analysis::SensitivityReport report =
            analysis::AnalyseSensitivity(network, c, choices_.tolerance);
        std::optional<analysis::TighterPart> tighter =
            analysis::AdviseTighterPart(network, c, choices_.tolerance, report);
        std::vector<analysis::PartSensitivity> ranked = analysis::RankedParts(report);
        sensitivity_ = SensitivityResult{std::move(report), std::move(ranked), tighter};
    }
    return sensitivity_;
}

const std::optional<Session::StereoResult>& Session::stereo() {
    if (!design_) {
        stereo_.reset();
    } else if (!stereo_) {
        const std::vector<double> frequencies =
            analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
        stereo_ = StereoResult{
            analysis::AnalyseStereo(studiedNetwork(), choices_.conditions, choices_.tolerance,
                                    frequencies),
            analysis::GangTrackingText(choices_.conditions, choices_.tolerance, separator_)};
    }
    return stereo_;
}

std::optional<Session::BandRequest> Session::bandRequest() {
    if (!design_ || (!choices_.showBand && !choices_.showEnvelope)) {
        return std::nullopt;
    }
    return BandRequest{studiedNetwork(), choices_.conditions, choices_.tolerance, choices_.showBand,
                       choices_.showEnvelope};
}

Session::BandAnswer Session::BandFor(const BandRequest& request) {
    BandAnswer answer;
    answer.frequenciesHz = analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    const analysis::PartPercents percents =
        analysis::PartPercentsOf(request.tolerance, request.conditions);
    if (request.band) {
        answer.band = analysis::SampleBand(request.network, request.conditions, request.tolerance,
                                           percents, answer.frequenciesHz);
        answer.width = analysis::WidestBand(*answer.band);
        answer.withoutTaper = analysis::WidestBand(
            analysis::SampleBand(request.network, request.conditions, request.tolerance,
                                 analysis::WithoutTaperSpread(percents), answer.frequenciesHz));
    }
    if (request.envelope) {
        answer.envelope = analysis::WorstCaseEnvelope(request.network, request.conditions, percents,
                                                      answer.frequenciesHz);
    }
    return answer;
}

void Session::setBand(const BandRequest& request, BandAnswer answer) {
    if (request == bandRequest()) {
        band_.emplace(request, std::move(answer));
        changed(Result::Band);
    }
}

const Session::BandAnswer* Session::band() {
    if (!band_ || band_->first != bandRequest()) {
        return nullptr;
    }
    return &band_->second;
}

} // namespace sorvane::session
