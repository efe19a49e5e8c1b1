// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The decimal separator follows the regional settings at start-up and on
// every announced change.

#include "core/DecimalSeparator.h"
#include "platform/TApplication.h"

#include <QEvent>
#include <QLocale>
#include <QTest>

class RegionalSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<platform::TApplication> application_;

    static char SystemSeparator() {
        return static_cast<char>(QLocale::system().decimalPoint().at(0).unicode());
    }

private slots:
    void initTestCase() {
        application_ = std::make_unique<platform::TApplication>();
        core::SetDecimalSeparator('#');
        application_->Initialize();
    }

    void startUpReadsTheSeparatorOfTheSystem() {
        QCOMPARE(core::DecimalSeparator(), SystemSeparator());
    }

    void anAnnouncedChangeIsReadAgain() {
        core::SetDecimalSeparator('#');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(core::DecimalSeparator(), SystemSeparator());
    }

    void aChangeOfOneWidgetsLocaleIsNotTheSystems() {
        core::SetDecimalSeparator('#');
        QWidget widget;
        widget.setLocale(QLocale(QLocale::German));
        QCOMPARE(core::DecimalSeparator(), '#');
    }
};

QTEST_MAIN(RegionalSettingsTest)
#include "tst_regional_settings.moc"
