// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Taper.h"
#include "sorvane/session/Session.h"

#include <QGroupBox>

#include <vector>

class QComboBox;
class QLabel;
class QSlider;

namespace sorvane::response {

// The knobs: treble and bass sliders with their positions in percent, and
// each pot's taper, the catalogue letter beside the share where there is one.
class KnobPanel : public QGroupBox {
    Q_OBJECT

public:
    // The taper names are written with the decimal separator given.
    KnobPanel(char separator, QWidget* parent);

    // Shows the choices without signalling them back.
    void SetChoices(const analysis::Conditions& conditions);
    QSlider* Treble() const { return treble_; }
    // The row captions, for lining them up with the other boxes'.
    const std::vector<QLabel*>& Captions() const { return captions_; }

signals:
    void KnobMoved(session::Session::Knob knob, int percent);
    void TaperChosen(sorvane::session::Session::Knob knob, analysis::Taper taper);

private:
    QSlider* AddSlider(const QString& caption, session::Session::Knob knob, QLabel*& text);
    QComboBox* AddTaperBox(const char* name, const QString& accessibleName,
                           session::Session::Knob knob);
    void ShowTaper(QComboBox* box, const analysis::Taper& taper) const;
    QString TaperText(const analysis::Taper& taper) const;

    QSlider* treble_ = nullptr;
    QSlider* bass_ = nullptr;
    QLabel* trebleText_ = nullptr;
    QLabel* bassText_ = nullptr;
    QComboBox* trebleTaper_ = nullptr;
    QComboBox* bassTaper_ = nullptr;
    std::vector<QLabel*> captions_;
    char separator_;
};

} // namespace sorvane::response
