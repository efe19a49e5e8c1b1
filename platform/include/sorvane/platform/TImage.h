// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/TControl.h"

#include <QImage>

namespace sorvane::platform {

// A picture drawn at its natural size at the top-left corner of the control;
// the rest of the area shows what lies below.
class TImage : public TControl {
public:
    explicit TImage(TForm& owner);

    const char* ClassName() const override { return "TImage"; }

    const QImage& Picture() const { return picture_; }
    const QString& PictureSource() const { return pictureSource_; }

    void SetProperty(const DesignProperty& property) override;

private:
    QImage picture_;
    QString pictureSource_;
};

} // namespace sorvane::platform
