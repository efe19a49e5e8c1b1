// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// What the window's curves and figures are checked against: the analysis
// library's own results for the design and the conditions the window starts
// with. Kept apart from ResponseFixture.h, because the test of what start-up
// loads must not link the charting library.

#include "sorvane/analysis/Network.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"

#include <QChartView>
#include <QLineSeries>
#include <QProcess>

// The design the calculation makes of a pot resistance in kilo-ohms,
// written with ".".
inline sorvane::analysis::Network DesignFor(const char* kiloOhms) {
    const sorvane::core::Extended resistance = sorvane::core::ParseDecimal(kiloOhms, '.');
    return sorvane::analysis::Network::fromDesign(
        resistance.toFloat().value(), sorvane::core::CalculateElements(resistance).values);
}

// What the window starts with on a first run, as the command line does: a
// log pot (10 % at centre), an ideal source, an open load without
// capacitance; the knobs as given.
inline sorvane::analysis::Conditions StartConditions(double treble, double bass) {
    sorvane::analysis::Conditions conditions;
    conditions.treblePercent = treble;
    conditions.bassPercent = bass;
    conditions.trebleTaper = conditions.bassTaper = sorvane::analysis::Taper(0.10);
    conditions.sourceOhms = 0;
    conditions.loadOhms.reset();
    conditions.loadFarads = 0;
    return conditions;
}

// The curve of the knobs as set, in the magnitude pane.
inline QList<QPointF> CurrentCurve(const QWidget& response) {
    const QList<QChartView*> views = response.findChildren<QChartView*>();
    if (views.isEmpty()) {
        return {};
    }
    for (QAbstractSeries* series : views.front()->chart()->series()) {
        if (series->name().startsWith(QStringLiteral("Set:"))) {
            return static_cast<QLineSeries*>(series)->points();
        }
    }
    return {};
}

// ngspice's own solution of a netlist the window wrote, at the sweep's first
// frequency (20 Hz), in dB; not a number when ngspice failed, with what it
// said in `output`.
inline double NgspiceFirstDb(const QString& netlist, QString& output) {
    QProcess ngspice;
    ngspice.start(QStringLiteral("ngspice"), {QStringLiteral("-b"), netlist});
    if (!ngspice.waitForFinished(60000)) {
        output = QStringLiteral("ngspice did not finish");
        return qQNaN();
    }
    output = QString::fromLocal8Bit(ngspice.readAllStandardOutput());
    if (ngspice.exitCode() != 0) {
        return qQNaN();
    }
    for (const QString& line : output.split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 3 && fields[0] == QStringLiteral("0")) {
            return fields[2].toDouble();
        }
    }
    return qQNaN();
}
