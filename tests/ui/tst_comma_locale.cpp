// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Under regional settings with a decimal comma (the test runs with
// LC_ALL=de_DE.UTF-8) the window reads and writes numbers with a comma.

#include "WindowFixture.h"

#include "sorvane/ui/Program.h"

#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/platform/TApplication.h"

// Opens a fresh window for each test, feeds it text and Alt+C, and compares the result labels and
// the error box with texts written for a decimal comma. The application object is made once,
// before any window. The window is destroyed after each test, so no input or result carries over.
class CommaLocaleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sorvane::platform::TApplication> application_;
    std::unique_ptr<sorvane::ui::TSorvane> window_;

private slots:
    void initTestCase() {
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
        application_->SetTitle(QString::fromLatin1(sorvane::ui::kApplicationTitle));
        // Stops the run at once if the locale was not applied, instead of letting each expectation
        // below fail for an unrelated reason.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void init() {
        window_ = OpenWindow();
        QVERIFY(window_);
    }

    void cleanup() { window_.reset(); }

    void startUpTakesTheCommaOfTheSettings() { QCOMPARE(sorvane::core::DecimalSeparator(), ','); }

    void fourCommaSevenIsReadAndResultsAreWrittenWithAComma() {
        Type(*window_, QStringLiteral("4,7"));
        QVERIFY(!PressAltC(*window_).shown);
        QCOMPARE(Results(*window_),
                 (QStringList{"0,47", "0,047", "0,28", "21,28", "0,3191", "0,4681", "4,6809"}));
    }

    void aPointIsNotASeparatorThen() {
        // The valid 47 fills the labels first, so that the rejected 4.7 can be seen to leave them
        // alone: the first still reads 4,70.
        Type(*window_, QStringLiteral("47"));
        PressAltC(*window_);
        Type(*window_, QStringLiteral("4.7"));
        const ShownBox box = PressAltC(*window_);
        QCOMPARE(box.text, QStringLiteral("'4.7' is not a valid floating point value."));
        QCOMPARE(Results(*window_).first(), QStringLiteral("4,70"));
    }
};

QTEST_MAIN(CommaLocaleTest)
#include "tst_comma_locale.moc"
