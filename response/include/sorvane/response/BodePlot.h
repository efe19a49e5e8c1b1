// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Response.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace sorvane::response {

// The Bode plot over the audio band: magnitude in dB above, phase in degrees
// below, on a shared logarithmic frequency axis with the grid at the decades.
class BodePlot : public QWidget {
    Q_OBJECT

public:
    enum class Emphasis { Current, Family, Standard };

    struct Curve {
        QString name;
        Emphasis emphasis = Emphasis::Family;
        QColor color;
        std::vector<analysis::ResponsePoint> points;
    };

    explicit BodePlot(QWidget* parent);

    // Replaces every curve. Curves keep their series while their number and
    // kinds stay the same, so a slider drag only moves points.
    void SetCurves(const std::vector<Curve>& curves);

    QChart* MagnitudeChart() const { return magnitude_; }
    QChart* PhaseChart() const { return phase_; }

private:
    struct Pane {
        QChart* chart = nullptr;
        QChartView* view = nullptr;
        QLogValueAxis* frequency = nullptr;
        QValueAxis* value = nullptr;
        std::vector<QLineSeries*> series;
    };

    Pane MakePane(const QString& title, const QString& unitTitle);
    void Fill(Pane& pane, const std::vector<Curve>& curves, bool magnitude);

    Pane magnitudePane_;
    Pane phasePane_;
    QChart* magnitude_ = nullptr;
    QChart* phase_ = nullptr;
};

} // namespace sorvane::response
