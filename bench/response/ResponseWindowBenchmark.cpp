// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// How long the frequency-response window keeps a user waiting: from the
// choice of "Frequency response…" to the window's first paint of both plot
// panes (the module and Qt Charts loaded on the way, the first time), and
// from one step of a knob to the repaint of the plots. Prints figures; the
// targets are 150 ms for the first opening and 16 ms (one frame at 60 Hz)
// for a knob step.

#include "platform/TApplication.h"
#include "platform/TEdit.h"
#include "ui/ResponseLink.h"
#include "ui/SorvaneUnit1.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the paint events of the plot panes' viewports.
class PaintCounter : public QObject {
public:
    int plotPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* area =
                widget != nullptr ? qobject_cast<QAbstractScrollArea*>(widget->parent()) : nullptr;
            if (area != nullptr && area->viewport() == widget &&
                widget->window()->objectName() == QStringLiteral("ResponseWindow")) {
                ++plotPaints;
            }
        }
        return false;
    }
};

// Runs the loop until `count` more plot paints have finished; milliseconds.
double WaitForPaints(PaintCounter& counter, int count, const QElapsedTimer& clock) {
    const int target = counter.plotPaints + count;
    while (counter.plotPaints < target) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The paint that reached the target ran inside the last processEvents.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    platform::TApplication application;
    application.Initialize();
    sorvane::ui::ResponseLink::SetModuleDirectories({QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});
    ui::TSorvane window;
    window.show();
    window.Edit1->SetText(QStringLiteral("47"));
    window.N1Click(nullptr);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    PaintCounter counter;
    qApp->installEventFilter(&counter);

    QElapsedTimer clock;
    clock.start();
    window.Response()->OpenAction()->trigger();
    const double firstOpenMs = WaitForPaints(counter, 2, clock);

    auto* response = window.findChild<QWidget*>(QStringLiteral("ResponseWindow"));
    auto* treble = response->findChild<QSlider*>(QStringLiteral("treble"));
    auto* plot = response->findChild<QWidget*>(QStringLiteral("plot"));
    std::vector<double> steps;
    for (int i = 0; i < 100; ++i) {
        const int value = i < 50 ? 51 + i : 150 - i;
        clock.restart();
        treble->setValue(value);
        // The chart's own update is queued; the step is done once the
        // queue is empty and the plot painted again, which repaint() does
        // at once rather than at the next frame.
        QCoreApplication::sendPostedEvents();
        plot->repaint();
        steps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    // The share of a step that is painting alone: the same repaint, no change.
    std::vector<double> paints;
    for (int i = 0; i < 50; ++i) {
        clock.restart();
        plot->repaint();
        paints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("menu choice to first paint of the response window: %.1f ms (target < 150 ms)\n",
                firstOpenMs);
    std::printf("knob step to repaint of the plots: median %.2f ms, worst %.2f ms over %zu steps "
                "(target < 16 ms)\n",
                Median(steps), *std::max_element(steps.begin(), steps.end()), steps.size());
    std::printf("of which painting the plots unchanged: median %.2f ms\n", Median(paints));
    return 0;
}
