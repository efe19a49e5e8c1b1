// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ChartPane.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/response/PlotModel.h"
#include "sorvane/response/PlotText.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace sorvane::response {

namespace {

// The x of a frequency in a plot area on the logarithmic axis of the band.
double XOf(const QRectF& area, double frequencyHz) {
    return area.left() + area.width() * std::log(frequencyHz / analysis::kBandLowHz) /
                             std::log(analysis::kBandHighHz / analysis::kBandLowHz);
}

} // namespace

ChartPane::ChartPane(const QString& unitTitle, QWidget* viewParent) {
    chart_ = new QChart();
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setBackgroundRoundness(0);
    // The legend stands under the panes, wrapped (QLegend cuts long names).
    chart_->legend()->hide();

    frequency_ = new QLogValueAxis();
    frequency_->setBase(10.0);
    frequency_->setRange(analysis::kBandLowHz, analysis::kBandHighHz);
    frequency_->setLabelFormat(QStringLiteral("%g"));
    // Major lines fall on the decades; the minor ones on 2 .. 9 of each.
    frequency_->setMinorTickCount(8);
    frequency_->setMinorGridLineVisible(true);
    chart_->addAxis(frequency_, Qt::AlignBottom);

    value_ = new QValueAxis();
    value_->setTitleText(unitTitle);
    value_->setLabelFormat(QStringLiteral("%.0f"));
    // Ticks on whole multiples of the step, as many as the height holds.
    value_->setTickType(QValueAxis::TicksDynamic);
    value_->setTickAnchor(0.0);
    chart_->addAxis(value_, Qt::AlignLeft);

    // The axis can label only its decades; the 1-2-5 labels are drawn over
    // its own, which stay (invisible) to keep their room below the grid.
    for (const FrequencyTick& tick : FrequencyTicks(analysis::kBandLowHz, analysis::kBandHighHz)) {
        auto* label = new QGraphicsSimpleTextItem(QString::fromStdString(tick.label), chart_);
        label->setData(0, tick.frequencyHz);
        tickLabels_.push_back(label);
    }
    QObject::connect(chart_, &QChart::plotAreaChanged, chart_, [this] {
        PlaceTickLabels();
        SpaceValueTicks();
    });

    marker_ = new QGraphicsLineItem(chart_);
    marker_->setZValue(10);
    marker_->hide();
    view_ = new QChartView(chart_, viewParent);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    ApplyFont(view_->font());
}

void ChartPane::KeepValueTitleWhole() {
    // The value axis' title stands along the plot's height, and Qt Charts
    // shortens it to "Phase ..." when the plot is lower than the title is
    // long (the phase pane on a laptop at 150 %). The view asks for that
    // height plus the frequency axis' numbers and title below the plot.
    const QFontMetrics title(value_->titleFont());
    const QFontMetrics labels(frequency_->labelsFont());
    const int below =
        2 * labels.height() + (frequency_->titleText().isEmpty() ? 0 : 2 * title.height());
    const QMargins margins = chart_->margins();
    view_->setMinimumHeight(title.horizontalAdvance(value_->titleText()) + title.height() + below +
                            margins.top() + margins.bottom());
}

void ChartPane::SetMarker(std::optional<double> frequencyHz) {
    markerHz_ = frequencyHz;
    PlaceTickLabels();
}

void ChartPane::PlaceTickLabels() {
    const QRectF area = chart_->plotArea();
    if (markerHz_) {
        const double x = XOf(area, *markerHz_);
        marker_->setLine(x, area.top(), x, area.bottom());
    }
    marker_->setVisible(markerHz_.has_value());
    for (QGraphicsSimpleTextItem* label : tickLabels_) {
        const QRectF box = label->boundingRect();
        const double x = XOf(area, label->data(0).toDouble());
        label->setPos(x - box.width() / 2, area.bottom() + 4);
    }
}

