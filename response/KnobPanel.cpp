// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/KnobPanel.h"

#include "sorvane/response/NamedComboBox.h"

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

// The tapers offered: the catalogue letters first (A log, B linear, C
// reverse log, as analysis::Taper knows them), then the log laws
// catalogues quote by their share at centre.
struct TaperChoice {
    char letter; // 0: none
    double midShare;
};
constexpr std::array<TaperChoice, 6> kTapers = {
    {{'A', 0.0}, {'B', 0.0}, {'C', 0.0}, {0, 0.15}, {0, 0.20}, {0, 0.30}}};

analysis::Taper TaperOf(const TaperChoice& choice) {
    return choice.letter != 0 ? analysis::Taper::fromCatalogueLetter(choice.letter).value()
                              : analysis::Taper(choice.midShare);
}

// "Log 10 % (A)", "Linear (B)", "Reverse log 90 % (C)", "Log 15 %".
QString TaperText(const analysis::Taper& taper, char letter) {
    QString text;
    if (taper.isLinear()) {
        text = QStringLiteral("Linear");
    } else {
        text = QStringLiteral("%1 %2 %")
                   .arg(taper.midShare() > analysis::Taper::kLinearMidShare
                            ? QStringLiteral("Reverse log")
                            : QStringLiteral("Log"))
                   .arg(100.0 * taper.midShare());
    }
    return letter != 0 ? text + QStringLiteral(" (%1)").arg(QChar::fromLatin1(letter)) : text;
}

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

    trebleTaper_ = AddTaperBox("trebleTaper", QStringLiteral("Treble pot taper"),
                               ResponseSession::Knob::Treble);
    bassTaper_ =
        AddTaperBox("bassTaper", QStringLiteral("Bass pot taper"), ResponseSession::Knob::Bass);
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
                                  ResponseSession::Knob knob) {
    auto* box = new NamedComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    for (const TaperChoice& choice : kTapers) {
        const analysis::Taper taper = TaperOf(choice);
        box->addItem(TaperText(taper, choice.letter), taper.midShare());
    }
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, knob](int index) {
        emit TaperChosen(knob, analysis::Taper(box->itemData(index).toDouble()));
    });
    return box;
}

void KnobPanel::ShowTaper(QComboBox* box, const analysis::Taper& taper) {
    int index = box->findData(taper.midShare());
    if (index < 0) {
        // A taper remembered from elsewhere stays as it was chosen.
        box->addItem(TaperText(taper, 0), taper.midShare());
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace sorvane::response
