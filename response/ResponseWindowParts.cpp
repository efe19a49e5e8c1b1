// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's view of the parts as bought: the tolerances and the
// pot ends, the band and the envelope around the curve as set, the parts
// that matter and the figures that follow the knobs once they rest.

#include "sorvane/response/BandWorker.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/KnobPanel.h"
#include "sorvane/response/LoadPanel.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/PlotModel.h"
#include "sorvane/response/ResponseWindow.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TolerancePanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <stdexcept>

namespace sorvane::response {

namespace {

std::vector<BandPoint> BandPoints(const std::vector<double>& frequenciesHz,
                                  const std::vector<double>& lowDb,
                                  const std::vector<double>& highDb) {
    std::vector<BandPoint> points;
    for (std::size_t i = 0; i < frequenciesHz.size(); ++i) {
        points.push_back({frequenciesHz[i], lowDb[i], highDb[i]});
    }
    return points;
}

} // namespace

void ResponseWindow::ConnectRealParts() {
    // The parts that matter take some 50 ms of processor time (two sampled
    // bands for the advice): worked out once the window has painted and the
    // knobs rest, not before the first paint or at every step.
    realPartsTimer_ = new QTimer(this);
    realPartsTimer_->setSingleShot(true);
    realPartsTimer_->setInterval(50);
    connect(realPartsTimer_, &QTimer::timeout, this, [this] {
        Guarded([this] {
            const session::Stale realParts = {session::Result::Sensitivity, session::Result::Noise,
                                              session::Result::Stereo};
            if (legendTimer_->isActive()) {
                return; // shown once the knob rests
            }
            pending_ |= session_.takeStale();
            ShowRealParts(pending_);
            pending_ = pending_.without(realParts);
            Refresh(); // what else the changes since the last refresh left
        });
    });
    bandWorker_ = new BandWorker(this);
    bandWorker_->setObjectName(QStringLiteral("bandWorker"));
    connect(bandWorker_, &BandWorker::Ready, this,
            [this](const session::Session::BandRequest& request,
                   const session::Session::BandAnswer& answer) {
                Guarded([&, this] {
                    session_.setBand(request, answer);
                    // An answer in the middle of a drag leaves the rest
                    // waiting for the knob as the step did.
                    Refresh(legendTimer_->isActive() ? Pace::KnobStep : Pace::Now);
                });
            });
    connect(tolerances_, &TolerancePanel::ToleranceChanged, this, [this] {
        Guarded([this] {
            session_.setTolerance(tolerances_->Tolerance(session_.choices().tolerance));
            Refresh();
        });
    });
    connect(tolerances_, &TolerancePanel::PotEndChanged, this,
            [this](double ohms) { Guarded([=, this] { PotEndsTyped(ohms); }); });
    connect(tolerances_, &TolerancePanel::BandToggled, this, [this](bool show) {
        Guarded([=, this] {
            session_.setShowBand(show);
            Refresh();
        });
    });
    connect(tolerances_, &TolerancePanel::EnvelopeToggled, this, [this](bool show) {
        Guarded([=, this] {
            session_.setShowEnvelope(show);
            Refresh();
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
    }
    Refresh();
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

void ResponseWindow::ShowBand() {
    if (const session::Session::BandAnswer* answer = session_.band()) {
        const std::vector<double>& hz = answer->frequenciesHz;
        std::vector<BandPoint> band;
        std::vector<BandPoint> envelope;
        if (answer->band) {
            band = BandPoints(hz, answer->band->p5Db, answer->band->p95Db);
        }
        if (answer->envelope) {
            envelope = BandPoints(hz, answer->envelope->minDb, answer->envelope->maxDb);
        }
        plot_->SetBand(band);
        plot_->SetEnvelope(envelope);
        partsThatMatter_->ShowWidths(WidestDb(band), WidestDb(envelope));
        tolerances_->ShowWidths(answer->width, answer->withoutTaper);
        plot_->SetEnvelopeVisible(session_.choices().showEnvelope);
        return;
    }
    if (const std::optional<session::Session::BandRequest> request = session_.bandRequest()) {
        // The last band stays drawn until the new one comes.
        bandWorker_->Request(*request);
        return;
    }
    bandWorker_->Cancel();
    plot_->SetBand({});
    plot_->SetEnvelope({});
    partsThatMatter_->ShowWidths(std::nullopt, std::nullopt);
    tolerances_->ShowWidths(std::nullopt, std::nullopt);
}

void ResponseWindow::ShowRealParts(session::Stale stale) {
    using session::Result;
    if (!session_.design()) {
        partsThatMatter_->Clear();
        return;
    }
    if (stale.has(Result::Sensitivity)) {
        partsThatMatter_->Show(*session_.sensitivity(), session_.conditions());
    }
    if (stale.has(Result::Noise)) {
        figures_->ShowNoise(session_.noise()->figures, separator_);
    }
    if (stale.has(Result::Stereo)) {
        const session::Session::StereoResult& stereo = *session_.stereo();
        figures_->ShowStereo(stereo.spread, stereo.tracking, separator_);
    }
}

} // namespace sorvane::response
