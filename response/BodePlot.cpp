// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/BodePlot.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvane::response {

namespace {

// A range in whole steps around the values, at least `minimumSpan` wide.
void FitRange(QValueAxis& axis, double low, double high, double step, double minimumSpan) {
    if (!(low <= high)) {
        low = -minimumSpan / 2;
        high = minimumSpan / 2;
    }
    double from = std::floor(low / step) * step;
    double to = std::ceil(high / step) * step;
    while (to - from < minimumSpan) {
        from -= step;
        if (to - from < minimumSpan) {
            to += step;
        }
    }
    // Moving the range only when the curves leave it, or leave most of it
    // empty, keeps the axis still during a slider drag.
    const bool contains = axis.min() <= from && axis.max() >= to;
    const bool tooWide = (axis.max() - axis.min()) > 2 * (to - from);
    if (!contains || tooWide) {
        axis.setRange(from, to);
        axis.setTickCount(static_cast<int>(std::lround((to - from) / step)) + 1);
    }
}

QPen PenFor(const BodePlot::Curve& curve) {
    QPen pen(curve.color);
    pen.setCosmetic(true);
    switch (curve.emphasis) {
    case BodePlot::Emphasis::Current:
        pen.setWidthF(3.0);
        break;
    case BodePlot::Emphasis::Family:
        pen.setWidthF(1.5);
        break;
    case BodePlot::Emphasis::Standard:
        pen.setWidthF(2.0);
        pen.setStyle(Qt::DashLine);
        break;
    }
    return pen;
}

} // namespace

BodePlot::BodePlot(QWidget* parent) : QWidget(parent) {
    magnitudePane_ = MakePane(QStringLiteral("Magnitude"), QStringLiteral("Gain (dB)"));
    phasePane_ = MakePane(QStringLiteral("Phase"), QStringLiteral("Phase (\u00b0)"));
    magnitude_ = magnitudePane_.chart;
    phase_ = phasePane_.chart;
    magnitudePane_.view->setAccessibleName(QStringLiteral("Magnitude plot"));
    phasePane_.view->setAccessibleName(QStringLiteral("Phase plot"));
    // One legend serves both panes: the curves are the same.
    phase_->legend()->hide();
    magnitude_->legend()->setAlignment(Qt::AlignBottom);
    phasePane_.frequency->setTitleText(QStringLiteral("Frequency (Hz)"));
    phasePane_.value->setRange(-90, 90);
    phasePane_.value->setTickCount(7);
    magnitudePane_.value->setRange(-40, 10);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(magnitudePane_.view, 3);
    layout->addWidget(phasePane_.view, 2);
}

BodePlot::Pane BodePlot::MakePane(const QString& title, const QString& unitTitle) {
    Pane pane;
    pane.chart = new QChart();
    pane.chart->setTitle(title);
    pane.chart->setAnimationOptions(QChart::NoAnimation);
    pane.chart->setMargins(QMargins(4, 4, 4, 4));
    pane.chart->layout()->setContentsMargins(0, 0, 0, 0);
    pane.chart->setBackgroundRoundness(0);

    pane.frequency = new QLogValueAxis();
    pane.frequency->setBase(10.0);
    pane.frequency->setRange(analysis::kBandLowHz, analysis::kBandHighHz);
    pane.frequency->setLabelFormat(QStringLiteral("%g"));
    // Major lines fall on the decades; the minor ones on 2 .. 9 of each.
    pane.frequency->setMinorTickCount(8);
    pane.frequency->setMinorGridLineVisible(true);
    QPen minor = pane.frequency->minorGridLinePen();
    minor.setColor(QColor(0xe4, 0xe4, 0xe4));
    pane.frequency->setMinorGridLinePen(minor);
    pane.chart->addAxis(pane.frequency, Qt::AlignBottom);

    pane.value = new QValueAxis();
    pane.value->setTitleText(unitTitle);
    pane.value->setLabelFormat(QStringLiteral("%.0f"));
    pane.chart->addAxis(pane.value, Qt::AlignLeft);

    pane.view = new QChartView(pane.chart, this);
    pane.view->setRenderHint(QPainter::Antialiasing);
    pane.view->setFocusPolicy(Qt::NoFocus);
    return pane;
}

void BodePlot::SetCurves(const std::vector<Curve>& curves) {
    Fill(magnitudePane_, curves, true);
    Fill(phasePane_, curves, false);
}

void BodePlot::Fill(Pane& pane, const std::vector<Curve>& curves, bool magnitude) {
    // Series are reused while the number of curves stays: removing and adding
    // them would rebuild the legend at every slider step.
    while (pane.series.size() > curves.size()) {
        pane.chart->removeSeries(pane.series.back());
        delete pane.series.back();
        pane.series.pop_back();
    }
    while (pane.series.size() < curves.size()) {
        auto* series = new QLineSeries();
        pane.chart->addSeries(series);
        series->attachAxis(pane.frequency);
        series->attachAxis(pane.value);
        pane.series.push_back(series);
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Curve& curve = curves[i];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const analysis::ResponsePoint& point : curve.points) {
            const double value = magnitude ? point.magnitudeDb : point.phaseDeg;
            points.append(QPointF(point.frequencyHz, value));
            low = std::min(low, value);
            high = std::max(high, value);
        }
        QLineSeries* series = pane.series[i];
        // During a knob drag only the curve of the knobs as set moves; the
        // family stays, and replacing its points would redraw it for nothing.
        if (series->points() != points) {
            series->replace(points);
        }
        if (series->name() != curve.name) {
            series->setName(curve.name);
        }
        const QPen pen = PenFor(curve);
        if (series->pen() != pen) {
            series->setPen(pen);
        }
    }
    if (magnitude) {
        FitRange(*pane.value, low, high, 5.0, 20.0);
    } else {
        FitRange(*pane.value, low, high, 30.0, 60.0);
    }
}

} // namespace sorvane::response
