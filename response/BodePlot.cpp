// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/BodePlot.h"

#include "sorvane/response/NumberText.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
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

QColor Blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// The band's fill: see-through, so that the curves and grid show under it.
const QColor kBandColor(0x45, 0x75, 0xb4, 80);

// The x of a frequency in a plot area on the logarithmic axis of the band.
double XOf(const QRectF& area, double frequencyHz) {
    return area.left() + area.width() * std::log(frequencyHz / analysis::kBandLowHz) /
                             std::log(analysis::kBandHighHz / analysis::kBandLowHz);
}

// A legend entry: a stroke in the curve's colour and pen, then its name; the
// spaces inside an entry do not break, those between entries do, so that
// the legend wraps between entries and never cuts one.
QString LegendEntry(const QString& stroke, const QColor& color, const QString& name) {
    QString text = name.toHtmlEscaped();
    text.replace(u' ', QChar(0x00a0));
    return QStringLiteral("<span style=\"color:%1\">%2</span>\u00a0%3")
        .arg(color.name(QColor::HexRgb), stroke, text);
}

} // namespace

QColor BodePlot::KeptColor(std::size_t index) {
    // Apart from the family's blues, grey and reds, the set curve's text
    // colour and the standard curve's green, and from one another; each
    // keeps 3:1 against a white or a near-black background.
    static const std::array<QColor, kMaxKept> colors = {
        QColor(0xa0, 0x5c, 0xd6), QColor(0x00, 0x8b, 0x8b), QColor(0xc0, 0x70, 0x00),
        QColor(0xe0, 0x45, 0x7b), QColor(0x6b, 0x8e, 0x23), QColor(0xb8, 0x86, 0x0b),
        QColor(0xa0, 0x70, 0x60), QColor(0xe0, 0x40, 0xfb)};
    return colors[index % colors.size()];
}

