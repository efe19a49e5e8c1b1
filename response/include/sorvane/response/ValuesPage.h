// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace sorvane::response {

class QuantityField;

// The values page: each element's value, editable as typed (4k7, 47 nF),
// each marked in words where it is no longer the calculated one, and
// "Back to the calculated values".
class ValuesPage : public QWidget {
    Q_OBJECT

public:
    ValuesPage(char separator, QWidget* parent);

    // Shows the values as edited beside the calculated ones. A field whose
    // text already reads as its value keeps the text as typed.
    void Show(const analysis::EditedNetwork& edited, const analysis::Network& calculated);
    void Clear();
    // Marks a value the analysis refused, saying why (empty: accepted).
    void Refuse(analysis::Element element, const QString& reason);
    QuantityField* Field(analysis::Element element) const;

signals:
    void ValueEdited(analysis::Element element, double value);
    void BackRequested();

private:
    char separator_;
    std::array<QuantityField*, analysis::kElementCount> fields_{};
    std::array<QLabel*, analysis::kElementCount> marks_{};
    QPushButton* back_ = nullptr;
};

} // namespace sorvane::response
