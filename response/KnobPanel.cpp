// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/KnobPanel.h"

#include "sorvane/response/NamedComboBox.h"

#include "sorvane/analysis/Words.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <array>
#include <cmath>

namespace sorvane::response {

namespace {

QString PercentText(int percent) {
    return QStringLiteral("%1 %").arg(percent);
}

} // namespace

KnobPanel::KnobPanel(char separator, QWidget* parent)
    : QGroupBox(QStringLiteral("Knobs"), parent), separator_(separator) {
    setObjectName(QStringLiteral("knobs"));
    treble_ = AddSlider(QStringLiteral("&Treble"), session::Session::Knob::Treble, trebleText_);
    bass_ = AddSlider(QStringLiteral("&Bass"), session::Session::Knob::Bass, bassText_);
    treble_->setObjectName(QStringLiteral("treble"));
    bass_->setObjectName(QStringLiteral("bass"));

    trebleTaper_ = AddTaperBox("trebleTaper", QStringLiteral("Treble pot taper"),
                               session::Session::Knob::Treble);
    bassTaper_ =
        AddTaperBox("bassTaper", QStringLiteral("Bass pot taper"), session::Session::Knob::Bass);
    // One box under the other, each named for its pot, across the whole
    // panel: beside each other and behind the caption column they made the
    // panel wider than half a laptop screen at 150 %. (No letter is left for
    // the bass box's own Alt key; Tab reaches it from the treble box.)
    auto* boxes = new QGridLayout();
    boxes->setContentsMargins(0, 0, 0, 0);
    auto* trebleCaption = new QLabel(QStringLiteral("Treble ta&per"), this);
    trebleCaption->setBuddy(trebleTaper_);
    boxes->addWidget(trebleCaption, 0, 0);
    boxes->addWidget(trebleTaper_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Bass taper"), this), 1, 0);
    boxes->addWidget(bassTaper_, 1, 1);
    boxes->setColumnStretch(1, 1);
    static_cast<QFormLayout*>(layout())->addRow(boxes);
    SetChoices(session::Session::Defaults().conditions);
}

QSlider* KnobPanel::AddSlider(const QString& caption, session::Session::Knob knob, QLabel*& text) {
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
    const QSignalBlocker trebleTaperBlocker(trebleTaper_);
    const QSignalBlocker bassTaperBlocker(bassTaper_);
    treble_->setValue(static_cast<int>(std::lround(conditions.treblePercent)));
    bass_->setValue(static_cast<int>(std::lround(conditions.bassPercent)));
    trebleText_->setText(PercentText(treble_->value()));
    bassText_->setText(PercentText(bass_->value()));
    ShowTaper(trebleTaper_, conditions.trebleTaper);
    ShowTaper(bassTaper_, conditions.bassTaper);
}

} // namespace sorvane::response

namespace sorvane::response {

QComboBox* KnobPanel::AddTaperBox(const char* name, const QString& accessibleName,
                                  session::Session::Knob knob) {
    auto* box = new NamedComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    for (const double share : analysis::kOfferedTaperShares) {
        box->addItem(TaperText(analysis::Taper(share)), share);
    }
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, knob](int index) {
        emit TaperChosen(knob, analysis::Taper(box->itemData(index).toDouble()));
    });
    return box;
}

// The name every front end gives the law: "reverse log 90 % (C)".
QString KnobPanel::TaperText(const analysis::Taper& taper) const {
    return QString::fromStdString(analysis::TaperName(taper, separator_));
}

void KnobPanel::ShowTaper(QComboBox* box, const analysis::Taper& taper) const {
    int index = box->findData(taper.midShare());
    if (index < 0) {
        // A taper remembered from elsewhere stays as it was chosen.
        box->addItem(TaperText(taper), taper.midShare());
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace sorvane::response
