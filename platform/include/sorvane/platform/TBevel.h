// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/TControl.h"

namespace sorvane::platform {

// A one-pixel rectangular frame along the control's edges; the inside is
// left to whatever lies below. Raised: top and left edges in the button
// highlight colour, bottom and right in the button shadow colour; lowered:
// the two swapped.
class TBevel : public TControl {
public:
    explicit TBevel(TForm& owner);

    const char* ClassName() const override { return "TBevel"; }

    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

    void SetProperty(const DesignProperty& property) override;

private:
    TBevelStyle style_ = bsLowered;
};

} // namespace sorvane::platform
