// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QAreaSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QGraphicsLineItem;
class QLogValueAxis;
class QValueAxis;
class QWidget;

namespace sorvane::response {

// One pane of the Bode plot: a chart over the audio band on a logarithmic
// frequency axis, with the grid at the decades and their 2 .. 9, the 1-2-5
// steps labelled (20, 50, 100 .. 20k), a value axis, and its view. Made and
// kept in place: its labels follow the plot area through a connection to
// this object. It has no title of its own: the value axis' title names it,
// and a chart title took the height a short pane needed for its numbers.
class ChartPane {
public:
    ChartPane(const QString& unitTitle, QWidget* viewParent);
    ChartPane(const ChartPane&) = delete;
    ChartPane& operator=(const ChartPane&) = delete;

    QChart* Chart() const { return chart_; }
    QChartView* View() const { return view_; }
    QLogValueAxis* FrequencyAxis() const { return frequency_; }
    QValueAxis* ValueAxis() const { return value_; }

    // The chart's background, axes, grid, titles and labels in the palette's
    // colours: the base under the plot, the text on it.
    void ApplyPalette(const QColor& base, const QColor& text);
    // The window's font for the axes' numbers and titles (bold), where Qt
    // Charts' theme names its own (Arial at 10 points whatever the desktop).
    void ApplyFont(const QFont& font);

    // `count` line series on the pane's axes, reused while the count stays:
    // removing and adding them would rebuild the chart's layout at every
    // slider step.
    const std::vector<QLineSeries*>& LineSeries(std::size_t count);
    // A shaded area on the pane's axes, hidden until it has points.
    QAreaSeries* AddArea();

    // The frequency (x) and value (y) under a point of the view; nothing
    // outside the plot area.
    std::optional<QPointF> ValueAt(QPoint viewPosition) const;

    // The value axis around the values, in whole steps, at least
    // `minimumSpan` wide; it moves only when the values leave it or leave
    // most of it empty, so that it stays still during a slider drag. Its
    // ticks fall on multiples of `step`, fewer where the plot is short.
    void FitValues(double low, double high, double step, double minimumSpan);
    // A minimum height for the view that keeps the value axis' title whole
    // (ApplyFont calls it, after the axes' titles are set).
    void KeepValueTitleWhole();
    // The keyboard's frequency marker: a line across the plot area at the
    // frequency; none hides it.
    void SetMarker(std::optional<double> frequencyHz);

private:
    void PlaceTickLabels();
    void SpaceValueTicks();

    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLogValueAxis* frequency_ = nullptr;
    QValueAxis* value_ = nullptr;
    std::vector<QLineSeries*> series_;
    std::vector<QGraphicsSimpleTextItem*> tickLabels_;
    double valueStep_ = 5.0;
    QGraphicsLineItem* marker_ = nullptr;
    std::optional<double> markerHz_;
};

} // namespace sorvane::response
