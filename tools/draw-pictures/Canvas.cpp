// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "Canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace sorvane::pictures {

// Stores one palette index per pixel, row after row from the top, and starts with every pixel set
// to the ground colour. All the drawing methods end in plot, the one place that changes a pixel
// after construction, so its checks cover them all. Together with the check on the ground colour,
// this means each stored index has a palette entry, which colourAt relies on. A call that throws
// part way keeps the pixels it had already drawn.
Canvas::Canvas(int width, int height, std::vector<Rgb> palette, std::uint8_t ground)
    : width_(width), height_(height), palette_(std::move(palette)),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ground) {
    // The parameter has been moved from by now, so the size must come from the member. An empty
    // palette is always refused.
    if (ground >= palette_.size()) {
        throw std::invalid_argument("ground colour outside the palette");
    }
}

std::uint8_t Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the picture");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

std::uint8_t Canvas::index(Rgb colour) const {
    const auto found = std::find(palette_.begin(), palette_.end(), colour);
    if (found == palette_.end()) {
        throw std::invalid_argument("colour missing from the palette");
    }
    // With duplicate colours the first entry wins. The result fits a byte as long as the palette
    // has at most 256 entries.
    return static_cast<std::uint8_t>(found - palette_.begin());
}

// Drawing outside the picture is a mistake in the drawing, not clipping.
void Canvas::plot(int x, int y, std::uint8_t index) {
    // Checking x separately matters: on a canvas 16 wide, (16, 0) would otherwise land on the
    // pixel of (0, 1).
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("drawing outside the picture at " + std::to_string(x) + "," +
                                std::to_string(y));
    }
    if (index >= palette_.size()) {
        throw std::invalid_argument("colour index outside the palette");
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = index;
}

void Canvas::horizontal(int x0, int x1, int y, std::uint8_t index) {
    // The ends may come in either order; equal ends draw one pixel.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        plot(x, y, index);
    }
}

void Canvas::vertical(int x, int y0, int y1, std::uint8_t index) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        plot(x, y, index);
    }
}

void Canvas::frame(int left, int top, int right, int bottom, std::uint8_t index) {
    horizontal(left, right, top, index);
    horizontal(left, right, bottom, index);
    vertical(left, top, bottom, index);
    vertical(right, top, bottom, index);
}

void Canvas::fill(int left, int top, int right, int bottom, std::uint8_t index) {
    // Rows are not reordered as columns are: top below bottom draws nothing.
    for (int y = top; y <= bottom; ++y) {
        horizontal(left, right, y, index);
    }
}

void Canvas::art(int left, int top, const std::vector<std::string_view>& rows,
                 const std::map<char, std::uint8_t>& legend) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const auto found = legend.find(rows[row][column]);
            // Characters outside the legend never reach plot, so blank parts of a row may extend
            // past the picture without throwing. Rows may also differ in length.
            if (found != legend.end()) {
                plot(left + static_cast<int>(column), top + static_cast<int>(row), found->second);
            }
        }
    }
}

} // namespace sorvane::pictures