BodePlot::BodePlot(QWidget* parent) : QWidget(parent) {
    magnitudePane_ = MakePane(QStringLiteral("Magnitude"), QStringLiteral("Gain (dB)"));
    phasePane_ = MakePane(QStringLiteral("Phase"), QStringLiteral("Phase (\u00b0)"));
    magnitude_ = magnitudePane_.chart;
    phase_ = phasePane_.chart;
    magnitudePane_.view->setAccessibleName(QStringLiteral("Magnitude plot"));
    phasePane_.view->setAccessibleName(QStringLiteral("Phase plot"));
    phasePane_.frequency->setTitleText(QStringLiteral("Frequency (Hz)"));
    phasePane_.value->setRange(-90, 90);
    phasePane_.value->setTickCount(7);
    magnitudePane_.value->setRange(-40, 10);
    // Made first, so that every curve is drawn over the shading.
    bandArea_ = MakeArea(magnitudePane_);
    bandArea_->setName(QStringLiteral("Parts' tolerances, 5-95 %"));
    envelopeArea_ = MakeArea(magnitudePane_);
    envelopeArea_->setName(QStringLiteral("Worst case"));

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setAccessibleName(QStringLiteral("Readout under the pointer"));
    readout_->setTextFormat(Qt::PlainText);
    readout_->setMinimumHeight(readout_->fontMetrics().height());
    legend_ = new QLabel(this);
    legend_->setObjectName(QStringLiteral("legend"));
    legend_->setAccessibleName(QStringLiteral("Legend"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(magnitudePane_.view, 3);
    layout->addWidget(phasePane_.view, 2);
    layout->addWidget(readout_);
    layout->addWidget(legend_);
    ApplyPalette();
}

BodePlot::PaneParts BodePlot::MakePane(const QString& title, const QString& unitTitle) {
    PaneParts pane;
    pane.chart = new QChart();
    pane.chart->setTitle(title);
    pane.chart->setAnimationOptions(QChart::NoAnimation);
    pane.chart->layout()->setContentsMargins(0, 0, 0, 0);
    pane.chart->setBackgroundRoundness(0);
    // The legend stands under both panes, wrapped (QLegend cuts long names).
    pane.chart->legend()->hide();

    pane.frequency = new QLogValueAxis();
    pane.frequency->setBase(10.0);
    pane.frequency->setRange(analysis::kBandLowHz, analysis::kBandHighHz);
    pane.frequency->setLabelFormat(QStringLiteral("%g"));
    // Major lines fall on the decades; the minor ones on 2 .. 9 of each.
    pane.frequency->setMinorTickCount(8);
    pane.frequency->setMinorGridLineVisible(true);
    pane.chart->addAxis(pane.frequency, Qt::AlignBottom);

    pane.value = new QValueAxis();
    pane.value->setTitleText(unitTitle);
    pane.value->setLabelFormat(QStringLiteral("%.0f"));
    pane.chart->addAxis(pane.value, Qt::AlignLeft);

    // The axis can label only its decades; the 1-2-5 labels are drawn over
    // its own, which stay (invisible) to keep their room below the grid.
    for (const FrequencyTick& tick : FrequencyTicks(analysis::kBandLowHz, analysis::kBandHighHz)) {
        auto* label = new QGraphicsSimpleTextItem(QString::fromStdString(tick.label), pane.chart);
        label->setData(0, tick.frequencyHz);
        pane.tickLabels.push_back(label);
    }
    // Room for half of the last label beyond the plot's right edge.
    const QFontMetrics metrics(pane.frequency->labelsFont());
    const int half = metrics.horizontalAdvance(pane.tickLabels.back()->text()) / 2 + 2;
    pane.chart->setMargins(QMargins(4, 4, std::max(4, half), 4));
    QChart* chart = pane.chart;
    connect(chart, &QChart::plotAreaChanged, this,
            [this, chart] { PlaceTickLabels(chart == magnitude_ ? magnitudePane_ : phasePane_); });

    pane.view = new QChartView(pane.chart, this);
    pane.view->setRenderHint(QPainter::Antialiasing);
    pane.view->setFocusPolicy(Qt::NoFocus);
    pane.view->setMouseTracking(true);
    pane.view->viewport()->setMouseTracking(true);
    pane.view->viewport()->installEventFilter(this);
    return pane;
}

QAreaSeries* BodePlot::MakeArea(PaneParts& pane) {
    auto* area = new QAreaSeries(new QLineSeries(), new QLineSeries());
    pane.chart->addSeries(area);
    area->attachAxis(pane.frequency);
    area->attachAxis(pane.value);
    area->setVisible(false);
    return area;
}

void BodePlot::PlaceTickLabels(PaneParts& pane) {
    const QRectF area = pane.chart->plotArea();
    for (QGraphicsSimpleTextItem* label : pane.tickLabels) {
        const QRectF box = label->boundingRect();
        const double x = XOf(area, label->data(0).toDouble());
        label->setPos(x - box.width() / 2, area.bottom() + 4);
    }
}

void BodePlot::ApplyPalette() {
    const QPalette colors = palette();
    const QColor base = colors.color(QPalette::Base);
    const QColor text = colors.color(QPalette::Text);
    for (PaneParts* pane : {&magnitudePane_, &phasePane_}) {
        pane->chart->setBackgroundBrush(base);
        pane->chart->setBackgroundPen(Qt::NoPen);
        pane->chart->setTitleBrush(text);
        pane->view->setBackgroundBrush(base);
        for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(pane->frequency),
                                    static_cast<QAbstractAxis*>(pane->value)}) {
            axis->setLabelsBrush(text);
            axis->setTitleBrush(text);
            axis->setLinePenColor(Blend(base, text, 0.45));
            axis->setGridLineColor(Blend(base, text, 0.25));
            axis->setMinorGridLineColor(Blend(base, text, 0.1));
        }
        // The axis' own decade labels keep their room but are not seen.
        pane->frequency->setLabelsBrush(Qt::transparent);
        for (QGraphicsSimpleTextItem* label : pane->tickLabels) {
            label->setFont(pane->frequency->labelsFont());
            label->setBrush(text);
        }
        PlaceTickLabels(*pane);
    }
    QPen envelope(Blend(base, text, 0.7));
    envelope.setWidthF(1.5);
    envelope.setStyle(Qt::DotLine);
    envelopeArea_->setPen(envelope);
    envelopeArea_->setBrush(Qt::NoBrush);
    bandArea_->setPen(Qt::NoPen);
    bandArea_->setBrush(kBandColor);
}

void BodePlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ApplyPalette();
        Redraw();
    }
}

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
    given_ = curves;
    Redraw();
}

