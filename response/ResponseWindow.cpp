// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ResponseWindow.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/platform/IsolatedText.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/ExportWriter.h"
#include "sorvane/response/FiguresPanel.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/QuantityField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>

namespace sorvane::response {

namespace {

constexpr std::array<int, 5> kFamilyPercents = {0, 25, 50, 75, 100};
// Cool for the knob turned down, warm for turned up; the current setting in
// near-black over them all.
const std::array<QColor, 5> kFamilyColors = {QColor(0x45, 0x75, 0xb4), QColor(0x91, 0xbf, 0xdb),
                                             QColor(0x9a, 0x9a, 0x9a), QColor(0xfc, 0x8d, 0x59),
                                             QColor(0xd7, 0x30, 0x27)};
const QColor kCurrentColor(0x10, 0x10, 0x10);
const QColor kStandardColor(0x1a, 0x98, 0x50);

struct TaperChoice {
    const char* name;
    double midShare;
};
constexpr std::array<TaperChoice, 5> kTapers = {{{"Linear", 0.5},
                                                 {"Log 10 %", 0.10},
                                                 {"Log 15 %", 0.15},
                                                 {"Log 20 %", 0.20},
                                                 {"Log 30 %", 0.30}}};

constexpr std::array<analysis::Series, 6> kSeries = {analysis::Series::E6,  analysis::Series::E12,
                                                     analysis::Series::E24, analysis::Series::E48,
                                                     analysis::Series::E96, analysis::Series::E192};

QComboBox* SeriesBox(analysis::Series chosen, const QString& accessibleName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const analysis::Series series : kSeries) {
        box->addItem(QString::fromUtf8(analysis::SeriesName(series).data(),
                                       static_cast<qsizetype>(analysis::SeriesName(series).size())),
                     static_cast<int>(series));
        if (series == chosen) {
            box->setCurrentIndex(box->count() - 1);
        }
    }
    box->setAccessibleName(accessibleName);
    return box;
}

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ResponseWindow::ResponseWindow(ui::ResponseHost& host, QWidget* owner)
    : QWidget(owner, Qt::Window), host_(host), separator_(host.DecimalSeparator()) {
    setObjectName(QStringLiteral("ResponseWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    conditions_.sourceOhms = 100.0;
    conditions_.loadOhms = 1.0e6;
    conditions_.loadFarads = 100.0e-12;
    conditions_.trebleTaper = conditions_.bassTaper = analysis::Taper::log();
    BuildControls();
    resize(1120, 720);

    // A new legend text relays out the chart and paints it twice: renaming
    // the curve as set at every knob step doubled the paint of a step (5.9
    // against 14 ms median in the benchmark). The legend catches up once
    // the knob rests.
    legendTimer_ = new QTimer(this);
    legendTimer_->setSingleShot(true);
    legendTimer_->setInterval(150);
    connect(legendTimer_, &QTimer::timeout, this, [this] { Guarded([this] { UpdatePlot(); }); });

    // The owner closing takes this window with it; closing this one alone
    // leaves the program running (the main window decides when it ends).
    owner->installEventFilter(this);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    const QPointer<ResponseWindow> self(this);
    host_.AddListener([self](const ui::CalculationReport& report) {
        if (self) {
            self->OnReport(report);
        }
    });
    SetDesign(host_.CurrentDesign());
    if (!design_) {
        status_->setText(QStringLiteral("No design yet: type the resistance of R1 and R3 in the "
                                        "main window and choose Calculate!"));
        status_->show();
    }
}

void ResponseWindow::BuildControls() {
    status_ = PlainLabel(QString(), this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4d6; border: 1px solid #e0b040; padding: 4px; }"));
    status_->hide();

    plot_ = new BodePlot(this);
    plot_->setObjectName(QStringLiteral("plot"));

    auto* left = new QVBoxLayout();
    left->addWidget(status_);
    left->addWidget(plot_, 1);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(BuildFigures(), QStringLiteral("&Figures"));
    tabs->addTab(BuildStandardValues(), QStringLiteral("&Standard values"));

    auto* right = new QVBoxLayout();
    right->addWidget(BuildKnobs());
    right->addWidget(BuildConditions());
    // One label column for both boxes: the knobs' short captions got the
    // width Qt measured for them, which the X server's font overran
    // ("Treble" ran under its slider), and the fields line up besides.
    int labelWidth = 0;
    for (const QLabel* label : formLabels_) {
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    }
    for (QLabel* label : formLabels_) {
        label->setMinimumWidth(labelWidth + label->fontMetrics().averageCharWidth());
    }
    right->addWidget(tabs, 1);
    right->addWidget(BuildExports());

    auto* rightPanel = new QWidget(this);
    rightPanel->setLayout(right);
    rightPanel->setFixedWidth(380);
    right->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(rightPanel);
}

QWidget* ResponseWindow::BuildKnobs() {
    auto* box = new QGroupBox(QStringLiteral("Knobs"), this);
    auto* form = new QFormLayout(box);
    const auto makeSlider = [&](const QString& caption, Knob knob, QSlider*& slider,
                                QLabel*& text) {
        slider = new QSlider(Qt::Horizontal, box);
        slider->setRange(0, 100);
        slider->setValue(50);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setTickInterval(25);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setAccessibleName(caption.mid(caption.indexOf(u'&') + 1));
        text = PlainLabel(QStringLiteral("50 %"), box);
        text->setMinimumWidth(40);
        auto* row = new QHBoxLayout();
        row->addWidget(slider, 1);
        row->addWidget(text);
        auto* label = new QLabel(caption, box);
        label->setBuddy(slider);
        formLabels_.push_back(label);
        form->addRow(label, row);
        connect(slider, &QSlider::valueChanged, this,
                [this, knob] { Guarded([this, knob] { KnobMoved(knob); }); });
    };
    makeSlider(QStringLiteral("&Treble"), Knob::Treble, treble_, trebleText_);
    makeSlider(QStringLiteral("&Bass"), Knob::Bass, bass_, bassText_);
    treble_->setObjectName(QStringLiteral("treble"));
    bass_->setObjectName(QStringLiteral("bass"));

    taper_ = new QComboBox(box);
    taper_->setObjectName(QStringLiteral("taper"));
    taper_->setAccessibleName(QStringLiteral("Pot taper"));
    for (const TaperChoice& choice : kTapers) {
        taper_->addItem(QString::fromLatin1(choice.name));
    }
    taper_->setCurrentIndex(1);
    auto* taperLabel = new QLabel(QStringLiteral("Ta&per"), box);
    taperLabel->setBuddy(taper_);
    formLabels_.push_back(taperLabel);
    form->addRow(taperLabel, taper_);
    connect(taper_, &QComboBox::currentIndexChanged, this, [this](int index) {
        Guarded([this, index] {
            // The one box sets both pots.
            conditions_.trebleTaper =
                analysis::Taper(kTapers.at(static_cast<std::size_t>(index)).midShare);
            conditions_.bassTaper = conditions_.trebleTaper;
            ConditionsChanged();
        });
    });
    return box;
}

QWidget* ResponseWindow::BuildConditions() {
    auto* box = new QGroupBox(QStringLiteral("Source and load"), this);
    auto* form = new QFormLayout(box);
    const QChar point = QChar::fromLatin1(separator_);
    // Only a point between digits is a decimal separator; "e.g." keeps its.
    const auto decimal = [point](const char* text) {
        static const QRegularExpression separator(QStringLiteral("(?<=\\d)\\.(?=\\d)"));
        return QString::fromUtf8(text).replace(separator, point);
    };
    const auto makeField = [&](const char* name, const QString& caption, const QString& text,
                               bool emptyMeansNone, const QString& unit, const QString& unitName,
                               const QString& forms, QuantityField*& field) {
        field = new QuantityField(text, separator_, emptyMeansNone, box);
        field->setObjectName(QString::fromLatin1(name));
        QString plain = caption;
        field->setAccessibleName(plain.remove(u'&'));
        field->setAccessibleDescription(QStringLiteral("In %1").arg(unitName));
        field->SetAcceptedForms(forms);
        // The unit stands beside the field rather than in it: what is typed
        // stays the whole text, and a prefix typed (4k7, 100p) reads on.
        auto* unitLabel = PlainLabel(unit, box);
        unitLabel->setMinimumWidth(unitLabel->fontMetrics().horizontalAdvance(QStringLiteral("F")) *
                                   2);
        auto* row = new QHBoxLayout();
        row->addWidget(field, 1);
        row->addWidget(unitLabel);
        auto* label = new QLabel(caption, box);
        label->setBuddy(field);
        formLabels_.push_back(label);
        form->addRow(label, row);
        connect(field, &QuantityField::ValueEdited, this,
                [this] { Guarded([this] { ConditionsChanged(); }); });
    };
    const QString ohm = QStringLiteral("\u03a9");
    makeField("source", QStringLiteral("Source &resistance"), QStringLiteral("100"), false, ohm,
              QStringLiteral("ohms"),
              decimal("Ohms, e.g. 600 / 4k7 / 4.7k / 1M / 1e3; 0 for an ideal source."), source_);
    makeField("load", QStringLiteral("&Load resistance"), QStringLiteral("1M"), true, ohm,
              QStringLiteral("ohms"), decimal("Ohms, e.g. 10k / 47k / 1M / 1e6; empty for none."),
              load_);
    makeField("loadCapacitance", QStringLiteral("Load &capacitance"), QStringLiteral("100p"), false,
              QStringLiteral("F"), QStringLiteral("farads"),
              decimal("Farads, e.g. 100p / 2n2 / 2.2n / 1e-10; 0 for none."), loadCapacitance_);
    load_->SetKind(analysis::QuantityKind::Resistance, false);
    loadCapacitance_->SetKind(analysis::QuantityKind::Capacitance, true);
    load_->setPlaceholderText(QStringLiteral("open"));
    source_->setPlaceholderText(QStringLiteral("e.g. 600, 4k7, 2") + point + QStringLiteral("2k"));
    return box;
}

QWidget* ResponseWindow::BuildFigures() {
    figures_ = new FiguresPanel(this);
    return figures_;
}

QWidget* ResponseWindow::BuildStandardValues() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* seriesRow = new QHBoxLayout();
    resistorSeries_ =
        SeriesBox(analysis::kDefaultResistorSeries, QStringLiteral("Resistor series"), page);
    capacitorSeries_ =
        SeriesBox(analysis::kDefaultCapacitorSeries, QStringLiteral("Capacitor series"), page);
    resistorSeries_->setObjectName(QStringLiteral("resistorSeries"));
    capacitorSeries_->setObjectName(QStringLiteral("capacitorSeries"));
    auto* resistorLabel = new QLabel(QStringLiteral("Resist&ors"), page);
    resistorLabel->setBuddy(resistorSeries_);
    auto* capacitorLabel = new QLabel(QStringLiteral("Capac&itors"), page);
    capacitorLabel->setBuddy(capacitorSeries_);
    seriesRow->addWidget(resistorLabel);
    seriesRow->addWidget(resistorSeries_);
    seriesRow->addSpacing(12);
    seriesRow->addWidget(capacitorLabel);
    seriesRow->addWidget(capacitorSeries_);
    seriesRow->addStretch(1);
    layout->addLayout(seriesRow);
    connect(resistorSeries_, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SeriesChanged(); }); });
    connect(capacitorSeries_, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SeriesChanged(); }); });

    table_ = new QTableWidget(0, 3, page);
    table_->setObjectName(QStringLiteral("standardValues"));
    table_->setAccessibleName(QStringLiteral("Standard values"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Part"), QStringLiteral("Calculated"), QStringLiteral("Standard")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table_, 1);

    worstChange_ = PlainLabel(QString(), page);
    worstChange_->setObjectName(QStringLiteral("worstChange"));
    worstChange_->setAccessibleName(QStringLiteral("Worst change with standard values"));
    layout->addWidget(worstChange_);

    drawStandard_ = new QCheckBox(QStringLiteral("&Draw the response with standard values"), page);
    drawStandard_->setObjectName(QStringLiteral("drawStandard"));
    layout->addWidget(drawStandard_);
    connect(drawStandard_, &QCheckBox::toggled, this,
            [this] { Guarded([this] { UpdatePlot(); }); });
    return page;
}

QWidget* ResponseWindow::BuildExports() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    netlistButton_ = new QPushButton(QStringLiteral("SPICE &netlist\u2026"), row);
    partsButton_ = new QPushButton(QStringLiteral("P&arts list\u2026"), row);
    plotButton_ = new QPushButton(QStringLiteral("Save &plot\u2026"), row);
    for (QPushButton* button : {netlistButton_, partsButton_, plotButton_}) {
        layout->addWidget(button);
    }
    connect(netlistButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExportNetlist(); }); });
    connect(partsButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExportPartsList(); }); });
    connect(plotButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndSavePlot(); }); });
    return row;
}

