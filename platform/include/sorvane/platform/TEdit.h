// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/TControl.h"

class QLineEdit;

namespace sorvane::platform {

// A single-line input field. It is the one kind of control that takes the
// keyboard focus; its length is limited only when the design says so.
class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);

    const char* ClassName() const override { return "TEdit"; }

    QString Text() const;
    void SetText(const QString& text);

    int TabOrder() const { return tabOrder_; }
    // 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength);

    void SetFocus();

    void SetProperty(const DesignProperty& property) override;
    void Loaded() override;

protected:
    void FontChanged() override;
    void ColorChanged() override;
    QFont WidgetFont() const override;
    void CaptionLabelChanged() override;

private:
    QLineEdit* LineEdit() const;
    void ApplyFont();
    void ApplyAccessibleName();

    int tabOrder_ = 0;
    int maxLength_ = 0;
};

} // namespace sorvane::platform
