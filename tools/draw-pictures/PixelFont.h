// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdint>
#include <string_view>

#include "Canvas.h"

namespace sorvane::pictures {

// A 5 × 7 pixel font with two rows of descender, holding just the characters
// the schematic writes. Text is drawn one pixel per dot, so it looks the same
// everywhere, whatever fonts a machine has.
class PixelFont {
public:
    static constexpr int cellHeight = 9; // 7 rows above the baseline, 2 below
    static constexpr int ascent = 7;

    // Width of the text in pixels, one blank column between characters.
    static int width(std::string_view text);

    // Left to right; (left, top) is the top-left corner of the first cell.
    static void write(Canvas& canvas, int left, int top, std::string_view text,
                      std::uint8_t colour);
    // Turned a quarter turn anticlockwise, read from the bottom upwards;
    // (left, bottom) is the bottom-left corner of the first cell.
    static void writeUpwards(Canvas& canvas, int left, int bottom, std::string_view text,
                             std::uint8_t colour);
};

} // namespace sorvane::pictures
