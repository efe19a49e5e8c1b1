// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The plot's exports: the title block in the SVG and the PNG, the PNG's
// width, the proposed names and the remembered folder, the size dialog.
// The settings live in a folder of the test's own.

#include "sorvane/response/BodePlot.h"
#include "sorvane/response/PlotExporter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>

namespace {

using sorvane::response::BodePlot;
using sorvane::response::ExportKind;
using sorvane::response::PlotExporter;
using sorvane::response::TitleBlock;

std::vector<sorvane::analysis::ResponsePoint> Flat(double magnitudeDb) {
    std::vector<sorvane::analysis::ResponsePoint> points;
    for (int k = 0; k <= 30; ++k) {
        points.push_back({20.0 * std::pow(10.0, k / 10.0), magnitudeDb, 0});
    }
    return points;
}

// A design of 4.7 kOhm with the treble pot turned up, under German
// regional settings, and what its title block must say.
const TitleBlock kBlock{4.7f,
                        "log 10 %",
                        "linear",
                        70,
                        50,
                        100,
                        1e6,
                        100e-12,
                        {},
                        false,
                        {},
                        sorvane::analysis::Taper(),
                        sorvane::analysis::Taper::linear()};
const QStringList kLines = {QStringLiteral("Tone control R1 = R3 = 4,7 k\u03a9"),
                            QStringLiteral("Taper treble log 10 %, bass linear"),
                            QStringLiteral("Knobs treble 70 %, bass 50 %"),
                            QStringLiteral("Source 100 \u03a9, load 1 M\u03a9 with 100 pF")};

// The text an SVG draws: the content of its text elements, in order (a run
// in another font, such as an Ω, is an element of its own).
QString DrawnText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString drawn;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            drawn.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    return xml.hasError() ? QString() : drawn;
}

// The texts of the SVG's text elements, one each.
QStringList TextElements(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    return texts;
}

// Runs `act` on the modal dialog once it is open.
void WhenModal(const std::function<void(QWidget&)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            act(*modal);
        }
    });
}

} // namespace

class PlotExporterTest : public QObject {
    Q_OBJECT

