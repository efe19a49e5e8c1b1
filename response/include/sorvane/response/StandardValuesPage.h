// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/StandardValues.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace sorvane::response {

// The standard values page: the series for resistors and capacitors, the
// parts with their calculated and standard values (pot first), the worst
// change of the response, and the switch that draws the standard curve.
class StandardValuesPage : public QWidget {
    Q_OBJECT

public:
    StandardValuesPage(char separator, QWidget* parent);

    // Shows the choices without signalling them back.
    void SetChoices(analysis::Series resistors, analysis::Series capacitors, bool drawStandard);
    void Show(const std::optional<analysis::StandardChoice>& choice);

signals:
    void SeriesChosen(analysis::Series resistors, analysis::Series capacitors);
    void DrawStandardToggled(bool draw);

private:
    QComboBox* SeriesBox(const char* name, const QString& accessibleName);
    void EmitSeries();

    char separator_;
    QComboBox* resistorSeries_ = nullptr;
    QComboBox* capacitorSeries_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* worstChange_ = nullptr;
    QCheckBox* drawStandard_ = nullptr;
};

} // namespace sorvane::response
