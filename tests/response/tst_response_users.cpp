// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window as different users meet it: the choices it remembers
// and forgets on request, the curves kept to compare, the keyboard (focus,
// Tab order), what a screen reader is told, a dark palette, and
// the figures beside the command line's for the same input.

#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/platform/TApplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <cmath>
#include <map>

namespace {

QWidget* OpenResponse(sorvane::ui::TSorvane& window) {
    QWidget* response = window.Response()->OpenResponseWindow();
    (void)QTest::qWaitForWindowExposed(response);
    return response;
}

template <typename T> T* Child(const QWidget& response, const char* name) {
    return response.findChild<T*>(QString::fromLatin1(name));
}

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface != nullptr ? iface->text(kind) : QString();
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background of a grabbed label is its most common colour; its text the
// pixel that stands out most from that.
double TextContrast(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            most = count;
            background = rgb;
        }
    }
    double best = 1.0;
    for (const auto& [rgb, count] : counts) {
        best = std::max(best, Contrast(QColor(background), QColor(rgb)));
    }
    return best;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    return dark;
}

// The line of `sorvane-calc --summary` output that starts with `caption`,
// without the caption.
QString SummaryLine(const QString& output, const QString& caption) {
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(caption)) {
            return line.mid(caption.size());
        }
    }
    return {};
}

} // namespace

class ResponseUsersTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ForgetResponseSettings(); }

    void theChoicesLastToTheNextRunAndResetToDefaultsForgetsThem() {
        {
            const auto window = WindowWithDesign(QStringLiteral("47"));
            QVERIFY(window);
            QWidget* response = OpenResponse(*window);
            Child<QSlider>(*response, "treble")->setValue(70);
            Child<QSlider>(*response, "bass")->setValue(20);
            auto* treble = Child<QComboBox>(*response, "trebleTaper");
            treble->setCurrentIndex(treble->findText(QStringLiteral("linear (B)")));
            auto* bass = Child<QComboBox>(*response, "bassTaper");
            bass->setCurrentIndex(bass->findText(QStringLiteral("log 20 %")));
            auto* source = Child<QLineEdit>(*response, "source");
            source->selectAll();
            QTest::keyClicks(source, QStringLiteral("600"));
            auto* load = Child<QLineEdit>(*response, "load");
            QTest::keyClicks(load, QStringLiteral("100k"));
            auto* series = Child<QComboBox>(*response, "resistorSeries");
            series->setCurrentIndex(series->findText(QStringLiteral("E96")));
        }
        sorvane::analysis::Conditions expected = StartConditions(70, 20);
        expected.trebleTaper = sorvane::analysis::Taper::linear();
        expected.bassTaper = sorvane::analysis::Taper(0.20);
        expected.sourceOhms = 600;
        expected.loadOhms = 100e3;
        {
            const auto window = WindowWithDesign(QStringLiteral("47"));
            QWidget* response = OpenResponse(*window);
            QCOMPARE(Child<QSlider>(*response, "treble")->value(), 70);
            QCOMPARE(Child<QSlider>(*response, "bass")->value(), 20);
            QCOMPARE(Child<QComboBox>(*response, "trebleTaper")->currentText(),
                     QStringLiteral("linear (B)"));
            QCOMPARE(Child<QComboBox>(*response, "bassTaper")->currentText(),
                     QStringLiteral("log 20 %"));
            QCOMPARE(Child<QLineEdit>(*response, "source")->text(), QStringLiteral("600"));
            QCOMPARE(Child<QLineEdit>(*response, "load")->text(), QStringLiteral("100k"));
            QCOMPARE(Child<QComboBox>(*response, "resistorSeries")->currentText(),
                     QStringLiteral("E96"));
            QCOMPARE(CurrentCurve(*response).size(),
                     static_cast<qsizetype>(
                         sorvane::analysis::Response(DesignFor("47"), expected).sweep().size()));
            QCOMPARE(
                CurrentCurve(*response).at(40).y(),
                sorvane::analysis::Response(DesignFor("47"), expected).sweep().at(40).magnitudeDb);
            Child<QPushButton>(*response, "resetToDefaults")->click();
            QCOMPARE(Child<QSlider>(*response, "treble")->value(), 50);
            QCOMPARE(Child<QComboBox>(*response, "bassTaper")->currentText(),
                     QStringLiteral("log 10 % (A)"));
            QCOMPARE(Child<QLineEdit>(*response, "source")->text(), QStringLiteral("0"));
            QCOMPARE(Child<QLineEdit>(*response, "load")->text(), QString());
            QCOMPARE(Child<QComboBox>(*response, "resistorSeries")->currentText(),
                     QStringLiteral("E24"));
            QCOMPARE(CurrentCurve(*response).at(40).y(),
                     sorvane::analysis::Response(DesignFor("47"), StartConditions(50, 50))
                         .sweep()
                         .at(40)
                         .magnitudeDb);
        }
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        QCOMPARE(Child<QSlider>(*response, "treble")->value(), 50);
        QCOMPARE(Child<QLineEdit>(*response, "source")->text(), QStringLiteral("0"));
    }

    void aKeptCurveStaysThroughANewDesignUntilRemoved() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = OpenResponse(*window);
        Child<QSlider>(*response, "treble")->setValue(70);
        Child<QPushButton>(*response, "keepCurve")->click();
        const QString label = QStringLiteral("47k, treble 70 %, bass 50 %, log 10 % (A)");
        auto* list = Child<QListWidget>(*response, "keptCurves");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), label);
        const auto kept =
            sorvane::analysis::Response(DesignFor("47"), StartConditions(70, 50)).sweep();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        Type(*window, QStringLiteral("100"));
        PressAltC(*window);
        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 100 kΩ"));
        const QList<QPointF> drawn = NamedCurve(*response, label);
        QCOMPARE(static_cast<std::size_t>(drawn.size()), kept.size());
        QCOMPARE(drawn.at(100).y(), kept.at(100).magnitudeDb);
        list->setCurrentRow(0);
        Child<QPushButton>(*response, "removeCurve")->click();
        QCOMPARE(list->count(), 0);
        QVERIFY(NamedCurve(*response, label).isEmpty());
    }

    void focusStartsOnTheTrebleSliderAndTabFollowsTheVisualOrder() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        QCOMPARE(response->focusWidget(), Child<QWidget>(*response, "treble"));
        // The widgets Tab reaches, in the order it reaches them from Treble.
        QStringList order;
        QWidget* widget = response->focusWidget();
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(response) &&
                widget->isEnabled() && !widget->objectName().isEmpty()) {
                order.append(widget->objectName());
            }
            widget = widget->nextInFocusChain();
        } while (widget != response->focusWidget());
        const QStringList expected = {
            QStringLiteral("treble"),          QStringLiteral("bass"),
            QStringLiteral("trebleTaper"),     QStringLiteral("bassTaper"),
            QStringLiteral("source"),          QStringLiteral("load"),
            QStringLiteral("loadCapacitance"), QStringLiteral("resetToDefaults"),
            QStringLiteral("pageTabs"),        QStringLiteral("lossAt1kHz"),
            QStringLiteral("suitableR1"),      QStringLiteral("lastTenth"),
            QStringLiteral("netlist"),         QStringLiteral("partsList"),
            QStringLiteral("savePlot")};
        qsizetype at = -1;
        for (const QString& name : expected) {
            const qsizetype found = order.indexOf(name);
            QVERIFY2(found > at, qPrintable(name + QStringLiteral(" out of order in ") +
                                            order.join(QStringLiteral(", "))));
            at = found;
        }
    }

    void eachFigureIsReadWithItsValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("loss") << "lossAt1kHz"
                              << "Loss at 1 kHz, knobs at centre";
        QTest::newRow("bass boost") << "bassBoost"
                                    << "Bass boost at 100 Hz";
        QTest::newRow("R1 range") << "suitableR1"
                                  << "R1 that keeps the shape";
    }
    void eachFigureIsReadWithItsValue() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        auto* label = response->findChild<QLabel*>(name);
        QVERIFY(label != nullptr && !label->text().isEmpty());
        QCOMPARE(AccessibleText(label, QAccessible::Name),
                 caption + QStringLiteral(": ") + label->text());
    }

    void eachDropDownIsNamedForWhatItChoosesWithTheChoiceAsItsValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("treble taper") << "trebleTaper"
                                      << "Treble pot taper";
        QTest::newRow("bass taper") << "bassTaper"
                                    << "Bass pot taper";
        QTest::newRow("resistor series") << "resistorSeries"
                                         << "Resistor series";
    }
    void eachDropDownIsNamedForWhatItChoosesWithTheChoiceAsItsValue() {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        auto* box = response->findChild<QComboBox*>(name);
        QVERIFY(box != nullptr);
        // Both taper boxes show "log 10 % (A)": the name tells them apart.
        QCOMPARE(AccessibleText(box, QAccessible::Name), accessibleName);
        QCOMPARE(AccessibleText(box, QAccessible::Value), box->currentText());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->childCount(), 1);
        QVERIFY(iface->child(0) != nullptr);
    }

    void theWorstStandardValueChangeIsReadWithItsValue() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        auto* worst = Child<QLabel>(*response, "worstChange");
        QVERIFY(!worst->text().isEmpty());
        QCOMPARE(AccessibleText(worst, QAccessible::Name), worst->text());
        QVERIFY2(worst->text().contains(QStringLiteral(" dB")), qPrintable(worst->text()));
    }

    void theLegendIsReadWithItsEntries() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        auto* legend = Child<QLabel>(*response, "legend");
        const QString name = AccessibleText(legend, QAccessible::Name);
        QVERIFY2(name.startsWith(QStringLiteral("Legend: ")), qPrintable(name));
        QVERIFY2(name.contains(QStringLiteral("Set: treble 50 %, bass 50 %")), qPrintable(name));
        QVERIFY2(name.contains(QStringLiteral("Bass 0 %")), qPrintable(name));
    }

    void anInvalidFieldTellsAScreenReaderWhy() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        auto* source = Child<QLineEdit>(*response, "source");
        QCOMPARE(AccessibleText(source, QAccessible::Description), QStringLiteral("In ohms"));
        source->selectAll();
        QTest::keyClicks(source, QStringLiteral("abc"));
        QVERIFY2(AccessibleText(source, QAccessible::Description)
                     .startsWith(QStringLiteral("Invalid: Not a resistance from 1 m")),
                 qPrintable(AccessibleText(source, QAccessible::Description)));
        source->selectAll();
        QTest::keyClicks(source, QStringLiteral("600"));
        QCOMPARE(AccessibleText(source, QAccessible::Description), QStringLiteral("In ohms"));
    }

    void theStatusLineIsReadableUnderEveryPalette_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theStatusLineIsReadableUnderEveryPalette() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) {
            QApplication::setPalette(DarkPalette());
        }
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        Type(*window, QStringLiteral("abc"));
        PressAltC(*window);
        auto* status = Child<QLabel>(*response, "status");
        QVERIFY(status->isVisibleTo(response));
        const double contrast = TextContrast(status->grab().toImage());
        // The advice and a figure, on the page of figures.
        const double advice = TextContrast(Child<QLabel>(*response, "advice")->grab().toImage());
        const double figure =
            TextContrast(Child<QLabel>(*response, "lossAt1kHz")->grab().toImage());
        QApplication::setPalette(before);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        QVERIFY2(advice >= 4.5, qPrintable(QString::number(advice)));
        QVERIFY2(figure >= 4.5, qPrintable(QString::number(figure)));
    }

    // A larger desktop font widens the panel instead of clipping its figures
    // ("4.66 kΩ at 20" was cut off in a panel of a fixed 380 pixels).
    void theRightPanelWidensWithItsFont() {
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSizeF(before.pointSizeF() * 1.8);
        QApplication::setFont(large);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        QStringList squeezed;
        for (const char* name : {"minInputImpedance", "maxOutputImpedance", "lossAt1kHz"}) {
            const QLabel* label = Child<QLabel>(*response, name);
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (label->width() < needed) {
                squeezed.append(QStringLiteral("%1 (%2 of %3 px)")
                                    .arg(label->text())
                                    .arg(label->width())
                                    .arg(needed));
            }
        }
        QApplication::setFont(before);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(QStringLiteral(", "))));
    }

    void theFiguresAgreeWithTheCommandLineForTheSameInput() {
        QProcess calc;
        calc.start(QStringLiteral(SORVANE_CALC),
                   {QStringLiteral("--summary"), QStringLiteral("47")});
        QVERIFY(calc.waitForFinished(60000));
        const QString output = QString::fromUtf8(calc.readAllStandardOutput());
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QWidget* response = OpenResponse(*window);
        const QString loss =
            SummaryLine(output, QStringLiteral("Loss at 1 kHz, knobs at centre: "));
        QVERIFY2(!loss.isEmpty(), qPrintable(output));
        QCOMPARE(QString::number(
                     Child<QLabel>(*response, "lossAt1kHz")->property("value").toDouble(), 'f', 2) +
                     QStringLiteral(" dB"),
                 loss);
        QCOMPARE(SummaryLine(output, QStringLiteral("Source and load: ")),
                 Child<QLabel>(*response, "sourceLoad")->text());
        const QString input =
            SummaryLine(output, QStringLiteral("Lowest input impedance, knobs as set: "));
        QVERIFY2(input.startsWith(Child<QLabel>(*response, "minInputImpedance")->text()),
                 qPrintable(input));
    }

private:
    static QList<QPointF> NamedCurve(const QWidget& response, const QString& name) {
        const QList<QChartView*> views = response.findChildren<QChartView*>();
        for (QAbstractSeries* series : views.front()->chart()->series()) {
            if (series->name() == name) {
                return static_cast<QLineSeries*>(series)->points();
            }
        }
        return {};
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseUsersTest)
#include "tst_response_users.moc"
