// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The fixed main window under a Wayland compositor that holds a maximized
// window to the maximized size (weston): asked to maximize, as Qt's own title
// bar asks when its maximize button is clicked, the window must keep its
// connection (weston ends it with a protocol error, and the program with
// it, if the window stays at its fixed size) and come back to its designed
// size. Run by wayland_maximize_test.sh inside a headless weston.

#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The largest size the window was given.
class LargestSize : public QObject {
public:
    QSize largest;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            largest = largest.expandedTo(static_cast<QResizeEvent*>(event)->size());
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class WaylandMaximizeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sorvane::platform::TApplication> application_;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
    }

    void aMaximizeRequestLeavesTheWindowAtItsDesignedSize() {
        sorvane::ui::TSorvane window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize designed = window.size();
        QCOMPARE(window.minimumSize(), designed);
        for (int attempt = 0; attempt < 2; ++attempt) {
            LargestSize seen;
            window.installEventFilter(&seen);
            window.windowHandle()->setWindowStates(Qt::WindowMaximized);
            // The compositor maximizes the window, and it is restored.
            QTRY_VERIFY_WITH_TIMEOUT(seen.largest.width() > designed.width(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(window.size(), designed, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(window.maximumSize(), designed, 5000);
            window.removeEventFilter(&seen);
            QCOMPARE(window.minimumSize(), designed);
            QCOMPARE(window.windowState() & Qt::WindowMaximized, Qt::WindowNoState);
            // Frames drawn at the designed size now must not end the connection.
            window.Edit1->SetText(QStringLiteral("47"));
            QTest::qWait(300);
        }
    }
};

QTEST_MAIN(WaylandMaximizeTest)
#include "tst_wayland_maximize.moc"
