// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <vector>

#include "Rgb.h"

namespace sorvane::pictures {

// The colour tables the bitmaps are stored with.
class Palettes {
public:
    // The sixteen colours of a 4-bit Windows bitmap, in their usual order.
    static std::vector<Rgb> sixteen();
    // 256 entries: the sixteen above, a 6 × 6 × 6 colour cube and 24 greys.
    static std::vector<Rgb> twoHundredFiftySix();
};

} // namespace sorvane::pictures
