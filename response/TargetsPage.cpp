// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/TargetsPage.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/response/AnnouncedLabel.h"
#include "sorvane/response/NumberText.h"
#include "sorvane/response/QuantityField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace sorvane::response {

// Takes the targets for bass, treble and centre flatness in five fields and shows the design found
// for them; the designing itself is done elsewhere. An edit is reported by TargetsEdited alone,
// after which the window reads all the fields together through Targets and answers with Refuse,
// giving a reason or an empty string. Use is switched on only by ShowDesign with a design;
// ShowWorking, a refusal with a reason and ShowDesign without a design switch it off. Design is
// switched separately, by SetDesignEnabled.
TargetsPage::TargetsPage(char separator, QWidget* parent) : QWidget(parent), separator_(separator) {
    setObjectName(QStringLiteral("targetsPage"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    // The grid has to be the first item of the layout, and be there before the first AddField,
    // which looks it up as item 0.
    layout->addLayout(grid);
    // The letters left by the window's own controls and the tabs.
    using Kind = analysis::QuantityKind;
    const QString decibels = QStringLiteral("decibels");
    const QString hertz = QStringLiteral("hertz");
    bassDb_ = AddField("bassTargetDb", QStringLiteral("Bass b&oost and cut (dB)"), Kind::Number,
                       decibels, 0);
    bassHz_ =
        AddField("bassTargetHz", QStringLiteral("Bass fre&quency (Hz)"), Kind::Frequency, hertz, 1);
    trebleDb_ = AddField("trebleTargetDb", QStringLiteral("Treble boost an&d cut (dB)"),
                         Kind::Number, decibels, 2);
    trebleHz_ = AddField("trebleTargetHz", QStringLiteral("Treble frequency (H&z)"),
                         Kind::Frequency, hertz, 3);
    flatWithin_ = AddField("flatWithin", QStringLiteral("Centre flat &within (dB)"), Kind::Number,
                           decibels, 4);
    flatWithin_->SetAcceptedForms(
        QStringLiteral("Peak to peak of the curve with both knobs at centre, 20 Hz to 20 kHz"));

    design_ = new QPushButton(QStringLiteral("Des&ign"), this);
    design_->setObjectName(QStringLiteral("designToTargets"));
    design_->setToolTip(QStringLiteral("Find R2, R4, R5 and C1 to C4 for the targets; the pots "
                                       "and the values set by hand stay"));
    use_ = new QPushButton(QStringLiteral("Use these values"), this);
    use_->setObjectName(QStringLiteral("useDesignedValues"));
    use_->setToolTip(QStringLiteral("The designed values on the values page"));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(design_);
    buttons->addWidget(use_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    result_ = new AnnouncedLabel(QStringLiteral("Design to targets"), this);
    result_->setObjectName(QStringLiteral("targetResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);
    layout->addStretch(1);

    connect(design_, &QPushButton::clicked, this, &TargetsPage::DesignRequested);
    connect(use_, &QPushButton::clicked, this, &TargetsPage::UseRequested);
    // The fields start from the defaults of Targets, and the call after it, with no design, leaves
    // Use off and the prompt in the result. Both need the widgets made above.
    SetTargets(analysis::Targets{});
    ShowDesign(nullptr, analysis::kDefaultResistorSeries, analysis::kDefaultCapacitorSeries);
}

QuantityField* TargetsPage::AddField(const char* name, const QString& caption,
                                     analysis::QuantityKind kind, const QString& unitName,
                                     int row) {
    auto* field = new QuantityField(QString(), separator_, false, this);
    field->setObjectName(QString::fromLatin1(name));
    field->SetKind(kind, false);
    field->SetUnitName(unitName);
    // The ampersand only marks the shortcut letter, so "Bass b&oost and cut (dB)" is named "Bass
    // boost and cut (dB)".
    field->setAccessibleName(QString(caption).remove(u'&'));
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    // Neither cast is checked: the page's layout must be the QVBoxLayout made in the constructor,
    // with the grid as its first item.
    auto* grid = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0));
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    // One signal serves all the fields, since the receiver reads them all back through Targets and
    // need not know which changed.
    connect(field, &QuantityField::ValueEdited, this, &TargetsPage::TargetsEdited);
    return field;
}

void TargetsPage::SetTargets(const analysis::Targets& targets) {
    const auto number = [this](double value) {
        return QString::fromStdString(analysis::FormatNumber(value, 6, separator_));
    };
    bassDb_->SetText(number(targets.bass.db));
    bassHz_->SetText(FieldText(targets.bass.hz, separator_));
    trebleDb_->SetText(number(targets.treble.db));
    trebleHz_->SetText(FieldText(targets.treble.hz, separator_));
    flatWithin_->SetText(number(targets.flatWithinDb));
    // New targets replace what was typed, so a refusal of the old text goes with it.
    Refuse(QString());
}

// Reads the fields over a copy of base. A field without a value leaves base's number standing:
// with 100 Hz in base and no value in the bass frequency field, the result still says 100 Hz. The
// window passes the session's present targets, so such a field changes nothing.
analysis::Targets TargetsPage::Targets(analysis::Targets base) const {
    const auto read = [](const QuantityField* field, double& value) {
        if (field->Value()) {
            value = *field->Value();
        }
    };
    read(bassDb_, base.bass.db);
    read(bassHz_, base.bass.hz);
    read(trebleDb_, base.treble.db);
    read(trebleHz_, base.treble.hz);
    read(flatWithin_, base.flatWithinDb);
    return base;
}

void TargetsPage::Refuse(const QString& reason) {
    // The reason is put on the field being typed in, taken to be the one with the focus, and
    // cleared from the others. If none has the focus, as may happen when a design fails later, the
    // reason shows in the result alone.
    for (QuantityField* field : {bassDb_, bassHz_, trebleDb_, trebleHz_, flatWithin_}) {
        field->SetRefusal(field->hasFocus() ? reason : QString());
    }
    // An empty reason clears the fields but leaves the result and Use as they are; a following
    // ShowDesign or ShowWorking brings those up to date.
    if (!reason.isEmpty()) {
        result_->Announce(reason);
        use_->setEnabled(false);
    }
}

void TargetsPage::ShowWorking() {
    result_->Announce(QStringLiteral("Designing\u2026"));
    // The result no longer shows a design, so there are no values on view to use until ShowDesign
    // is called with one.
    use_->setEnabled(false);
}

void TargetsPage::SetDesignEnabled(bool enabled) {
    design_->setEnabled(enabled);
}

// The design is read only during the call and the pointer is not kept, so it need not outlive it.
// Null means there is none for the present targets.
void TargetsPage::ShowDesign(const analysis::TargetDesign* design, analysis::Series resistors,
                             analysis::Series capacitors) {
    use_->setEnabled(design != nullptr);
    if (design == nullptr) {
        result_->Announce(QStringLiteral("Choose Design to find the values for these targets."));
        return;
    }
    QStringList lines;
    for (const std::string& line :
         analysis::TargetDesignLines(*design, resistors, capacitors, separator_)) {
        lines.append(QString::fromStdString(line));
    }
    // The lines are joined so that the result is announced once, as a whole, and not line by line.
    result_->Announce(lines.join(u'\n'));
}

} // namespace sorvane::response
