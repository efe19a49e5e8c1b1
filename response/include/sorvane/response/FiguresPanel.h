// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>
#include <QWidget>

#include <map>

class QLabel;
class QTableWidget;

namespace sorvane::analysis {
struct Summary;
struct PortImpedanceExtremes;
} // namespace sorvane::analysis

namespace sorvane::response {

// The response window's figures page: the summary's figures, one label each
// (named for tests and screen readers, the number itself in the "value"
// property), how evenly each knob acts as a small table, the build warnings
// and the advice. Numbers use the separator given.
class FiguresPanel : public QWidget {
public:
    explicit FiguresPanel(QWidget* parent);

    void Show(const analysis::Summary& summary, char separator);
    // The figures at the knobs as set: all a knob drag changes.
    void ShowKnobFigures(const analysis::PortImpedanceExtremes& ports, char separator);
    void Clear();

private:
    void AddFigure(const char* name, const QString& caption);
    void SetFigure(const char* name, const QString& text, double value);

    std::map<QString, QLabel*> figures_;
    QTableWidget* evenness_ = nullptr;
    QLabel* warnings_ = nullptr;
    QLabel* advice_ = nullptr;
};

} // namespace sorvane::response
