// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's choices: the pot taper, the standard series, the
// curve drawn with standard values, and what the window does when one of its
// reactions fails.

#include "ResponseCurves.h"
#include "ResponseFixture.h"

#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/ui/ResponseHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPluginLoader>
#include <QSlider>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

QList<QPointF> NamedCurve(const QWidget& response, const QString& name) {
    const QList<QChartView*> views = response.findChildren<QChartView*>();
    if (views.isEmpty()) {
        return {};
    }
    for (QAbstractSeries* series : views.front()->chart()->series()) {
        if (series->name() == name) {
            return static_cast<QLineSeries*>(series)->points();
        }
    }
    return {};
}

bool SameCurve(const QList<QPointF>& curve,
               const std::vector<sorvane::analysis::ResponsePoint>& expected) {
    if (static_cast<std::size_t>(curve.size()) != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QPointF& point = curve[static_cast<qsizetype>(i)];
        if (point.x() != expected[i].frequencyHz || point.y() != expected[i].magnitudeDb) {
            return false;
        }
    }
    return true;
}

const QString kStandardCurve = QStringLiteral("Set, standard values");

class RefusedDesignHost : public sorvane::ui::ResponseHost {
public:
    explicit RefusedDesignHost(QWidget& owner) : owner_(owner) {}
    QWidget* OwnerWidget() const override { return &owner_; }
    std::optional<sorvane::ui::Design> CurrentDesign() const override {
        return sorvane::ui::Design{47.0F, {-1, -1, -1, -1, -1, -1, -1}};
    }
    char DecimalSeparator() const override { return '.'; }
    void AddListener(Listener) override {}
    void CopyResults() override {}

private:
    QWidget& owner_;
};

} // namespace

class ResponseChoicesTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts as on a first run.
    void cleanup() { ForgetResponseSettings(); }

    void theTaperChosenIsTheOneTheCurveIsDrawnWith_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("taper");
        QTest::addColumn<double>("trebleShare");
        QTest::addColumn<double>("bassShare");
        // The catalogue letters' laws: A log 10 %, B linear, C reverse log 90 %.
        QTest::newRow("treble B") << "trebleTaper"
                                  << "linear (B)" << 0.5 << 0.10;
        QTest::newRow("bass C") << "bassTaper"
                                << "reverse log 90 % (C)" << 0.10 << 0.90;
        QTest::newRow("treble log 15") << "trebleTaper"
                                       << "log 15 %" << 0.15 << 0.10;
        QTest::newRow("bass log 30") << "bassTaper"
                                     << "log 30 %" << 0.10 << 0.30;
    }
    void theTaperChosenIsTheOneTheCurveIsDrawnWith() {
        QFETCH(QString, box);
        QFETCH(QString, taper);
        QFETCH(double, trebleShare);
        QFETCH(double, bassShare);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        // Both knobs off centre, where the tapers matter.
        response->findChild<QSlider*>(QStringLiteral("treble"))->setValue(80);
        response->findChild<QSlider*>(QStringLiteral("bass"))->setValue(30);
        auto* chooser = response->findChild<QComboBox*>(box);
        QVERIFY(chooser != nullptr);
        QCOMPARE(chooser->currentText(), QStringLiteral("log 10 % (A)"));
        const int index = chooser->findText(taper);
        QVERIFY(index >= 0);
        chooser->setCurrentIndex(index);
        sorvane::analysis::Conditions conditions = StartConditions(80, 30);
        conditions.trebleTaper = sorvane::analysis::Taper(trebleShare);
        conditions.bassTaper = sorvane::analysis::Taper(bassShare);
        QVERIFY(SameCurve(CurrentCurve(*response),
                          sorvane::analysis::Response(DesignFor("47"), conditions).sweep()));
    }

    void theSeriesChosenAreTheOnesTheTableAndTheStandardCurveUse_data() {
        QTest::addColumn<QString>("resistors");
        QTest::addColumn<QString>("capacitors");
        QTest::addColumn<int>("resistorSeries");
        QTest::addColumn<int>("capacitorSeries");
        using sorvane::analysis::Series;
        QTest::newRow("E6_E6") << "E6"
                               << "E6" << static_cast<int>(Series::E6)
                               << static_cast<int>(Series::E6);
        QTest::newRow("E192_E12") << "E192"
                                  << "E12" << static_cast<int>(Series::E192)
                                  << static_cast<int>(Series::E12);
    }
    void theSeriesChosenAreTheOnesTheTableAndTheStandardCurveUse() {
        QFETCH(QString, resistors);
        QFETCH(QString, capacitors);
        QFETCH(int, resistorSeries);
        QFETCH(int, capacitorSeries);
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* resistorBox = response->findChild<QComboBox*>(QStringLiteral("resistorSeries"));
        auto* capacitorBox = response->findChild<QComboBox*>(QStringLiteral("capacitorSeries"));
        QVERIFY(resistorBox != nullptr && capacitorBox != nullptr);
        resistorBox->setCurrentIndex(resistorBox->findText(resistors));
        capacitorBox->setCurrentIndex(capacitorBox->findText(capacitors));
        response->findChild<QCheckBox*>(QStringLiteral("drawStandard"))->setChecked(true);

        const sorvane::analysis::Conditions conditions = StartConditions(50, 50);
        const sorvane::analysis::StandardChoice choice = sorvane::analysis::ChooseStandardValues(
            DesignFor("47"), conditions, static_cast<sorvane::analysis::Series>(resistorSeries),
            static_cast<sorvane::analysis::Series>(capacitorSeries));
        const auto* table = response->findChild<QTableWidget*>(QStringLiteral("standardValues"));
        QCOMPARE(static_cast<std::size_t>(table->rowCount()), choice.parts.size());
        int fixed = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            // The pots come in their own values; the fixed parts in the series chosen.
            const QString designator = table->item(row, 0)->text();
            if (designator == QStringLiteral("R1") || designator == QStringLiteral("R3")) {
                continue;
            }
            ++fixed;
            const QString series = designator.startsWith(u'C') ? capacitors : resistors;
            QVERIFY2(table->item(row, 2)->text().endsWith(QStringLiteral("(%1)").arg(series)),
                     qPrintable(table->item(row, 2)->text()));
        }
        QCOMPARE(fixed, 7);
        QCOMPARE(response->findChild<QLabel*>(QStringLiteral("worstChange"))
                     ->property("value")
                     .toDouble(),
                 choice.worstChangeDb);
        QVERIFY(SameCurve(NamedCurve(*response, kStandardCurve),
                          sorvane::analysis::Response(choice.network, conditions).sweep()));
    }

    void theStandardCurveIsDrawnOnlyWhileTheSwitchIsOn() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* draw = response->findChild<QCheckBox*>(QStringLiteral("drawStandard"));
        QVERIFY(draw != nullptr);
        draw->setChecked(false);
        QVERIFY(NamedCurve(*response, kStandardCurve).isEmpty());
        draw->setChecked(true);
        const QList<QPointF> standard = NamedCurve(*response, kStandardCurve);
        QCOMPARE(standard.size(), CurrentCurve(*response).size());
        // Standard parts move the curve off the calculated one.
        QVERIFY(standard != CurrentCurve(*response));
        draw->setChecked(false);
        QVERIFY(NamedCurve(*response, kStandardCurve).isEmpty());
    }

    void aReportTheAnalysisRefusesSaysSoAndKeepsTheDesignShown() {
        const auto window = WindowWithDesign(QStringLiteral("47"));
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        QVERIFY(status != nullptr);
        QVERIFY(!status->isVisibleTo(response));
        // A design the calculation never makes: negative elements, which the
        // analysis refuses. The window says so and goes on with the last one;
        // nothing is thrown back at the main window.
        sorvane::ui::CalculationReport report;
        report.design = sorvane::ui::Design{47.0F, {-1, -1, -1, -1, -1, -1, -1}};
        report.inputText = "47";
        try {
            window->Response()->Report(report);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QVERIFY(status->isVisibleTo(response));
        QVERIFY2(status->text().startsWith(QStringLiteral("The analysis failed: ")),
                 qPrintable(status->text()));
        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - R1 = R3 = 47 kΩ"));
        auto* bass = response->findChild<QSlider*>(QStringLiteral("bass"));
        bass->setValue(70);
        QVERIFY(SameCurve(
            CurrentCurve(*response),
            sorvane::analysis::Response(DesignFor("47"), StartConditions(50, 70)).sweep()));
        QVERIFY(response->isVisible());
        // A good design again clears it.
        BackToMainWindowAndCalculate(*window, QStringLiteral("47"));
        QVERIFY(!status->isVisibleTo(response));
    }

    void aFirstDesignTheAnalysisRefusesOpensTheWindowWithoutIt() {
        // A host whose current design the analysis refuses: the window opens,
        // says why and waits for a design, instead of failing its owner.
        QPluginLoader loader(QStringLiteral(SORVANE_RESPONSE_MODULE_DIR) +
                             QStringLiteral("/libsorvane-response.so"));
        auto* module = qobject_cast<sorvane::ui::ResponseModule*>(loader.instance());
        QVERIFY2(module != nullptr, qPrintable(loader.errorString()));
        QWidget owner;
        RefusedDesignHost host(owner);
        QWidget* response = nullptr;
        try {
            response = module->OpenWindow(host);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QVERIFY(response != nullptr);
        const auto* status = response->findChild<QLabel*>(QStringLiteral("status"));
        QVERIFY2(status->text().startsWith(QStringLiteral("The analysis failed: ")),
                 qPrintable(status->text()));
        QCOMPARE(response->windowTitle(), QStringLiteral("Frequency response - no design yet"));
        QVERIFY(CurrentCurve(*response).isEmpty());
    }

private:
    static void BackToMainWindowAndCalculate(sorvane::ui::TSorvane& window, const QString& input) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        Type(window, input);
        PressAltC(window);
    }
};

SORVANE_RESPONSE_TEST_MAIN(ResponseChoicesTest)
#include "tst_response_choices.moc"
