// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/BodePlot.h"

#include "sorvane/response/ChartPane.h"
#include "sorvane/response/PlotText.h"
#include "sorvane/session/Session.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPen>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace sorvane::response {

namespace {

// The band's fill: see-through, so that the curves and grid show under it.
const QColor kBandColor(0x45, 0x75, 0xb4, 80);

} // namespace

// The view carries its own length and need not end in a null, so the size is handed on with the
// pointer.
QColor BodePlot::KeptColor(std::size_t index) {
    const std::string_view hex = session::KeptColour(index);
    return QColor::fromString(QLatin1String(hex.data(), static_cast<qsizetype>(hex.size())));
}

BodePlot::BodePlot(QWidget* parent)
    : QWidget(parent), magnitude_(std::make_unique<ChartPane>(QStringLiteral("Gain (dB)"), this)),
      phase_(std::make_unique<ChartPane>(QStringLiteral("Phase (\u00b0)"), this)) {
    magnitude_->View()->setAccessibleName(QStringLiteral("Magnitude plot"));
    phase_->View()->setAccessibleName(QStringLiteral("Phase plot"));
    phase_->FrequencyAxis()->setTitleText(QStringLiteral("Frequency (Hz)"));
    phase_->FitValues(-90, 90, 30.0, 180.0);
    magnitude_->FitValues(-40, 10, 5.0, 50.0);
    // A chart view is a scroll area: mouse events arrive at its viewport, so a filter on the view
    // itself would not see the pointer move.
    for (const ChartPane* pane : {magnitude_.get(), phase_.get()}) {
        pane->View()->viewport()->installEventFilter(this);
    }
    // Made first, so that every curve is drawn over the shading.
    bandArea_ = magnitude_->AddArea();
    bandArea_->setName(QStringLiteral("Parts' tolerances, 5-95 %"));
    envelopeArea_ = magnitude_->AddArea();
    envelopeArea_->setName(QStringLiteral("Worst case"));

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setAccessibleName(QStringLiteral("Readout under the pointer"));
    readout_->setTextFormat(Qt::PlainText);
    // Holds one line of room while the readout is empty, so the charts do not change height as the
    // pointer enters and leaves.
    readout_->setMinimumHeight(readout_->fontMetrics().height());
    legend_ = new QLabel(this);
    legend_->setObjectName(QStringLiteral("legend"));
    legend_->setAccessibleName(QStringLiteral("Legend"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    legend_->installEventFilter(this);
    // Reached by Tab: the marker and the readout are the keyboard's pointer.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Plot"));
    setAccessibleDescription(
        QStringLiteral("Left and Right move a frequency marker along the curve as set, Page Up "
                       "and Page Down by a decade; the readout reads the curve there"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The stretches share the spare height 3 to 2: of 500 pixels, the magnitude plot gets about
    // 300 and the phase plot 200.
    layout->addWidget(magnitude_->View(), 3);
    layout->addWidget(phase_->View(), 2);
    layout->addWidget(readout_);
    layout->addWidget(legend_);
    // Comes after both panes and both areas are made, because it sets the pens and brushes of all
    // of them.
    ApplyPalette();
    ApplyFonts();
}

// Defined here, where ChartPane.h is included: deleting the panes through their unique_ptr needs
// the complete type.
BodePlot::~BodePlot() = default;

QChart* BodePlot::MagnitudeChart() const {
    return magnitude_->Chart();
}

QChart* BodePlot::PhaseChart() const {
    return phase_->Chart();
}

void BodePlot::ApplyPalette() {
    const QColor base = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    magnitude_->ApplyPalette(base, text);
    phase_->ApplyPalette(base, text);
    QPen envelope(Blend(base, text, 0.7));
    envelope.setWidthF(1.5);
    envelope.setStyle(Qt::DotLine);
    envelopeArea_->setPen(envelope);
    // The envelope is an outline only, so that its dotted limits do not shade the curves or the
    // band.
    envelopeArea_->setBrush(Qt::NoBrush);
    bandArea_->setPen(Qt::NoPen);
    bandArea_->setBrush(kBandColor);
}

void BodePlot::ApplyFonts() {
    magnitude_->ApplyFont(font());
    phase_->ApplyFont(font());
}

// The palette goes first: Redraw takes the current curve's pen from it, and the legend reads the
// envelope's pen that ApplyPalette has just set. A font change leaves curves and colours alone and
// needs no redraw.
void BodePlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ApplyPalette();
        Redraw();
    } else if (event->type() == QEvent::FontChange) {
        ApplyFonts();
    }
}

// The current curve ignores the colour it was given and takes the palette's text colour, so it
// stands out on a light or a dark background. Each emphasis also differs in width or dash, so
// curves can be told apart without colour. UpdateLegend repeats these styles as strokes; change
// the two together.
QPen BodePlot::PenFor(const Curve& curve) const {
    // Widths in the widget's own pixels (not cosmetic ones, which stay one
    // device pixel for one): a screen at twice the density or an export at
    // twice the size draws them twice as thick, as it does the text.
    QPen pen(curve.color);
    switch (curve.emphasis) {
    case Emphasis::Current:
        pen.setColor(palette().color(QPalette::Text));
        pen.setWidthF(3.0);
        break;
    case Emphasis::Family:
        pen.setWidthF(1.5);
        break;
    case Emphasis::Standard:
        pen.setWidthF(2.0);
        pen.setStyle(Qt::DashLine);
        break;
    case Emphasis::Kept:
        pen.setWidthF(2.0);
        pen.setStyle(Qt::DashDotLine);
        break;
    }
    return pen;
}

void BodePlot::SetCurves(const std::vector<Curve>& curves) {
    // Kept as given, in absolute dB. Redraw derives the drawn copy from it each time, so switching
    // the relative view on and off never accumulates shifts.
    given_ = curves;
    Redraw();
}

void BodePlot::SetRelative(bool relative) {
    if (relative_ == relative) {
        return;
    }
    relative_ = relative;
    magnitude_->ValueAxis()->setTitleText(relative ? QStringLiteral("Boost/cut re 1 kHz (dB)")
                                                   : QStringLiteral("Gain (dB)"));
    Redraw();
}

void BodePlot::SetBand(std::vector<BandPoint> band) {
    band_ = std::move(band);
    Redraw();
}

void BodePlot::SetEnvelope(std::vector<BandPoint> envelope) {
    envelope_ = std::move(envelope);
    Redraw();
}

void BodePlot::SetEnvelopeVisible(bool visible) {
    envelopeVisible_ = visible;
    Redraw();
}

// Rebuilds everything on show from the stored curves, band and envelope; each setter ends here.
// The order matters: the reference level is found first because curves and areas are shifted by
// it, and the areas are filled before FitMagnitude and UpdateLegend, which both ask whether an
// area is visible.
void BodePlot::Redraw() {
    referenceDb_ = 0;
    if (relative_) {
        // Looked up in the unshifted curves, so the level found is an absolute one. Without a
        // current curve the reference stays 0 and nothing is shifted.
        const auto current = std::find_if(given_.begin(), given_.end(), [](const Curve& curve) {
            return curve.emphasis == Emphasis::Current;
        });
        if (current != given_.end()) {
            referenceDb_ = ReferenceGainDb(current->points);
        }
    }
    drawn_ = given_;
    if (referenceDb_ != 0) {
        for (Curve& curve : drawn_) {
            curve.points = Relative(std::move(curve.points), referenceDb_);
        }
    }
    FillArea(*bandArea_, band_, true);
    FillArea(*envelopeArea_, envelope_, envelopeVisible_);
    Fill(*magnitude_, true);
    Fill(*phase_, false);
    FitMagnitude();
    UpdateLegend();
    if (hasFocus()) {
        ShowMarker(); // the curve under the marker moved with a knob
    }
}

// Shifts the band by the same reference as the curves: with a reference of -12 dB, a point from
// -15 to -10 dB is drawn from -3 to 2 dB. An empty band hides its area even when it is asked for.
void BodePlot::FillArea(QAreaSeries& area, const std::vector<BandPoint>& band, bool shown) {
    const bool visible = shown && !band.empty();
    QList<QPointF> low;
    QList<QPointF> high;
    if (visible) {
        low.reserve(static_cast<qsizetype>(band.size()));
        high.reserve(static_cast<qsizetype>(band.size()));
        for (const BandPoint& point : band) {
            low.append(QPointF(point.frequencyHz, point.lowDb - referenceDb_));
            high.append(QPointF(point.frequencyHz, point.highDb - referenceDb_));
        }
    }
    // Hidden, both lists are empty and the old points are cleared. Unchanged points are left
    // alone, as replacing them would make the chart redraw.
    if (area.lowerSeries()->points() != low) {
        area.lowerSeries()->replace(low);
    }
    if (area.upperSeries()->points() != high) {
        area.upperSeries()->replace(high);
    }
    if (area.isVisible() != visible) {
        area.setVisible(visible);
    }
}

void BodePlot::Fill(ChartPane& pane, bool magnitude) {
    // Asks the pane for a series per curve; curve i is then drawn by series i, in the order of
    // drawn_.
    const std::vector<QLineSeries*>& series = pane.LineSeries(drawn_.size());
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        const Curve& curve = drawn_[i];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const analysis::ResponsePoint& point : curve.points) {
            const double value = magnitude ? point.magnitudeDb : point.phaseDeg;
            points.append(QPointF(point.frequencyHz, value));
            low = std::min(low, value);
            high = std::max(high, value);
        }
        QLineSeries& line = *series[i];
        // During a knob drag only the curve of the knobs as set moves; the
        // family stays, and replacing its points would redraw it for nothing.
        if (line.points() != points) {
            line.replace(points);
        }
        if (line.name() != curve.name) {
            line.setName(curve.name);
        }
        const QPen pen = PenFor(curve);
        if (line.pen() != pen) {
            line.setPen(pen);
        }
    }
    // Only the phase axis is fitted here. The magnitude axis must also take in the band and the
    // envelope, which FitMagnitude does afterwards.
    if (!magnitude) {
        pane.FitValues(low, high, 30.0, 60.0);
    }
}

