// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/FigureLabel.h"

#include <QVariant>

namespace sorvane::response {

FigureLabel::FigureLabel(const QString& caption, QWidget* parent)
    : QLabel(parent), caption_(caption) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption_);
}

void FigureLabel::Set(const QString& text, double value) {
    setText(text);
    setProperty("value", value);
    setAccessibleName(caption_ + QStringLiteral(": ") + text);
}

void FigureLabel::Clear() {
    clear();
    setProperty("value", QVariant());
    setAccessibleName(caption_);
}

} // namespace sorvane::response
