// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/Enumerations.h"
#include "sorvane/platform/TComponent.h"
#include "sorvane/platform/TFont.h"

#include <QPointer>
#include <QWidget>

namespace sorvane::platform {

class TLabel;

// A component that is a rectangle of the form's client area. It keeps the
// designed state (place, size, hint, cursor, colour, font, visibility) and
// mirrors it onto the Qt widget it wraps; the widget is created by the
// derived class as a child of the form's client area, so creation order
// decides which control is drawn on top and gets the mouse.
class TControl : public TComponent {
public:
    TControl(TForm& owner, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return widget_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    const TFont& Font() const { return font_; }

    void SetProperty(const DesignProperty& property) override;

    // The label whose caption names this control for assistive technology,
    // as the caption beside it names it for the eye; none by default.
    const TLabel* CaptionLabel() const { return captionLabel_; }
    void SetCaptionLabel(const TLabel* label);

    // Multiplies place and size by numerator / denominator, as a form does on
    // a screen of another density. A control with a font of its own scales
    // that font the same way; the others take the form's, which the form has
    // already scaled.
    virtual void ChangeScale(int numerator, int denominator);

protected:
    // Hooks for controls whose look depends on font or colour.
    virtual void FontChanged();
    virtual void ColorChanged();
    // Called when the control is shown or hidden, before the widget is.
    virtual void VisibleChanged() {}
    // Called when the control gets another caption label.
    virtual void CaptionLabelChanged() {}
    // The font the widget shows the control's font with.
    virtual QFont WidgetFont() const;

private:
    void ApplyHint();

    QPointer<QWidget> widget_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    QString hint_;
    bool showHint_ = false;
    TCursor cursor_ = crDefault;
    bool visible_ = true;
    TColor color_;
    TFont font_;
    // Until the design states a font of its own, the control shows the form's.
    bool parentFont_ = true;
    const TLabel* captionLabel_ = nullptr;
};

} // namespace sorvane::platform