// Fits the axis to the curves and the visible areas together. With nothing to draw, low stays at
// plus infinity and high at minus infinity, and FitValues is called with them like that.
void BodePlot::FitMagnitude() {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (const Curve& curve : drawn_) {
        for (const analysis::ResponsePoint& point : curve.points) {
            low = std::min(low, point.magnitudeDb);
            high = std::max(high, point.magnitudeDb);
        }
    }
    for (const QAreaSeries* area : {bandArea_, envelopeArea_}) {
        // A hidden envelope must not stretch the axis. The points of a visible area are already
        // shifted by FillArea, so they compare directly with those in drawn_.
        if (area->isVisible()) {
            for (const QLineSeries* line : {area->lowerSeries(), area->upperSeries()}) {
                for (const QPointF& point : line->points()) {
                    low = std::min(low, point.y());
                    high = std::max(high, point.y());
                }
            }
        }
    }
    magnitude_->FitValues(low, high, 5.0, 20.0);
}

// Names and colours are the same in given_ and drawn_, which differ only in their points. The
// shading entries follow the curves and appear only while their areas are visible.
void BodePlot::UpdateLegend() {
    std::vector<LegendEntry> entries;
    for (const Curve& curve : given_) {
        const QColor color = PenFor(curve).color();
        switch (curve.emphasis) {
        case Emphasis::Current:
            entries.push_back({Stroke::Bold, color, curve.name});
            break;
        case Emphasis::Family:
            entries.push_back({Stroke::Thin, color, curve.name});
            break;
        case Emphasis::Standard:
            entries.push_back({Stroke::Dashed, color, curve.name});
            break;
        case Emphasis::Kept:
            entries.push_back({Stroke::DashDot, color, curve.name});
            break;
        }
    }
    if (bandArea_->isVisible()) {
        // The shade as it shows over the background.
        const QColor solid =
            Blend(palette().color(QPalette::Base), QColor(kBandColor.rgb()), kBandColor.alphaF());
        entries.push_back({Stroke::Block, solid, bandArea_->name()});
    }
    if (envelopeArea_->isVisible()) {
        entries.push_back({Stroke::Dotted, envelopeArea_->pen().color(), envelopeArea_->name()});
    }
    const QString text = LegendHtml(entries);
    if (legend_->text() != text) {
        legend_->setText(text);
        // A label with a name of its own is read by that name alone: the
        // entries go into it, or a screen reader heard "Legend" and no more.
        legend_->setAccessibleName(QStringLiteral("Legend: ") +
                                   QTextDocumentFragment::fromHtml(text).toPlainText());
        // New text can wrap to another number of lines at the same width, and then no resize event
        // would prompt the fit.
        FitLegendHeight();
    }
}

