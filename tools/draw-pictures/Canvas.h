// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "Rgb.h"

namespace sorvane::pictures {

// A picture of palette indices. Everything is drawn pixel by pixel with
// integer coordinates, so the same source always gives the same bits on every
// machine: no anti-aliasing, no fonts, no platform rasteriser.
class Canvas {
public:
    Canvas(int width, int height, std::vector<Rgb> palette, std::uint8_t ground);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Rgb>& palette() const { return palette_; }
    std::uint8_t at(int x, int y) const;
    Rgb colourAt(int x, int y) const { return palette_[at(x, y)]; }

    // Palette index of a colour; throws when the palette lacks it.
    std::uint8_t index(Rgb colour) const;

    void plot(int x, int y, std::uint8_t index);
    // Both ends are included.
    void horizontal(int x0, int x1, int y, std::uint8_t index);
    void vertical(int x, int y0, int y1, std::uint8_t index);
    void frame(int left, int top, int right, int bottom, std::uint8_t index);
    void fill(int left, int top, int right, int bottom, std::uint8_t index);

    // Pixel art: one string per row; each character is looked up in the
    // legend, and a character missing from it leaves the pixel as it was.
    void art(int left, int top, const std::vector<std::string_view>& rows,
             const std::map<char, std::uint8_t>& legend);

private:
    int width_;
    int height_;
    std::vector<Rgb> palette_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace sorvane::pictures
