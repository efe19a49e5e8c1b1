// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The error box under load, in the real main window: a 5 MB paste and Alt+C
// (time until the box is on the screen, memory before, while and after, and
// what one repaint of the field holding the text costs), and
// 10,000 error boxes in a row (resident memory growth). Prints figures; runs
// on whatever platform QT_QPA_PLATFORM names (offscreen if unset).
//
//   sorvane-bench-error-box [PASTE-MEGABYTES] [BOXES]
//
// The size may be a fraction: 0.0625 pastes 64 Ki characters.

#include "sorvane/core/EConvertError.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// Resident memory in kilobytes, from /proc/self/status.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Closes every error box as soon as it is on the screen and painted, noting
// when the first one got there.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Restart() {
        clock_.start();
        shownMs_ = -1;
    }
    qint64 ShownMs() const { return shownMs_; }
    long ResidentWhileShown() const { return residentWhileShown_; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // What the user sees first: the box painted.
        box->repaint();
        if (shownMs_ < 0) {
            shownMs_ = clock_.elapsed();
            residentWhileShown_ = ResidentKilobytes();
        }
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 shownMs_ = -1;
    long residentWhileShown_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 5.0;
    const auto characters = static_cast<qsizetype>(std::llround(megabytes * (1 << 20)));
    const int boxes = argc > 2 ? std::atoi(argv[2]) : 10000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    sorvane::platform::TApplication application;
    application.Initialize();
    application.SetTitle(QStringLiteral("Calculation of the block of the timbre"));
    application.CreateForm(sorvane::ui::Sorvane);
    sorvane::ui::TSorvane& window = *sorvane::ui::Sorvane;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "the window never became active\n");
        return 1;
    }
    BoxCloser closer;

    // Warm up: the first box loads what every later one reuses.
    QTest::keyClicks(window.Edit1->Widget(), QStringLiteral("x"));
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);

    auto* field = static_cast<QLineEdit*>(window.Edit1->Widget());
    field->clear();
    const long beforePaste = ResidentKilobytes();
    QApplication::clipboard()->setText(QString(characters, u'7') + u'x');
    field->setFocus();
    QElapsedTimer pasting;
    pasting.start();
    field->paste();
    QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    const qint64 pasteMs = pasting.elapsed();
    const long pasted = ResidentKilobytes();
    closer.Restart();
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QCoreApplication::processEvents();
    const long afterBox = ResidentKilobytes();
    // Measured only now: a paint forced before Alt+C would take the one the
    // paste left pending out of the time to the box. Nothing changes between
    // the two paints; what they cost is the field's own work for its text,
    // which the window pays at every expose, focus change and cursor blink.
    QElapsedTimer painting;
    painting.start();
    field->repaint();
    const qint64 firstPaintMs = painting.restart();
    field->repaint();
    const qint64 secondPaintMs = painting.elapsed();
    std::printf("paste of %g MB (%lld characters in the field)\n", megabytes,
                static_cast<long long>(field->text().size()));
    std::printf("  the paste: %lld ms\n", static_cast<long long>(pasteMs));
    std::printf("  Alt+C to the box painted: %lld ms\n", static_cast<long long>(closer.ShownMs()));
    std::printf("  one repaint of the field after it: %lld ms, then %lld ms\n",
                static_cast<long long>(firstPaintMs), static_cast<long long>(secondPaintMs));
    std::printf("  resident: %ld kB before the paste, %ld kB pasted, %ld kB with the box "
                "(+%ld), %ld kB after it closed (%+ld)\n",
                beforePaste, pasted, closer.ResidentWhileShown(),
                closer.ResidentWhileShown() - pasted, afterBox, afterBox - pasted);

    // The same once more as a user meets it: the pasted text is on the screen
    // before the keys are pressed, so the paint the paste left pending is
    // done before Alt+C.
    field->clear();
    QApplication::clipboard()->setText(QString(characters, u'7') + u'x');
    field->setFocus();
    field->paste();
    QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    field->repaint();
    const long settled = ResidentKilobytes();
    closer.Restart();
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QCoreApplication::processEvents();
    const long afterSettledBox = ResidentKilobytes();
    std::printf("  the pasted text painted first, then Alt+C to the box painted: %lld ms; "
                "resident %ld kB pasted, %ld kB after the box closed (%+ld)\n",
                static_cast<long long>(closer.ShownMs()), settled, afterSettledBox,
                afterSettledBox - settled);

    field->clear();
    QTest::keyClicks(field, QStringLiteral("abc"));
    const long beforeBoxes = ResidentKilobytes();
    // Resident memory moves in pages; the allocator's count of bytes in use
    // shows what a box leaves behind below that.
    const auto heapBefore = static_cast<long long>(mallinfo2().uordblks);
    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    for (int i = 0; i < boxes; ++i) {
        // The key goes to the active window only; the window gets activated
        // again once a box closes.
        if (!QTest::qWaitForWindowActive(&window)) {
            break;
        }
        closer.Restart();
        QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
        shown += closer.ShownMs() >= 0 ? 1 : 0;
    }
    const long afterBoxes = ResidentKilobytes();
    const auto heapGrowth = static_cast<long long>(mallinfo2().uordblks) - heapBefore;
    std::printf("%d error boxes shown in a row: %lld ms, resident %ld kB before, %ld kB after "
                "(%+ld kB, %.2f kB a box)\n",
                shown, static_cast<long long>(clock.elapsed()), beforeBoxes, afterBoxes,
                afterBoxes - beforeBoxes,
                shown > 0 ? double(afterBoxes - beforeBoxes) / shown : 0.0);
    std::printf("  heap in use %+lld bytes (%.1f bytes a box)\n", heapGrowth,
                shown > 0 ? double(heapGrowth) / shown : 0.0);
    return 0;
}
