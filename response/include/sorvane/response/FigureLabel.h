// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QLabel>

namespace sorvane::response {

// One figure of the response window: its text as shown, the number itself in
// the "value" property (for whoever reads the window without parsing text)
// and, for screen readers, a name that carries the value beside the caption:
// "Loss at 1 kHz, knobs at centre: 21.7 dB".
class FigureLabel : public QLabel {
public:
    FigureLabel(const QString& caption, QWidget* parent);

    const QString& Caption() const { return caption_; }
    void Set(const QString& text, double value);
    void Clear();

private:
    QString caption_;
};

} // namespace sorvane::response
