// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ValuesPage.h"

#include "sorvane/response/NumberText.h"
#include "sorvane/response/QuantityField.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvane::response {

namespace {

QString NameOf(analysis::Element element) {
    const std::string_view name = analysis::ElementName(element);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

const char* UnitOf(analysis::Element element) {
    return analysis::IsCapacitor(element) ? "F" : "\u03a9";
}

} // namespace

ValuesPage::ValuesPage(char separator, QWidget* parent) : QWidget(parent), separator_(separator) {
    setObjectName(QStringLiteral("valuesPage"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const QChar point = QChar::fromLatin1(separator_);
    int row = 0;
    for (const analysis::Element element : analysis::kElements) {
        const QString name = NameOf(element);
        const bool capacitor = analysis::IsCapacitor(element);
        auto* field = new QuantityField(QString(), separator_, true, this);
        field->setObjectName(QStringLiteral("value") + name);
        field->SetKind(capacitor ? analysis::QuantityKind::Capacitance
                                 : analysis::QuantityKind::Resistance,
                       false);
        field->SetUnitName(capacitor ? QStringLiteral("farads") : QStringLiteral("ohms"));
        field->SetAcceptedForms(capacitor ? QStringLiteral("Farads, e.g. 47n / 2n2 / 2") + point +
                                                QStringLiteral("2n / 1e-10.")
                                          : QStringLiteral("Ohms, e.g. 4k7 / 4") + point +
                                                QStringLiteral("7k / 1M / 1e3."));
        // Every letter is taken by the window's own controls or the tabs:
        // the resistors have the digits of their names (Alt+1 .. Alt+5), the
        // capacitors, whose digits those are already, are reached by Tab.
        auto* caption = new QLabel(capacitor ? name : QStringLiteral("R&") + name.mid(1), this);
        if (!capacitor) {
            caption->setBuddy(field);
        }
        auto* unit = new QLabel(QString::fromUtf8(UnitOf(element)), this);
        auto* mark = new QLabel(this);
        mark->setTextFormat(Qt::PlainText);
        mark->setObjectName(QStringLiteral("mark") + name);
        // The resistors beside the capacitors, each with its mark under it:
        // nine rows made the page too tall for a laptop at 150 %.
        const int column = capacitor ? 3 : 0;
        const int at = 2 * (capacitor ? row - 5 : row);
        grid->addWidget(caption, at, column);
        grid->addWidget(field, at, column + 1);
        grid->addWidget(unit, at, column + 2);
        grid->addWidget(mark, at + 1, column + 1, 1, 2);
        const auto index = static_cast<std::size_t>(element);
        fields_[index] = field;
        marks_[index] = mark;
        connect(field, &QuantityField::ValueEdited, this,
                [this, element](std::optional<double> value) {
                    if (value) {
                        emit ValueEdited(element, *value);
                    }
                });
        ++row;
    }
    grid->setColumnMinimumWidth(2, 2 * grid->spacing());
    layout->addLayout(grid);
    back_ = new QPushButton(QStringLiteral("Bac&k to the calculated values"), this);
    back_->setObjectName(QStringLiteral("backToCalculated"));
    connect(back_, &QPushButton::clicked, this, &ValuesPage::BackRequested);
    auto* backRow = new QHBoxLayout();
    backRow->addWidget(back_);
    backRow->addStretch(1);
    layout->addLayout(backRow);
    layout->addStretch(1);
    Clear();
}

QuantityField* ValuesPage::Field(analysis::Element element) const {
    return fields_[static_cast<std::size_t>(element)];
}

void ValuesPage::Show(const analysis::EditedNetwork& edited, const analysis::Network& calculated) {
    for (const analysis::Element element : analysis::kElements) {
        const auto index = static_cast<std::size_t>(element);
        QuantityField* field = fields_[index];
        const double value = analysis::ValueOf(edited.network, element);
        field->setEnabled(true);
        if (field->Value() != value) {
            field->SetText(FieldText(value, separator_));
        }
        field->SetRefusal(QString());
        const analysis::ValueOrigin origin = edited.originOf(element);
        // Said in words, on the page and in the field's name, so that it is
        // read as well as seen.
        QString mark = QString::fromUtf8(analysis::OriginName(origin).data());
        if (origin != analysis::ValueOrigin::Calculated) {
            mark = QStringLiteral("%1 (calculated %2)")
                       .arg(mark, QuantityText(analysis::ValueOf(calculated, element),
                                               UnitOf(element), separator_, 4));
        }
        marks_[index]->setText(mark);
        QFont font = marks_[index]->font();
        font.setBold(origin != analysis::ValueOrigin::Calculated);
        marks_[index]->setFont(font);
        field->setAccessibleName(NameOf(element) + QStringLiteral(", ") + mark);
    }
    back_->setEnabled(edited.network != calculated);
}

void ValuesPage::Clear() {
    for (std::size_t i = 0; i < analysis::kElementCount; ++i) {
        fields_[i]->SetText(QString());
        fields_[i]->setEnabled(false);
        marks_[i]->clear();
        fields_[i]->setAccessibleName(NameOf(analysis::kElements[i]));
    }
    back_->setEnabled(false);
}

void ValuesPage::Refuse(analysis::Element element, const QString& reason) {
    Field(element)->SetRefusal(reason);
}

} // namespace sorvane::response
