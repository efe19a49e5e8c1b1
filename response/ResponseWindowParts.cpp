// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's view of the parts as bought: the tolerances and the
// pot ends, the band and the envelope around the curve as set, the parts
// that matter and the figures that follow the knobs once they rest.

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/response/BandWorker.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/KnobPanel.h"
#include "sorvane/response/LoadPanel.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/PlotModel.h"
#include "sorvane/response/ResponseWindow.h"

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TolerancePanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <stdexcept>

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
    connect(bandWorker_, &BandWorker::Ready, this, [this](const BandWorker::Result& result) {
        plot_->SetBand(result.band);
        plot_->SetEnvelope(result.envelope);
        partsThatMatter_->ShowWidths(WidestDb(result.band), WidestDb(result.envelope));
        tolerances_->ShowWidths(result.width, result.withoutTaper);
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
    connect(tolerances_, &TolerancePanel::PotEndChanged, this,
            [this](double ohms) { Guarded([=, this] { PotEndsTyped(ohms); }); });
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

void ResponseWindow::PotEndsTyped(double ohms) {
    const bool waiting = session_.waitingDesign().has_value();
    try {
        session_.setPotEndOhms(ohms);
    } catch (const std::invalid_argument&) {
        // The field says why and by how much; the figures stay as they were.
        MarkPotEnds();
        return;
    }
    tolerances_->RefusePotEnd(QString());
    if (waiting) {
        // The design that waited for these ends is drawn now.
        ShowStatus(QString());
        settings_.SetChoices(session_.choices());
        ShowDesign();
        return;
    }
    ChoicesChanged();
}

void ResponseWindow::MarkPotEnds() {
    const auto& waiting = session_.waitingDesign();
    const auto& design = waiting ? waiting : session_.design();
    if (!design) {
        return;
    }
    tolerances_->RefusePotEnd(
        QStringLiteral("Below %1 for R1 = R3 = %2 kΩ: half the shortest track the pot "
                       "tolerance allows")
            .arg(QuantityText(session_.potEndLimitOhms(*design), "\u03a9", separator_),
                 PotText(design->potKiloOhms, separator_)));
}

void ResponseWindow::ShowWaiting() {
    const core::Design& waiting = *session_.waitingDesign();
    MarkPotEnds();
    // Exports would write the design shown, which the main window no longer
    // has: none until the new one is drawn.
    for (QPushButton* button : {netlistButton_, partsButton_, plotButton_}) {
        button->setEnabled(false);
    }
    UpdateTitle();
    const auto& shown = session_.design();
    ShowStatus(
        QStringLiteral("R1 = R3 = %1 kΩ cannot take pot ends of %2: they must stay below %3. "
                       "%4 Change Pot ends on the page Which part matters.")
            .arg(PotText(waiting.potKiloOhms, separator_),
                 QuantityText(session_.conditions().potEndOhms, "\u03a9", separator_),
                 QuantityText(session_.potEndLimitOhms(waiting), "\u03a9", separator_),
                 shown ? QStringLiteral("Still showing R1 = R3 = %1 kΩ.")
                             .arg(PotText(shown->potKiloOhms, separator_))
                       : QStringLiteral("Nothing is drawn until then.")));
}

void ResponseWindow::ShowChoices() {
    const session::SessionChoices& c = session_.choices();
    knobs_->SetChoices(c.conditions);
    load_->SetConditions(c.conditions);
    standard_->SetChoices(c.resistorSeries, c.capacitorSeries, c.drawStandard);
    tolerances_->SetChoices(c.tolerance, c.conditions.potEndOhms, c.showBand, c.showEnvelope);
    const QSignalBlocker relativeBlocker(relative_);
    relative_->setChecked(c.relativeGain);
    plot_->SetRelative(c.relativeGain);
}

void ResponseWindow::RequestBand() {
    const session::SessionChoices& c = session_.choices();
    if (!session_.design() || (!c.showBand && !c.showEnvelope)) {
        bandWorker_->Cancel();
        plot_->SetBand({});
        plot_->SetEnvelope({});
        partsThatMatter_->ShowWidths(std::nullopt, std::nullopt);
        tolerances_->ShowWidths(std::nullopt, std::nullopt);
        return;
    }
    bandWorker_->Request({StudiedNetwork(), c.conditions, c.tolerance, c.showBand, c.showEnvelope});
}

const analysis::Network& ResponseWindow::StudiedNetwork() {
    // With the standard values drawn, the band and the parts that matter are
    // those of the build the parts list buys.
    const std::optional<analysis::StandardChoice>& standard = session_.standardChoice();
    if (session_.choices().drawStandard && standard) {
        return standard->network;
    }
    return session_.network();
}

void ResponseWindow::StudiedBuildChanged() {
    realPartsTimer_->start();
    RequestBand();
}

void ResponseWindow::UpdateRealParts() {
    if (!session_.design()) {
        partsThatMatter_->Clear();
        return;
    }
    const analysis::Network& network = StudiedNetwork();
    const session::SessionChoices& c = session_.choices();
    const analysis::SensitivityReport report =
        analysis::AnalyseSensitivity(network, c.conditions, c.tolerance);
    partsThatMatter_->Show(report,
                           analysis::AdviseTighterPart(network, c.conditions, c.tolerance, report),
                           c.conditions);
    figures_->ShowNoise(analysis::MeasureNoise(network, c.conditions), separator_);
    const std::vector<double> frequencies =
        analysis::SweepFrequencies(analysis::kDefaultPointsPerDecade);
    figures_->ShowStereo(analysis::AnalyseStereo(network, c.conditions, c.tolerance, frequencies),
                         analysis::GangTrackingText(c.conditions, c.tolerance, separator_),
                         separator_);
}

} // namespace sorvane::response