bool ResponseWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}

void ResponseWindow::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // Qt ends the program when an exception leaves a slot. The fields
        // refuse what the analysis would, so this is for what no field can
        // foresee, such as running out of memory: say so and keep the rest.
        status_->setText(
            QStringLiteral("The analysis failed: %1").arg(QString::fromUtf8(error.what())));
        status_->show();
    }
}

void ResponseWindow::OnReport(const ui::CalculationReport& report) {
    using Outcome = ui::CalculationReport::Outcome;
    if (report.outcome == Outcome::Calculated && report.design) {
        status_->hide();
        SetDesign(report.design);
        return;
    }
    // What the user typed, set apart so that it cannot turn the line around.
    const QString input = platform::IsolatedText(QString::fromStdString(report.inputText));
    QString why;
    switch (report.outcome) {
    case Outcome::OutOfRange:
        why = QStringLiteral("%1 kOhm is outside the range the calculation accepts").arg(input);
        break;
    case Outcome::Invalid:
        why = QStringLiteral("\"%1\" is not a number").arg(input);
        break;
    case Outcome::Overflow:
        why = QStringLiteral("%1 is too large a number").arg(input);
        break;
    case Outcome::Calculated:
        break;
    }
    const QString still =
        design_ ? QStringLiteral("still showing the last valid design, R1 = R3 = %1 kOhm.")
                      .arg(PotText(design_->potKiloOhms, separator_))
                : QStringLiteral("no valid design yet.");
    status_->setText(why + QStringLiteral(": ") + still);
    status_->show();
}

