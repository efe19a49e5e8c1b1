// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/TControl.h"

namespace sorvane::platform {

// A line of text that paints its own background in its colour, left-aligned,
// on one line, and by default sizes itself to its text. Screen readers read
// its caption as static text; a label with a caption label (a result beside
// its caption) is named by that caption and read its own as its text.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);

    const char* ClassName() const override { return "TLabel"; }

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // A warning: assistive technology is told it is an alert, and is alerted
    // whenever it is shown.
    bool Alert() const { return alert_; }
    void SetAlert(bool alert);

    void SetProperty(const DesignProperty& property) override;
    void Loaded() override;
    void ChangeScale(int numerator, int denominator) override;

protected:
    void FontChanged() override;
    void VisibleChanged() override;

private:
    void AdjustSize();
    void FitToCaption();

    QString caption_;
    bool autoSize_ = true;
    bool alert_ = false;
    // Hidden, the label is not measured until it is shown.
    bool sizeStale_ = false;
};

} // namespace sorvane::platform
