// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The decimal separator follows the regional settings at start-up and on
// every announced change.

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/platform/TApplication.h"

#include <QEvent>
#include <QLocale>
#include <QTest>

// Checks when the core's decimal separator is taken from the system locale. The tests plant '#' as
// a marker and see whether the application replaces it: Initialize() and a LocaleChange event sent
// to the application must, a change of one widget's locale must not. The start-up test reads what
// initTestCase left, so it has to run before the others plant the marker again.
class RegionalSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sorvane::platform::TApplication> application_;

    static char SystemSeparator() {
        return static_cast<char>(QLocale::system().decimalPoint().at(0).unicode());
    }

private slots:
    void initTestCase() {
        application_ = std::make_unique<sorvane::platform::TApplication>();
        sorvane::core::SetDecimalSeparator('#');
        application_->Initialize();
    }

    void startUpReadsTheSeparatorOfTheSystem() {
        QCOMPARE(sorvane::core::DecimalSeparator(), SystemSeparator());
    }

    void anAnnouncedChangeIsReadAgain() {
        sorvane::core::SetDecimalSeparator('#');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(sorvane::core::DecimalSeparator(), SystemSeparator());
    }

    void aChangeOfOneWidgetsLocaleIsNotTheSystems() {
        sorvane::core::SetDecimalSeparator('#');
        QWidget widget;
        // setLocale sends a LocaleChange event to the widget, not to the application object, so
        // the marker must survive.
        widget.setLocale(QLocale(QLocale::German));
        QCOMPARE(sorvane::core::DecimalSeparator(), '#');
    }
};

QTEST_MAIN(RegionalSettingsTest)
#include "tst_regional_settings.moc"