void ResponseWindow::SetDesign(const std::optional<ui::Design>& design) {
    design_ = design;
    familyKey_.reset();
    if (design_) {
        network_ = analysis::Network::fromDesign(design_->potKiloOhms, design_->values);
    }
    for (QPushButton* button : {netlistButton_, partsButton_, plotButton_}) {
        button->setEnabled(design_.has_value());
    }
    UpdateTitle();
    UpdateStandardValues();
    UpdateFigures();
    UpdatePlot();
}

void ResponseWindow::KnobMoved(Knob knob) {
    lastMoved_ = knob;
    conditions_.treblePercent = treble_->value();
    conditions_.bassPercent = bass_->value();
    trebleText_->setText(QStringLiteral("%1 %").arg(treble_->value()));
    bassText_->setText(QStringLiteral("%1 %").arg(bass_->value()));
    // Of the figures only the port impedances at the knobs as set depend on
    // the knobs (the others name their own settings or search over all of
    // them, the advice takes fixed ones), and the standard values' worst
    // change is taken over fixed settings too. The whole summary would be
    // several times a step's 20 ms of processor time.
    UpdateKnobFigures();
    UpdatePlot(LegendUpdate::Later);
}

void ResponseWindow::ConditionsChanged() {
    if (source_->IsValid()) {
        conditions_.sourceOhms = source_->Value().value_or(0.0);
    }
    if (load_->IsValid()) {
        conditions_.loadOhms = load_->Value();
    }
    if (loadCapacitance_->IsValid()) {
        conditions_.loadFarads = loadCapacitance_->Value().value_or(0.0);
    }
    UpdateStandardValues();
    UpdateFigures();
    UpdatePlot();
}

