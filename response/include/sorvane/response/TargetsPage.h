// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/TargetDesign.h"

#include <QWidget>

class QPushButton;

namespace sorvane::response {

class AnnouncedLabel;
class QuantityField;

// The targets page: the bass and treble shelves asked for (dB and Hz), how
// flat the centre must stay, "Design", what the fixed proportions and each
// design reach, and "Use these values".
class TargetsPage : public QWidget {
    Q_OBJECT

public:
    TargetsPage(char separator, QWidget* parent);

    // Shows the targets without signalling them back.
    void SetTargets(const analysis::Targets& targets);
    // The targets as the fields read now, over `base` where a field does not.
    analysis::Targets Targets(analysis::Targets base) const;
    // Says why the targets are refused (empty: they are taken).
    void Refuse(const QString& reason);
    void ShowWorking();
    // None: nothing designed for the values and conditions as they are.
    void ShowDesign(const analysis::TargetDesign* design, analysis::Series resistors,
                    analysis::Series capacitors);
    void SetDesignEnabled(bool enabled);

signals:
    void TargetsEdited();
    void DesignRequested();
    void UseRequested();

private:
    QuantityField* AddField(const char* name, const QString& caption, analysis::QuantityKind kind,
                            const QString& unitName, int row);

    char separator_;
    QuantityField* bassDb_ = nullptr;
    QuantityField* bassHz_ = nullptr;
    QuantityField* trebleDb_ = nullptr;
    QuantityField* trebleHz_ = nullptr;
    QuantityField* flatWithin_ = nullptr;
    QPushButton* design_ = nullptr;
    QPushButton* use_ = nullptr;
    AnnouncedLabel* result_ = nullptr;
};

} // namespace sorvane::response