void BodePlot::SetRelative(bool relative) {
    if (relative_ == relative) {
        return;
    }
    relative_ = relative;
    magnitudePane_.value->setTitleText(relative ? QStringLiteral("Boost/cut re 1 kHz (dB)")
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

void BodePlot::Redraw() {
    referenceDb_ = 0;
    if (relative_) {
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
    Fill(magnitudePane_, true);
    Fill(phasePane_, false);
    FitMagnitude();
    UpdateLegend();
}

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

void BodePlot::Fill(PaneParts& pane, bool magnitude) {
    // Series are reused while the number of curves stays: removing and adding
    // them would rebuild the chart's layout at every slider step.
    while (pane.series.size() > drawn_.size()) {
        pane.chart->removeSeries(pane.series.back());
        delete pane.series.back();
        pane.series.pop_back();
    }
    while (pane.series.size() < drawn_.size()) {
        auto* series = new QLineSeries();
        pane.chart->addSeries(series);
        series->attachAxis(pane.frequency);
        series->attachAxis(pane.value);
        pane.series.push_back(series);
    }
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
    if (!magnitude) {
        FitRange(*pane.value, low, high, 30.0, 60.0);
    }
}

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
        if (area->isVisible()) {
            for (const QLineSeries* line : {area->lowerSeries(), area->upperSeries()}) {
                for (const QPointF& point : line->points()) {
                    low = std::min(low, point.y());
                    high = std::max(high, point.y());
                }
            }
        }
    }
    FitRange(*magnitudePane_.value, low, high, 5.0, 20.0);
}

void BodePlot::UpdateLegend() {
    QStringList entries;
    for (const Curve& curve : given_) {
        const QPen pen = PenFor(curve);
        QString stroke;
        switch (curve.emphasis) {
        case Emphasis::Current:
            stroke = QStringLiteral("<b>\u2501\u2501\u2501</b>");
            break;
        case Emphasis::Family:
            stroke = QStringLiteral("\u2500\u2500\u2500");
            break;
        case Emphasis::Standard:
            stroke = QStringLiteral("\u254c\u254c");
            break;
        case Emphasis::Kept:
            stroke = QStringLiteral("\u2500\u00b7\u2500");
            break;
        }
        entries.append(LegendEntry(stroke, pen.color(), curve.name));
    }
    const QColor base = palette().color(QPalette::Base);
    if (bandArea_->isVisible()) {
        const QColor solid = Blend(base, QColor(kBandColor.rgb()), kBandColor.alphaF());
        entries.append(LegendEntry(QStringLiteral("\u2588\u2588"), solid, bandArea_->name()));
    }
    if (envelopeArea_->isVisible()) {
        entries.append(LegendEntry(QStringLiteral("\u2508\u2508"), envelopeArea_->pen().color(),
                                   envelopeArea_->name()));
    }
    // Two unbreaking spaces and a breaking one between entries.
    const QString text = entries.join(QStringLiteral("\u00a0\u00a0 "));
    if (legend_->text() != text) {
        legend_->setText(text);
    }
}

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
    const analysis::ResponsePoint& point = readout->point;
    QString phase = QString::number(point.phaseDeg, 'f', 0);
    if (phase == QStringLiteral("-0")) {
        phase = QStringLiteral("0");
    }
    return QStringLiteral("%1: %2, %3\u00b0 (%4)")
        .arg(QuantityText(point.frequencyHz, "Hz", separator_, 3),
             DecibelText(point.magnitudeDb, separator_, 1), phase, drawn_[readout->curve].name);
}

void BodePlot::ShowReadout(const PaneParts& pane, QPoint viewPosition) {
    const QPointF inChart = pane.chart->mapFromScene(pane.view->mapToScene(viewPosition));
    const QRectF area = pane.chart->plotArea();
    QString text;
    if (area.contains(inChart) && area.width() > 0 && area.height() > 0) {
        const double share = (inChart.x() - area.left()) / area.width();
        const double frequency =
            analysis::kBandLowHz * std::pow(analysis::kBandHighHz / analysis::kBandLowHz, share);
        const double value = pane.value->max() - (inChart.y() - area.top()) / area.height() *
                                                     (pane.value->max() - pane.value->min());
        text =
            ReadoutFor(&pane == &magnitudePane_ ? Pane::Magnitude : Pane::Phase, frequency, value);
    }
    if (readout_->text() != text) {
        readout_->setText(text);
    }
}

bool BodePlot::eventFilter(QObject* watched, QEvent* event) {
    for (const PaneParts* pane : {&magnitudePane_, &phasePane_}) {
        if (watched != pane->view->viewport()) {
            continue;
        }
        if (event->type() == QEvent::MouseMove) {
            ShowReadout(*pane, static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            readout_->clear();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sorvane::response
