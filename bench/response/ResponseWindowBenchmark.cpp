// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// How long the frequency-response window keeps a user waiting: from the
// choice of "Frequency response…" to the window's first paint of both plot
// panes (the module and Qt Charts loaded on the way, the first time), and
// from one step of a knob to the repaint of the plots, with the parts'
// tolerance band shown (as the window starts), and from a step to the
// repaint with the band worked out for it (off the GUI thread). Prints
// figures; the targets are 150 ms for the first opening and, for a knob
// step, a median under 16 ms (one frame at 60 Hz) and a worst under 33 ms.

#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/ui/ResponseLink.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaMethod>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// The processor time of this thread, in milliseconds: what a step costs
// whatever else the machine runs (wall-clock figures wander with the load).
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Told when the band's points are replaced.
class BandWatch : public QObject {
    Q_OBJECT

public:
    bool replaced = false;

public slots:
    void Replaced() { replaced = true; }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    // The window's first-run choices, not whatever a user left behind.
    const QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    sorvane::platform::TApplication application;
    application.Initialize();
    sorvane::ui::ResponseLink::SetModuleDirectories({QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});
    sorvane::ui::TSorvane window;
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
    std::vector<double> stepsCpu;
    std::vector<double> updatesCpu;
    const int paintsBefore = counter.plotPaints;
    for (int i = 0; i < 100; ++i) {
        const int value = i < 50 ? 51 + i : 150 - i;
        const double cpuStart = ThreadCpuMs();
        clock.restart();
        treble->setValue(value);
        updatesCpu.push_back(ThreadCpuMs() - cpuStart);
        // The chart's own update is queued; the step is done once the
        // queue is empty and the plot painted again, which repaint() does
        // at once rather than at the next frame.
        QCoreApplication::sendPostedEvents();
        plot->repaint();
        steps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        stepsCpu.push_back(ThreadCpuMs() - cpuStart);
        QCoreApplication::processEvents();
    }
    const int stepPaints = counter.plotPaints - paintsBefore;

    // The band worked out for the step: the worker's result, then a paint.
    auto* worker = response->findChild<QObject*>(QStringLiteral("bandWorker"));
    std::vector<double> bandSteps;
    if (worker != nullptr) {
        BandWatch watch;
        const QMetaObject* meta = worker->metaObject();
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            if (meta->method(m).methodType() == QMetaMethod::Signal &&
                meta->method(m).name() == "Ready") {
                QObject::connect(
                    worker, meta->method(m), &watch,
                    watch.metaObject()->method(watch.metaObject()->indexOfSlot("Replaced()")));
            }
        }
        for (int i = 0; i < 20; ++i) {
            watch.replaced = false;
            clock.restart();
            treble->setValue(i % 2 == 0 ? 30 : 70);
            QElapsedTimer limit;
            limit.start();
            while (!watch.replaced && limit.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            QCoreApplication::sendPostedEvents();
            plot->repaint();
            bandSteps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("menu choice to first paint of the response window: %.1f ms (target < 150 ms)\n",
                firstOpenMs);
    std::printf("knob step to repaint of the plots, tolerance band shown: median %.2f ms, worst "
                "%.2f ms over %zu steps (target: median < 16 ms, worst < 33 ms)\n",
                Median(steps), *std::max_element(steps.begin(), steps.end()), steps.size());
    std::printf("  processor time of a step: median %.2f ms, worst %.2f ms; %d plot paints\n",
                Median(stepsCpu), *std::max_element(stepsCpu.begin(), stepsCpu.end()), stepPaints);
    std::printf("  of which the window's own update (sweeps, figures, new points): median %.2f "
                "ms\n",
                Median(updatesCpu));
    if (!bandSteps.empty()) {
        std::printf("knob step to repaint with the band worked out for it (1000 samples, off the "
                    "GUI thread): median %.1f ms, worst %.1f ms over %zu steps\n",
                    Median(bandSteps), *std::max_element(bandSteps.begin(), bandSteps.end()),
                    bandSteps.size());
    } else {
        std::printf("no tolerance band found in the window\n");
    }
    return 0;
}

#include "ResponseWindowBenchmark.moc"
