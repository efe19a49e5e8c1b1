// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/StandardValuesPage.h"
#include "sorvane/response/NamedComboBox.h"
#include "sorvane/response/ReadOnlyTable.h"

#include "sorvane/response/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace sorvane::response {

namespace {

// Lets the user choose an E-series for the resistors and one for the capacitors, and lists each
// part's calculated value beside its standard one, with the worst change of the response below.
// Both series boxes are filled from this one list and report through one signal that carries both
// choices, so a listener gets the pair whichever box moved. SetChoices writes the controls without
// signalling, and Show fills the table and the label from a result worked out elsewhere. The page
// keeps no copy of either; the series are read back from the boxes.
constexpr std::array<analysis::Series, 6> kSeries = {analysis::Series::E6,  analysis::Series::E12,
                                                     analysis::Series::E24, analysis::Series::E48,
                                                     analysis::Series::E96, analysis::Series::E192};

// A string_view need not end in a null character, so the length is passed along with the pointer.
QString SeriesText(analysis::Series series) {
    const std::string_view name = analysis::SeriesName(series);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The item data holds the enumerator as an int, put there by SeriesBox, so the result does not
// depend on the order of the items. With no current item the data is an invalid QVariant and toInt
// gives 0.
analysis::Series Chosen(const QComboBox* box) {
    return static_cast<analysis::Series>(box->currentData().toInt());
}

} // namespace

StandardValuesPage::StandardValuesPage(char separator, QWidget* parent)
    : QWidget(parent), separator_(separator) {
    setObjectName(QStringLiteral("standardValuesPage"));
    auto* layout = new QVBoxLayout(this);
    auto* seriesRow = new QHBoxLayout();
    resistorSeries_ = SeriesBox("resistorSeries", QStringLiteral("Resistor series"));
    capacitorSeries_ = SeriesBox("capacitorSeries", QStringLiteral("Capacitor series"));
    auto* resistorLabel = new QLabel(QStringLiteral("Resist&ors"), this);
    resistorLabel->setBuddy(resistorSeries_);
    auto* capacitorLabel = new QLabel(QStringLiteral("Capac&itors"), this);
    capacitorLabel->setBuddy(capacitorSeries_);
    seriesRow->addWidget(resistorLabel);
    seriesRow->addWidget(resistorSeries_);
    seriesRow->addSpacing(12);
    seriesRow->addWidget(capacitorLabel);
    seriesRow->addWidget(capacitorSeries_);
    seriesRow->addStretch(1);
    layout->addLayout(seriesRow);

    table_ = MakeReadOnlyTable(
        "standardValues", QStringLiteral("Standard values"),
        {QStringLiteral("Part"), QStringLiteral("Calculated"), QStringLiteral("Standard")}, this);
    layout->addWidget(table_, 1);

    worstChange_ = new QLabel(this);
    worstChange_->setTextFormat(Qt::PlainText);
    worstChange_->setObjectName(QStringLiteral("worstChange"));
    worstChange_->setAccessibleName(QStringLiteral("Worst change with standard values"));
    layout->addWidget(worstChange_);

    drawStandard_ = new QCheckBox(QStringLiteral("&Draw the response with standard values"), this);
    drawStandard_->setObjectName(QStringLiteral("drawStandard"));
    layout->addWidget(drawStandard_);
    connect(drawStandard_, &QCheckBox::toggled, this, &StandardValuesPage::DrawStandardToggled);
    // Comes last because SetChoices uses both boxes and the check box, which must exist by now.
    // Its blockers keep these starting values from being signalled.
    SetChoices(analysis::kDefaultResistorSeries, analysis::kDefaultCapacitorSeries, false);
}

QComboBox* StandardValuesPage::SeriesBox(const char* name, const QString& accessibleName) {
    auto* box = new NamedComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // The items go in before the signal is connected. Adding the first one moves the current index
    // from -1 to 0, which would otherwise run EmitSeries while the constructor has yet to set the
    // box pointers it reads.
    for (const analysis::Series series : kSeries) {
        box->addItem(SeriesText(series), static_cast<int>(series));
    }
    box->setAccessibleName(accessibleName);
    connect(box, &QComboBox::currentIndexChanged, this, &StandardValuesPage::EmitSeries);
    return box;
}

void StandardValuesPage::EmitSeries() {
    emit SeriesChosen(Chosen(resistorSeries_), Chosen(capacitorSeries_));
}

void StandardValuesPage::SetChoices(analysis::Series resistors, analysis::Series capacitors,
                                    bool drawStandard) {
    // The blockers last to the end of the method, so writing choices made elsewhere does not come
    // back as a choice of the user's.
    const QSignalBlocker resistorBlocker(resistorSeries_);
    const QSignalBlocker capacitorBlocker(capacitorSeries_);
    const QSignalBlocker drawBlocker(drawStandard_);
    // findData gives -1 for a series that is not in kSeries, and the box then shows no selection.
    resistorSeries_->setCurrentIndex(resistorSeries_->findData(static_cast<int>(resistors)));
    capacitorSeries_->setCurrentIndex(capacitorSeries_->findData(static_cast<int>(capacitors)));
    drawStandard_->setChecked(drawStandard);
}

// Everything is emptied first, so no choice leaves a blank table and label, and a shorter list
// leaves no rows of the longer one before it.
void StandardValuesPage::Show(const std::optional<analysis::StandardChoice>& choice) {
    table_->setRowCount(0);
    worstChange_->clear();
    worstChange_->setAccessibleName(QStringLiteral("Worst change with standard values"));
    // Setting an invalid QVariant removes the dynamic property, so a reader can tell "no result"
    // from a change of 0.
    worstChange_->setProperty("value", QVariant());
    if (!choice) {
        return;
    }
    table_->setRowCount(static_cast<int>(choice->parts.size()));
    int row = 0;
    for (const analysis::StandardPart& part : choice->parts) {
        const char* unit = part.isCapacitor ? "F" : "\u03a9";
        const QString standard = QuantityText(part.standard, unit, separator_) +
                                 QStringLiteral(" (") + SeriesText(part.series) +
                                 QStringLiteral(")");
        // The table takes ownership of each item, and deletes them when the row count goes back to
        // 0.
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(part.designator)));
        table_->setItem(row, 1,
                        new QTableWidgetItem(QuantityText(part.calculated, unit, separator_, 4)));
        table_->setItem(row, 2, new QTableWidgetItem(standard));
        ++row;
    }
    // The first character is cut off whatever it is, so this relies on DecibelText beginning with
    // one that is not part of the figure, such as a sign.
    QString worst = DecibelText(choice->worstChangeDb, separator_, 2);
    worst.remove(0, 1);
    worstChange_->setText(QStringLiteral("Worst change of the response: %1").arg(worst));
    // Named with its value: a label with a name of its own is read by it.
    worstChange_->setAccessibleName(worstChange_->text());
    // The property carries the number as it came, without the rounding or the separator of the
    // text.
    worstChange_->setProperty("value", choice->worstChangeDb);
}

} // namespace sorvane::response
