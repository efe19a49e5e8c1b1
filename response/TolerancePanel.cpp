// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/TolerancePanel.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/response/QuantityField.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace sorvane::response {

// Takes the part tolerances, the resistance at the pots' ends and the choice of which spreads to
// draw, and shows the band widths as text. The four percentages share one signal,
// ToleranceChanged, and are read back together through Tolerance; the pot end and the two check
// boxes each have a signal of their own. SetChoices writes the controls from outside and keeps the
// percentages and check boxes from signalling while it does. ShowWidths only sets the text at the
// bottom, which is hidden while there is nothing to say.
TolerancePanel::TolerancePanel(char separator, QWidget* parent)
    : QGroupBox(QStringLiteral("Tolerances"), parent), separator_(separator) {
    setObjectName(QStringLiteral("tolerances"));
    auto* grid = new QGridLayout(this);
    // Every letter is taken by a control in view on another page or by the
    // window's own: these share Alt+I, K, D and O with controls on the
    // standard-values and kept-curves pages, which are never shown with them.
    resistors_ = AddPercent("resistorTolerance", QStringLiteral("Fi&xed resistors"), 0, 0);
    // AddPercent fills two columns, the caption and then the box, so the second of a row starts at
    // column 2.
    capacitors_ = AddPercent("capacitorTolerance", QStringLiteral("Capac&itors"), 0, 2);
    tracks_ = AddPercent("trackTolerance", QStringLiteral("Pot trac&ks"), 1, 0);
    taperSpread_ = AddPercent("taperSpread", QStringLiteral("Taper sprea&d"), 1, 2);

    potEnd_ = new QuantityField(QStringLiteral("0"), separator_, false, this);
    potEnd_->setObjectName(QStringLiteral("potEnd"));
    potEnd_->setAccessibleName(QStringLiteral("Pot end resistance"));
    potEnd_->SetUnitName(QStringLiteral("ohms"));
    potEnd_->SetAcceptedForms(
        QStringLiteral("Ohms left at each end of a pot's track; 0 for an ideal pot."));
    auto* potEndLabel = new QLabel(QStringLiteral("P&ot ends (\u03a9)"), this);
    potEndLabel->setBuddy(potEnd_);
    grid->addWidget(potEndLabel, 2, 0);
    grid->addWidget(potEnd_, 2, 1);
    envelope_ = new QCheckBox(QStringLiteral("Sho&w worst case"), this);
    envelope_->setObjectName(QStringLiteral("showEnvelope"));
    envelope_->setAccessibleDescription(
        QStringLiteral("The worst case over every build within the tolerances"));
    grid->addWidget(envelope_, 2, 2, 1, 2);
    band_ = new QCheckBox(QStringLiteral("Show the &middle 90 % of builds"), this);
    band_->setObjectName(QStringLiteral("showBand"));
    band_->setAccessibleDescription(
        QStringLiteral("The shaded band from the 5th to the 95th percentile of the builds"));
    grid->addWidget(band_, 3, 0, 1, 4);
    widths_ = new QLabel(this);
    widths_->setObjectName(QStringLiteral("bandWidths"));
    widths_->setWordWrap(true);
    grid->addWidget(widths_, 4, 0, 1, 4);
    // With no widths yet, this hides the label from the start.
    ShowWidths(std::nullopt, std::nullopt);

    // A field without a value is reported as 0 ohms, which is the ideal pot, so the receiver
    // always gets a number.
    connect(potEnd_, &QuantityField::ValueEdited, this,
            [this](std::optional<double> ohms) { emit PotEndChanged(ohms.value_or(0.0)); });
    connect(band_, &QCheckBox::toggled, this, &TolerancePanel::BandToggled);
    connect(envelope_, &QCheckBox::toggled, this, &TolerancePanel::EnvelopeToggled);
    // Comes last because it writes to every control made above: default tolerances, ideal pot
    // ends, the band shown and the worst case not.
    SetChoices(analysis::PartTolerances{}, 0.0, true, false);
}

