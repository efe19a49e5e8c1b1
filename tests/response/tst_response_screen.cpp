// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window on a full-HD screen scaled up (QT_SCALE_FACTOR, set by
// the test's environment): its first size fits the screen's available area
// and every control is inside it, the exports and the knobs included.

#include "ResponseFixture.h"

#include "sorvane/platform/TApplication.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>

class ResponseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstSizeFitsTheScreenAndShowsEveryControl() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(QTest::qWaitForWindowExposed(response));
        const QRect available = response->screen()->availableGeometry();
        qInfo() << "available" << available << "window" << response->size();
        QVERIFY2(response->width() <= available.width() && response->height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(response->width())
                                .arg(response->height())
                                .arg(available.width())
                                .arg(available.height())));
        QList<QWidget*> controls;
        for (QWidget* w : response->findChildren<QAbstractButton*>()) {
            controls.append(w);
        }
        for (QWidget* w : response->findChildren<QSlider*>()) {
            controls.append(w);
        }
        for (QWidget* w : response->findChildren<QLineEdit*>()) {
            controls.append(w);
        }
        for (QWidget* w : response->findChildren<QComboBox*>()) {
            controls.append(w);
        }
        int checked = 0;
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(response) || !control->window()->isAncestorOf(control) ||
                control->window() != response) {
                continue;
            }
            // Not on a page in the background, not a part of another control
            // (a spin box's own line edit).
            if (!control->isVisible() || control->objectName().startsWith(QStringLiteral("qt_"))) {
                continue;
            }
            const QRect inWindow(control->mapTo(response, QPoint(0, 0)), control->size());
            QVERIFY2(
                response->rect().contains(inWindow),
                qPrintable(control->objectName() + QStringLiteral(" lies outside the window")));
            QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                     qPrintable(control->objectName() + QStringLiteral(" is squeezed")));
            ++checked;
        }
        QVERIFY(checked >= 10);
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseScreenTest)
#include "tst_response_screen.moc"
