// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The values page and the targets page from the keyboard: a value typed
// redraws the curve as a nodal solution of the values has it and is marked
// in words, "Back to the calculated values" restores them, Design then "Use
// these values" fills the values page, and the title and the exports say
// where the values come from (ngspice reads the designed netlist).

#include "../common/IndependentNodal.h"
#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Quantity.h"

#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <array>

namespace {

using sorvane::analysis::Network;
using sorvane::testcases::NodalValues;

constexpr std::array<const char*, 9> kNames = {"R1", "R2", "R3", "R4", "R5",
                                               "C1", "C2", "C3", "C4"};

void ShowPage(const QWidget& response, const QString& title) {
    auto* pages = response.findChild<QTabWidget*>(QStringLiteral("pages"));
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == title) {
            pages->setCurrentIndex(i);
        }
    }
}

QLineEdit* ValueField(const QWidget& response, const char* name) {
    return response.findChild<QLineEdit*>(QStringLiteral("value") + QString::fromLatin1(name));
}

QString Mark(const QWidget& response, const char* name) {
    return response.findChild<QLabel*>(QStringLiteral("mark") + QString::fromLatin1(name))->text();
}

// The values as the page's fields read.
NodalValues FieldValues(const QWidget& response) {
    std::array<double, 9> v{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const bool capacitor = kNames[i][0] == 'C';
        v[i] = sorvane::analysis::ParseQuantity(
                   ValueField(response, kNames[i])->text().toStdString(),
                   capacitor ? sorvane::analysis::QuantityKind::Capacitance
                             : sorvane::analysis::QuantityKind::Resistance,
                   '.')
                   .value_or(qQNaN());
    }
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
}

// The largest gap of the curve as set from a nodal solution of the values at
// the knobs' centre (log 10 % pots, an ideal source, an open load).
double GapFromNodalDb(const QWidget& response, const NodalValues& values) {
    const QList<QPointF> curve = CurrentCurve(response);
    if (curve.isEmpty()) {
        return qInf();
    }
    double gap = 0;
    for (const QPointF& p : curve) {
        gap = std::max(gap, std::abs(p.y() - sorvane::testcases::NodalDb(
                                                 values, {0.1, 0.1, 0, std::nullopt, 0}, p.x())));
    }
    return gap;
}

QStringList CurveNames(const QWidget& response) {
    QStringList names;
    for (QAbstractSeries* series :
         response.findChildren<QChartView*>().front()->chart()->series()) {
        names.append(series->name());
    }
    return names;
}

NodalValues Calculated47k() {
    const Network n = DesignFor("47");
    return {n.R1, n.R2, n.R3, n.R4, n.R5, n.C1, n.C2, n.C3, n.C4};
}

} // namespace

class ResponseValuesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ForgetResponseSettings(); }

    void aValueTypedRedrawsTheCurveAndIsMarkedUntilBackToTheCalculatedValues() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenActiveResponse(*window);
        QVERIFY(response != nullptr);
        ShowPage(*response, QStringLiteral("Values"));
        QLineEdit* r2 = ValueField(*response, "R2");
        QTest::keyClick(response, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), r2);
        QVERIFY(GapFromNodalDb(*response, Calculated47k()) < 1e-6);
        QTest::keyClick(r2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r2, QStringLiteral("10k"));
        NodalValues edited = Calculated47k();
        edited.R2 = 10e3;
        QVERIFY(GapFromNodalDb(*response, edited) < 1e-6);
        QVERIFY2(Mark(*response, "R2").startsWith(QStringLiteral("set by hand")),
                 qPrintable(Mark(*response, "R2")));
        QVERIFY(r2->accessibleName().contains(QStringLiteral("set by hand")));
        QCOMPARE(Mark(*response, "R4"), QStringLiteral("calculated"));
        QVERIFY2(response->windowTitle().endsWith(QStringLiteral(", values set by hand")),
                 qPrintable(response->windowTitle()));
        QVERIFY(CurveNames(*response).contains(QStringLiteral("Calculated values")));
        // A value the analysis cannot take leaves the curve.
        QTest::keyClicks(r2, QStringLiteral("x"));
        QVERIFY(r2->property("invalid").toBool());
        QVERIFY(GapFromNodalDb(*response, edited) < 1e-6);

        QTest::keyClick(response, Qt::Key_K, Qt::AltModifier);
        // A mnemonic presses its button as a click does, a moment later.
        QTRY_VERIFY(GapFromNodalDb(*response, Calculated47k()) < 1e-6);
        QCOMPARE(Mark(*response, "R2"), QStringLiteral("calculated"));
        QVERIFY(!response->windowTitle().contains(QStringLiteral("by hand")));
        QVERIFY(!CurveNames(*response).contains(QStringLiteral("Calculated values")));
        // The calculated value again, in the field's six digits.
        const double shown =
            sorvane::analysis::ParseQuantity(r2->text().toStdString(),
                                             sorvane::analysis::QuantityKind::Resistance, '.')
                .value_or(0);
        QVERIFY2(qAbs(shown / DesignFor("47").R2 - 1) < 1e-5, qPrintable(r2->text()));
    }

    void designThenUseTheseValuesFillsTheValuesPageAndTheExportsSaySo() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenActiveResponse(*window);
        QVERIFY(response != nullptr);
        ShowPage(*response, QStringLiteral("Targets"));
        QTest::keyClick(response, Qt::Key_I, Qt::AltModifier);
        auto* result = response->findChild<QLabel*>(QStringLiteral("targetResult"));
        QTRY_VERIFY2_WITH_TIMEOUT(result->text().startsWith(QStringLiteral("The targets are met")),
                                  qPrintable(result->text()), 20000);
        QVERIFY(CurveNames(*response).contains(QStringLiteral("Designed to targets")));
        auto* use = response->findChild<QPushButton*>(QStringLiteral("useDesignedValues"));
        use->setFocus(Qt::TabFocusReason);
        QTest::keyClick(use, Qt::Key_Space);
        auto* pages = response->findChild<QTabWidget*>(QStringLiteral("pages"));
        QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("Values"));
        QCOMPARE(Mark(*response, "R1"), QStringLiteral("calculated"));
        for (const char* name : {"R2", "R4", "R5", "C1", "C2", "C3", "C4"}) {
            QVERIFY2(Mark(*response, name).startsWith(QStringLiteral("designed to targets")), name);
        }
        // The fields hold the values the curve is of (to their six digits).
        const NodalValues designed = FieldValues(*response);
        QVERIFY(GapFromNodalDb(*response, designed) < 1e-3);
        QVERIFY(GapFromNodalDb(*response, Calculated47k()) > 0.1);
        QVERIFY2(response->windowTitle().endsWith(QStringLiteral(", designed to targets")),
                 qPrintable(response->windowTitle()));
        // The designed curve is the one as set now: drawn once.
        QVERIFY(!CurveNames(*response).contains(QStringLiteral("Designed to targets")));

        QTemporaryDir folder;
        bool written = false;
        const QString netlist = folder.filePath(QStringLiteral("designed.cir"));
        QVERIFY(QMetaObject::invokeMethod(response, "ExportNetlist", Q_RETURN_ARG(bool, written),
                                          Q_ARG(QString, netlist)));
        QVERIFY(written);
        QFile netlistFile(netlist);
        QVERIFY(netlistFile.open(QIODevice::ReadOnly));
        QVERIFY(netlistFile.readAll().contains("\n* Designed to targets: R2 = "));
        // ngspice's solution at 20 Hz, the first point, against the curve.
        QString output;
        const double ngspiceDb = NgspiceFirstDb(netlist, output);
        QVERIFY2(!qIsNaN(ngspiceDb), qPrintable(output));
        QVERIFY(qAbs(CurrentCurve(*response).first().y() - ngspiceDb) < 1e-3);

        const QString parts = folder.filePath(QStringLiteral("parts.csv"));
        QVERIFY(QMetaObject::invokeMethod(response, "ExportPartsList", Q_RETURN_ARG(bool, written),
                                          Q_ARG(QString, parts)));
        QFile csv(parts);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray rows = csv.readAll();
        QCOMPARE(rows.count("designed to targets"), 7);
        const QString svg = folder.filePath(QStringLiteral("plot.svg"));
        QVERIFY(QMetaObject::invokeMethod(response, "SavePlot", Q_RETURN_ARG(bool, written),
                                          Q_ARG(QString, svg)));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QVERIFY(svgFile.readAll().contains("Designed to targets: R2 = "));
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseValuesTest)
#include "tst_response_values.moc"
