// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "PixelFont.h"

#include <array>
#include <stdexcept>
#include <string>

namespace sorvane::pictures {
namespace {

// Draws text on a Canvas from a small built-in table of glyphs, either left to right or turned to
// read upwards. Both writers look up each character, plot only its ink and then move on by the
// glyph's width plus one blank pixel, the same step width uses to measure. Background pixels stay
// as they were. A character absent from the table throws, as does ink outside the canvas, and
// whatever was drawn before that remains.
struct Glyph {
    char character;
    std::array<std::string_view, PixelFont::cellHeight> rows;
};

// '#' is ink. Every row of a glyph has the glyph's width.
// clang-format off
constexpr std::array glyphs{
    Glyph{'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", ".....", "....."}},
    Glyph{'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###", "...", "..."}},
    Glyph{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    Glyph{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", ".....", "....."}},
    Glyph{'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    Glyph{'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    Glyph{'t', {"....", ".#..", "###.", ".#..", ".#..", ".#..", "..##", "....", "...."}},
    Glyph{'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....", "....."}},
    Glyph{'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    Glyph{'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", ".....", "....."}},
    Glyph{'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###.", ".....", "....."}},
    Glyph{'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", ".....", "....."}},
    Glyph{'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", ".....", "....."}},
};
// clang-format on

const Glyph& glyph(char character) {
    // The reference points into the constant table, so callers may keep it. Upper and lower case
    // are separate entries.
    for (const Glyph& candidate : glyphs) {
        if (candidate.character == character) {
            return candidate;
        }
    }
    throw std::invalid_argument(std::string("the pixel font has no '") + character + "'");
}

// The first row speaks for the whole glyph, so a shorter row below it would be read past its end.
int glyphWidth(const Glyph& g) {
    return static_cast<int>(g.rows[0].size());
}

} // namespace

int PixelFont::width(std::string_view text) {
    int total = 0;
    for (const char c : text) {
        total += glyphWidth(glyph(c)) + 1;
    }
    // The gap after the last glyph is not counted: "In" gives 3 + 1 + 5 + 1 - 1 = 9. Empty text
    // would otherwise come out as -1.
    return text.empty() ? 0 : total - 1;
}

// The given corner is the top left of the first glyph's cell, not its baseline; the tail of a 'p'
// reaches rows 7 and 8 below top.
void PixelFont::write(Canvas& canvas, int left, int top, std::string_view text,
                      std::uint8_t colour) {
    int x = left;
    for (const char c : text) {
        const Glyph& g = glyph(c);
        for (int row = 0; row < cellHeight; ++row) {
            for (int column = 0; column < glyphWidth(g); ++column) {
                if (g.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                    '#') {
                    canvas.plot(x + column, top + row, colour);
                }
            }
        }
        x += glyphWidth(g) + 1;
    }
}

// This is a quarter turn anticlockwise: the tops of the letters face left and the text climbs from
// the bottom row. In "In", the 'n' has an advance of 4, so its first column falls on row bottom -
// 4. The text spans as many rows as width returns, ending at bottom - width + 1, and tails such as
// that of 'p' extend to the right.
void PixelFont::writeUpwards(Canvas& canvas, int left, int bottom, std::string_view text,
                             std::uint8_t colour) {
    // A glyph's row r lands in column left + r; its column c in row
    // bottom - (advance + c).
    int advance = 0;
    for (const char c : text) {
        const Glyph& g = glyph(c);
        for (int row = 0; row < cellHeight; ++row) {
            for (int column = 0; column < glyphWidth(g); ++column) {
                if (g.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                    '#') {
                    canvas.plot(left + row, bottom - (advance + column), colour);
                }
            }
        }
        advance += glyphWidth(g) + 1;
    }
}

} // namespace sorvane::pictures