void ResponseWindow::SeriesChanged() {
    UpdateStandardValues();
    UpdatePlot();
}

void ResponseWindow::UpdateTitle() {
    setWindowTitle(design_ ? QStringLiteral("Frequency response - R1 = R3 = %1 kOhm")
                                 .arg(PotText(design_->potKiloOhms, separator_))
                           : QStringLiteral("Frequency response - no design yet"));
}

void ResponseWindow::UpdatePlot(LegendUpdate legend) {
    if (legend == LegendUpdate::Now) {
        legendTimer_->stop();
        currentName_ =
            QStringLiteral("Set: treble %1 %, bass %2 %").arg(treble_->value()).arg(bass_->value());
    } else {
        legendTimer_->start();
    }
    std::vector<BodePlot::Curve> curves;
    if (design_) {
        const bool treble = lastMoved_ == Knob::Treble;
        // The family sweeps its own knob over fixed positions, so it stays
        // the same while only that knob moves: a drag sweeps just the curve
        // as set (one sweep a step instead of six).
        analysis::Conditions key = conditions_;
        (treble ? key.treblePercent : key.bassPercent) = 0;
        if (!familyKey_ || familyKey_->first != key || familyKey_->second != lastMoved_) {
            familySweeps_.clear();
            for (const int percent : kFamilyPercents) {
                analysis::Conditions family = conditions_;
                (treble ? family.treblePercent : family.bassPercent) = percent;
                familySweeps_.push_back(analysis::Response(network_, family).sweep());
            }
            familyKey_.emplace(key, lastMoved_);
        }
        for (std::size_t i = 0; i < kFamilyPercents.size(); ++i) {
            curves.push_back({QStringLiteral("%1 %2 %")
                                  .arg(treble ? QStringLiteral("Treble") : QStringLiteral("Bass"))
                                  .arg(kFamilyPercents[i]),
                              BodePlot::Emphasis::Family, kFamilyColors[i], familySweeps_[i]});
        }
        curves.push_back({currentName_, BodePlot::Emphasis::Current, kCurrentColor,
                          analysis::Response(network_, conditions_).sweep()});
        if (drawStandard_->isChecked() && choice_) {
            curves.push_back({QStringLiteral("Set, standard values"), BodePlot::Emphasis::Standard,
                              kStandardColor,
                              analysis::Response(choice_->network, conditions_).sweep()});
        }
    }
    plot_->SetCurves(curves);
}