// The points are copied in the order of drawn_, so the curve index in the answer also finds the
// name. Gives an empty text when no curve is found.
QString BodePlot::ReadoutFor(Pane pane, double frequencyHz, double value) const {
    std::vector<std::vector<analysis::ResponsePoint>> curves;
    curves.reserve(drawn_.size());
    for (const Curve& curve : drawn_) {
        curves.push_back(curve.points);
    }
    const std::optional<Readout> readout = NearestCurve(curves, pane, frequencyHz, value);
    if (!readout) {
        return {};
    }
    return ReadoutText(readout->point, drawn_[readout->curve].name, separator_);
}

void BodePlot::ShowReadout(const ChartPane& pane, QPoint viewPosition) {
    QString text;
    // Where the pane has no value for the position, the text stays empty and the readout is
    // cleared.
    if (const std::optional<QPointF> value = pane.ValueAt(viewPosition)) {
        text = ReadoutFor(&pane == magnitude_.get() ? Pane::Magnitude : Pane::Phase, value->x(),
                          value->y());
    }
    SetReadout(text);
}

void BodePlot::SetReadout(const QString& text) {
    if (readout_->text() != text) {
        readout_->setText(text);
        readout_->setAccessibleName(QStringLiteral("Readout: ") + text);
    }
}

