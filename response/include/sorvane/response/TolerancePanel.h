// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/ToleranceBand.h"

#include <QGroupBox>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace sorvane::response {

class QuantityField;

// The parts as bought: the tolerances of the fixed resistors, the
// capacitors and the pot tracks, the spread of the pots' tapers (the
// analysis' defaults to start with), the resistance left at each end of a
// pot's track, and the switches for the 5-95 % band and the worst case;
// under them the band's width with and without the taper spread.
class TolerancePanel : public QGroupBox {
    Q_OBJECT

public:
    TolerancePanel(char separator, QWidget* parent);

    // Shows the values without signalling them back.
    void SetChoices(const analysis::PartTolerances& tolerance, double potEndOhms, bool showBand,
                    bool showEnvelope);
    analysis::PartTolerances Tolerance(analysis::PartTolerances base) const;
    // Marks the pot ends invalid for the design, with the reason; an empty
    // reason clears the mark.
    void RefusePotEnd(const QString& reason);
    // The band's widest width and the one with the taper spread at 0, each
    // to the places its standard error supports; nothing without a band.
    void ShowWidths(const std::optional<analysis::BandWidth>& band,
                    const std::optional<analysis::BandWidth>& withoutTaper);

signals:
    void ToleranceChanged();
    // A valid end resistance was typed.
    void PotEndChanged(double ohms);
    void BandToggled(bool show);
    void EnvelopeToggled(bool show);

private:
    QDoubleSpinBox* AddPercent(const char* name, const QString& caption, int row, int column);

    char separator_;
    QDoubleSpinBox* resistors_ = nullptr;
    QDoubleSpinBox* capacitors_ = nullptr;
    QDoubleSpinBox* tracks_ = nullptr;
    QDoubleSpinBox* taperSpread_ = nullptr;
    QuantityField* potEnd_ = nullptr;
    QCheckBox* band_ = nullptr;
    QCheckBox* envelope_ = nullptr;
    QLabel* widths_ = nullptr;
};

} // namespace sorvane::response
