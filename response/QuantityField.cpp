// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/QuantityField.h"

#include "sorvane/analysis/Network.h"

#include <cmath>

namespace sorvane::response {

QuantityField::QuantityField(const QString& text, char separator, bool emptyMeansNone,
                             QWidget* parent)
    : QLineEdit(text, parent), separator_(separator), emptyMeansNone_(emptyMeansNone) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        refusal_.clear(); // the design's reason is for the text it was given
        Read();
        if (valid_) {
            emit ValueEdited(value_);
        }
    });
    Read();
}

void QuantityField::SetAcceptedForms(const QString& forms) {
    forms_ = forms;
    Read();
}

void QuantityField::SetKind(analysis::QuantityKind kind, bool zeroAllowed) {
    kind_ = kind;
    zeroAllowed_ = zeroAllowed;
    Read();
}

void QuantityField::SetUnitName(const QString& unitName) {
    unitName_ = unitName;
    Read();
}

void QuantityField::SetText(const QString& text) {
    setText(text);
    Read();
}

void QuantityField::SetRefusal(const QString& reason) {
    refusal_ = reason;
    Read();
}

void QuantityField::Read() {
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty()) {
        valid_ = emptyMeansNone_;
        value_.reset();
    } else {
        const std::optional<double> parsed =
            analysis::ParseQuantity(trimmed.toStdString(), kind_, separator_);
        const auto accepted = [this](double v) {
            if (kind_ == analysis::QuantityKind::Capacitance) {
                return analysis::IsAcceptedFarads(v);
            }
            if (kind_ != analysis::QuantityKind::Resistance) {
                return std::isfinite(v); // its range is the user's of the value to say
            }
            return (zeroAllowed_ && v == 0.0) || analysis::IsAcceptedOhms(v);
        };
        valid_ = parsed && accepted(*parsed);
        value_ = valid_ ? parsed : std::nullopt;
    }
    const bool marked = !valid_ || !refusal_.isEmpty();
    // The mark is the frame colour and the tool tip, so it is seen and read
    // without a word of the text changing.
    setStyleSheet(!marked ? QString()
                          : QStringLiteral("QLineEdit { border: 2px solid #d02020; color: #1a1a1a; "
                                           "background: #fff0f0; }"));
    const QChar point = QChar::fromLatin1(separator_);
    QString invalid;
    switch (kind_) {
    case analysis::QuantityKind::Capacitance:
        invalid = QStringLiteral("Not a capacitance from 1 fF to 1 F: write e.g. 2n2, 2") + point +
                  QStringLiteral("2 nF, 1e-10 or 0");
        break;
    case analysis::QuantityKind::Frequency:
        invalid = QStringLiteral("Not a frequency: write e.g. 100, 10k or 1") + point +
                  QStringLiteral("5 kHz");
        break;
    case analysis::QuantityKind::Number:
    case analysis::QuantityKind::Percentage:
        invalid = QStringLiteral("Not a number: write e.g. 12 or 1") + point + QStringLiteral("5");
        break;
    case analysis::QuantityKind::Resistance:
        invalid =
            QStringLiteral("Not a resistance from 1 m\u03a9 to 1 T\u03a9: write e.g. 4k7, 4") +
            point + QStringLiteral("7k or 1e3");
        break;
    }
    const QString why = !valid_ ? invalid : refusal_;
    setToolTip(!marked ? forms_ : forms_.isEmpty() ? why : why + u'\n' + forms_);
    // A screen reader hears neither a frame colour nor a tool tip on hover:
    // the description says the field is invalid and why.
    const QString unit = unitName_.isEmpty() ? QString() : QStringLiteral("In ") + unitName_;
    setAccessibleDescription(!marked ? unit : QStringLiteral("Invalid: ") + why);
    setProperty("invalid", marked);
}

} // namespace sorvane::response
