// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The program from start to end: the message loop runs until the main window
// closes, and the program's exit code is 0.

#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TMenuItem.h"
#include "sorvane/ui/Program.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <sorvane/VersionInfo.h>

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kTitle = QString::fromLatin1(sorvane::ui::kApplicationTitle);

struct Run {
    int exitCode = -1;
    bool acted = false;
    bool timedOut = false;
    // Seen when the message loop ended: whether it ended at all, and whether
    // the main window was still open then.
    bool loopEnded = false;
    bool windowOpenAtEnd = true;
    QString title;
    QString helpFile;
    QString version;
};

// Runs the program; once its window is active, `act` is done to it. A loop
// that does not end within the budget is stopped and reported.
Run RunAndThen(const std::function<void(sorvane::ui::TSorvane&)>& act) {
    Run run;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sorvane::ui::Sorvane == nullptr || !sorvane::ui::Sorvane->isActiveWindow()) {
            return;
        }
        poll.stop();
        run.title = sorvane::platform::Application->Title();
        run.helpFile = sorvane::platform::Application->HelpFile();
        run.version = QCoreApplication::applicationVersion();
        run.acted = true;
        act(*sorvane::ui::Sorvane);
    });
    poll.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(15000);
    // RunProgram returns 0 however its loop ended; what ended it shows only
    // while the window still exists, as the loop returns.
    const QMetaObject::Connection ended =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
            run.loopEnded = true;
            run.windowOpenAtEnd =
                sorvane::ui::Sorvane != nullptr && sorvane::ui::Sorvane->isVisible();
        });
    // What the program file passes (ui/main.cpp): the version it carries.
    constexpr auto version = sorvane::VersionInfo::version;
    run.exitCode = sorvane::ui::RunProgram(
        QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())));
    QObject::disconnect(ended);
    return run;
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void outputFromProgramEndsTheLoopWithExitCodeZero() {
        const Run run = RunAndThen([](sorvane::ui::TSorvane& window) {
            QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
        });
        QVERIFY(run.acted);
        QVERIFY(!run.timedOut);
        QVERIFY(run.loopEnded);
        QVERIFY(!run.windowOpenAtEnd);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.title, kTitle);
        QCOMPARE(run.helpFile, kTitle);
        // The project version, as CMake has it; the program file's version
        // table is checked against it by ProgramFileCarriesVersionInformation.
        QCOMPARE(run.version, QStringLiteral(SORVANE_PROJECT_VERSION));
        QVERIFY(sorvane::ui::Sorvane == nullptr);
    }

    void theCloseButtonEndsTheProgramTheSameWay() {
        const Run run = RunAndThen([](sorvane::ui::TSorvane& window) { window.close(); });
        QVERIFY(run.acted);
        QVERIFY(!run.timedOut);
        QVERIFY(run.loopEnded);
        QVERIFY(!run.windowOpenAtEnd);
        QCOMPARE(run.exitCode, 0);
    }
};

QTEST_MAIN(ProgramTest)
#include "tst_program.moc"
