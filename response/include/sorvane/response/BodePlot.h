// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Response.h"
#include "sorvane/response/PlotModel.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class QAreaSeries;
class QChart;
class QLabel;

namespace sorvane::response {

class ChartPane;

// The Bode plot over the audio band: magnitude in dB above, phase in degrees
// below, on a shared logarithmic frequency axis with the grid at the decades
// and the 1-2-5 steps labelled (20, 50, 100 .. 20k). Below them the legend,
// wrapped so that every entry shows whole, and the readout of the curve
// nearest the pointer. The plot follows the palette of the window, light or
// dark.
class BodePlot : public QWidget {
    Q_OBJECT

public:
    // Current: the knobs as set, drawn in the palette's text colour whatever
    // colour it is given, so that it stands out on light and dark alike.
    enum class Emphasis { Current, Family, Standard, Kept };

    struct Curve {
        QString name;
        Emphasis emphasis = Emphasis::Family;
        QColor color;
        std::vector<analysis::ResponsePoint> points;
    };

    // The colours of kept curves, by slot (session::KeptColour).
    static QColor KeptColor(std::size_t index);

    explicit BodePlot(QWidget* parent);
    ~BodePlot() override;

    // Replaces every curve. Curves keep their series while their number and
    // kinds stay the same, so a slider drag only moves points.
    void SetCurves(const std::vector<Curve>& curves);

    // Gains relative to the curve as set at 1 kHz (boost above zero, cut
    // below) instead of absolute ones; the band and envelope follow.
    void SetRelative(bool relative);
    bool IsRelative() const { return relative_; }

    // The shaded 5-95 % band of the parts' tolerances around the curve as
    // set, and the worst-case envelope; an empty vector hides either.
    void SetBand(std::vector<BandPoint> band);
    void SetEnvelope(std::vector<BandPoint> envelope);
    void SetEnvelopeVisible(bool visible);

    // The regional decimal separator of the readout's numbers.
    void SetDecimalSeparator(char separator) { separator_ = separator; }

    // What the readout shows for a point of a pane in the pane's units
    // (frequency, dB or degrees); empty when no curve is there.
    QString ReadoutFor(Pane pane, double frequencyHz, double value) const;

    QChart* MagnitudeChart() const;
    QChart* PhaseChart() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // From the keyboard: with the focus on the plot, the arrow keys, Page
    // Up/Down, Home and End move a frequency marker along the curve as set,
    // and the readout reads that curve there.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Redraw();
    void Fill(ChartPane& pane, bool magnitude);
    void FillArea(QAreaSeries& area, const std::vector<BandPoint>& band, bool shown);
    void FitMagnitude();
    void ApplyPalette();
    void ApplyFonts();
    void UpdateLegend();
    void FitLegendHeight();
    void ShowReadout(const ChartPane& pane, QPoint viewPosition);
    void SetReadout(const QString& text);
    const Curve* CurrentCurve() const;
    void ShowMarker();
    QPen PenFor(const Curve& curve) const;

    std::unique_ptr<ChartPane> magnitude_;
    std::unique_ptr<ChartPane> phase_;
    QAreaSeries* bandArea_ = nullptr;
    QAreaSeries* envelopeArea_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* legend_ = nullptr;

    // The curves as given and as drawn (relative or not).
    std::vector<Curve> given_;
    std::vector<Curve> drawn_;
    std::vector<BandPoint> band_;
    std::vector<BandPoint> envelope_;
    bool envelopeVisible_ = false;
    bool relative_ = false;
    double referenceDb_ = 0;
    char separator_ = '.';
    // The marker's point on the curve as set, while the plot has the focus.
    std::optional<std::size_t> marker_;
};

} // namespace sorvane::response
