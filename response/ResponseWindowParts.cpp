// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's view of the parts as bought: the tolerances and the
// pot ends, the band and the envelope around the curve as set, the parts
// that matter and the figures that follow the knobs once they rest.

#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/response/BandWorker.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/KnobPanel.h"
#include "sorvane/response/LoadPanel.h"
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/ResponseWindow.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TolerancePanel.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTimer>

namespace sorvane::response {

void ResponseWindow::ConnectRealParts() {
    // The parts that matter take some 50 ms of processor time (two sampled
    // bands for the advice): worked out once the window has painted and the
    // knobs rest, not before the first paint or at every step.
    realPartsTimer_ = new QTimer(this);
    realPartsTimer_->setSingleShot(true);
    realPartsTimer_->setInterval(50);
    connect(realPartsTimer_, &QTimer::timeout, this,
            [this] { Guarded([this] { UpdateRealParts(); }); });
    bandWorker_ = new BandWorker(this);
    bandWorker_->setObjectName(QStringLiteral("bandWorker"));
    connect(bandWorker_, &BandWorker::Ready, this,
            [this](const std::vector<BandPoint>& band, const std::vector<BandPoint>& envelope) {
                plot_->SetBand(band);
                plot_->SetEnvelope(envelope);
                plot_->SetEnvelopeVisible(session_.choices().showEnvelope);
            });
    connect(tolerances_, &TolerancePanel::ToleranceChanged, this, [this] {
        Guarded([this] {
            session_.setTolerance(tolerances_->Tolerance(session_.choices().tolerance));
            settings_.SetChoices(session_.choices());
            realPartsTimer_->start();
            RequestBand();
        });
    });
    connect(tolerances_, &TolerancePanel::PotEndChanged, this, [this](double ohms) {
        Guarded([=, this] {
            session_.setPotEndOhms(ohms);
            ChoicesChanged();
        });
    });
    connect(tolerances_, &TolerancePanel::BandToggled, this, [this](bool show) {
        Guarded([=, this] {
            session_.setShowBand(show);
            settings_.SetChoices(session_.choices());
            RequestBand();
        });
    });
    connect(tolerances_, &TolerancePanel::EnvelopeToggled, this, [this](bool show) {
        Guarded([=, this] {
            session_.setShowEnvelope(show);
            settings_.SetChoices(session_.choices());
            RequestBand();
        });
    });
}

void ResponseWindow::ShowChoices() {
    const SessionChoices& c = session_.choices();
    knobs_->SetChoices(c.conditions);
    load_->SetConditions(c.conditions);
    standard_->SetChoices(c.resistorSeries, c.capacitorSeries, c.drawStandard);
    tolerances_->SetChoices(c.tolerance, c.conditions.potEndOhms, c.showBand, c.showEnvelope);
    const QSignalBlocker relativeBlocker(relative_);
    relative_->setChecked(c.relativeGain);
    plot_->SetRelative(c.relativeGain);
}

void ResponseWindow::RequestBand() {
    const SessionChoices& c = session_.choices();
    if (!session_.design() || (!c.showBand && !c.showEnvelope)) {
        bandWorker_->Cancel();
        plot_->SetBand({});
        plot_->SetEnvelope({});
        return;
    }
    bandWorker_->Request(
        {session_.network(), c.conditions, c.tolerance, c.showBand, c.showEnvelope});
}

void ResponseWindow::UpdateRealParts() {
    if (!session_.design()) {
        partsThatMatter_->Clear();
        return;
    }
    const analysis::Network& network = session_.network();
    const SessionChoices& c = session_.choices();
    const analysis::SensitivityReport report =
        analysis::AnalyseSensitivity(network, c.conditions, c.tolerance);
    partsThatMatter_->Show(report,
                           analysis::AdviseTighterPart(network, c.conditions, c.tolerance, report),
                           c.conditions);
    figures_->ShowNoise(analysis::MeasureNoise(network, c.conditions), separator_);
    const std::vector<double> frequencies =
        analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    figures_->ShowStereo(analysis::AnalyseStereo(network, c.conditions, c.tolerance, frequencies),
                         c.tolerance.trackingPercent, separator_);
}

} // namespace sorvane::response