    QWidget owner_;
    BodePlot* plot_ = nullptr;

private slots:
    void initTestCase() {
        plot_ = new BodePlot(&owner_);
        plot_->SetCurves({{QStringLiteral("Set: treble 70 %, bass 50 %"),
                           BodePlot::Emphasis::Current, Qt::black, Flat(-18)}});
        owner_.resize(640, 480);
        plot_->resize(640, 480);
        owner_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner_));
    }

    void theSvgDrawsTheTitleBlock() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plot.svg"));
        PlotExporter exporter(owner_, ',');
        QVERIFY(exporter.SavePlot(path, *plot_, kBlock));
        const QString drawn = DrawnText(path);
        for (const QString& line : kLines) {
            QVERIFY2(drawn.contains(line), qPrintable(line + " in " + drawn));
        }
        // Above the plot: the plot's own text follows the title lines.
        QVERIFY(drawn.indexOf(kLines.first()) < drawn.indexOf(QStringLiteral("Gain (dB)")));
        // Each line in one text element, units and all ("4,7 kΩ" drawn apart
        // opened a gap in another font), and the axis labels still apart.
        const QStringList elements = TextElements(path);
        for (const QString& line : kLines) {
            QVERIFY2(elements.contains(line), qPrintable(elements.join(u'|')));
        }
        for (const QString& label :
             {QStringLiteral("1k"), QStringLiteral("2k"), QStringLiteral("Gain (dB)")}) {
            QVERIFY2(elements.contains(label), qPrintable(elements.join(u'|')));
        }
        // Every text names a family a browser resolves: a generic one last.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
        int families = 0;
        for (QRegularExpressionMatchIterator it = family.globalMatch(svg); it.hasNext();
             ++families) {
            const QString names = it.next().captured(1);
            QVERIFY2(names.endsWith(QStringLiteral("sans-serif")), qPrintable(names));
        }
        QVERIFY(families > 0);
    }

    void thePngIsAsWideAsChosen_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("width");
        QTest::newRow("screen") << 0 << 640;
        QTest::newRow("twice") << 1280 << 1280;
        QTest::newRow("typed") << 1500 << 1500;
    }
    void thePngIsAsWideAsChosen() {
        QFETCH(int, chosen);
        QFETCH(int, width);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plot.png"));
        PlotExporter exporter(owner_, ',');
        QVERIFY(exporter.SavePlot(path, *plot_, kBlock, chosen));
        QImageReader reader(path, "png");
        QCOMPARE(reader.size().width(), width);
        // Half a line of background under the legend: nothing drawn there.
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QRgb background = image.pixel(0, image.height() - 1);
        const int margin = plot_->fontMetrics().lineSpacing() / 2 * width / plot_->width();
        for (int y = image.height() - margin; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QVERIFY2(image.pixel(x, y) == background,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QCOMPARE(reader.text(QStringLiteral("Title")), kLines.first());
        // (Qt reads the lines of a PNG's text back joined by spaces.)
        QCOMPARE(reader.text(QStringLiteral("Description")), kLines.join(u' '));
    }

    void theSaveDialogProposesTheDesignsNameInTheLastFolder() {
        QTemporaryDir chosen;
        PlotExporter exporter(owner_, '.');
        // First: the proposed name in the documents folder (no folder yet).
        QString proposed;
        QString started;
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr) {
                return;
            }
            started = dialog->directory().absolutePath();
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->selectNameFilter(QStringLiteral("SVG drawing (*.svg)"));
            dialog->selectFile(QDir(chosen.path()).filePath(QStringLiteral("mine")));
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<QString> first = exporter.AskPath(ExportKind::PlotPng, 47.0f);
        QCOMPARE(proposed, QStringLiteral("sorvane-47k-response.png"));
        QVERIFY(first.has_value());
        // The filter chosen gives a name without a suffix its kind.
        QCOMPARE(*first, QDir(chosen.path()).filePath(QStringLiteral("mine.svg")));
        QCOMPARE(PlotExporter::LastFolder(), chosen.path());

        // Next time, in any program run: the folder chosen, the new name.
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr) {
                return;
            }
            started = dialog->directory().absolutePath();
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        QVERIFY(!exporter.AskPath(ExportKind::Netlist, 4.7f).has_value());
        QCOMPARE(started, QDir(chosen.path()).absolutePath());
        QCOMPARE(proposed, QStringLiteral("sorvane-4k7.cir"));
    }

    void theSizeDialogGivesTheWidthChosen_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("width");
        QTest::newRow("screen") << "screen" << 0 << 640;
        QTest::newRow("twice") << "twice" << 0 << 1280;
        QTest::newRow("typed") << "width" << 2400 << 2400;
        QTest::newRow("cancelled") << "" << 0 << -1;
    }
    void theSizeDialogGivesTheWidthChosen() {
        QFETCH(QString, choice);
        QFETCH(int, typed);
        QFETCH(int, width);
        PlotExporter exporter(owner_, '.');
        WhenModal([&](QWidget& dialog) {
            if (choice.isEmpty()) {
                static_cast<QDialog&>(dialog).reject();
                return;
            }
            if (typed > 0) {
                // Typing a width chooses it.
                auto* field = dialog.findChild<QSpinBox*>(QStringLiteral("widthPixels"));
                field->selectAll();
                QTest::keyClicks(field, QString::number(typed));
            } else {
                dialog.findChild<QRadioButton*>(choice)->click();
            }
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        });
        const std::optional<int> chosen = exporter.AskPngWidth(QSize(640, 480));
        QCOMPARE(chosen.value_or(-1), width);
    }
};

int main(int argc, char** argv) {
    // The remembered folder goes to settings of the test's own, never the
    // user's; the documents folder is Qt's test location.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    PlotExporterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plot_exporter.moc"
