// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ResponseWindow.h"

#include "sorvane/platform/IsolatedText.h"
#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/FiguresPage.h"
#include "sorvane/response/KeptCurvesPage.h"
#include "sorvane/response/KnobPanel.h"
#include "sorvane/response/LoadPanel.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/PartsThatMatterPage.h"
#include "sorvane/response/PlotExporter.h"
#include "sorvane/response/SessionCurves.h"
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/TolerancePanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>

namespace sorvane::response {

namespace {

// A top-level window of its own: a screen reader lists it as a frame among
// the program's windows, where a plain widget would read as a filler.
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    if (auto* window = qobject_cast<ResponseWindow*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

ResponseWindow::ResponseWindow(ui::ResponseHost& host, QWidget* owner)
    : QWidget(owner, Qt::Window), host_(host), separator_(host.DecimalSeparator()),
      session_(separator_), exporter_(std::make_unique<PlotExporter>(*this, separator_)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("ResponseWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    ConnectPanels();
    // The switches under the plot come after the exports, at the end of
    // the Tab order, as they are of the plot's reading, not the design.
    setTabOrder(plotButton_, relative_);
    setTabOrder(relative_, copyResults_);

    // A new legend text relays out the chart and paints it twice: renaming
    // the curve as set at every knob step doubled the paint of a step (5.9
    // against 14 ms median in the benchmark). The legend catches up once
    // the knob rests.
    legendTimer_ = new QTimer(this);
    legendTimer_->setSingleShot(true);
    legendTimer_->setInterval(150);
    // The parts that matter and the noise follow the knobs once they rest
    // too, and so do the settings: QSettings writes its file at the next
    // turn of the event loop with a disk sync, which made each knob step
    // wait 10 to 15 ms for the disk (19.9 against 7.8 ms median in the
    // benchmark, the same processor time).
    connect(legendTimer_, &QTimer::timeout, this, [this] { Guarded([this] { Refresh(); }); });

    ListenToOwner(*owner);
    StartFromSettingsAndHost();
    FitToScreen();
    knobs_->Treble()->setFocus(Qt::OtherFocusReason);
}

void ResponseWindow::ListenToOwner(QWidget& owner) {
    // The owner closing takes this window with it; closing this one alone
    // leaves the program running (the main window decides when it ends).
    owner.installEventFilter(this);

    const QPointer<ResponseWindow> self(this);
    host_.AddListener([self](const ui::CalculationReport& report) {
        if (self) {
            self->Guarded([&] { self->OnReport(report); });
        }
    });
}

void ResponseWindow::StartFromSettingsAndHost() {
    Guarded([this] {
        savedChoices_ = settings_.Choices();
        session_.setChoices(savedChoices_);
        ShowChoices();
    });
    // A first design the analysis refuses opens the window without one; one
    // the stored pot ends do not fit waits for ends that do.
    Guarded([this] { session_.offerDesign(host_.CurrentDesign()); });
    Guarded([this] { Refresh(); });
    if (session_.waitingDesign()) {
        ShowWaiting();
    } else if (!session_.design() && status_->isHidden()) {
        ShowStatus(QStringLiteral("No design yet: type the resistance of R1 and R3 in the "
                                  "main window and choose Calculate!"));
    }
}

ResponseWindow::~ResponseWindow() {
    // A knob moved just before the window went keeps its place.
    SaveChoices();
}

void ResponseWindow::ConnectPanels() {
    connect(knobs_, &KnobPanel::KnobMoved, this, [this](session::Session::Knob knob, int percent) {
        Guarded([=, this] { KnobMoved(knob, percent); });
    });
    connect(knobs_, &KnobPanel::TaperChosen, this,
            [this](session::Session::Knob knob, analysis::Taper taper) {
                Guarded([=, this] {
                    session_.setTaper(knob, taper);
                    Refresh();
                });
            });
    connect(load_, &LoadPanel::Changed, this, [this] {
        Guarded([this] {
            analysis::Conditions conditions = session_.conditions();
            load_->Apply(conditions);
            session_.setSourceOhms(conditions.sourceOhms);
            session_.setLoadOhms(conditions.loadOhms);
            session_.setLoadFarads(conditions.loadFarads);
            Refresh();
        });
    });
    ConnectPages();
    ConnectRealParts();
    ConnectValuesAndTargets();
    connect(reset_, &QPushButton::clicked, this,
            [this] { Guarded([this] { ResetToDefaults(); }); });
}

void ResponseWindow::ConnectPages() {
    connect(standard_, &StandardValuesPage::SeriesChosen, this,
            [this](analysis::Series resistors, analysis::Series capacitors) {
                Guarded([=, this] {
                    session_.setSeries(resistors, capacitors);
                    Refresh();
                });
            });
    connect(standard_, &StandardValuesPage::DrawStandardToggled, this, [this](bool draw) {
        Guarded([=, this] {
            session_.setDrawStandard(draw);
            Refresh();
        });
    });
    connect(kept_, &KeptCurvesPage::KeepRequested, this, [this] {
        Guarded([this] {
            session_.keepCurrent();
            Refresh();
        });
    });
    connect(kept_, &KeptCurvesPage::RemoveRequested, this, [this](int index) {
        Guarded([=, this] {
            session_.removeKept(static_cast<std::size_t>(index));
            Refresh();
        });
    });
}

void ResponseWindow::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window only when no control has used it: an open
    // list closes itself and leaves the window open. (A window shortcut
    // took Escape before the list saw it and closed the whole window.)
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ResponseWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}

void ResponseWindow::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // Qt ends the program when an exception leaves a slot. The fields
        // refuse what the analysis would, so this is for what no field can
        // foresee, such as running out of memory: say so and keep the rest.
        ShowStatus(QStringLiteral("The analysis failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

void ResponseWindow::ShowStatus(const QString& text) {
    status_->Announce(text);
    status_->setVisible(!text.isEmpty());
}

void ResponseWindow::OnReport(const ui::CalculationReport& report) {
    using Outcome = ui::CalculationReport::Outcome;
    if (report.outcome == Outcome::Calculated && report.design) {
        SetDesign(report.design);
        if (!session_.waitingDesign()) {
            ShowStatus(QString());
        }
        return;
    }
    // What the user typed, set apart so that it cannot turn the line around.
    const QString input = platform::IsolatedText(QString::fromStdString(report.inputText));
    QString why;
    switch (report.outcome) {
    case Outcome::OutOfRange:
        why = QStringLiteral("%1 kΩ is outside the range the calculation accepts").arg(input);
        break;
    case Outcome::Invalid:
        why = QStringLiteral("\"%1\" is not a number").arg(input);
        break;
    case Outcome::Overflow:
        why = QStringLiteral("%1 is too large a number").arg(input);
        break;
    case Outcome::Calculated:
        break;
    }
    const auto& design = session_.design();
    const QString still =
        design ? QStringLiteral("still showing the last valid design, R1 = R3 = %1 kΩ.")
                     .arg(PotText(design->potKiloOhms, separator_))
               : QStringLiteral("no valid design yet.");
    ShowStatus(why + QStringLiteral(": ") + still);
}

void ResponseWindow::SetDesign(const std::optional<ui::Design>& design) {
    if (session_.offerDesign(design)) {
        ShowWaiting();
        return;
    }
    tolerances_->RefusePotEnd(QString());
    Refresh();
}

void ResponseWindow::KnobMoved(session::Session::Knob knob, int percent) {
    session_.setKnob(knob, percent);
    // The session leaves the figures that name their own knob settings as
    // they were: a step works out the port impedances, the plot and the
    // band's request, and the rest waits until the knob rests.
    legendTimer_->start();
    Refresh(Pace::KnobStep);
}

void ResponseWindow::Refresh(Pace pace) {
    using session::Result;
    using session::Stale;
    // A new legend, the settings' disk sync and the parts that matter would
    // each lengthen a knob step several times (see legendTimer_).
    const bool moving = pace == Pace::KnobStep;
    if (!moving) {
        legendTimer_->stop(); // everything is shown now
    }
    const Stale realParts = {Result::Sensitivity, Result::Noise, Result::Stereo};
    pending_ |= session_.takeStale();
    const Stale now = moving ? pending_.without(realParts | Result::Choices) : pending_;
    pending_ = pending_.without(now.without(realParts));
    if (moving && now.has(Result::Curves)) {
        pending_ |= Result::Curves; // for the legend once the knob rests
    }
    if (now.has(Result::Values)) {
        ShowValues();
    }
    if (now.has(Result::Standard)) {
        standard_->Show(session_.standardChoice());
    }
    ShowFigures(now);
    if (now.has(Result::Kept)) {
        kept_->Show(session_.kept(), session_.design().has_value() &&
                                         session_.kept().size() < session::Session::kMaxKeptCurves);
    }
    if (now.any({Result::Curves, Result::Kept})) {
        plot_->SetRelative(session_.choices().relativeGain);
        UpdatePlot(moving ? LegendUpdate::Later : LegendUpdate::Now);
    }
    if (now.has(Result::Band)) {
        ShowBand();
    }
    if (now.has(Result::Targets)) {
        RefreshTargetDesign();
    }
    if (now.has(Result::Choices)) {
        SaveChoices();
    }
    if (now.any(realParts)) {
        // Once the window has painted: some 50 ms of processor time.
        realPartsTimer_->start();
    }
}

void ResponseWindow::ShowFigures(session::Stale stale) {
    if (stale.has(session::Result::Summary)) {
        if (const auto& summary = session_.summary()) {
            figures_->Show(*summary, separator_);
        } else {
            figures_->Clear();
        }
    } else if (stale.has(session::Result::Ports) && session_.ports()) {
        figures_->ShowKnobFigures(*session_.ports(), separator_);
    }
}

void ResponseWindow::SaveChoices() {
    if (session_.choices() != savedChoices_) {
        savedChoices_ = session_.choices();
        settings_.SetChoices(savedChoices_);
    }
}

void ResponseWindow::ResetToDefaults() {
    session_.setChoices(session::Session::Defaults());
    ShowChoices();
    Refresh();
    if (!isMaximized() && !isFullScreen()) {
        ResizeToPreferred();
    }
}

void ResponseWindow::UpdateTitle() {
    const auto& design = session_.design();
    QString title = design ? QStringLiteral("Frequency response - R1 = R3 = %1 kΩ")
                                 .arg(PotText(design->potKiloOhms, separator_))
                           : QStringLiteral("Frequency response - no design yet");
    if (const std::string note = session_.valuesNote(); design && !note.empty()) {
        title += QStringLiteral(", %1").arg(QString::fromStdString(note));
    }
    if (const auto& waiting = session_.waitingDesign()) {
        title += QStringLiteral(" (R1 = R3 = %1 kΩ waits for pot ends that fit)")
                     .arg(PotText(waiting->potKiloOhms, separator_));
    }
    setWindowTitle(title);
}

void ResponseWindow::UpdatePlot(LegendUpdate legend) {
    if (legend == LegendUpdate::Now) {
        currentName_ = CurrentCurveName(session_.conditions());
    }
    plot_->SetCurves(SessionCurves(session_, currentName_));
}

QWidget* ResponseWindow::BuildPlotOptions() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("plotOptions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    relative_ = new QCheckBox(QStringLiteral("&Gain relative to 1 kHz (boost/cut)"), row);
    relative_->setObjectName(QStringLiteral("relativeGain"));
    connect(relative_, &QCheckBox::toggled, this, [this](bool relative) {
        Guarded([=, this] {
            session_.setRelativeGain(relative);
            Refresh();
        });
    });
    // The main window's seven values, from here too: its context menu is
    // the mouse's, and Ctrl+Shift+C works wherever the focus is here.
    copyResults_ = new QPushButton(QStringLiteral("Cop&y results"), row);
    copyResults_->setObjectName(QStringLiteral("copyResults"));
    copyResults_->setToolTip(QStringLiteral("The seven values of the main window, as text "
                                            "(Ctrl+Shift+C)"));
    connect(copyResults_, &QPushButton::clicked, this,
            [this] { Guarded([this] { host_.CopyResults(); }); });
    auto* copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), this);
    connect(copy, &QShortcut::activated, this,
            [this] { Guarded([this] { host_.CopyResults(); }); });
    layout->addWidget(relative_);
    layout->addStretch(1);
    layout->addWidget(copyResults_);
    return row;
}

} // namespace sorvane::response
