// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <QGroupBox>

#include <vector>

class QLabel;

namespace sorvane::response {

class QuantityField;

// What drives the network and what it drives: the source resistance, the
// load resistance and the load capacitance, each an engineering value.
class LoadPanel : public QGroupBox {
    Q_OBJECT

public:
    LoadPanel(char separator, QWidget* parent);

    // Shows the conditions' source and load without signalling them back.
    void SetConditions(const analysis::Conditions& conditions);
    // The fields' valid values written into `conditions`; an invalid field
    // leaves its value as it was.
    void Apply(analysis::Conditions& conditions) const;
    const std::vector<QLabel*>& Captions() const { return captions_; }

signals:
    // A field now holds another valid value.
    void Changed();

private:
    QuantityField* AddField(const char* name, const QString& caption, bool emptyMeansNone,
                            const QString& unit, const QString& unitName, const QString& forms);

    char separator_;
    QuantityField* source_ = nullptr;
    QuantityField* load_ = nullptr;
    QuantityField* loadCapacitance_ = nullptr;
    std::vector<QLabel*> captions_;
};

} // namespace sorvane::response
