// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Quantity.h"

#include <QLineEdit>

#include <optional>

namespace sorvane::response {

// An input field for an engineering value (4k7, 2.2 nF, 100p, 1e3). Every
// keystroke is read with analysis::ParseQuantity for the field's kind; a text
// it cannot read, a unit of another kind (10kF for a resistance) or a value
// outside the analysis' accepted range (analysis::IsAcceptedOhms,
// IsAcceptedFarads) is marked at once and never handed on. An empty field may
// stand for "none" where the quantity allows it (an open load).
class QuantityField : public QLineEdit {
    Q_OBJECT

public:
    QuantityField(const QString& text, char separator, bool emptyMeansNone, QWidget* parent);

    // The value the text stands for; none while it is empty or unreadable.
    std::optional<double> Value() const { return value_; }
    bool IsValid() const { return valid_; }
    // The forms the field reads, for its tool tip (as a user reads them,
    // with the separator of the regional settings).
    void SetAcceptedForms(const QString& forms);
    // What the field holds (a resistance unless set), and whether 0 is a
    // resistance (an ideal source) or not (a load of 0 ohm shorts the
    // output). A capacitance may always be 0.
    void SetKind(analysis::QuantityKind kind, bool zeroAllowed);
    // What the value is in, for screen readers: "ohms".
    void SetUnitName(const QString& unitName);
    // Replaces the text as a program does: read at once, not signalled.
    void SetText(const QString& text);
    // Marks a readable value invalid for a reason of the design's ("below
    // 880 Ω for R1 = R3 = 2.2 kΩ"), until it is edited or the reason is
    // cleared (an empty one).
    void SetRefusal(const QString& reason);

signals:
    // A valid text changed the value (none: the field was emptied where
    // empty is allowed).
    void ValueEdited(std::optional<double> value);

private:
    void Read();

    char separator_;
    bool emptyMeansNone_;
    bool valid_ = true;
    std::optional<double> value_;
    QString forms_;
    QString refusal_;
    QString unitName_;
    analysis::QuantityKind kind_ = analysis::QuantityKind::Resistance;
    bool zeroAllowed_ = true;
};

} // namespace sorvane::response
