// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/LoadPanel.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/QuantityField.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace sorvane::response {

LoadPanel::LoadPanel(char separator, QWidget* parent)
    : QGroupBox(QStringLiteral("Source and load"), parent), separator_(separator) {
    setObjectName(QStringLiteral("sourceAndLoad"));
    new QFormLayout(this);
    const QChar point = QChar::fromLatin1(separator_);
    // Only a point between digits is a decimal separator; "e.g." keeps its.
    const auto decimal = [point](const char* text) {
        static const QRegularExpression number(QStringLiteral("(?<=\\d)\\.(?=\\d)"));
        return QString::fromUtf8(text).replace(number, point);
    };
    const QString ohm = QStringLiteral("\u03a9");
    source_ =
        AddField("source", QStringLiteral("Source &resistance"), false, ohm, QStringLiteral("ohms"),
                 decimal("Ohms, e.g. 600 / 4k7 / 4.7k / 1M / 1e3; 0 for an ideal source."));
    load_ = AddField("load", QStringLiteral("&Load resistance"), true, ohm, QStringLiteral("ohms"),
                     decimal("Ohms, e.g. 10k / 47k / 1M / 1e6; empty for none."));
    loadCapacitance_ = AddField("loadCapacitance", QStringLiteral("Load &capacitance"), false,
                                QStringLiteral("F"), QStringLiteral("farads"),
                                decimal("Farads, e.g. 100p / 2n2 / 2.2n / 1e-10; 0 for none."));
    load_->SetKind(analysis::QuantityKind::Resistance, false);
    loadCapacitance_->SetKind(analysis::QuantityKind::Capacitance, true);
    load_->setPlaceholderText(QStringLiteral("open"));
    source_->setPlaceholderText(QStringLiteral("e.g. 600, 4k7, 2") + point + QStringLiteral("2k"));
}

QuantityField* LoadPanel::AddField(const char* name, const QString& caption, bool emptyMeansNone,
                                   const QString& unit, const QString& unitName,
                                   const QString& forms) {
    auto* field = new QuantityField(QString(), separator_, emptyMeansNone, this);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString(caption).remove(u'&'));
    field->SetUnitName(unitName);
    field->SetAcceptedForms(forms);
    // The unit stands beside the field rather than in it: what is typed
    // stays the whole text, and a prefix typed (4k7, 100p) reads on.
    auto* unitLabel = new QLabel(unit, this);
    unitLabel->setTextFormat(Qt::PlainText);
    unitLabel->setMinimumWidth(unitLabel->fontMetrics().horizontalAdvance(QStringLiteral("F")) * 2);
    auto* row = new QHBoxLayout();
    row->addWidget(field, 1);
    row->addWidget(unitLabel);
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    captions_.push_back(label);
    static_cast<QFormLayout*>(layout())->addRow(label, row);
    connect(field, &QuantityField::ValueEdited, this, &LoadPanel::Changed);
    return field;
}

void LoadPanel::SetConditions(const analysis::Conditions& conditions) {
    source_->SetText(FieldText(conditions.sourceOhms, separator_));
    load_->SetText(conditions.loadOhms ? FieldText(*conditions.loadOhms, separator_) : QString());
    loadCapacitance_->SetText(FieldText(conditions.loadFarads, separator_));
}

void LoadPanel::Apply(analysis::Conditions& conditions) const {
    if (source_->IsValid()) {
        conditions.sourceOhms = source_->Value().value_or(0.0);
    }
    if (load_->IsValid()) {
        conditions.loadOhms = load_->Value();
    }
    if (loadCapacitance_->IsValid()) {
        conditions.loadFarads = loadCapacitance_->Value().value_or(0.0);
    }
}

} // namespace sorvane::response
