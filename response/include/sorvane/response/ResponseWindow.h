// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/ui/ResponseHost.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace sorvane::response {

class BodePlot;
class FiguresPanel;
class QuantityField;

// The frequency response of the design the main window last calculated: the
// Bode plot with the knob families, the knobs, taper, source and load, the
// designer's figures and advice from analysis::Summarize, the nearest
// standard values and the exports. A separate top-level window owned by the
// main window; it follows every press of Calculate! through the host.
class ResponseWindow : public QWidget {
    Q_OBJECT

public:
    ResponseWindow(ui::ResponseHost& host, QWidget* owner);

    // The exports, also behind the window's buttons (which first ask for
    // the path). A failed write is reported in a message box and leaves no
    // file behind; each returns whether the file was written.
    Q_INVOKABLE bool ExportNetlist(const QString& path);
    Q_INVOKABLE bool ExportPartsList(const QString& path);
    // PNG, or SVG for a path ending in ".svg".
    Q_INVOKABLE bool SavePlot(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Knob { Treble, Bass };
    // Whether the legend names the knob positions at once or once they rest.
    enum class LegendUpdate { Now, Later };

    void BuildControls();
    QWidget* BuildKnobs();
    QWidget* BuildConditions();
    QWidget* BuildFigures();
    QWidget* BuildStandardValues();
    QWidget* BuildExports();

    // Runs one reaction to the user; an error it raises is shown in the
    // window instead of leaving the slot, which would end the program.
    void Guarded(const std::function<void()>& action);
    void OnReport(const ui::CalculationReport& report);
    void SetDesign(const std::optional<ui::Design>& design);
    void KnobMoved(Knob knob);
    void ConditionsChanged();
    void SeriesChanged();

    void UpdateTitle();
    void UpdatePlot(LegendUpdate legend = LegendUpdate::Now);
    void UpdateFigures();
    void UpdateKnobFigures();
    void UpdateStandardValues();

    bool Export(const QString& path, const QByteArray& content);
    bool ReportSaveFailure(const QString& path, const std::optional<QString>& error);
    void AskAndExportNetlist();
    void AskAndExportPartsList();
    void AskAndSavePlot();

    ui::ResponseHost& host_;
    char separator_;
    std::optional<ui::Design> design_;
    analysis::Network network_;
    analysis::Conditions conditions_;
    std::optional<analysis::StandardChoice> choice_;
    Knob lastMoved_ = Knob::Bass;

    QLabel* status_ = nullptr;
    BodePlot* plot_ = nullptr;
    QSlider* treble_ = nullptr;
    QSlider* bass_ = nullptr;
    QLabel* trebleText_ = nullptr;
    QLabel* bassText_ = nullptr;
    QComboBox* taper_ = nullptr;
    QuantityField* source_ = nullptr;
    QuantityField* load_ = nullptr;
    QuantityField* loadCapacitance_ = nullptr;
    std::vector<QLabel*> formLabels_; // the captions of the knobs and of source and load
    FiguresPanel* figures_ = nullptr;
    QComboBox* resistorSeries_ = nullptr;
    QComboBox* capacitorSeries_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* worstChange_ = nullptr;
    QCheckBox* drawStandard_ = nullptr;
    // The family's sweeps, kept while only the knob it varies moves; the key
    // is the conditions with that knob at 0 %.
    std::vector<std::vector<analysis::ResponsePoint>> familySweeps_;
    std::optional<std::pair<analysis::Conditions, Knob>> familyKey_;
    QTimer* legendTimer_ = nullptr;
    QString currentName_;
    QPushButton* netlistButton_ = nullptr;
    QPushButton* partsButton_ = nullptr;
    QPushButton* plotButton_ = nullptr;
};

} // namespace sorvane::response