// Null when there is no current curve or it has no points, so callers may use size() - 1. The
// pointer leads into drawn_, which Redraw replaces: do not keep it across a redraw.
const BodePlot::Curve* BodePlot::CurrentCurve() const {
    const auto current = std::find_if(drawn_.begin(), drawn_.end(), [](const Curve& curve) {
        return curve.emphasis == Emphasis::Current && !curve.points.empty();
    });
    return current != drawn_.end() ? &*current : nullptr;
}

// Draws the marker in both panes at one frequency and writes the curve's values there into the
// readout. Without a curve or a marker it removes the lines and leaves the readout as it is.
void BodePlot::ShowMarker() {
    const Curve* current = CurrentCurve();
    if (current == nullptr || !marker_) {
        magnitude_->SetMarker(std::nullopt);
        phase_->SetMarker(std::nullopt);
        return;
    }
    const analysis::ResponsePoint& point =
        current->points[std::min(*marker_, current->points.size() - 1)];
    magnitude_->SetMarker(point.frequencyHz);
    phase_->SetMarker(point.frequencyHz);
    SetReadout(ReadoutText(point, current->name, separator_));
}

void BodePlot::focusInEvent(QFocusEvent* event) {
    // Only the first focus picks a place; later the marker returns to where it was left.
    if (!marker_) {
        // Where a designer looks first: the curve's level at 1 kHz.
        if (const Curve* current = CurrentCurve()) {
            marker_ = MovedMarker(current->points, 0, MarkerMove::First);
            // Steps to the first point at or above 1 kHz: over 500, 1000 and 2000 Hz it stops at
            // 1000. The tolerance lets a point that rounding left a hair under 1000 count, and a
            // curve that ends lower stops at its last point.
            while (*marker_ + 1 < current->points.size() &&
                   current->points[*marker_].frequencyHz < 1000.0 * (1 - 1e-9)) {
                ++*marker_;
            }
        }
    }
    ShowMarker();
    QWidget::focusInEvent(event);
}

// Hides the lines but keeps marker_, so that the next focus resumes there.
void BodePlot::focusOutEvent(QFocusEvent* event) {
    magnitude_->SetMarker(std::nullopt);
    phase_->SetMarker(std::nullopt);
    QWidget::focusOutEvent(event);
}

void BodePlot::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, MarkerMove> kMoves = {
        {Qt::Key_Left, MarkerMove::Back},           {Qt::Key_Right, MarkerMove::Forward},
        {Qt::Key_Down, MarkerMove::Back},           {Qt::Key_Up, MarkerMove::Forward},
        {Qt::Key_PageDown, MarkerMove::DecadeBack}, {Qt::Key_PageUp, MarkerMove::DecadeForward},
        {Qt::Key_Home, MarkerMove::First},          {Qt::Key_End, MarkerMove::Last}};
    const auto move = kMoves.find(event->key());
    const Curve* current = CurrentCurve();
    // Other keys, keys with a modifier and all keys while there is no curve go to the base class,
    // which leaves them for the parent widget.
    if (move == kMoves.end() || current == nullptr || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // marker_ is still empty if the focus came before any curve did; the move then starts from the
    // first point.
    marker_ = MovedMarker(current->points, marker_.value_or(0), move->second);
    ShowMarker();
}

void BodePlot::FitLegendHeight() {
    // A wrapped label's height for its width is not part of the layout's
    // minimum: at the window's smallest the charts kept their room and the
    // legend's last lines were cut. Its minimum follows its width instead.
    const int height = legend_->heightForWidth(legend_->width());
    // Setting the minimum can resize the label and bring the filter back here; the comparison ends
    // that round once the height fits.
    if (height > 0 && legend_->minimumHeight() != height) {
        legend_->setMinimumHeight(height);
    }
}

// Watches the legend's width and the pointer over both charts. Nothing is consumed here, so the
// views still handle their events themselves.
bool BodePlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == legend_ && event->type() == QEvent::Resize) {
        FitLegendHeight();
    }
    for (const ChartPane* pane : {magnitude_.get(), phase_.get()}) {
        if (watched != pane->View()->viewport()) {
            continue;
        }
        if (event->type() == QEvent::MouseMove) {
            ShowReadout(*pane, static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            SetReadout(QString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sorvane::response
