// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The Bode plot alone, with curves drawn by hand: the frequency labels, the
// legend, the readout, the relative gain, the band and the palette.

#include "PixelContrast.h"
#include "WholeLabel.h"

#include "sorvane/response/BodePlot.h"
#include "sorvane/response/PlotExporter.h"
#include "sorvane/session/Session.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>

#include <cmath>

namespace {

using sorvane::analysis::ResponsePoint;
using sorvane::response::BandPoint;
using sorvane::response::BodePlot;

// A curve of constant gain and phase over the band.
std::vector<ResponsePoint> Flat(double magnitudeDb, double phaseDeg) {
    // Thirty-one points, ten to a decade over three decades, both ends included: k = 0 gives 20
    // Hz, k = 17 about 1002 Hz and k = 30 gives 20 kHz. The keyboard test counts on this spacing
    // for its readings.
    std::vector<ResponsePoint> points;
    for (int k = 0; k <= 30; ++k) {
        points.push_back({20.0 * std::pow(10.0, k / 10.0), magnitudeDb, phaseDeg});
    }
    return points;
}

// The order matters to callers: indices 0 to 4 hold the family at -30, -25, -20, -15 and -10 dB,
// index 5 the set curve at -20 dB, then the standard one at -21 dB and the kept one at -18 dB. The
// keyboard test alters index 5 directly, and other tests look curves up by these exact names.
std::vector<BodePlot::Curve> SetAndFamily() {
    std::vector<BodePlot::Curve> curves;
    for (int i = 0; i < 5; ++i) {
        curves.push_back({QStringLiteral("Treble %1 %").arg(25 * i), BodePlot::Emphasis::Family,
                          QColor(0x45, 0x75, 0xb4), Flat(-30.0 + 5 * i, 0)});
    }
    curves.push_back({QStringLiteral("Set: treble 50 %, bass 50 %"), BodePlot::Emphasis::Current,
                      Qt::black, Flat(-20, 0)});
    curves.push_back({QStringLiteral("Set, standard values"), BodePlot::Emphasis::Standard,
                      QColor(0x1a, 0x98, 0x50), Flat(-21, 0)});
    curves.push_back({QStringLiteral("47k, treble 70 %, log 10 %"), BodePlot::Emphasis::Kept,
                      BodePlot::KeptColor(0), Flat(-18, 0)});
    return curves;
}

// The first series of exactly this name decides. The result is null if there is none, and also if
// that series is not a line, so callers that may meet either check it before use.
QLineSeries* SeriesNamed(QChart* chart, const QString& name) {
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == name) {
            return qobject_cast<QLineSeries*>(series);
        }
    }
    return nullptr;
}

// Matches the start of the name, so a test need not spell out the rest of it. The search ends at
// the first match: should that be a line and not an area, the result is null even if an area of
// the same prefix follows.
QAreaSeries* AreaNamed(QChart* chart, const QString& prefix) {
    for (QAbstractSeries* series : chart->series()) {
        if (series->name().startsWith(prefix)) {
            return qobject_cast<QAreaSeries*>(series);
        }
    }
    return nullptr;
}

// Window and Base differ on purpose: the dark palette test expects Base (0x1e) behind the chart
// and Window (0x2b) behind the legend, so a mix-up of the two roles shows up as a wrong
// background.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    return dark;
}

// The view position of a point of the chart in its axes' values.
QPoint ViewPosition(QChartView* view, QAbstractSeries* series, QPointF value) {
    // Goes from axis values to chart coordinates, then to the scene, then to the view. The series
    // selects which axes the value is read against. The result is in the coordinates of the view's
    // viewport, so mouse events must be sent there and not to the view itself.
    const QPointF inChart = view->chart()->mapToPosition(value, series);
    return view->mapFromScene(view->chart()->mapToScene(inChart));
}

} // namespace