void ChartPane::ApplyFont(const QFont& font) {
    QFont title = font;
    title.setBold(true);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(frequency_), static_cast<QAbstractAxis*>(value_)}) {
        axis->setLabelsFont(font);
        axis->setTitleFont(title);
    }
    for (QGraphicsSimpleTextItem* label : tickLabels_) {
        label->setFont(font);
    }
    // Room for half of the last label beyond the plot's right edge.
    const QFontMetrics metrics(font);
    const int half = metrics.horizontalAdvance(tickLabels_.back()->text()) / 2 + 2;
    chart_->setMargins(QMargins(4, 4, std::max(4, half), 4));
    KeepValueTitleWhole();
    PlaceTickLabels();
}

void ChartPane::ApplyPalette(const QColor& base, const QColor& text) {
    chart_->setBackgroundBrush(base);
    chart_->setBackgroundPen(Qt::NoPen);
    chart_->setTitleBrush(text);
    view_->setBackgroundBrush(base);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(frequency_), static_cast<QAbstractAxis*>(value_)}) {
        axis->setLabelsBrush(text);
        axis->setTitleBrush(text);
        // Lines below text's contrast, so that the text stands out; the
        // axis lines keep 3:1 on white and on near-black.
        axis->setLinePenColor(Blend(base, text, 0.45));
        axis->setGridLineColor(Blend(base, text, 0.25));
        axis->setMinorGridLineColor(Blend(base, text, 0.1));
    }
    // The axis' own decade labels keep their room but are not seen.
    frequency_->setLabelsBrush(Qt::transparent);
    for (QGraphicsSimpleTextItem* label : tickLabels_) {
        label->setFont(frequency_->labelsFont());
        label->setBrush(text);
    }
    QPen marker(text);
    marker.setWidthF(1.5);
    marker.setStyle(Qt::DashLine);
    marker_->setPen(marker);
    PlaceTickLabels();
}

const std::vector<QLineSeries*>& ChartPane::LineSeries(std::size_t count) {
    while (series_.size() > count) {
        chart_->removeSeries(series_.back());
        delete series_.back();
        series_.pop_back();
    }
    while (series_.size() < count) {
        auto* series = new QLineSeries();
        chart_->addSeries(series);
        series->attachAxis(frequency_);
        series->attachAxis(value_);
        series_.push_back(series);
    }
    return series_;
}

QAreaSeries* ChartPane::AddArea() {
    auto* area = new QAreaSeries(new QLineSeries(), new QLineSeries());
    chart_->addSeries(area);
    area->attachAxis(frequency_);
    area->attachAxis(value_);
    area->setVisible(false);
    return area;
}

std::optional<QPointF> ChartPane::ValueAt(QPoint viewPosition) const {
    const QPointF inChart = chart_->mapFromScene(view_->mapToScene(viewPosition));
    const QRectF area = chart_->plotArea();
    if (!area.contains(inChart) || area.width() <= 0 || area.height() <= 0) {
        return std::nullopt;
    }
    const double share = (inChart.x() - area.left()) / area.width();
    const double frequency =
        analysis::kBandLowHz * std::pow(analysis::kBandHighHz / analysis::kBandLowHz, share);
    const double value = value_->max() - (inChart.y() - area.top()) / area.height() *
                                             (value_->max() - value_->min());
    return QPointF(frequency, value);
}

void ChartPane::FitValues(double low, double high, double step, double minimumSpan) {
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
    const bool contains = value_->min() <= from && value_->max() >= to;
    const bool tooWide = (value_->max() - value_->min()) > 2 * (to - from);
    if (!contains || tooWide) {
        value_->setRange(from, to);
    }
    valueStep_ = step;
    SpaceValueTicks();
}

void ChartPane::SpaceValueTicks() {
    const double span = value_->max() - value_->min();
    const double height = chart_->plotArea().height();
    if (!(span > 0.0) || !(height > 0.0)) {
        return;
    }
    // Qt Charts shortens a number to "..." when the next tick is nearer
    // than its height: a full-HD screen at 200 % had every gain elided.
    // The finest step whose ticks stand a line and a half apart is used.
    const double room = 1.5 * QFontMetricsF(value_->labelsFont()).height();
    const double multiple = std::max(1.0, std::ceil(room * span / (height * valueStep_) - 1e-9));
    const double interval = multiple * valueStep_;
    if (value_->tickInterval() != interval) {
        value_->setTickInterval(interval);
    }
}

} // namespace sorvane::response
