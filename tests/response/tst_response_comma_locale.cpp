// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// Under regional settings with a decimal comma (the test runs with
// LC_ALL=de_DE.UTF-8) the frequency-response window reads its fields and
// writes its figures with the comma, as the main window does.

#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/FixedFormatting.h"
#include "sorvane/platform/TApplication.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>

#include <utility>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::Network;

} // namespace

class ResponseCommaLocaleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sorvane::ui::TSorvane> window_;
    QWidget* response_ = nullptr;

private slots:
    void initTestCase() {
        sorvane::ui::ResponseLink::SetModuleDirectories(
            {QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void init() {
        window_ = OpenWindow();
        QVERIFY(window_);
        Type(*window_, QStringLiteral("4,7"));
        QVERIFY(!PressAltC(*window_).shown);
        response_ = window_->Response()->OpenResponseWindow();
        QVERIFY(response_ != nullptr);
    }

    void cleanup() {
        window_.reset();
        response_ = nullptr;
        ForgetResponseSettings();
    }

    void theTitleWritesThePotWithAComma() {
        QCOMPARE(response_->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 4,7 kΩ"));
    }

    void aFieldReadsAValueWithAComma_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value"); // ohms or farads, by hand
        QTest::newRow("source_4k7_with_comma") << "source"
                                               << "4,7k" << 4700.0;
        QTest::newRow("source_rkm_code") << "source"
                                         << "4k7" << 4700.0;
        QTest::newRow("load_comma_megaohm") << "load"
                                            << "0,47M" << 470e3;
        QTest::newRow("capacitance_comma_nanofarad") << "loadCapacitance"
                                                     << "2,2n" << 2.2e-9;
    }
    void aFieldReadsAValueWithAComma() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        auto* edit = response_->findChild<QLineEdit*>(field);
        QVERIFY(edit != nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QVERIFY(!edit->property("invalid").toBool());

        Conditions conditions = StartConditions(50, 50);
        if (field == QStringLiteral("source")) {
            conditions.sourceOhms = value;
        } else if (field == QStringLiteral("load")) {
            conditions.loadOhms = value;
        } else {
            conditions.loadFarads = value;
        }
        const std::vector<sorvane::analysis::ResponsePoint> expected =
            sorvane::analysis::Response(DesignFor("4.7"), conditions).sweep();
        const QList<QPointF> curve = CurrentCurve(*response_);
        QCOMPARE(static_cast<std::size_t>(curve.size()), expected.size());
        for (std::size_t i = 0; i < expected.size(); i += 10) {
            QCOMPARE(curve[static_cast<qsizetype>(i)].y(), expected[i].magnitudeDb);
        }
    }

    void theToolTipWritesItsNumbersWithACommaAndItsWordsAsTheyAre_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("number"); // as the tool tip must write it
        QTest::newRow("source") << "source"
                                << "4,7k";
        QTest::newRow("load_capacitance") << "loadCapacitance"
                                          << "2,2n";
    }
    void theToolTipWritesItsNumbersWithACommaAndItsWordsAsTheyAre() {
        QFETCH(QString, field);
        QFETCH(QString, number);
        const auto* edit = response_->findChild<QLineEdit*>(field);
        QVERIFY(edit != nullptr);
        const QString tip = edit->toolTip();
        QVERIFY2(tip.contains(number), qPrintable(tip));
        QVERIFY2(!tip.contains(QString(number).replace(u',', u'.')), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("e.g. ")), qPrintable(tip));
        QVERIFY2(tip.endsWith(u'.'), qPrintable(tip));
    }

    void theFiguresAreWrittenWithACommaAndRoundTheLibrarysValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("places");
        QTest::newRow("loss_at_1_kHz") << "lossAt1kHz" << 1.0;
        QTest::newRow("bass_boost") << "bassBoost" << 1.0;
        QTest::newRow("treble_cut") << "trebleCut" << 1.0;
        QTest::newRow("centre_spread") << "centreSpread" << 1.0;
        QTest::newRow("worst_change_with_standard_values") << "worstChange" << 2.0;
    }
    void theFiguresAreWrittenWithACommaAndRoundTheLibrarysValues() {
        QFETCH(QString, name);
        QFETCH(double, places);
        const auto* label = response_->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        const QString text = label->text();
        QVERIFY2(!text.contains(u'.'), qPrintable(text));
        // The last number in the text, read back with a point.
        static const QRegularExpression number(QStringLiteral("([-+]?\\d+),(\\d+) dB$"));
        const QRegularExpressionMatch match = number.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(2).size(), static_cast<qsizetype>(places));
        const double written = (match.captured(1) + u'.' + match.captured(2)).toDouble();
        const double value = label->property("value").toDouble();
        // A loss and a spread are written without their sign.
        QVERIFY2(std::abs(std::abs(written) - std::abs(value)) <= 0.5 * std::pow(10.0, -places),
                 qPrintable(QStringLiteral("%1 against %2").arg(text).arg(value)));
    }

    void theImpedancesAndTheTableUseTheComma() {
        // Three significant digits may need no separator at all (466 Ω).
        QStringList texts;
        for (const char* name : {"minInputImpedance", "maxOutputImpedance"}) {
            texts.append(response_->findChild<QLabel*>(QString::fromLatin1(name))->text());
        }
        const auto* table = response_->findChild<QTableWidget*>(QStringLiteral("standardValues"));
        QVERIFY(table->rowCount() > 0);
        for (int row = 0; row < table->rowCount(); ++row) {
            texts.append(table->item(row, 1)->text());
            texts.append(table->item(row, 2)->text());
        }
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(u'.'), qPrintable(text));
        }
        // C1 = 100 / 4.7 nF = 21.2766 nF, written to four digits.
        const QList<QTableWidgetItem*> c1 =
            table->findItems(QStringLiteral("C1"), Qt::MatchExactly);
        QCOMPARE(c1.size(), 1);
        QCOMPARE(table->item(c1.first()->row(), 1)->text(), QStringLiteral("21,28 nF"));
    }

    void theNewFiguresTheKnobTableAndTheAdviceUseTheComma() {
        // 600 Ohm of source and 22 nF of cable on the 4.7 kOhm design: no R1
        // keeps the shape, so the advice names figures with decimals.
        for (const auto& [field, typed] :
             {std::pair{"source", "600"}, std::pair{"loadCapacitance", "22n"}}) {
            auto* edit = response_->findChild<QLineEdit*>(QString::fromLatin1(field));
            QVERIFY(edit != nullptr);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        QStringList texts;
        for (const char* name : {"minInputImpedanceAllKnobs", "maxOutputImpedanceAllKnobs",
                                 "bassRangeAt20Hz", "trebleRangeAt20kHz", "flattestTaper",
                                 "sourceLoad", "suitableR1", "lastTenth", "advice", "warnings"}) {
            const auto* label = response_->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label != nullptr, name);
            QVERIFY2(!label->text().isEmpty(), name);
            texts.append(label->text());
        }
        const auto* table = response_->findChild<QTableWidget*>(QStringLiteral("knobEvenness"));
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 11);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < 3; ++column) {
                texts.append(table->item(row, column)->text());
            }
        }
        const QString advice = response_->findChild<QLabel*>(QStringLiteral("advice"))->text();
        QVERIFY2(advice.contains(QStringLiteral("600 Ω")), qPrintable(advice));
        static const QRegularExpression comma(QStringLiteral("\\d,\\d"));
        QVERIFY2(advice.contains(comma), qPrintable(advice));
        // A point between digits would be a number written in the C locale.
        static const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(point), qPrintable(text));
        }
        // The band's widths come from the band's own thread.
        const auto* widths = response_->findChild<QLabel*>(QStringLiteral("bandWidths"));
        QVERIFY(widths != nullptr);
        QTRY_VERIFY(!widths->text().isEmpty());
        QVERIFY2(widths->text().contains(comma), qPrintable(widths->text()));
        QVERIFY2(!widths->text().contains(point), qPrintable(widths->text()));
    }
};

int main(int argc, char** argv) {
    const QTemporaryDir settingsFolder;
    UsePrivateSettings(settingsFolder.path());
    sorvane::platform::TApplication application;
    application.Initialize();
    ResponseCommaLocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_response_comma_locale.moc"