// Each test builds its own plot, so no curve, band or setting carries over from one to the next.
// The parts inside the plot are reached by object name ("legend", "readout") or by series name,
// which makes those names part of what is tested.
class BodePlotTest : public QObject {
    Q_OBJECT

private slots:
    void theFrequencyAxisIsLabelledInOneTwoFiveSteps() {
        BodePlot plot(nullptr);
        plot.resize(700, 520);
        plot.SetCurves(SetAndFamily());
        plot.show();
        // The label positions below are compared with the chart's plot area, so the window has to
        // be exposed and laid out before they are read.
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        for (QChart* chart : {plot.MagnitudeChart(), plot.PhaseChart()}) {
            // Needed only as a handle for mapToPosition, which finds the axes through a series.
            // Both charts must therefore hold a series of this name.
            QLineSeries* set = SeriesNamed(chart, QStringLiteral("Set: treble 50 %, bass 50 %"));
            QVERIFY(set != nullptr);
            QStringList labels;
            for (QGraphicsItem* item : chart->childItems()) {
                auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                if (text == nullptr || !text->isVisible()) {
                    continue;
                }
                // Any visible simple text item directly under the chart is taken for a frequency
                // label. A new item of that kind with other text would make this test fail.
                labels.append(text->text());
                // Centred under its frequency as the chart itself places it.
                const double hz = text->text().endsWith(u'k')
                                      ? 1000 * text->text().chopped(1).toDouble()
                                      : text->text().toDouble();
                // Only x is used, so the -20 has no bearing on the result, on the phase chart
                // either. A label "2k" is looked up at 2000 Hz, "500" at 500 Hz.
                const double x = chart->mapToPosition(QPointF(hz, -20), set).x();
                // The item is a child of the chart, so its parent's coordinates are the chart's,
                // the same ones mapToPosition and plotArea() use.
                const QRectF box = text->mapRectToParent(text->boundingRect());
                QVERIFY2(std::abs(box.center().x() - x) < 1.0, qPrintable(text->text()));
                QVERIFY(box.top() >= chart->plotArea().bottom());
                // Inside the chart: the last label is not cut at the edge.
                QVERIFY2(box.right() <= chart->size().width(), qPrintable(text->text()));
            }
            // The lists are compared in order, so a missing, doubled or misplaced label fails as
            // well as a wrong one.
            QCOMPARE(labels, QStringList({"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k",
                                          "20k"}));
        }
    }

    void theLegendShowsEveryEntryWhole_data() {
        QTest::addColumn<int>("width");
        // Narrower than the window's plot at its smallest, and wide.
        QTest::newRow("narrow") << 300;
        QTest::newRow("medium") << 460;
        QTest::newRow("wide") << 900;
    }
    void theLegendShowsEveryEntryWhole() {
        QFETCH(int, width);
        BodePlot plot(nullptr);
        const std::vector<BodePlot::Curve> curves = SetAndFamily();
        plot.SetCurves(curves);
        plot.resize(width, 600);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // The plot keeps the width it is given: no entry forces it wider.
        QCOMPARE(plot.width(), width);
        // The curves were set before the resize, so the legend has had to wrap its entries anew
        // for the width under test by the time it is measured.
        auto* legend = plot.findChild<QLabel*>(QStringLiteral("legend"));
        QVERIFY(legend != nullptr);
        QVERIFY(ShowsAllOfItsText(*legend));
        QTextDocument document;
        document.setHtml(legend->text());
        // The label holds HTML, so markup is stripped first, and no-break spaces become plain
        // ones, as the curve names are written with plain spaces.
        const QString shown = document.toPlainText().replace(QChar(0x00a0), u' ');
        for (const BodePlot::Curve& curve : curves) {
            QVERIFY2(shown.contains(curve.name), qPrintable(curve.name));
        }
    }

