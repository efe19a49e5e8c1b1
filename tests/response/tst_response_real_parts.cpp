// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window with real parts: the 5-95 % band and the worst-case
// envelope around the curve as set, following the knobs and the
// tolerances; the pot end resistance; the parts that matter, sorted, with
// the advice on the part to buy tighter. Each against the analysis library
// for the same design and choices.

#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/platform/TApplication.h"

#include <QAreaSeries>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::PartTolerances;

// Searches each chart under the window and returns the first series with exactly this name, shown
// or hidden, so a test can hold a series before it becomes visible. The result is null when no
// series has the name, and also when the first match is not an area series.
QAreaSeries* Area(const QWidget& response, const QString& name) {
    for (QChartView* view : response.findChildren<QChartView*>()) {
        for (QAbstractSeries* series : view->chart()->series()) {
            if (series->name() == name) {
                return qobject_cast<QAreaSeries*>(series);
            }
        }
    }
    return nullptr;
}

// These two names are the keys by which Area finds the series. If the window renames one, the
// lookup gives null and the checks on it fail, however well the chart is drawn.
const QString kBand = QStringLiteral("Parts' tolerances, 5-95 %");
const QString kEnvelope = QStringLiteral("Worst case");

// Whether the band drawn is the analysis' 5th and 95th percentiles.
bool BandIs(const QWidget& response, const Conditions& conditions, const PartTolerances& tolerances,
            const sorvane::analysis::Network& network = DesignFor("47")) {
    // A band not yet drawn, or hidden, counts as a mismatch rather than an error, so the tests can
    // poll this function until the window has caught up.
    const QAreaSeries* area = Area(response, kBand);
    if (area == nullptr || !area->isVisible()) {
        return false;
    }
    // The grid has to be the one the window draws on, since the points are compared index by
    // index, frequencies included.
    const std::vector<double> f = sorvane::analysis::SweepFrequencies(50);
    // The band is sampled afresh on each call. The exact comparison below relies on SampleBand
    // giving the same figures for the same network, conditions, tolerances and frequencies.
    const sorvane::analysis::SampledBand band =
        sorvane::analysis::SampleBand(network, conditions, tolerances,
                                      sorvane::analysis::PartPercentsOf(tolerances, conditions), f);
    const QList<QPointF> low = area->lowerSeries()->points();
    const QList<QPointF> high = area->upperSeries()->points();
    // Both edges need one point per frequency before they are indexed. An empty or half-filled
    // series ends here, not in an index out of range.
    if (static_cast<std::size_t>(low.size()) != f.size() ||
        static_cast<std::size_t>(high.size()) != f.size()) {
        return false;
    }
    // Compared with no margin: the chart has to hold the library's own doubles, not rounded or
    // resampled ones.
    for (std::size_t i = 0; i < f.size(); ++i) {
        const auto k = static_cast<qsizetype>(i);
        if (low[k].x() != f[i] || low[k].y() != band.p5Db[i] || high[k].y() != band.p95Db[i]) {
            return false;
        }
    }
    return true;
}

