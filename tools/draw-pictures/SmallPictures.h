// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "Canvas.h"

namespace sorvane::pictures {

// The 16 × 16 menu pictures and the 32 × 32 program icon, all in the sixteen
// standard colours. In the menu pictures the colour of the lower-left pixel
// (silver) is the background, meant to be shown as transparent.
class SmallPictures {
public:
    static Canvas lightBulb();    // "Calculate!"
    static Canvas openDoor();     // "Output from program"
    static Canvas questionMark(); // "About program"
    static Canvas icon();
};

} // namespace sorvane::pictures
