// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TControl.h"

#include "ClassicLook.h"
#include "MulDiv.h"
#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TForm.h"

namespace sorvane::platform {

// A control starts with the form's font and colour, as a design that does
// not state its own expects.
TControl::TControl(TForm& owner, QWidget* widget)
    : TComponent(&owner), widget_(widget), color_(owner.Color()), font_(owner.Font()) {
    // Controls take no focus by default; one that accepts input, such as TEdit, sets its own
    // policy after this constructor.
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setFont(font_.ToQFont());
    GiveClassicLook(*widget_);
}

TControl::~TControl() {
    delete widget_.data();
}

// The bounds are also kept here, so that a single one can be changed, or all of them scaled,
// without asking the widget.
void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    widget_->setGeometry(left, top, width, height);
}

void TControl::SetHint(const QString& hint) {
    hint_ = hint;
    ApplyHint();
}

void TControl::SetShowHint(bool showHint) {
    showHint_ = showHint;
    ApplyHint();
}

// ShowHint governs the tool tip alone: an empty text turns it off, while screen readers get the
// hint either way.
void TControl::ApplyHint() {
    widget_->setToolTip(showHint_ ? hint_ : QString());
    widget_->setAccessibleDescription(hint_);
}

void TControl::SetCaptionLabel(const TLabel* label) {
    captionLabel_ = label;
    CaptionLabelChanged();
}

// With crDefault the widget goes back to showing its parent's cursor.
void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (cursor == crDefault) {
        widget_->unsetCursor();
    } else {
        widget_->setCursor(ToQtCursor(cursor));
    }
}

// The new state is stored before VisibleChanged() runs, and the widget itself follows last.
void TControl::SetVisible(bool visible) {
    visible_ = visible;
    VisibleChanged();
    widget_->setVisible(visible);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    ColorChanged();
}

// Goes through WidgetFont(), so a class that adjusts the font, as TEdit does, overrides that
// alone.
void TControl::FontChanged() {
    widget_->setFont(WidgetFont());
}

QFont TControl::WidgetFont() const {
    return font_.ToQFont();
}

void TControl::ColorChanged() {
    widget_->update();
}

// Derived classes handle their own names first and pass the rest on, so a name unknown here is
// rejected under the actual class's name. Each bound arrives separately and leaves the other three
// as they were.
void TControl::SetProperty(const DesignProperty& property) {
    const std::string& name = property.Name();
    if (name == "Left") {
        SetBounds(property.AsInt(), top_, width_, height_);
    } else if (name == "Top") {
        SetBounds(left_, property.AsInt(), width_, height_);
    } else if (name == "Width") {
        SetBounds(left_, top_, property.AsInt(), height_);
    } else if (name == "Height") {
        SetBounds(left_, top_, width_, property.AsInt());
    } else if (name == "Hint") {
        SetHint(property.AsString());
    } else if (name == "ShowHint") {
        SetShowHint(property.AsBool());
    } else if (name == "Cursor") {
        SetCursor(property.AsEnum(CursorFromName));
    } else if (name == "Visible") {
        SetVisible(property.AsBool());
    } else if (name == "Color") {
        SetColor(property.AsEnum(ColorFromName));
    } else if (name == "ParentFont" || name == "ParentColor") {
        // A stated font or colour already replaces the form's; the flags
        // are accepted so that a design may spell them out.
        property.AsBool();
    } else if (name.starts_with("Font.")) {
        // Cuts off the five characters of "Font.", so "Font.Height" reaches the font as "Height".
        // From here on ChangeScale() scales this font instead of copying the form's.
        font_.SetProperty(std::string_view(name).substr(5), property);
        parentFont_ = false;
        FontChanged();
    } else {
        property.RejectProperty(ClassName());
    }
}

void TControl::ChangeScale(int numerator, int denominator) {
    // TForm::ScaleToDensity() has already scaled the form's font, so it is copied as it is;
    // scaling it again would enlarge it twice.
    if (parentFont_) {
        font_ = Owner()->Font();
    } else {
        font_.SetHeight(MulDiv(font_.Height(), numerator, denominator));
    }
    // Rounded to the nearest pixel: going from 13 to 16, a width of 75 becomes 1200 / 13, or 92.
    SetBounds(MulDiv(left_, numerator, denominator), MulDiv(top_, numerator, denominator),
              MulDiv(width_, numerator, denominator), MulDiv(height_, numerator, denominator));
    FontChanged();
}

} // namespace sorvane::platform