QDoubleSpinBox* TolerancePanel::AddPercent(const char* name, const QString& caption, int row,
                                           int column) {
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    // The box holds its value within this range and to one decimal: a larger number set from
    // outside is cut to the maximum, and 1.26 becomes 1.3. Tolerance reads back the number as
    // held, not as it was given.
    spin->setRange(0.0, analysis::PartTolerances::kMaxPercent);
    spin->setDecimals(1);
    spin->setSingleStep(1.0);
    spin->setSuffix(QStringLiteral(" %"));
    // "Pot trac&ks" becomes "Pot tracks tolerance": the shortcut mark goes, and the added word
    // says what the percentage is.
    spin->setAccessibleName(QString(caption).remove(u'&') + QStringLiteral(" tolerance"));
    // The regional settings' separator, as every number of the window.
    spin->setLocale(separator_ == ',' ? QLocale(QLocale::German) : QLocale::c());
    auto* label = new QLabel(caption, this);
    label->setBuddy(spin);
    // The cast is not checked; it holds because the constructor installs the grid as the panel's
    // layout before its first AddPercent.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, column);
    grid->addWidget(spin, row, column + 1);
    connect(spin, &QDoubleSpinBox::valueChanged, this, &TolerancePanel::ToleranceChanged);
    return spin;
}

void TolerancePanel::SetChoices(const analysis::PartTolerances& tolerance, double potEndOhms,
                                bool showBand, bool showEnvelope) {
    // All four are silenced before the first is written. Otherwise each setValue that changes a
    // box would raise ToleranceChanged, and a receiver calling Tolerance at that point would get
    // some new percentages mixed with old ones.
    for (QDoubleSpinBox* spin : {resistors_, capacitors_, tracks_, taperSpread_}) {
        spin->blockSignals(true);
    }
    resistors_->setValue(tolerance.resistorPercent);
    capacitors_->setValue(tolerance.capacitorPercent);
    tracks_->setValue(tolerance.potTrackPercent);
    taperSpread_->setValue(tolerance.taperSpreadPercent);
    for (QDoubleSpinBox* spin : {resistors_, capacitors_, tracks_, taperSpread_}) {
        spin->blockSignals(false);
    }
    // Exactly zero is written as a plain "0". Any other value is formatted without a unit, with
    // the window's separator, and its spaces are taken out.
    potEnd_->SetText(potEndOhms == 0.0 ? QStringLiteral("0")
                                       : QString::fromStdString(analysis::FormatQuantity(
                                                                    potEndOhms, "", 6, separator_))
                                             .remove(u' '));
    // This blocker and the next last to the end of the method, so neither check box reports a
    // state it was only given.
    const QSignalBlocker bandBlocker(band_);
    band_->setChecked(showBand);
    const QSignalBlocker envelopeBlocker(envelope_);
    envelope_->setChecked(showEnvelope);
}

void TolerancePanel::RefusePotEnd(const QString& reason) {
    potEnd_->SetRefusal(reason);
}

// The text compares the band with the one without taper, so both widths are needed; if either is
// absent the text is empty and the label hidden.
void TolerancePanel::ShowWidths(const std::optional<analysis::BandWidth>& band,
                                const std::optional<analysis::BandWidth>& withoutTaper) {
    const QString text =
        band && withoutTaper
            ? QString::fromStdString(analysis::BandWidthsText(*band, *withoutTaper, separator_))
            : QString();
    widths_->setText(text);
    // A label with an accessible name is read by that name and not by its text, so the name has to
    // follow the text. The fixed name is for the empty label.
    widths_->setAccessibleName(text.isEmpty() ? QStringLiteral("Band widths") : text);
    widths_->setVisible(!text.isEmpty());
}

// Only the four percentages shown here are replaced in the copy; anything else base holds comes
// back as it was passed in.
analysis::PartTolerances TolerancePanel::Tolerance(analysis::PartTolerances base) const {
    base.resistorPercent = resistors_->value();
    base.capacitorPercent = capacitors_->value();
    base.potTrackPercent = tracks_->value();
    base.taperSpreadPercent = taperSpread_->value();
    return base;
}

} // namespace sorvane::response