void ResponseWindow::UpdateFigures() {
    if (!design_) {
        figures_->Clear();
        return;
    }
    figures_->Show(analysis::Summarize(network_, conditions_, separator_), separator_);
}

void ResponseWindow::UpdateKnobFigures() {
    if (design_) {
        figures_->ShowKnobFigures(analysis::FindPortImpedanceExtremes(network_, conditions_),
                                  separator_);
    }
}

void ResponseWindow::UpdateStandardValues() {
    table_->setRowCount(0);
    worstChange_->clear();
    choice_.reset();
    if (!design_) {
        return;
    }
    const auto series = [](const QComboBox* box) {
        return static_cast<analysis::Series>(box->currentData().toInt());
    };
    choice_ = analysis::ChooseStandardValues(network_, conditions_, series(resistorSeries_),
                                             series(capacitorSeries_));
    table_->setRowCount(static_cast<int>(choice_->parts.size()));
    int row = 0;
    for (const analysis::StandardPart& part : choice_->parts) {
        const char* unit = part.isCapacitor ? "F" : "\u03a9";
        const std::string_view seriesName = analysis::SeriesName(part.series);
        const QString standard =
            QuantityText(part.standard, unit, separator_) + QStringLiteral(" (") +
            QString::fromUtf8(seriesName.data(), static_cast<qsizetype>(seriesName.size())) +
            QStringLiteral(")");
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(part.designator)));
        table_->setItem(row, 1,
                        new QTableWidgetItem(QuantityText(part.calculated, unit, separator_, 4)));
        table_->setItem(row, 2, new QTableWidgetItem(standard));
        ++row;
    }
    QString worst = DecibelText(choice_->worstChangeDb, separator_, 2);
    worst.remove(0, 1);
    worstChange_->setText(QStringLiteral("Worst change of the response: %1").arg(worst));
    worstChange_->setProperty("value", choice_->worstChangeDb);
}

bool ResponseWindow::ReportSaveFailure(const QString& path, const std::optional<QString>& error) {
    if (!error) {
        return true;
    }
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Export failed"),
        QStringLiteral("%1 could not be written: %2").arg(platform::IsolatedText(path), *error),
        QMessageBox::Ok, this);
    // The path and the system's words are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

bool ResponseWindow::Export(const QString& path, const QByteArray& content) {
    return ReportSaveFailure(path, ExportWriter::WriteBytes(path, content));
}

bool ResponseWindow::ExportNetlist(const QString& path) {
    if (!design_) {
        return false;
    }
    return Export(path, QByteArray::fromStdString(analysis::SpiceNetlist(network_, conditions_)));
}

bool ResponseWindow::ExportPartsList(const QString& path) {
    if (!design_ || !choice_) {
        return false;
    }
    return Export(path, QByteArray::fromStdString(analysis::PartsListCsv(*choice_, conditions_)));
}

bool ResponseWindow::SavePlot(const QString& path) {
    if (!design_) {
        return false;
    }
    if (legendTimer_->isActive()) {
        UpdatePlot(); // the legend names the knobs as they are now
    }
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    return ReportSaveFailure(path, svg ? ExportWriter::WriteSvg(path, *plot_, windowTitle())
                                       : ExportWriter::WritePng(path, plot_->grab().toImage()));
}

void ResponseWindow::AskAndExportNetlist() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export SPICE netlist"), QStringLiteral("tone-control.cir"),
        QStringLiteral("SPICE netlist (*.cir *.sp *.net);;All files (*)"));
    if (!path.isEmpty()) {
        ExportNetlist(path);
    }
}

void ResponseWindow::AskAndExportPartsList() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export parts list"),
                                                      QStringLiteral("tone-control-parts.csv"),
                                                      QStringLiteral("CSV (*.csv);;All files (*)"));
    if (!path.isEmpty()) {
        ExportPartsList(path);
    }
}

void ResponseWindow::AskAndSavePlot() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save plot"), QStringLiteral("frequency-response.png"),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty()) {
        return;
    }
    const bool svgChosen = filter.contains(QStringLiteral("svg"));
    if (svgChosen && !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".svg");
    }
    SavePlot(path);
}

} // namespace sorvane::response
