// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The plot in the response window as a designer uses it: boost and cut
// relative to 1 kHz, kept curves drawn apart, a legend that stays whole at
// the window's smallest, the saved plot's title block and size, and the
// results copied from the keyboard.

#include "ResponseCurves.h"
#include "ResponseFixture.h"
#include "WholeLabel.h"

#include "sorvane/analysis/Response.h"

#include <QAreaSeries>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

QLineSeries* SeriesNamed(const QWidget& response, const QString& start) {
    const QList<QChartView*> views = response.findChildren<QChartView*>();
    for (QAbstractSeries* series : views.front()->chart()->series()) {
        if (series->name().startsWith(start)) {
            return qobject_cast<QLineSeries*>(series);
        }
    }
    return nullptr;
}

// The gain of a drawn curve at a frequency of the sweep.
double DrawnAt(const QLineSeries& series, double frequencyHz) {
    for (const QPointF& point : series.points()) {
        if (std::abs(point.x() / frequencyHz - 1) < 1e-9) {
            return point.y();
        }
    }
    return qQNaN();
}

// Whether the tolerance band, which comes from a worker, is drawn.
bool BandShown(const QWidget& response) {
    for (QAbstractSeries* series :
         response.findChildren<QChartView*>().front()->chart()->series()) {
        if (qobject_cast<QAreaSeries*>(series) != nullptr && series->isVisible()) {
            return true;
        }
    }
    return false;
}

void WhenModal(const std::function<void(QWidget&)>& act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(*modal);
        }
    });
}

} // namespace

class ResponsePlotTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ForgetResponseSettings(); }

    void theRelativeSwitchShowsBoostAndCutFromOneKilohertz() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);
        auto* relative = response->findChild<QCheckBox*>(QStringLiteral("relativeGain"));
        QVERIFY(relative != nullptr);
        QVERIFY(!relative->isChecked());
        // The analysis' own gains of the design as the window starts (knobs
        // at centre, the command line's source and load).
        const sorvane::analysis::Response oracle(DesignFor("47"), sorvane::analysis::Conditions{});
        const double at1k = oracle.at(1000).magnitudeDb;
        const double at20 = oracle.at(20).magnitudeDb;
        QLineSeries* set = SeriesNamed(*response, QStringLiteral("Set:"));
        QVERIFY(set != nullptr);
        QVERIFY(std::abs(DrawnAt(*set, 20) - at20) < 1e-9);

        relative->click();
        QVERIFY(std::abs(DrawnAt(*set, 20) - (at20 - at1k)) < 0.01);
        // A family curve moves by the same amount: the set curve's gain.
        QLineSeries* family = SeriesNamed(*response, QStringLiteral("Bass 0 %"));
        QVERIFY(family != nullptr);
        sorvane::analysis::Conditions bassDown;
        bassDown.bassPercent = 0;
        const double familyAt20 =
            sorvane::analysis::Response(DesignFor("47"), bassDown).at(20).magnitudeDb;
        QVERIFY(std::abs(DrawnAt(*family, 20) - (familyAt20 - at1k)) < 0.01);
        relative->click();
        QVERIFY(std::abs(DrawnAt(*set, 20) - at20) < 1e-9);
    }

    void theRelativeSwitchLastsToTheNextRun() {
        {
            const std::unique_ptr<sorvane::ui::TSorvane> window =
                WindowWithDesign(QStringLiteral("47"));
            QVERIFY(window);
            QWidget* response = window->Response()->OpenResponseWindow();
            QVERIFY(response != nullptr);
            response->findChild<QCheckBox*>(QStringLiteral("relativeGain"))->click();
        }
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);
        QVERIFY(response->findChild<QCheckBox*>(QStringLiteral("relativeGain"))->isChecked());
        // And drawn so.
        const sorvane::analysis::Response oracle(DesignFor("47"), sorvane::analysis::Conditions{});
        QLineSeries* set = SeriesNamed(*response, QStringLiteral("Set:"));
        QVERIFY(set != nullptr);
        QVERIFY(std::abs(DrawnAt(*set, 20) -
                         (oracle.at(20).magnitudeDb - oracle.at(1000).magnitudeDb)) < 0.01);
    }

    void keptCurvesAreDrawnApartAndNamedWholeInTheLegend() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);
        auto* keep = response->findChild<QPushButton*>(QStringLiteral("keepCurve"));
        QVERIFY(keep != nullptr);
        keep->click();
        auto* treble = response->findChild<QSlider*>(QStringLiteral("treble"));
        QVERIFY(treble != nullptr);
        treble->setValue(70);
        keep->click();
        // The window at its smallest, then the legend at its longest: the
        // tolerance band comes from a worker and adds its own line whenever
        // it arrives, so the label has to grow inside a window that does not.
        response->resize(response->minimumSizeHint());
        QTRY_VERIFY(BandShown(*response));
        QStringList names;
        QSet<QRgb> colours;
        for (QAbstractSeries* series :
             response->findChildren<QChartView*>().front()->chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(series);
            if (line != nullptr && series->name().startsWith(QStringLiteral("47k"))) {
                names.append(series->name());
                colours.insert(line->pen().color().rgb());
                QCOMPARE(line->pen().style(), Qt::DashDotLine);
            }
        }
        QCOMPARE(names.size(), 2);
        QCOMPARE(colours.size(), 2);
        auto* legend = response->findChild<QLabel*>(QStringLiteral("legend"));
        QVERIFY(legend != nullptr);
        // Whole once the layout has answered the new text (one pass of the
        // event loop after the band's line is set; measured before that, the
        // label still has the height of the shorter text).
        QTRY_VERIFY(ShowsAllOfItsText(*legend));
        QTextDocument document;
        document.setHtml(legend->text());
        const QString shown = document.toPlainText().replace(QChar(0x00a0), u' ');
        for (const QString& name : names) {
            QVERIFY2(shown.contains(name), qPrintable(name));
        }
        QVERIFY(shown.contains(QStringLiteral("Set: treble 70 %, bass 50 %")));
        // For the documentation: SORVANE_SCREENSHOT=path.png keeps a picture
        // of the window with the two kept curves (and path-dark.png under a
        // dark palette).
        const QString screenshot = qEnvironmentVariable("SORVANE_SCREENSHOT");
        if (!screenshot.isEmpty()) {
            response->resize(1120, 720);
            QApplication::processEvents();
            QVERIFY(response->grab().save(screenshot));
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
            dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
            dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
            dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
            dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
            response->setPalette(dark);
            QApplication::processEvents();
            QString darkPath = screenshot;
            darkPath.replace(QStringLiteral(".png"), QStringLiteral("-dark.png"));
            QVERIFY(response->grab().save(darkPath));
        }
    }

    void aSavedPlotNamesTheDesignAndHasTheWidthChosen() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("4.7"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);
        QTemporaryDir folder;
        QString proposed;
        QString offered;
        // The file dialog, then the size dialog: twice the screen's width.
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            QVERIFY(dialog != nullptr);
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->selectFile(QDir(folder.path()).filePath(QStringLiteral("plot.png")));
            WhenModal([&offered](QWidget& size) {
                offered = size.findChild<QRadioButton*>(QStringLiteral("twice"))->text();
                size.findChild<QRadioButton*>(QStringLiteral("twice"))->click();
                size.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            });
            static_cast<QDialog*>(dialog)->accept();
        });
        auto* save = response->findChild<QPushButton*>(QStringLiteral("savePlot"));
        QVERIFY(save != nullptr);
        save->click();
        QCOMPARE(proposed, QStringLiteral("sorvane-4k7-response.png"));
        QImageReader reader(QDir(folder.path()).filePath(QStringLiteral("plot.png")), "png");
        auto* plot = response->findChild<QWidget*>(QStringLiteral("plot"));
        QCOMPARE(reader.size().width(), 2 * plot->width());
        // The size offered is the file's, the title block included.
        QVERIFY2(offered.contains(QStringLiteral("%1 \u00d7 %2")
                                      .arg(reader.size().width())
                                      .arg(reader.size().height())),
                 qPrintable(offered));
        QCOMPARE(reader.text(QStringLiteral("Title")),
                 QStringLiteral("Tone control R1 = R3 = 4.7 k\u03a9"));
        QVERIFY(
            reader.text(QStringLiteral("Description"))
                .contains(QStringLiteral("Knobs treble 50 %, bass 50 % Ideal source, open load")));
    }

    void copyResultsIsReachedFromTheKeyboard() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);
        // The shortcut belongs to the active window; on a busy machine the
        // main window's own activation may still be on its way.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                response->activateWindow();
                QApplication::setActiveWindow(response);
                QApplication::processEvents();
                return QApplication::activeWindow() == response;
            }(),
            5000);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(response, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, window->Response()->ResultsText());
        QVERIFY(copied.contains(window->Label9->Caption()));
        QGuiApplication::clipboard()->clear();
        // The mnemonic presses the button (which clicks a moment later).
        QTest::keyClick(response, Qt::Key_Y, Qt::AltModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), window->Response()->ResultsText());
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponsePlotTest)

#include "tst_response_plot.moc"
