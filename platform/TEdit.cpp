// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TEdit.h"

#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TForm.h"
#include "sorvane/platform/TLabel.h"

#include <QLineEdit>
#include <limits>

namespace sorvane::platform {

TEdit::TEdit(TForm& owner) : TControl(owner, new QLineEdit(owner.ClientArea())) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
    SetMaxLength(0);
    // The base class could not yet reach this class's font and colours; in a
    // design being read, Loaded() applies them.
    FontChanged();
}

QLineEdit* TEdit::LineEdit() const {
    return static_cast<QLineEdit*>(Widget());
}

QString TEdit::Text() const {
    return LineEdit()->text();
}

void TEdit::SetText(const QString& text) {
    LineEdit()->setText(text);
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    // Qt's own default would cut a pasted text at 32767 characters.
    LineEdit()->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
}

// Entering the field selects its text, so that typing replaces the value
// rather than extending it.
void TEdit::SetFocus() {
    Widget()->setFocus(Qt::OtherFocusReason);
    LineEdit()->selectAll();
}

void TEdit::SetProperty(const DesignProperty& property) {
    const std::string& name = property.Name();
    if (name == "Text") {
        SetText(property.AsString());
    } else if (name == "TabOrder") {
        tabOrder_ = property.AsInt();
    } else if (name == "MaxLength") {
        SetMaxLength(property.AsInt());
    } else {
        TControl::SetProperty(property);
        if (name == "Hint") {
            ApplyAccessibleName();
        }
    }
}

// While the form reads its design, the font arrives one property at a time,
// and the line edit lays its text out again with each state, loading a font
// for it that the field never shows. Loaded() applies the font once it is in.
void TEdit::FontChanged() {
    if (Owner()->Loading()) {
        return;
    }
    ApplyFont();
}

void TEdit::Loaded() {
    ApplyFont();
}

void TEdit::ApplyFont() {
    TControl::FontChanged();
    ColorChanged();
}

// What a user types or pastes may hold characters the design's face lacks:
// they are taken from another face rather than shown as boxes. The strategy is
// stated, not left unset, or the field would inherit the form's.
QFont TEdit::WidgetFont() const {
    QFont font = TControl::WidgetFont();
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

void TEdit::CaptionLabelChanged() {
    ApplyAccessibleName();
}

// Screen readers name the field by its caption, else by its hint; its value
// is the text.
void TEdit::ApplyAccessibleName() {
    Widget()->setAccessibleName(CaptionLabel() != nullptr ? CaptionLabel()->Caption() : Hint());
}

void TEdit::ColorChanged() {
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    palette.setColor(QPalette::Text, ToQColor(Font().Color()));
    Widget()->setPalette(palette);
}

} // namespace sorvane::platform
