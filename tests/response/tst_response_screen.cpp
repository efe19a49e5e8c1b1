// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window on a full-HD or laptop screen, scaled up and in other
// styles (QT_SCALE_FACTOR, the screen and the style are set by the test's
// environment): its first size fits the screen's available area, every
// control is inside it, the exports and the knobs included, the plot has
// the room and its axes' numbers are whole; a stored size larger than the
// screen comes back inside it, and Reset to defaults gives the first size.

#include "ResponseFixture.h"

#include "sorvane/platform/TApplication.h"

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

namespace {

QWidget* OpenShown(sorvane::ui::TSorvane& window) {
    QWidget* response = window.Response()->OpenResponseWindow();
    return response != nullptr && QTest::qWaitForWindowExposed(response) ? response : nullptr;
}

// The texts of the numbers on a chart's axes, as Qt Charts lays them out
// (it shortens a number that has no room to "…").
QStringList AxisNumbers(const QChartView& view) {
    QStringList texts;
    for (const QGraphicsItem* item : view.scene()->items()) {
        // The frequency axis' own decade labels are kept transparent (the
        // 1-2-5 labels are drawn over them): not seen, not counted.
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            text != nullptr && text->isVisible() && text->defaultTextColor().alpha() != 0) {
            texts.append(text->toPlainText());
        }
    }
    return texts;
}

// The scroll areas a control stands in, the innermost first.
QList<QScrollArea*> ScrollAreasAround(const QWidget& control, const QWidget& window) {
    QList<QScrollArea*> areas;
    for (QWidget* w = control.parentWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            areas.append(area);
        }
    }
    return areas;
}

} // namespace

class ResponseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ForgetResponseSettings(); }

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
        // The first page, and the values and targets pages in their turn:
        // the controls of the one in front.
        auto* pages = response->findChild<QTabWidget*>(QStringLiteral("pages"));
        QVERIFY(pages != nullptr);
        int checked = 0;
        for (const QString& title :
             {pages->tabText(0), QStringLiteral("Values"), QStringLiteral("Targets")}) {
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->tabText(page) == title) {
                    pages->setCurrentIndex(page);
                }
            }
            QCOMPARE(pages->tabText(pages->currentIndex()), title);
            // Laid out as it is shown, at the next turn of the event loop.
            QCoreApplication::processEvents();
            for (QWidget* control : controls) {
                if (!control->isVisibleTo(response) || !control->window()->isAncestorOf(control) ||
                    control->window() != response) {
                    continue;
                }
                // Not on a page in the background, not a part of another control
                // (a spin box's own line edit).
                if (!control->isVisible() ||
                    control->objectName().startsWith(QStringLiteral("qt_"))) {
                    continue;
                }
                // A control in a scrolled area is brought into view as a Tab
                // to it does, then it must lie inside every area's view too.
                const QList<QScrollArea*> areas = ScrollAreasAround(*control, *response);
                for (QScrollArea* area : areas) {
                    // The whole control: ensureWidgetVisible shows only a
                    // line edit's cursor.
                    const QPoint at = control->mapTo(area->widget(), QPoint(0, 0));
                    const int halfWidth = control->width() / 2;
                    const int halfHeight = control->height() / 2;
                    area->ensureVisible(at.x() + halfWidth, at.y() + halfHeight, halfWidth,
                                        halfHeight);
                }
                const QRect inWindow(control->mapTo(response, QPoint(0, 0)), control->size());
                QVERIFY2(
                    response->rect().contains(inWindow),
                    qPrintable(control->objectName() + QStringLiteral(" lies outside the window")));
                for (const QScrollArea* area : areas) {
                    const QRect view(area->viewport()->mapTo(response, QPoint(0, 0)),
                                     area->viewport()->size());
                    QVERIFY2(view.contains(inWindow),
                             qPrintable(control->objectName() +
                                        QStringLiteral(" cannot be scrolled to")));
                }
                QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                         qPrintable(control->objectName() + QStringLiteral(" is squeezed")));
                ++checked;
            }
        }
        QVERIFY(checked >= 30);
    }

    void thePlotHasHalfTheWidthAndWholeNumbersOnItsAxes() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenShown(*window);
        QVERIFY(response != nullptr);
        QWidget* plot = response->findChild<QWidget*>(QStringLiteral("plot"));
        QVERIFY(plot != nullptr);
        QVERIFY2(2 * plot->width() >= response->width(),
                 qPrintable(QStringLiteral("the plot is %1 of %2 pixels")
                                .arg(plot->width())
                                .arg(response->width())));
        const QList<QChartView*> views = response->findChildren<QChartView*>();
        QCOMPARE(views.size(), 2);
        for (const QChartView* view : views) {
            const QStringList numbers = AxisNumbers(*view);
            QVERIFY2(numbers.size() >= 3, qPrintable(numbers.join(u' ')));
            for (const QString& number : numbers) {
                QVERIFY2(!number.contains(QChar(0x2026)) && !number.contains(QStringLiteral("...")),
                         qPrintable(view->accessibleName() + QStringLiteral(": ") +
                                    numbers.join(QStringLiteral(" | "))));
            }
        }
    }

    void aStoredSizeLargerThanTheScreenComesBackInsideItAndResetGivesTheFirstSize() {
        QSize first;
        {
            const auto window = WindowWithDesign(QStringLiteral("47"));
            QVERIFY(window);
            QWidget* response = OpenShown(*window);
            QVERIFY(response != nullptr);
            first = response->size();
            response->resize(10000, 8000);
            response->move(-3000, 5000);
            response->close();
        }
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenShown(*window);
        QVERIFY(response != nullptr);
        const QRect available = response->screen()->availableGeometry();
        QVERIFY2(available.contains(response->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(response->frameGeometry().x())
                                .arg(response->frameGeometry().y())
                                .arg(response->frameGeometry().width())
                                .arg(response->frameGeometry().height())));
        QVERIFY(QMetaObject::invokeMethod(response, "ResetToDefaults"));
        QCOMPARE(response->size(), first);
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseScreenTest)
#include "tst_response_screen.moc"
