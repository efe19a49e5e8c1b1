// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The frequency-response window as a user reaches and uses it from the main
// window: opening it, following calculations, the knobs, and the exports.

#include "../common/BidiOrder.h"
#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/FixedFormatting.h"
#include "sorvane/platform/TApplication.h"

#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSlider>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using sorvane::analysis::Conditions;
using sorvane::analysis::Network;

double Figure(const QWidget& response, const char* name) {
    const auto* label = response.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->property("value").toDouble() : qQNaN();
}

// A click on the main window: the offscreen platform moves the keyboard only
// when told, and the main window's Alt+C belongs to it alone.
void BackToMainWindow(sorvane::ui::TSorvane& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// A minimal RFC 4180 reader: quoted fields with doubled quotes, CRLF rows.
QList<QStringList> ReadCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (quoted) {
        return {}; // an unclosed quote: not CSV
    }
    return rows;
}

} // namespace

class ResponseWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts as on a first run.
    void cleanup() { ForgetResponseSettings(); }

    void theContextMenusFirstItemOpensTheWindow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("calculate");
        QTest::addColumn<QString>("title");
        QTest::newRow("after_calculating")
            << "47" << true << "Frequency response - R1 = R3 = 47 kΩ";
        QTest::newRow("typed_not_calculated")
            << "4.7" << false << "Frequency response - R1 = R3 = 4.7 kΩ";
        QTest::newRow("nothing_valid_typed")
            << "4x7" << false << "Frequency response - no design yet";
        QTest::newRow("out_of_range_typed")
            << "0.05" << false << "Frequency response - no design yet";
    }
    void theContextMenusFirstItemOpensTheWindow() {
        QFETCH(QString, typed);
        QFETCH(bool, calculate);
        QFETCH(QString, title);
        const std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
        QVERIFY(window);
        Type(*window, typed);
        if (calculate) {
            PressAltC(*window);
        }
        QMenu* menu = RightClickSchematic(*window);
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().first()->text().remove(u'&'),
                 QStringLiteral("Frequency response\u2026"));
        QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        menu->close();
        QWidget* response = OpenResponseFromMenu(*window);
        QVERIFY(response != nullptr);
        QVERIFY(response->isWindow());
        QCOMPARE(response->windowTitle(), title);
        const auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        QCOMPARE(status->isVisible(), title.endsWith(QStringLiteral("no design yet")));
    }

    void aDoubleClickOnTheSchematicOpensTheWindow() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* target = WidgetUnderSchematicCentre(*window);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier,
                           target->mapFrom(window->ClientArea(), SchematicCentre(*window)));
        QWidget* response = FindResponseWindow(*window);
        QVERIFY(response != nullptr);
        QVERIFY(response->isVisible());
    }

    void openingAgainRaisesTheOneWindowAndClosingItLeavesTheMainWindow() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QWidget* first = FindResponseWindow(*window);
        QVERIFY(first != nullptr);
        first->close();
        QVERIFY(window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(window->findChildren<QWidget*>(QStringLiteral("ResponseWindow")).size(), 1);
        QCOMPARE(FindResponseWindow(*window), first);
        QVERIFY(first->isVisible());
        // Closing the main window takes the response window with it.
        window->close();
        QVERIFY(!first->isVisible());
    }

    void movingAKnobChangesTheCurveAndTheFiguresAsTheAnalysisHasThem_data() {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<int>("position");
        QTest::newRow("treble_full_boost") << "treble" << 100;
        QTest::newRow("treble_full_cut") << "treble" << 0;
        QTest::newRow("bass_full_boost") << "bass" << 100;
        QTest::newRow("bass_one_step") << "bass" << 51;
    }
    void movingAKnobChangesTheCurveAndTheFiguresAsTheAnalysisHasThem() {
        QFETCH(QString, knob);
        QFETCH(int, position);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        const QList<QPointF> before = CurrentCurve(*response);
        QCOMPARE(before.size(), 151);
        auto* slider = response->findChild<QSlider*>(knob);
        QVERIFY(slider != nullptr);
        slider->setFocus();
        // Keyboard steps, as a user without a mouse moves it.
        const int steps = position - slider->value();
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(slider, steps > 0 ? Qt::Key_Right : Qt::Key_Left);
        }
        QCOMPARE(slider->value(), position);
        const QList<QPointF> after = CurrentCurve(*response);
        QVERIFY(after != before);

        const bool treble = knob == QStringLiteral("treble");
        const Network network = DesignFor("47");
        const Conditions conditions =
            StartConditions(treble ? position : 50, treble ? 50 : position);
        const std::vector<sorvane::analysis::ResponsePoint> expected =
            sorvane::analysis::Response(network, conditions).sweep();
        QCOMPARE(static_cast<std::size_t>(after.size()), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(after[static_cast<qsizetype>(i)].x(), expected[i].frequencyHz);
            QCOMPARE(after[static_cast<qsizetype>(i)].y(), expected[i].magnitudeDb);
        }
        const sorvane::analysis::Summary summary =
            sorvane::analysis::Summarize(network, conditions);
        QCOMPARE(Figure(*response, "lossAt1kHz"), summary.lossAt1kHzDb);
        QCOMPARE(Figure(*response, "bassBoost"), summary.bassBoostDb);
        QCOMPARE(Figure(*response, "trebleCut"), summary.trebleCutDb);
        QCOMPARE(Figure(*response, "centreSpread"), summary.centreSpreadDb);
        QCOMPARE(Figure(*response, "minInputImpedance"), summary.minInputImpedanceOhms);
        QCOMPARE(Figure(*response, "maxOutputImpedance"), summary.maxOutputImpedanceOhms);
    }

    void anInvalidFieldIsMarkedAndNeverApplied() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* load = response->findChild<QLineEdit*>(QStringLiteral("load"));
        QVERIFY(load != nullptr);
        const QList<QPointF> before = CurrentCurve(*response);
        load->setFocus();
        QTest::keyClick(load, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(load, QStringLiteral("10k"));
        const QList<QPointF> loaded = CurrentCurve(*response);
        QVERIFY(loaded != before);
        QVERIFY(!load->property("invalid").toBool());
        QTest::keyClicks(load, QStringLiteral("x"));
        QVERIFY(load->property("invalid").toBool());
        QCOMPARE(CurrentCurve(*response), loaded);
    }

    // Typing "0,47M" or "0.1M" passes through "0": a load of 0 ohm shorts
    // the output, which the analysis refuses (it once ended the program).
    void zeroIsAValueOnlyWhereTheCircuitAllowsIt_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first"); // a value that shapes the curve
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ideal_source") << "source"
                                      << "600" << true;
        QTest::newRow("no_load_capacitance") << "loadCapacitance"
                                             << "1n" << true;
        QTest::newRow("shorted_load") << "load"
                                      << "10k" << false;
    }
    void zeroIsAValueOnlyWhereTheCircuitAllowsIt() {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(bool, accepted);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* edit = response->findChild<QLineEdit*>(field);
        QVERIFY(edit != nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, first);
        const QList<QPointF> before = CurrentCurve(*response);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("0"));
        QCOMPARE(edit->property("invalid").toBool(), !accepted);
        QCOMPARE(CurrentCurve(*response) != before, accepted);
    }

    // Each field reads its own unit only, within the range the analysis
    // takes; anything else is marked and the curve stays as it was.
    void aValueOfAnotherUnitOrOutOfRangeIsMarkedAndNeverApplied_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("subnormal_source") << "source"
                                          << "1e-320" << false;
        QTest::newRow("source_in_farads") << "source"
                                          << "600F" << false;
        QTest::newRow("source_in_rkm") << "source"
                                       << "4k7" << true;
        QTest::newRow("load_in_farads") << "load"
                                        << "10kF" << false;
        QTest::newRow("load_above_a_teraohm") << "load"
                                              << "2e12" << false;
        QTest::newRow("load_in_ohms") << "load"
                                      << "10 kohm" << true;
        QTest::newRow("capacitance_in_ohms") << "loadCapacitance"
                                             << "10kohm" << false;
        QTest::newRow("capacitance_above_a_farad") << "loadCapacitance"
                                                   << "2" << false;
        QTest::newRow("capacitance_in_rkm") << "loadCapacitance"
                                            << "2n2" << true;
    }
    void aValueOfAnotherUnitOrOutOfRangeIsMarkedAndNeverApplied() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* edit = response->findChild<QLineEdit*>(field);
        QVERIFY(edit != nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Typed key by key, the text passes through other values ("1e-3" on
        // the way to "1e-320"); the last key must not change the curve.
        QTest::keyClicks(edit, text.chopped(1));
        const QList<QPointF> before = CurrentCurve(*response);
        QTest::keyClicks(edit, text.right(1));
        QCOMPARE(edit->property("invalid").toBool(), !accepted);
        if (!accepted) {
            QCOMPARE(CurrentCurve(*response), before);
        }
    }

    void aNewCalculationRedrawsTheWindow() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenResponseFromMenu(*window);
        QVERIFY(response != nullptr);
        const QList<QPointF> before = CurrentCurve(*response);
        BackToMainWindow(*window);
        Type(*window, QStringLiteral("220"));
        const ShownBox box = PressAltC(*window);
        QVERIFY2(!box.shown, qPrintable(box.text));

        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 220 kΩ"));
        QVERIFY(CurrentCurve(*response) != before);
        QCOMPARE(
            Figure(*response, "lossAt1kHz"),
            sorvane::analysis::Summarize(DesignFor("220"), StartConditions(50, 50)).lossAt1kHzDb);
    }

    void anInputWithoutADesignLeavesTheLastOneAndSaysSo_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not_a_number") << "47k"
                                      << "is not a number";
        QTest::newRow("out_of_range") << "20000"
                                      << "outside the range";
        QTest::newRow("overflow") << "1e39"
                                  << "too large";
    }
    void anInputWithoutADesignLeavesTheLastOneAndSaysSo() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        const QList<QPointF> before = CurrentCurve(*response);
        BackToMainWindow(*window);
        Type(*window, typed);
        PressAltC(*window);
        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 47 kΩ"));
        QCOMPARE(CurrentCurve(*response), before);
        const auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        QVERIFY(status->isVisible());
        QVERIFY2(status->text().contains(reason) && status->text().contains(typed) &&
                     status->text().contains(QStringLiteral("47 kΩ")),
                 qPrintable(status->text()));
    }

    // What was typed may hold any bidirectional control; the words of the
    // status line after it keep their order and stay right of it.
    void theTypedTextCannotTurnTheStatusLineAround_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a right-to-left override") << QStringLiteral("12\u202Eabc def");
        QTest::newRow("an override and an embedding left open") << QStringLiteral("\u202B1\u202E2");
        QTest::newRow("a pop of an isolate it never opened, then an override")
            << QStringLiteral("\u2069\u202E5");
        QTest::newRow("Hebrew letters and digits") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD 5");
    }
    void theTypedTextCannotTurnTheStatusLineAround() {
        QFETCH(QString, typed);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        BackToMainWindow(*window);
        // Pasted: the test's key clicks type ASCII only.
        QGuiApplication::clipboard()->setText(typed);
        QWidget* field = window->Edit1->Widget();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window->Edit1->Text(), typed);
        QVERIFY(PressAltC(*window).shown);
        const QString text = response->findChild<QLabel*>(QStringLiteral("status"))->text();
        const QString rest = QStringLiteral(
            "\" is not a number: still showing the last valid design, R1 = R3 = 47 kΩ.");
        QCOMPARE(Visible(text), Visible(u'"' + typed + rest));
        QVERIFY(text.endsWith(rest));
        const qsizetype restStart = text.size() - rest.size();
        const qsizetype wrong = FirstOutOfOrder(text, restStart);
        QVERIFY2(
            wrong < 0,
            qPrintable(QStringLiteral("character %1 of \"%2\"").arg(wrong - restStart).arg(rest)));
    }

    void copyResultsGivesCaptionValueAndUnitLines() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QMenu* menu = RightClickSchematic(*window);
        QVERIFY(menu != nullptr);
        QAction* copy = menu->actions().at(1);
        QVERIFY(copy->isEnabled());
        menu->close();
        copy->trigger();
        const QStringList lines =
            QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first().split(u'\t'),
                 QStringList({QStringLiteral("Resistance of the resistor R2"),
                              window->Label9->Caption(), QStringLiteral("kOm")}));
        QCOMPARE(lines.last().split(u'\t'),
                 QStringList({QStringLiteral("Capacity of the capacitor C4"),
                              window->Label15->Caption(), QStringLiteral("mkF")}));
    }

    void theExportsAreReadByNgspiceAndACsvReader() {
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QTemporaryDir folder;
        const QString netlist = folder.filePath(QStringLiteral("tone.cir"));
        bool written = false;
        QVERIFY(QMetaObject::invokeMethod(response, "ExportNetlist", Q_RETURN_ARG(bool, written),
                                          Q_ARG(QString, netlist)));
        QVERIFY(written);
        // ngspice's own solution at 20 Hz against the window's curve.
        QString output;
        const double ngspiceDb = NgspiceFirstDb(netlist, output);
        QVERIFY2(!qIsNaN(ngspiceDb), qPrintable(output));
        QVERIFY(qAbs(CurrentCurve(*response).first().y() - ngspiceDb) < 0.01);

        const QString parts = folder.filePath(QStringLiteral("parts.csv"));
        QVERIFY(QMetaObject::invokeMethod(response, "ExportPartsList", Q_RETURN_ARG(bool, written),
                                          Q_ARG(QString, parts)));
        QVERIFY(written);
        QFile csv(parts);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = ReadCsv(QString::fromUtf8(csv.readAll()));
        QCOMPARE(rows.size(), 10); // a header and the nine parts
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), rows.first().size());
        }
        QCOMPARE(rows.at(1).first(), QStringLiteral("R1"));

        for (const char* name : {"plot.png", "plot.svg"}) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            QVERIFY(QMetaObject::invokeMethod(response, "SavePlot", Q_RETURN_ARG(bool, written),
                                              Q_ARG(QString, path)));
            QVERIFY(written);
        }
        QVERIFY(!QImage(folder.filePath(QStringLiteral("plot.png")), "png").isNull());
        QFile svg(folder.filePath(QStringLiteral("plot.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        while (!xml.atEnd()) {
            xml.readNext();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }

    void aFailedExportSaysWhyAndLeavesNothing_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("name");
        QTest::newRow("netlist") << "ExportNetlist"
                                 << "tone.cir";
        QTest::newRow("parts_list") << "ExportPartsList"
                                    << "parts.csv";
        QTest::newRow("plot_png") << "SavePlot"
                                  << "plot.png";
        QTest::newRow("plot_svg") << "SavePlot"
                                  << "plot.svg";
    }
    void aFailedExportSaysWhyAndLeavesNothing() {
        QFETCH(QString, method);
        QFETCH(QString, name);
        const std::unique_ptr<sorvane::ui::TSorvane> window =
            WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QTemporaryDir folder;
        // A path below a regular file cannot be created, not even by root.
        QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("kept");
        blocker.close();
        const QString path = blocker.fileName() + u'/' + name;
        bool written = true;
        ModalBoxReader reader;
        QVERIFY(QMetaObject::invokeMethod(response, method.toLatin1().constData(),
                                          Q_RETURN_ARG(bool, written), Q_ARG(QString, path)));
        QVERIFY(!written);
        QVERIFY(reader.Box().shown);
        QCOMPARE(reader.Box().title, QStringLiteral("Export failed"));
        QVERIFY(reader.Box().text.contains(path));
        QCOMPARE(reader.Box().textFormat, Qt::PlainText);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("not-a-folder")});
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("kept"));
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseWindowTest)

#include "tst_response_window.moc"
