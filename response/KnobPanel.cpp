// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/KnobPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <array>
#include <cmath>

namespace sorvane::response {

namespace {

struct TaperChoice {
    const char* name;
    double midShare;
};
constexpr std::array<TaperChoice, 5> kTapers = {{{"Linear", 0.5},
                                                 {"Log 10 %", 0.10},
                                                 {"Log 15 %", 0.15},
                                                 {"Log 20 %", 0.20},
                                                 {"Log 30 %", 0.30}}};

QString PercentText(int percent) {
    return QStringLiteral("%1 %").arg(percent);
}

} // namespace

KnobPanel::KnobPanel(QWidget* parent) : QGroupBox(QStringLiteral("Knobs"), parent) {
    setObjectName(QStringLiteral("knobs"));
    treble_ = AddSlider(QStringLiteral("&Treble"), ResponseSession::Knob::Treble, trebleText_);
    bass_ = AddSlider(QStringLiteral("&Bass"), ResponseSession::Knob::Bass, bassText_);
    treble_->setObjectName(QStringLiteral("treble"));
    bass_->setObjectName(QStringLiteral("bass"));

    taper_ = new QComboBox(this);
    taper_->setObjectName(QStringLiteral("taper"));
    taper_->setAccessibleName(QStringLiteral("Pot taper"));
    for (const TaperChoice& choice : kTapers) {
        taper_->addItem(QString::fromLatin1(choice.name), choice.midShare);
    }
    auto* caption = new QLabel(QStringLiteral("Ta&per"), this);
    caption->setBuddy(taper_);
    captions_.push_back(caption);
    static_cast<QFormLayout*>(layout())->addRow(caption, taper_);
    connect(taper_, &QComboBox::currentIndexChanged, this, [this](int index) {
        emit TaperChosen(analysis::Taper(taper_->itemData(index).toDouble()));
    });
    SetChoices(ResponseSession::Defaults().conditions);
}

QSlider* KnobPanel::AddSlider(const QString& caption, ResponseSession::Knob knob, QLabel*& text) {
    if (layout() == nullptr) {
        new QFormLayout(this);
    }
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setAccessibleName(QString(caption).remove(u'&'));
    text = new QLabel(PercentText(100), this);
    text->setTextFormat(Qt::PlainText);
    // Room for "100 %" in the font in use, so the slider never jumps.
    text->setMinimumWidth(text->sizeHint().width());
    auto* row = new QHBoxLayout();
    row->addWidget(slider, 1);
    row->addWidget(text);
    auto* label = new QLabel(caption, this);
    label->setBuddy(slider);
    captions_.push_back(label);
    static_cast<QFormLayout*>(layout())->addRow(label, row);
    connect(slider, &QSlider::valueChanged, this, [this, knob, text](int value) {
        text->setText(PercentText(value));
        emit KnobMoved(knob, value);
    });
    return slider;
}

void KnobPanel::SetChoices(const analysis::Conditions& conditions) {
    const QSignalBlocker trebleBlocker(treble_);
    const QSignalBlocker bassBlocker(bass_);
    const QSignalBlocker taperBlocker(taper_);
    treble_->setValue(static_cast<int>(std::lround(conditions.treblePercent)));
    bass_->setValue(static_cast<int>(std::lround(conditions.bassPercent)));
    trebleText_->setText(PercentText(treble_->value()));
    bassText_->setText(PercentText(bass_->value()));
    int index = taper_->findData(conditions.taper.midShare());
    if (index < 0) {
        // A taper remembered from elsewhere stays as it was chosen.
        taper_->addItem(QStringLiteral("Log %1 %").arg(100.0 * conditions.taper.midShare()),
                        conditions.taper.midShare());
        index = taper_->count() - 1;
    }
    taper_->setCurrentIndex(index);
}

} // namespace sorvane::response
