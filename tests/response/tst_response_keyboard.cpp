// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window from the keyboard alone, with real key presses: Tab
// goes through every page's controls to the exports without being held in a
// table, Escape closes an open list before it closes the window, and every
// field has its own Alt key among the controls in view with it.

#include "ResponseFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <map>

namespace {

template <typename T> T* Child(const QWidget& response, const char* name) {
    return response.findChild<T*>(QString::fromLatin1(name));
}

// Presses Tab from the focused control until `target` has the focus; the
// names of the controls passed on the way, or an empty list if Tab never
// got there in `limit` presses.
QStringList TabUntil(const QWidget& target, int limit) {
    QStringList passed;
    for (int press = 0; press < limit; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == &target) {
            return passed;
        }
        if (focused == nullptr) {
            return {};
        }
        passed.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return {};
}

// The mnemonic of a caption, lower-cased; a null character if it has none.
QChar MnemonicOf(const QString& text) {
    static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    const QRegularExpressionMatch match = mnemonic.match(text);
    return match.hasMatch() ? match.captured(1).at(0).toLower() : QChar();
}

// The captions whose Alt key is live: those of the labels with a buddy and
// of the buttons that are on screen now, and the tabs' titles.
QStringList LiveCaptions(const QWidget& response) {
    QStringList texts;
    for (const QLabel* label : response.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && label->isVisible()) {
            texts.append(label->text());
        }
    }
    for (const QAbstractButton* button : response.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            texts.append(button->text());
        }
    }
    for (const QTabBar* bar : response.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            texts.append(bar->tabText(i));
        }
    }
    return texts;
}

} // namespace

class ResponseKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ForgetResponseSettings(); }

    void tabFromTrebleReachesSavePlotOnEveryPage_data() {
        QTest::addColumn<int>("page");
        // Controls of the page that Tab must stop at on the way.
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("figures, with the evenness table") << 0 << QStringList();
        QTest::newRow("which part matters, with its table") << 1 << QStringList();
        QTest::newRow("standard values, with their table") << 2 << QStringList();
        QTest::newRow("kept curves") << 3 << QStringList();
        QStringList values;
        for (const char* name : {"R1", "R2", "R3", "R4", "R5", "C1", "C2", "C3", "C4"}) {
            values.append(QStringLiteral("value") + QString::fromLatin1(name));
        }
        // Back is enabled only once a value is edited.
        QTest::newRow("values, nine fields") << 4 << values;
        QTest::newRow("targets, five fields and Design")
            << 5
            << QStringList{QStringLiteral("bassTargetDb"),   QStringLiteral("bassTargetHz"),
                           QStringLiteral("trebleTargetDb"), QStringLiteral("trebleTargetHz"),
                           QStringLiteral("flatWithin"),     QStringLiteral("designToTargets")};
    }
    void tabFromTrebleReachesSavePlotOnEveryPage() {
        QFETCH(int, page);
        QFETCH(QStringList, stops);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenActiveResponse(*window);
        QVERIFY(response != nullptr);
        Child<QTabWidget>(*response, "pages")->setCurrentIndex(page);
        auto* treble = Child<QWidget>(*response, "treble");
        treble->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), treble);
        // Fewer presses than the window has controls: no stop is visited
        // twice on the way.
        QStringList passed = TabUntil(*Child<QWidget>(*response, "savePlot"), 80);
        QVERIFY2(!passed.isEmpty(), "Tab never reached Save plot");
        QCOMPARE(passed.removeDuplicates(), 0);
        for (const QString& stop : stops) {
            QVERIFY2(passed.contains(stop),
                     qPrintable(stop + QStringLiteral(" never had the focus")));
        }
    }

    void escapeOnAnOpenListClosesTheListAndLeavesTheWindowOpen() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenActiveResponse(*window);
        QVERIFY(response != nullptr);
        auto* taper = Child<QComboBox>(*response, "bassTaper");
        taper->setFocus(Qt::TabFocusReason);
        QTest::keyClick(taper, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(taper->view()->isVisible());
        QTest::keyClick(taper->view(), Qt::Key_Escape);
        QTRY_VERIFY(!taper->view()->isVisible());
        QVERIFY(response->isVisible());
        // With the list closed, Escape closes the window as before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!response->isVisible());
    }

    void everyFieldHasAnAltKeyOfItsOwnAmongTheControlsInViewWithIt() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenActiveResponse(*window);
        QVERIFY(response != nullptr);
        auto* pages = Child<QTabWidget>(*response, "pages");
        int fields = 0;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            std::map<QChar, QString> seen;
            for (const QString& text : LiveCaptions(*response)) {
                const QChar key = MnemonicOf(text);
                if (key.isNull()) {
                    continue;
                }
                QVERIFY2(seen.count(key) == 0,
                         qPrintable(QStringLiteral("Alt+%1 is both \"%2\" and \"%3\"")
                                        .arg(key, seen[key], text)));
                seen[key] = text;
            }
            // A caption that names a field gives it an Alt key.
            for (const QLabel* label : response->findChildren<QLabel*>()) {
                if (label->buddy() != nullptr && label->isVisible()) {
                    QVERIFY2(!MnemonicOf(label->text()).isNull(), qPrintable(label->text()));
                    ++fields;
                }
            }
        }
        QVERIFY(fields >= 12);
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseKeyboardTest)
#include "tst_response_keyboard.moc"
