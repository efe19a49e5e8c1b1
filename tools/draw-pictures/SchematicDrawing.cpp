// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "SchematicDrawing.h"

#include <string_view>
#include <vector>

#include "Palettes.h"
#include "PixelFont.h"

namespace sorvane::pictures {
namespace {

// The nets of the network, as they are drawn:
//   input  terminal (upper left) - top line - C1 top - R2 top
//   common terminals (lower left, lower right) - bottom line - C2 bottom - R4 bottom
//   output node (upper right) - output terminal, R1 wiper, R5 top
//   C1 bottom - R1 top;  R1 bottom - C2 top
//   R2 bottom - R3 top - C3 left;  R3 bottom - R4 top - C4 left
//   the wire right of R3: C3 right, C4 right, R3 wiper, R5 bottom
// The R1 wiper's wire crosses the bass branch above R2 without a dot: the two
// are not connected there.

constexpr int pictureWidth = 251;
constexpr int pictureHeight = 193;

constexpr int topLine = 16;     // signal line from the input terminal
constexpr int outputLine = 34;  // from the R1 wiper over to the output terminal
constexpr int bottomLine = 176; // common line
constexpr int leftTerminal = 14;
constexpr int rightTerminal = 236;

constexpr int trebleBranch = 52; // about a fifth of the width
constexpr int trebleWiperWire = 72;
constexpr int bassBranch = 130;    // the middle
constexpr int capacitorWire = 176; // the wire right of R3

// Resistors are rectangles 9 pixels wide centred on their wire.
constexpr int resistorHalfWidth = 4;

struct Span {
    int top;
    int bottom;
};

constexpr Span c1Plates{45, 51};
constexpr Span r1Body{70, 110};
constexpr int r1Wiper = 90;
constexpr Span c2Plates{130, 136};

constexpr Span r2Body{46, 72};
constexpr int r2r3Junction = 82;
constexpr Span r3Body{92, 128};
constexpr int r3Wiper = 110;
constexpr int r3r4Junction = 138;
constexpr Span r4Body{147, 167};
constexpr Span r5Body{46, 72};

// Capacitors lying across the bass branch: plates at these columns.
constexpr int sidewaysPlateLeft = 151;

// clang-format off
const std::vector<std::string_view> junctionDot{
    ".###.",
    "#####",
    "#####",
    "#####",
    ".###.",
};

const std::vector<std::string_view> terminalRing{
    ".###.",
    "#...#",
    "#...#",
    "#...#",
    ".###.",
};

// A wiper's arrowhead, pointing left at the resistor body.
const std::vector<std::string_view> leftArrow{
    "...#",
    "..##",
    ".###",
    "####",
    ".###",
    "..##",
    "...#",
};

// The treble (G) clef, 19 × 49.
const std::vector<std::string_view> trebleClef{
    "..........###......",
    ".........#####.....",
    ".........##.##.....",
    "........##...#.....",
    "........#....#.....",
    ".......##....#.....",
    ".......#.....#.....",
    ".......#....##.....",
    ".......#....##.....",
    ".......#...###.....",
    ".......#...##......",
    ".......#..###......",
    ".......#.###.......",
    "........####.......",
    "........###........",
    ".......####........",
    "......#####........",
    ".....######........",
    "....######.........",
    "...######..........",
    "...#####.#.........",
    "..#####..#.........",
    "..####...#.........",
    ".####....#.........",
    ".####....######....",
    "####....#########..",
    "####...##########..",
    "###....###########.",
    "###...####.#..#####",
    "###...###..#...####",
    "##....##...##...###",
    "##....##...##....##",
    "##....##....#....##",
    ".##...##....#....##",
    ".##....##...#....##",
    "..##....##..##..##.",
    "...##.......##..##.",
    "....##.......#.##..",
    ".....###....####...",
    ".......########....",
    ".............##....",
    ".............##....",
    ".............##....",
    ".............##....",
    ".......##....##....",
    "......####...##....",
    "......####..##.....",
    ".......######......",
    ".........##........",
};

// The bass (F) clef with its two dots, 18 × 20.
const std::vector<std::string_view> bassClef{
    "....######........",
    "..##....###.......",
    ".##......###...##.",
    ".##.......###.####",
    ".####.....###..##.",
    "#####.....####....",
    "#####.....####....",
    ".###......####....",
    "..........###..##.",
    ".........####.####",
    ".........###...##.",
    "........####......",
    "........###.......",
    ".......###........",
    "......###.........",
    ".....###..........",
    "....###...........",
    "...##.............",
    ".##...............",
    "#.................",
};
// clang-format on

void centred(Canvas& canvas, const std::vector<std::string_view>& art, int x, int y,
             std::uint8_t colour) {
    canvas.art(x - static_cast<int>(art[0].size()) / 2, y - static_cast<int>(art.size()) / 2, art,
               {{'#', colour}});
}

void resistor(Canvas& canvas, int x, Span body, std::uint8_t ink) {
    canvas.frame(x - resistorHalfWidth, body.top, x + resistorHalfWidth, body.bottom, ink);
}

// Two plates 17 pixels wide and 2 thick across a vertical wire.
void uprightCapacitor(Canvas& canvas, int x, Span plates, std::uint8_t ink) {
    canvas.fill(x - 8, plates.top, x + 8, plates.top + 1, ink);
    canvas.fill(x - 8, plates.bottom - 1, x + 8, plates.bottom, ink);
}

// Two plates 15 pixels high across a horizontal wire.
void sidewaysCapacitor(Canvas& canvas, int left, int y, std::uint8_t ink) {
    canvas.fill(left, y - 7, left + 1, y + 7, ink);
    canvas.fill(left + 5, y - 7, left + 6, y + 7, ink);
}

// A wiper arrow touching the right side of a resistor at height y, and its
// wire out to column `to`.
void wiper(Canvas& canvas, int x, int y, int to, std::uint8_t ink) {
    const int tip = x + resistorHalfWidth + 1;
    canvas.art(tip, y - 3, leftArrow, {{'#', ink}});
    canvas.horizontal(tip + 4, to, y, ink);
}

} // namespace

Canvas SchematicDrawing::draw() {
    Canvas canvas(pictureWidth, pictureHeight, Palettes::twoHundredFiftySix(), 15);
    const std::uint8_t ink = canvas.index({0, 0, 0});
    const std::uint8_t red = canvas.index({255, 0, 0});
    const std::uint8_t blue = canvas.index({0, 0, 255});

    // Terminals and the two long lines.
    centred(canvas, terminalRing, leftTerminal, topLine, ink);
    centred(canvas, terminalRing, leftTerminal, bottomLine, ink);
    centred(canvas, terminalRing, rightTerminal, bottomLine, ink);
    centred(canvas, terminalRing, rightTerminal, outputLine, ink);
    canvas.horizontal(leftTerminal + 3, bassBranch, topLine, ink);
    canvas.horizontal(leftTerminal + 3, rightTerminal - 3, bottomLine, ink);
    PixelFont::writeUpwards(canvas, 2, 109, "Input", red);
    PixelFont::writeUpwards(canvas, pictureWidth - 1 - PixelFont::cellHeight + 1, 121, "Output",
                            red);

    // Treble branch: top line - C1 - R1 - C2 - bottom line.
    canvas.vertical(trebleBranch, topLine, c1Plates.top, ink);
    uprightCapacitor(canvas, trebleBranch, c1Plates, ink);
    canvas.vertical(trebleBranch, c1Plates.bottom, r1Body.top, ink);
    resistor(canvas, trebleBranch, r1Body, ink);
    canvas.vertical(trebleBranch, r1Body.bottom, c2Plates.top, ink);
    uprightCapacitor(canvas, trebleBranch, c2Plates, ink);
    canvas.vertical(trebleBranch, c2Plates.bottom, bottomLine, ink);
    centred(canvas, junctionDot, trebleBranch, topLine, ink);
    centred(canvas, junctionDot, trebleBranch, bottomLine, ink);
    PixelFont::write(canvas, 30, c1Plates.top - 1, "C1", ink);
    PixelFont::write(canvas, trebleBranch + 8, r1Wiper + 6, "R1", ink);
    PixelFont::write(canvas, 30, c2Plates.top - 1, "C2", ink);
    canvas.art(25, 64, trebleClef, {{'#', blue}});

    // The R1 wiper goes up and across to the output node and the output
    // terminal.
    wiper(canvas, trebleBranch, r1Wiper, trebleWiperWire, ink);
    canvas.vertical(trebleWiperWire, outputLine, r1Wiper, ink);
    canvas.horizontal(trebleWiperWire, rightTerminal - 3, outputLine, ink);

    // Bass branch: top line - R2 - R3 - R4 - bottom line.
    canvas.vertical(bassBranch, topLine, r2Body.top, ink);
    resistor(canvas, bassBranch, r2Body, ink);
    canvas.vertical(bassBranch, r2Body.bottom, r3Body.top, ink);
    resistor(canvas, bassBranch, r3Body, ink);
    canvas.vertical(bassBranch, r3Body.bottom, r4Body.top, ink);
    resistor(canvas, bassBranch, r4Body, ink);
    canvas.vertical(bassBranch, r4Body.bottom, bottomLine, ink);
    centred(canvas, junctionDot, bassBranch, r2r3Junction, ink);
    centred(canvas, junctionDot, bassBranch, r3r4Junction, ink);
    centred(canvas, junctionDot, bassBranch, bottomLine, ink);
    PixelFont::write(canvas, 113, r2Body.top + 9, "R2", ink);
    PixelFont::write(canvas, 114, r3Body.top + 4, "R3", ink);
    PixelFont::write(canvas, 113, r4Body.top + 6, "R4", ink);
    canvas.art(92, 100, bassClef, {{'#', blue}});

    // C3 and C4 from the ends of R3 to the wire on its right, which also
    // takes the R3 wiper.
    canvas.horizontal(bassBranch, sidewaysPlateLeft, r2r3Junction, ink);
    sidewaysCapacitor(canvas, sidewaysPlateLeft, r2r3Junction, ink);
    canvas.horizontal(sidewaysPlateLeft + 6, capacitorWire, r2r3Junction, ink);
    canvas.horizontal(bassBranch, sidewaysPlateLeft, r3r4Junction, ink);
    sidewaysCapacitor(canvas, sidewaysPlateLeft, r3r4Junction, ink);
    canvas.horizontal(sidewaysPlateLeft + 6, capacitorWire, r3r4Junction, ink);
    wiper(canvas, bassBranch, r3Wiper, capacitorWire, ink);
    canvas.vertical(capacitorWire, r5Body.bottom, r3r4Junction, ink);
    centred(canvas, junctionDot, capacitorWire, r2r3Junction, ink);
    centred(canvas, junctionDot, capacitorWire, r3Wiper, ink);
    PixelFont::write(canvas, sidewaysPlateLeft - 3, r2r3Junction - 18, "C3", ink);
    PixelFont::write(canvas, sidewaysPlateLeft - 3, r3r4Junction + 10, "C4", ink);

    // R5 from that wire up to the output node.
    resistor(canvas, capacitorWire, r5Body, ink);
    canvas.vertical(capacitorWire, outputLine, r5Body.top, ink);
    centred(canvas, junctionDot, capacitorWire, outputLine, ink);
    PixelFont::write(canvas, capacitorWire + 8, r5Body.top + 9, "R5", ink);

    return canvas;
}

} // namespace sorvane::pictures