    void theKeyboardMovesAMarkerAndTheReadoutReadsTheCurveAsSetThere() {
        BodePlot plot(nullptr);
        std::vector<BodePlot::Curve> curves = SetAndFamily();
        // A curve whose every point differs: the readout names the one read.
        for (std::size_t k = 0; k < curves[5].points.size(); ++k) {
            // The gain falls by 1 dB a point, so it tells which point was read: -37 dB can only be
            // k = 17. The cast comes before the negation, as k is unsigned.
            curves[5].points[k].magnitudeDb = -20.0 - static_cast<double>(k);
        }
        // The comma set here is what the expected texts below carry, both in the gains and in
        // "25,2 Hz".
        plot.SetDecimalSeparator(',');
        plot.SetCurves(curves);
        plot.resize(640, 480);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.activateWindow();
        QApplication::setActiveWindow(&plot);
        plot.setFocus(Qt::TabFocusReason);
        // Activation and focus may arrive later through the event loop, so this waits for them.
        // Keys sent without focus might not reach the plot's handling as they would in use.
        QTRY_VERIFY(plot.hasFocus());
        auto* readout = plot.findChild<QLabel*>(QStringLiteral("readout"));
        // From 1 kHz (the 17th point of 20 Hz .. 20 kHz at ten a decade).
        QCOMPARE(readout->text(),
                 QStringLiteral("1 kHz: -37,0 dB, 0\u00b0 (Set: treble 50 %, bass 50 %)"));
        // Home goes to k = 0, the first point, whose gain is still -20 dB.
        QTest::keyClick(&plot, Qt::Key_Home);
        QCOMPARE(readout->text(),
                 QStringLiteral("20 Hz: -20,0 dB, 0\u00b0 (Set: treble 50 %, bass 50 %)"));
        // One point to the right is k = 1: 20 * 10^0.1 is about 25.2 Hz, at -21 dB.
        QTest::keyClick(&plot, Qt::Key_Right);
        QVERIFY2(readout->text().startsWith(QStringLiteral("25,2 Hz: -21,0 dB")),
                 qPrintable(readout->text()));
        // Page Up moves a whole decade, ten points here: k = 1 becomes k = 11, about 252 Hz at -31
        // dB.
        QTest::keyClick(&plot, Qt::Key_PageUp);
        QVERIFY2(readout->text().startsWith(QStringLiteral("252 Hz: -31,0 dB")),
                 qPrintable(readout->text()));
        // End goes to the last point, k = 30, at -20 - 30 = -50 dB. The marker check further down
        // relies on this being the last key sent.
        QTest::keyClick(&plot, Qt::Key_End);
        QVERIFY2(readout->text().startsWith(QStringLiteral("20 kHz: -50,0 dB")),
                 qPrintable(readout->text()));
        // Read by a screen reader, and drawn as a line on both panes.
        QVERIFY(readout->accessibleName().endsWith(readout->text()));
        int markers = 0;
        for (QChart* chart : {plot.MagnitudeChart(), plot.PhaseChart()}) {
            for (QGraphicsItem* item : chart->childItems()) {
                if (auto* line = dynamic_cast<QGraphicsLineItem*>(item);
                    line != nullptr && line->isVisible()) {
                    // After End the marker stands at 20 kHz, the right end of the frequency axis,
                    // so its line must coincide with the edge of the plot area.
                    QCOMPARE(line->line().x1(), chart->plotArea().right());
                    ++markers;
                }
            }
        }
        // One visible line from each of the two charts. A further visible line item placed
        // directly under a chart would be counted too.
        QCOMPARE(markers, 2);
    }

    void theAxesUseTheWindowsFont() {
        BodePlot plot(nullptr);
        QFont font = plot.font();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSizeF(15);
        // The checks follow at once, with the plot never shown and no event loop run, so the font
        // has to reach the axes during this call.
        plot.setFont(font);
        for (QChart* chart : {plot.MagnitudeChart(), plot.PhaseChart()}) {
            for (QAbstractAxis* axis : chart->axes()) {
                QCOMPARE(axis->labelsFont().family(), font.family());
                QCOMPARE(axis->labelsFont().pointSizeF(), 15.0);
                QCOMPARE(axis->titleFont().pointSizeF(), 15.0);
            }
        }
    }

    void keptCurvesHaveColoursOfTheirOwn() {
        // Apart from one another and from the family's, the set and the
        // standard curve's colours; readable on white and on near-black.
        QList<QRgb> seen = {QColor(0x45, 0x75, 0xb4).rgb(), QColor(0x91, 0xbf, 0xdb).rgb(),
                            QColor(0x9a, 0x9a, 0x9a).rgb(), QColor(0xfc, 0x8d, 0x59).rgb(),
                            QColor(0xd7, 0x30, 0x27).rgb(), QColor(0x1a, 0x98, 0x50).rgb()};
        // The list of seen colours grows with each pass, so a kept colour is compared with the
        // fixed ones and with the kept ones before it. The loop runs to the session's limit:
        // raising that limit calls for further distinct colours. Only identical colours are
        // caught, not similar ones.
        for (std::size_t i = 0; i < sorvane::session::Session::kMaxKeptCurves; ++i) {
            const QColor color = BodePlot::KeptColor(i);
            QVERIFY2(!seen.contains(color.rgb()), qPrintable(color.name()));
            seen.append(color.rgb());
            QVERIFY2(ContrastRatio(color, Qt::white) >= 3.0, qPrintable(color.name()));
            QVERIFY2(ContrastRatio(color, QColor(0x1e, 0x1e, 0x1e)) >= 3.0,
                     qPrintable(color.name()));
        }
    }