// Whether the label gives the widths of the band and of the band without
// the taper spread, each within half a unit of the last place shown, and
// to the places its standard error supports: the error shown has its
// first significant digit in the last place.
bool WidthsAre(const QString& text, const sorvane::analysis::Network& network) {
    const std::vector<double> f = sorvane::analysis::SweepFrequencies(50);
    // Default tolerances and both knobs at 50 are built in, so the function only fits a window
    // whose knobs, pot ends and tolerances are as first opened; only the network varies.
    const PartTolerances tolerances;
    const Conditions conditions = StartConditions(50, 50);
    const auto percents = sorvane::analysis::PartPercentsOf(tolerances, conditions);
    // The order matters: entry 0 is the full band, entry 1 the one without the taper spread, as
    // the two pairs of figures stand in the label. The loop below pairs them by index.
    const std::array<sorvane::analysis::BandWidth, 2> expected = {
        sorvane::analysis::WidestBand(
            sorvane::analysis::SampleBand(network, conditions, tolerances, percents, f)),
        sorvane::analysis::WidestBand(sorvane::analysis::SampleBand(
            network, conditions, tolerances, sorvane::analysis::WithoutTaperSpread(percents), f))};
    // Four captures: width and error of the full band, then width and error without the taper
    // spread. A label still empty or worded otherwise does not match, and the caller polls on.
    static const QRegularExpression figure(
        QStringLiteral("Middle 90 % of builds: ([0-9.]+) dB \u00b1 ([0-9.]+) dB; without the "
                       "taper spread, which the listener corrects by turning the knob: ([0-9.]+) "
                       "dB \u00b1 ([0-9.]+) dB\\."));
    const QRegularExpressionMatch match = figure.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    // Pass 0 reads captures 1 and 2, pass 1 reads captures 3 and 4.
    for (int i = 0; i < 2; ++i) {
        const QString error = match.captured(2 + 2 * i);
        // The decimals of the error set the unit for both figures. For "0.03" the size is 4 and
        // the point is at 1, so there are 2 places and the unit is 0.01.
        const auto places = error.size() - error.indexOf(u'.') - 1;
        const double unit = std::pow(10.0, -static_cast<double>(places));
        const auto& e = expected[static_cast<std::size_t>(i)];
        // With a unit of 0.01 the width and the error may each be off by 0.005; the 1e-12 absorbs
        // binary rounding at the exact half. The last two conditions hold the error to one
        // significant digit: 0.03 passes, 0.12 has a digit too many and 0.00 has none.
        if (std::abs(match.captured(1 + 2 * i).toDouble() - e.widthDb) > unit / 2 + 1e-12 ||
            std::abs(error.toDouble() - e.standardErrorDb) > unit / 2 + 1e-12 ||
            error.toDouble() < unit || error.toDouble() >= 10 * unit) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each test opens a window of its own with a design, works the controls found by object name, and
// compares what is shown with figures computed here from the same inputs. The object names are
// therefore part of what the window must keep. Results that arrive later are polled with the QTRY
// macros, which run the event loop; a plain QVERIFY or QCOMPARE demands that the state is right
// already.
class ResponseRealPartsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failure. The
    // tests store choices, such as a hidden band or pot ends of 1 MΩ, that would otherwise shape
    // the next window opened.
    void cleanup() { ForgetResponseSettings(); }

    void theBandFollowsTheKnobsAndTheTolerances() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        // The limit is 20 s in place of the macro's usual 5 s, as the band is sampled in the
        // window and again here at each poll.
        QTRY_VERIFY_WITH_TIMEOUT(BandIs(*response, StartConditions(50, 50), PartTolerances{}),
                                 20000);
        response->findChild<QSlider*>(QStringLiteral("treble"))->setValue(85);
        QTRY_VERIFY_WITH_TIMEOUT(BandIs(*response, StartConditions(85, 50), PartTolerances{}),
                                 20000);
        auto* resistors = response->findChild<QDoubleSpinBox*>(QStringLiteral("resistorTolerance"));
        QVERIFY(resistors != nullptr);
        // The checks above took the default tolerances for granted; this confirms that the box
        // starts from the same figure before it is changed.
        QCOMPARE(resistors->value(), PartTolerances::kDefaultResistorPercent);
        resistors->setValue(1.0);
        // Only the resistors change. The other tolerances keep their defaults and the treble knob
        // is still at 85, so the expected band has to combine both changes.
        PartTolerances tight;
        tight.resistorPercent = 1.0;
        QTRY_VERIFY_WITH_TIMEOUT(BandIs(*response, StartConditions(85, 50), tight), 20000);
    }

    void theWorstCaseEnvelopeIsShownOnlyWhenAskedFor() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        // The series is there before it is asked for, merely hidden. The pointer is kept for the
        // whole test, so the window has to toggle this one object and not replace it.
        QAreaSeries* envelope = Area(*response, kEnvelope);
        QVERIFY(envelope != nullptr);
        // Waiting for the band first means that the window has finished a calculation by the time
        // the envelope is checked to be hidden. Checked at once, it might be hidden only because
        // nothing had been drawn.
        QTRY_VERIFY_WITH_TIMEOUT(BandIs(*response, StartConditions(50, 50), PartTolerances{}),
                                 20000);
        QVERIFY(!envelope->isVisible());
        response->findChild<QCheckBox*>(QStringLiteral("showEnvelope"))->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(envelope->isVisible(), 20000);
        const std::vector<double> f = sorvane::analysis::SweepFrequencies(50);
        const auto expected = sorvane::analysis::WorstCaseEnvelope(
            DesignFor("47"), StartConditions(50, 50),
            sorvane::analysis::PartPercentsOf(PartTolerances{}, StartConditions(50, 50)), f);
        // The points are read once, as soon as the envelope turns visible, so the window has to
        // fill the series before it shows it.
        const QList<QPointF> low = envelope->lowerSeries()->points();
        const QList<QPointF> high = envelope->upperSeries()->points();
        QCOMPARE(static_cast<std::size_t>(low.size()), f.size());
        // Every 25th frequency is enough here; both edges are checked at each.
        for (std::size_t i = 0; i < f.size(); i += 25) {
            QCOMPARE(low[static_cast<qsizetype>(i)].y(), expected.minDb[i]);
            QCOMPARE(high[static_cast<qsizetype>(i)].y(), expected.maxDb[i]);
        }
        response->findChild<QCheckBox*>(QStringLiteral("showEnvelope"))->setChecked(false);
        QTRY_VERIFY(!envelope->isVisible());
    }

    void thePotEndResistanceShapesTheCurve() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        response->findChild<QSlider*>(QStringLiteral("bass"))->setValue(95);
        auto* ends = response->findChild<QLineEdit*>(QStringLiteral("potEnd"));
        QVERIFY(ends != nullptr);
        // Selecting the old text first makes the typed digits replace it instead of joining it.
        ends->selectAll();
        // The keys arrive one at a time, so the field passes through 4 and 47 on its way to 470.
        // No Return follows: the curve has to follow the typing itself.
        QTest::keyClicks(ends, QStringLiteral("470"));
        Conditions conditions = StartConditions(50, 95);
        conditions.potEndOhms = 470;
        const auto expected = sorvane::analysis::Response(DesignFor("47"), conditions).sweep();
        // Read without waiting, unlike the band: the curve has to be redrawn by the time the last
        // key has been handled.
        const QList<QPointF> curve = CurrentCurve(*response);
        QCOMPARE(static_cast<std::size_t>(curve.size()), expected.size());
        for (std::size_t i = 0; i < expected.size(); i += 10) {
            QCOMPARE(curve[static_cast<qsizetype>(i)].y(), expected[i].magnitudeDb);
        }
    }

    // The stereo figure names the gangs' tracking as the command line does,
    // in datasheet terms: linear pots have their own 1 dB from 0 to -40 dB,
    // not the log pots' 10 % of the share.
    void theStereoFigureNamesTheGangsTrackingOfTheTapersChosen() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* stereo = response->findChild<QLabel*>(QStringLiteral("stereo"));
        QVERIFY(stereo != nullptr);
        QTRY_VERIFY(
            stereo->text().contains(QStringLiteral("gangs tracking within 1.45 dB from 0 to -40 dB "
                                                   "(shares at mid rotation within 10 %)")));
        for (const char* name : {"trebleTaper", "bassTaper"}) {
            auto* box = response->findChild<QComboBox*>(QString::fromLatin1(name));
            // The item is found by its data, 0.5, and not by its label, so the wording can change
            // freely. Without such an item findData gives -1, which clears the selection, and the
            // text awaited below does not come.
            box->setCurrentIndex(box->findData(0.5));
        }
        QTRY_VERIFY2(stereo->text().contains(
                         QStringLiteral("gangs tracking within 1.00 dB from 0 to -40 dB")),
                     qPrintable(stereo->text()));
    }

    // The table and the advice under it by one rule: at 47 k the largest
    // share anywhere (the bass taper's, at 20 Hz) and the largest at 100 Hz,
    // 1 kHz or 10 kHz (the treble taper's) are different parts; 2 kΩ of pot
    // ends on 22 kΩ moves the share again.
    void thePartsThatMatterAndTheAdviceAgree_data() {
        // An empty "ends" leaves the field untouched, so that row runs with the pot ends the
        // window starts with.
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("ends");
        QTest::newRow("47k") << "47" << QString();
        QTest::newRow("22k, 2k ends") << "22"
                                      << "2k";
    }
    void thePartsThatMatterAndTheAdviceAgree() {
        QFETCH(QString, design);
        QFETCH(QString, ends);
        const auto window = WindowWithDesign(design);
        QWidget* response = window->Response()->OpenResponseWindow();
        Conditions conditions = StartConditions(50, 50);
        if (!ends.isEmpty()) {
            auto* field = response->findChild<QLineEdit*>(QStringLiteral("potEnd"));
            QVERIFY(field != nullptr);
            field->selectAll();
            QTest::keyClicks(field, ends);
            QTest::keyClick(field, Qt::Key_Return);
            // The number is written out for the one row that has ends, "2k". A further row with
            // other ends would need its own value here, or the report would be for a different
            // circuit.
            conditions.potEndOhms = 2e3;
        }
        const auto report = sorvane::analysis::AnalyseSensitivity(
            DesignFor(design.toStdString().c_str()), conditions, PartTolerances{});
        const auto* table = response->findChild<QTableWidget*>(QStringLiteral("partsThatMatter"));
        const auto* advice = response->findChild<QLabel*>(QStringLiteral("tighterAdvice"));
        QVERIFY(table != nullptr && advice != nullptr);
        // The rows have to exist before item(0, 0) is read below; on an empty table it would be
        // null.
        QTRY_COMPARE(table->rowCount(), 11);
        const QString hz = QString::fromStdString(sorvane::analysis::HertzText(report.worstHz));
        // The row count alone does not show that the table is up to date: it may still hold the
        // figures from before the pot ends were typed. The header names the frequency of the
        // analysis, so it is waited for as well.
        QTRY_VERIFY2(table->horizontalHeaderItem(2)->text() == QStringLiteral("Share at\n") + hz,
                     qPrintable(table->horizontalHeaderItem(2)->text()));
        // The first row is the part the advice names, with its share at the
        // frequency the advice and the header name.
        const QString first = table->item(0, 0)->text().section(QStringLiteral(" ("), 0, 0);
        // The name is the cell's text up to " (", so a note in brackets after it does not have to
        // appear in the advice. The share is compared as text: table and advice must round it
        // alike.
        QTRY_VERIFY2(advice->text().startsWith(QStringLiteral("Part that matters most: ") + first +
                                               QStringLiteral(" gives ") +
                                               table->item(0, 2)->text() +
                                               QStringLiteral(" of the spread at ") + hz),
                     qPrintable(first + " / " + advice->text()));
        // Sorting is checked on the numbers kept under Qt::UserRole, as text would hide
        // differences lost in rounding. Equal shares may stand in either order.
        for (int row = 1; row < table->rowCount(); ++row) {
            QVERIFY(table->item(row - 1, 2)->data(Qt::UserRole).toDouble() >=
                    table->item(row, 2)->data(Qt::UserRole).toDouble());
        }
        // Up to here table and advice have only been shown to agree with each other; this ties
        // both to the library's answer.
        QCOMPARE(first.toStdString(),
                 std::string(sorvane::analysis::Designator(report.mostSensitive)));
    }

    void theBandCanBeHiddenAndStaysHiddenInTheNextRun() {
        {
            // The inner block destroys the first window before the second is opened, so the choice
            // can reach the second only through what was stored.
            const auto window = WindowWithDesign(QStringLiteral("47"));
            QWidget* response = window->Response()->OpenResponseWindow();
            QTRY_VERIFY(BandIs(*response, StartConditions(50, 50), PartTolerances{}));
            // Its width beside the parts, as the command line gives it.
            const double width = sorvane::analysis::AnalyseTolerance(
                                     DesignFor("47"), StartConditions(50, 50), PartTolerances{})
                                     .band90WidthDb;
            const auto* widths = response->findChild<QLabel*>(QStringLiteral("spreadWidths"));
            QVERIFY(widths != nullptr);
            const QString expected =
                QStringLiteral("The middle 90 % of builds spread by up to %1 dB.")
                    .arg(QString::fromStdString(sorvane::analysis::FormatNumber(width, 3)));
            QTRY_COMPARE(widths->text(), expected);
            auto* show = response->findChild<QCheckBox*>(QStringLiteral("showBand"));
            QVERIFY(show != nullptr && show->isChecked());
            show->click();
            QTRY_VERIFY(!Area(*response, kBand)->isVisible());
            // No wait here: the width has to be cleared in the same step that hides the band, or a
            // figure would stand beside a chart that no longer shows it.
            QVERIFY(widths->text().isEmpty());
            const auto* legend = response->findChild<QLabel*>(QStringLiteral("legend"));
            QVERIFY(!legend->text().contains(QStringLiteral("5-95")));
        }
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* show = response->findChild<QCheckBox*>(QStringLiteral("showBand"));
        QVERIFY(!show->isChecked());
        // Absence cannot be polled for. The pause runs the event loop, giving a late result the
        // chance to show the band wrongly before the check.
        QTest::qWait(200);
        QVERIFY(!Area(*response, kBand)->isVisible());
        // A band hidden from the start still has to be calculated and drawn once it is asked for.
        show->click();
        QTRY_VERIFY(BandIs(*response, StartConditions(50, 50), PartTolerances{}));
    }

    // The tolerance panel gives the band's width with and without the taper
    // spread; with the standard values drawn, the band, the widths and the
    // parts that matter are those of the standard build.
    void theWidthsAndThePartsFollowTheBuildDrawn() {
        // 33.3 kΩ is chosen because its standard build differs: R1 becomes 25 kΩ. With a design
        // that is already standard, the checks could not tell the two builds apart.
        const auto window = WindowWithDesign(QStringLiteral("33.3"));
        QWidget* response = window->Response()->OpenResponseWindow();
        const auto* widths = response->findChild<QLabel*>(QStringLiteral("bandWidths"));
        QVERIFY(widths != nullptr);
        const sorvane::analysis::Network calculated = DesignFor("33.3");
        QTRY_VERIFY2(WidthsAre(widths->text(), calculated), qPrintable(widths->text()));
        QCOMPARE(widths->accessibleName(), widths->text());
        const sorvane::analysis::Network standard =
            sorvane::analysis::ChooseStandardValues(calculated, StartConditions(50, 50)).network;
        QCOMPARE(standard.R1, 25e3); // 33.3 kOhm pots are not sold
        auto* draw = response->findChild<QCheckBox*>(QStringLiteral("drawStandard"));
        QVERIFY(draw != nullptr && !draw->isChecked());
        draw->click();
        QTRY_VERIFY(BandIs(*response, StartConditions(50, 50), PartTolerances{}, standard));
        QTRY_VERIFY2(WidthsAre(widths->text(), standard), qPrintable(widths->text()));
        const auto report = sorvane::analysis::AnalyseSensitivity(standard, StartConditions(50, 50),
                                                                  PartTolerances{});
        const auto* table = response->findChild<QTableWidget*>(QStringLiteral("partsThatMatter"));
        // R2's share where the spread is largest, the figure the table ranks by.
        const double largest = report.parts[0].shareAtWorst;
        const auto before = sorvane::analysis::AnalyseSensitivity(
            calculated, StartConditions(50, 50), PartTolerances{});
        // A guard on the test itself: were the share the same for both builds, a table that never
        // changed would pass below.
        QVERIFY(before.parts[0].shareAtWorst != largest);
        const QString r2 = QStringLiteral("R2");
        // The macro calls the lambda anew at each poll, so R2 is found again wherever the new
        // ranking has put it. A table without the row gives false and the wait goes on. The share
        // is compared exactly, as the stored double.
        QTRY_VERIFY([&] {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 0)->text() == r2) {
                    return table->item(row, 2)->data(Qt::UserRole).toDouble() == largest;
                }
            }
            return false;
        }());
        // The second click unticks the box; band and widths have to return to the calculated
        // values.
        draw->click();
        QTRY_VERIFY(BandIs(*response, StartConditions(50, 50), PartTolerances{}, calculated));
        QTRY_VERIFY2(WidthsAre(widths->text(), calculated), qPrintable(widths->text()));
    }

    void thePartsTableWritesFrequenciesWithPrefixesAndItsHeadersWhole() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* table = response->findChild<QTableWidget*>(QStringLiteral("partsThatMatter"));
        QVERIFY(table != nullptr);
        QTRY_COMPARE(table->rowCount(), 11);
        // "0.038 dB at 20 kHz" (or "-0.061 dB at 209 Hz"), never "0.0377 at 2e+04 Hz".
        static const QRegularExpression perPercent(
            QStringLiteral("^-?\\d+(\\.\\d+)? dB at \\d+(\\.\\d+)? k?Hz$"));
        // The pattern is anchored at both ends, so an exponent anywhere in the cell fails it:
        // "0.038 dB at 20 kHz" matches, "3.8e-02 dB at 20 kHz" does not.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, 3)->text();
            QVERIFY2(perPercent.match(text).hasMatch(), qPrintable(text));
        }
        const auto* advice = response->findChild<QLabel*>(QStringLiteral("tighterAdvice"));
        QVERIFY2(!advice->text().contains(QStringLiteral("e+")), qPrintable(advice->text()));
        // Each header line as wide as its text, at the window's first size.
        response->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(1);
        QApplication::processEvents();
        const QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < table->columnCount(); ++column) {
            // Headers are broken over lines, so each line is measured by itself; "Share at" and
            // the frequency below it each have to fit, not their sum.
            for (const QString& line :
                 table->horizontalHeaderItem(column)->text().split(QLatin1Char('\n'))) {
                QVERIFY2(header->fontMetrics().horizontalAdvance(line) <=
                             header->sectionSize(column),
                         qPrintable(line));
            }
        }
    }

    void potEndsANewDesignCannotTakeAreMarkedAndTheDesignWaitsForEndsThatFit() {
        const auto window = WindowWithDesign(QStringLiteral("22"));
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* ends = response->findChild<QLineEdit*>(QStringLiteral("potEnd"));
        ends->selectAll();
        // On 22 kΩ these ends fit: a track 20 % short is 17.6 kΩ, which leaves up to 8.8 kΩ for
        // each end. The same 2 kΩ is too much for the 2.2 kΩ design that follows.
        QTest::keyClicks(ends, QStringLiteral("2k"));
        QCOMPARE(ends->property("invalid").toBool(), false);
        // 2.2 kΩ tracks 20 % short hold at most 880 Ω at each end.
        window->activateWindow();
        // The keys go to the main window, and its Alt shortcut acts only while that window is the
        // active one.
        QApplication::setActiveWindow(window.get());
        Type(*window, QStringLiteral("2.2"));
        PressAltC(*window);
        QCOMPARE(ends->property("invalid").toBool(), true);
        QVERIFY2(ends->accessibleDescription().contains(QStringLiteral("Below 880 \u03a9")),
                 qPrintable(ends->accessibleDescription()));
        const auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        // isVisibleTo asks whether the label would show with the response window, whether or not
        // that window is itself on screen. The text has to name the design still drawn, not the
        // one just entered.
        QVERIFY2(status->isVisibleTo(response) &&
                     status->text().contains(QStringLiteral("Still showing R1 = R3 = 22 kΩ")),
                 qPrintable(status->text()));
        QVERIFY(response->windowTitle().startsWith(
            QStringLiteral("Frequency response - R1 = R3 = 22 kΩ (R1 = R3 = 2.2 kΩ waits")));
        // While one design is drawn and another waits, an export could be taken for either, so all
        // three buttons have to be off.
        for (const char* button : {"netlist", "partsList", "savePlot"}) {
            QVERIFY2(!response->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled(),
                     button);
        }
        // Ends that fit draw the new design.
        ends->selectAll();
        // 4, 47 and 470 all lie below 880, so each key leaves a value that fits. The waiting
        // design has to be drawn from this alone; Alt+C is not pressed again.
        QTest::keyClicks(ends, QStringLiteral("470"));
        QCOMPARE(ends->property("invalid").toBool(), false);
        // The whole title is compared, so nothing of the note about a waiting design may remain.
        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 2.2 kΩ"));
        QVERIFY(status->isHidden());
        QVERIFY(response->findChild<QPushButton*>(QStringLiteral("savePlot"))->isEnabled());
        Conditions conditions = StartConditions(50, 50);
        conditions.potEndOhms = 470;
        const auto expected = sorvane::analysis::Response(DesignFor("2.2"), conditions).sweep();
        // One point, with the new pots and the new ends together, shows that the curve has changed
        // and not just the title.
        QCOMPARE(CurrentCurve(*response).at(40).y(), expected.at(40).magnitudeDb);
    }

    void storedPotEndsTheDesignCannotTakeOpenMarkedWithTheReason() {
        // Written before the window is opened, as the value has to be there when the settings are
        // read. Format, scope and both names have to match the window's own, or it would open with
        // its default ends and no mark.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvane"),
                  QStringLiteral("response-window"))
            .setValue(QStringLiteral("potEndOhms"), 1e6);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* ends = response->findChild<QLineEdit*>(QStringLiteral("potEnd"));
        // Nothing has been typed: the stored value has to be checked on opening as a typed one is.
        // A 47 kΩ track 20 % short leaves 18.8 kΩ for each end, far below 1 MΩ.
        QCOMPARE(ends->property("invalid").toBool(), true);
        const auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        QVERIFY2(status->text().contains(QStringLiteral("cannot take pot ends of 1 M\u03a9")),
                 qPrintable(status->text()));
        QVERIFY(!response->findChild<QPushButton*>(QStringLiteral("savePlot"))->isEnabled());
    }
};

// The .moc include that follows is needed because the class with Q_OBJECT is defined in this
// source file and not in a header; without it the meta-object code would be missing at link time.
SORVANE_RESPONSE_TEST_MAIN(ResponseRealPartsTest)
#include "tst_response_real_parts.moc"
