// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/ToleranceBand.h"

#include <QWidget>

#include <vector>

class QFormLayout;
class QLabel;
class QTableWidget;

namespace sorvane::analysis {
struct Summary;
struct PortImpedanceExtremes;
struct NoiseFigures;
} // namespace sorvane::analysis

namespace sorvane::response {

class AnnouncedLabel;
class FigureLabel;

// The response window's figures page: the summary's figures, one label each
// (named for tests and screen readers), how evenly each knob acts as a small
// table, the build warnings and the advice. Numbers use the separator given.
class FiguresPage : public QWidget {
public:
    explicit FiguresPage(QWidget* parent);

    void Show(const analysis::Summary& summary, char separator);
    // The figures at the knobs as set: all a knob drag changes.
    void ShowKnobFigures(const analysis::PortImpedanceExtremes& ports, char separator);
    // The thermal noise at the knobs as set and the signal-to-noise ratio.
    void ShowNoise(const analysis::NoiseFigures& noise, char separator);
    // The largest left-right difference of two channels built from parts
    // within their tolerances, with gangs within `trackingPercent`.
    void ShowStereo(const analysis::StereoSpread& stereo, const std::string& tracking,
                    char separator);
    void Clear();

private:
    FigureLabel* AddFigure(QFormLayout* form, const char* name, const QString& caption);
    void ShowLevels(const analysis::Summary& s, char separator);
    void ShowImpedances(const analysis::Summary& s, char separator);
    void ShowEvenness(const analysis::Summary& s, char separator);

    FigureLabel* lossAt1kHz_ = nullptr;
    FigureLabel* bassBoost_ = nullptr;
    FigureLabel* bassCut_ = nullptr;
    FigureLabel* trebleBoost_ = nullptr;
    FigureLabel* trebleCut_ = nullptr;
    FigureLabel* bassRangeAt20Hz_ = nullptr;
    FigureLabel* trebleRangeAt20kHz_ = nullptr;
    FigureLabel* centreSpread_ = nullptr;
    FigureLabel* flattestTaper_ = nullptr;
    FigureLabel* minInputImpedance_ = nullptr;
    FigureLabel* minInputImpedanceAllKnobs_ = nullptr;
    FigureLabel* maxOutputImpedance_ = nullptr;
    FigureLabel* maxOutputImpedanceAllKnobs_ = nullptr;
    FigureLabel* sourceLoad_ = nullptr;
    FigureLabel* suitableR1_ = nullptr;
    FigureLabel* lastTenth_ = nullptr;
    FigureLabel* noise_ = nullptr;
    FigureLabel* signalToNoise_ = nullptr;
    FigureLabel* stereo_ = nullptr;
    std::vector<FigureLabel*> all_;
    QTableWidget* evenness_ = nullptr;
    AnnouncedLabel* warnings_ = nullptr;
    AnnouncedLabel* advice_ = nullptr;
};

} // namespace sorvane::response