    void relativeGainMovesCurvesAndBandBySetGainAtOneKilohertz() {
        BodePlot plot(nullptr);
        plot.SetCurves(SetAndFamily());
        // A band point is frequency, lower gain, upper gain. The two points differ in both limits,
        // so reading the wrong end or the wrong edge gives another number below.
        plot.SetBand({{20, -25, -15}, {20000, -24, -16}});
        QChart* chart = plot.MagnitudeChart();
        auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).constFirst());
        QCOMPARE(axis->titleText(), QStringLiteral("Gain (dB)"));
        // The set curve's -20 dB is subtracted throughout: -30 becomes -10, and the kept curve's
        // -18 becomes 2. In the band the first lower limit goes from -25 to -5 and the last upper
        // one from -16 to 4.
        plot.SetRelative(true);
        // The set curve lies at -20 dB: it reads 0, the others 20 dB higher.
        const struct {
            const char* name;
            double db;
        } expected[] = {{"Set: treble 50 %, bass 50 %", 0},
                        {"Treble 0 %", -10},
                        {"47k, treble 70 %, log 10 %", 2}};
        for (const auto& e : expected) {
            QLineSeries* series = SeriesNamed(chart, QString::fromUtf8(e.name));
            QVERIFY(series != nullptr);
            for (const QPointF& point : series->points()) {
                QCOMPARE(point.y(), e.db);
            }
        }
        QAreaSeries* band = AreaNamed(chart, QStringLiteral("Parts"));
        QVERIFY(band != nullptr && band->isVisible());
        QCOMPARE(band->lowerSeries()->points().constFirst().y(), -5.0);
        QCOMPARE(band->upperSeries()->points().constLast().y(), 4.0);
        QVERIFY(axis->titleText().contains(QStringLiteral("1 kHz")));
        // The phase stays.
        QCOMPARE(SeriesNamed(plot.PhaseChart(), QStringLiteral("Treble 0 %"))->points().first().y(),
                 0.0);
        // Switching back must restore the absolute gains, not shift the shifted ones again. The
        // band pointer from before is used once more, so the plot has to update that series in
        // place and not replace it.
        plot.SetRelative(false);
        QCOMPARE(SeriesNamed(chart, QStringLiteral("Treble 0 %"))->points().first().y(), -30.0);
        QCOMPARE(band->lowerSeries()->points().constFirst().y(), -25.0);
    }

    void theBandAndEnvelopeShowOnlyWithPoints() {
        BodePlot plot(nullptr);
        plot.SetCurves(SetAndFamily());
        // Both areas are found before any points were given: they exist from the start and are
        // hidden and shown, not added and removed. The pointers are kept through the calls below.
        QAreaSeries* band = AreaNamed(plot.MagnitudeChart(), QStringLiteral("Parts"));
        QAreaSeries* envelope = AreaNamed(plot.MagnitudeChart(), QStringLiteral("Worst"));
        QVERIFY(band != nullptr && envelope != nullptr);
        auto* legend = plot.findChild<QLabel*>(QStringLiteral("legend"));
        QVERIFY(!band->isVisible() && !envelope->isVisible());
        const std::vector<BandPoint> wide = {{20, -60, 20}, {20000, -60, 20}};
        // The envelope needs points and its switch, in either order; here the points come first
        // and must be remembered until it is switched on. The band has no such switch and follows
        // its points alone.
        plot.SetEnvelope(wide);
        QVERIFY(!envelope->isVisible()); // not switched on
        plot.SetEnvelopeVisible(true);
        QVERIFY(envelope->isVisible());
        QVERIFY(legend->text().contains(QStringLiteral("Worst")));
        // The axis takes in the envelope.
        auto* axis = qobject_cast<QValueAxis*>(plot.MagnitudeChart()->axes(Qt::Vertical).first());
        // The curves span only -30 to -10 dB, so a range reaching from -60 to 20 can come only
        // from the envelope.
        QVERIFY(axis->min() <= -60 && axis->max() >= 20);
        // A single point is enough to show the band; an empty list hides it again and takes its
        // entry out of the legend.
        plot.SetBand({{20, -22, -18}});
        QVERIFY(band->isVisible());
        plot.SetBand({});
        QVERIFY(!band->isVisible());
        QVERIFY(!legend->text().contains(QStringLiteral("Parts")));
    }

    void theReadoutNamesTheCurveNearestThePointer_data() {
        QTest::addColumn<bool>("magnitudePane");
        // In dB for the magnitude pane and in degrees for the phase pane. At -3 dB the pointer is
        // 3 from Upper and 7.24 from Lower; at -9 dB it is 9 and 1.24 away. At 30 degrees the
        // distances are 15 and 60, at -10 degrees 55 and 20.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("reading");
        QTest::newRow("near_upper") << true << -3.0 << "+0,0 dB, 45\u00b0 (Upper)";
        QTest::newRow("near_lower") << true << -9.0 << "-10,2 dB, -30\u00b0 (Lower)";
        QTest::newRow("phase_near_upper") << false << 30.0 << "+0,0 dB, 45\u00b0 (Upper)";
        QTest::newRow("phase_near_lower") << false << -10.0 << "-10,2 dB, -30\u00b0 (Lower)";
    }
    void theReadoutNamesTheCurveNearestThePointer() {
        QFETCH(bool, magnitudePane);
        QFETCH(double, value);
        QFETCH(QString, reading);
        BodePlot plot(nullptr);
        plot.SetDecimalSeparator(',');
        // The curves lie apart in both gain and phase, so either pane can tell them apart. The
        // reading gives both values whichever pane the pointer is in: 0 dB is written with a plus
        // sign, and -10.24 is rounded to -10,2.
        plot.SetCurves(
            {{QStringLiteral("Upper"), BodePlot::Emphasis::Family, Qt::red, Flat(0, 45)},
             {QStringLiteral("Lower"), BodePlot::Emphasis::Current, Qt::black, Flat(-10.24, -30)}});
        plot.resize(700, 520);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QChart* chart = magnitudePane ? plot.MagnitudeChart() : plot.PhaseChart();
        auto* view = qobject_cast<QChartView*>(chart->scene()->views().constFirst());
        // Any series of the chart would do to map the position if it shares the axes; the curve
        // being pointed at is decided by the value, not by this series.
        const QPoint at = ViewPosition(view, chart->series().constLast(), QPointF(1000, value));
        QTest::mouseMove(view->viewport(), at);
        auto* readout = plot.findChild<QLabel*>(QStringLiteral("readout"));
        QVERIFY(readout != nullptr);
        const QString text = readout->text();
        // Takes all that follows the first ": ", so the reading is compared apart from the
        // frequency, which depends on the pixel the pointer landed on.
        QCOMPARE(text.section(QStringLiteral(": "), 1), reading);
        // The frequency under the pointer, to a pixel's width (about 1 %).
        QString frequency = text.section(QStringLiteral(": "), 0, 0);
        frequency.replace(u',', u'.');
        const double hz = frequency.endsWith(QStringLiteral(" kHz"))
                              ? 1000 * frequency.chopped(4).toDouble()
                              : frequency.chopped(3).toDouble();
        // Three decades across less than 700 pixels make a pixel about 1 % or slightly more in
        // frequency, so 2 % leaves room for rounding to a whole pixel.
        QVERIFY2(std::abs(hz / 1000 - 1) < 0.02, qPrintable(text));
    }

    void theChartAndLegendFollowADarkPalette() {
        QWidget window;
        window.setPalette(DarkPalette());
        // The palette is set on the parent before the plot is made, so the plot has to take its
        // colours from what it inherits.
        auto* plot = new BodePlot(&window);
        window.resize(700, 520);
        plot->resize(700, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Without curves the most contrasting pixels are the labels and
        // titles (the axis lines and grid are kept below 4.5:1).
        const QImage chart = plot->MagnitudeChart()->scene()->views().first()->grab().toImage();
        QCOMPARE(QColor(MostCommonColor(chart)), QColor(0x1e, 0x1e, 0x1e));
        QVERIFY2(BestContrast(chart) >= 4.5, qPrintable(QString::number(BestContrast(chart))));
        // The frequency labels drawn over the axis' own as well.
        for (QGraphicsItem* item : plot->MagnitudeChart()->childItems()) {
            // Hidden labels are included here, unlike in the test of the label positions.
            if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                QVERIFY2(ContrastRatio(label->brush().color(), QColor(0x1e, 0x1e, 0x1e)) >= 4.5,
                         qPrintable(label->text()));
            }
        }

        // A family curve in the window's own colour leaves only the legend's
        // text to be seen there.
        const QColor hidden = DarkPalette().color(QPalette::Window);
        // The set curve is given 0x10 grey, hardly distinct from the 0x1e background, so a pen
        // that simply took the given colour would fail the contrast check that follows.
        plot->SetCurves(
            {{QStringLiteral("Treble 0 %"), BodePlot::Emphasis::Family, hidden, Flat(-30, 0)},
             {QStringLiteral("Set: treble 50 %, bass 50 %"), BodePlot::Emphasis::Current,
              QColor(0x10, 0x10, 0x10), Flat(-20, 0)}});
        // The set curve stands out, whatever colour it was given.
        QVERIFY(ContrastRatio(SeriesNamed(plot->MagnitudeChart(),
                                          QStringLiteral("Set: treble 50 %, bass 50 %"))
                                  ->pen()
                                  .color(),
                              QColor(0x1e, 0x1e, 0x1e)) >= 4.5);
        // The set curve is dropped before the legend is examined, as its swatch could otherwise
        // supply the contrast that the text has to show.
        plot->SetCurves(
            {{QStringLiteral("Treble 0 %"), BodePlot::Emphasis::Family, hidden, Flat(-30, 0)}});
        // Lets pending layout and repaint events run, so that the legend's geometry fits its new
        // text before that area is grabbed.
        QApplication::processEvents();
        auto* legend = plot->findChild<QLabel*>(QStringLiteral("legend"));
        const QImage legendPixels = plot->grab(legend->geometry()).toImage();
        QCOMPARE(QColor(MostCommonColor(legendPixels)), hidden);
        QVERIFY2(BestContrast(legendPixels) >= 4.5,
                 qPrintable(QString::number(BestContrast(legendPixels))));
    }

    void aPngIsAsWideAsChosenAndItsLinesScaleWithIt() {
        BodePlot plot(nullptr);
        plot.SetCurves(
            {{QStringLiteral("Set"), BodePlot::Emphasis::Current, Qt::black, Flat(-20, 0)}});
        plot.resize(640, 480);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        const QStringList lines = {QStringLiteral("Tone control R1 = R3 = 47 k\u03a9")};
        const QImage once = sorvane::response::PlotExporter::RenderPng(plot, lines, 640);
        const QImage twice = sorvane::response::PlotExporter::RenderPng(plot, lines, 1280);
        // 1000 is no whole multiple of the plot's 640 pixels, so the exact width must hold for a
        // fractional scale, here 1.5625, as well.
        const QImage odd = sorvane::response::PlotExporter::RenderPng(plot, lines, 1000);
        QCOMPARE(once.width(), 640);
        QCOMPARE(twice.width(), 1280);
        QCOMPARE(odd.width(), 1000);
        QCOMPARE(twice.height(), 2 * once.height());
        // The set curve, flat, at 1.5 kHz (off the grid lines): twice the
        // pixels make it twice as thick (a pen of one device pixel, or a
        // screen grab enlarged, would not).
        QChart* chart = plot.MagnitudeChart();
        auto* view = qobject_cast<QChartView*>(chart->scene()->views().constFirst());
        const QPoint inView = ViewPosition(view, chart->series().constLast(), QPointF(1500, -20));
        // The image covers the plot widget, not just the chart's view, so the point is moved from
        // viewport to plot coordinates.
        const QPoint inPlot = view->viewport()->mapTo(&plot, inView);
        // The text lines stand above the plot and push it down by one line spacing more than there
        // are lines, two spacings here. This must agree with the space the exporter leaves, or the
        // samples below miss the curve.
        const int title = plot.fontMetrics().lineSpacing() * (static_cast<int>(lines.size()) + 1);
        // At 640 pixels the image matches the plot one to one, so plot coordinates serve directly.
        // In the doubled image the position, the title's height and the last argument are doubled
        // alike, so both samples look at the same part of the picture.
        const double thin = Ink(once, inPlot.x(), inPlot.y() + title, 8);
        const double thick = Ink(twice, 2 * inPlot.x(), 2 * (inPlot.y() + title), 16);
        QVERIFY2(thin >= 2.5 && thick >= 1.8 * thin && thick <= 2.2 * thin,
                 qPrintable(QStringLiteral("%1 then %2").arg(thin).arg(thick)));
        // The first text line is also stored in the image as its "Title" text, besides being
        // drawn.
        QCOMPARE(once.text(QStringLiteral("Title")), lines.first());
    }
};

// Widgets need a QApplication in place before they are made. qExec returns the number of failed
// tests, so the exit status is zero only if none failed.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BodePlotTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bode_plot.moc"
