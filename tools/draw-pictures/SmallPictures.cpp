// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "SmallPictures.h"

#include <map>
#include <string_view>
#include <vector>

#include "Palettes.h"

namespace sorvane::pictures {
namespace {

// Indices in the sixteen-colour palette.
constexpr std::uint8_t black = 0;
constexpr std::uint8_t maroon = 1;
constexpr std::uint8_t olive = 3;
constexpr std::uint8_t silver = 7;
constexpr std::uint8_t grey = 8;
constexpr std::uint8_t red = 9;
constexpr std::uint8_t lime = 10;
constexpr std::uint8_t yellow = 11;
constexpr std::uint8_t blue = 12;
constexpr std::uint8_t white = 15;

// '.' keeps the ground.
const std::map<char, std::uint8_t> legend{
    {'K', black}, {'M', maroon}, {'O', olive}, {'G', grey}, {'R', red}, {'Y', yellow}, {'W', white},
};

Canvas menuPicture(const std::vector<std::string_view>& rows) {
    Canvas canvas(16, 16, Palettes::sixteen(), silver);
    canvas.art(0, 0, rows, legend);
    return canvas;
}

} // namespace

Canvas SmallPictures::lightBulb() {
    // clang-format off
    return menuPicture({
        ".Y.....YY.....Y.",
        "..Y..KKKKKK..Y..",
        "....KWWYYYYK....",
        "...KWWYYYYYYK...",
        "YY.KWYYYYYYYK.YY",
        "...KYYYYYYYOK...",
        "...KYYYYYYYOK...",
        "..YKYYYYYYOOKY..",
        ".Y..KYYYYYOK..Y.",
        ".....KYYYOK.....",
        ".....KKKKKK.....",
        ".....KGWGGK.....",
        ".....KKKKKK.....",
        ".....KGWGGK.....",
        "......KKKK......",
        ".......KK.......",
    });
    // clang-format on
}

Canvas SmallPictures::openDoor() {
    // A doorway with the dark room behind it; the door has swung open
    // towards the viewer on its left-hand hinges.
    // clang-format off
    return menuPicture({
        "................",
        ".KKK............",
        ".KOOKKMMMMMMMMM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KYOOKMKKKKKKKM.",
        ".KYOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOOKMKKKKKKKM.",
        ".KOOKKMKKKKKKKM.",
        ".KKK..MMMMMMMMM.",
        "................",
    });
    // clang-format on
}

Canvas SmallPictures::questionMark() {
    // clang-format off
    return menuPicture({
        ".....KKKKKK.....",
        "...KKYYYYYYKK...",
        "..KYYYRRRRYYYK..",
        ".KYYYRRYYRRYYYK.",
        ".KYYYRRYYRRYYYK.",
        "KYYYYYYYYRRYYYYK",
        "KYYYYYYYRRYYYYYK",
        "KYYYYYYRRYYYYYYK",
        "KYYYYYYRRYYYYYYK",
        "KYYYYYYRRYYYYYYK",
        "KYYYYYYYYYYYYYYK",
        ".KYYYYYRRYYYYYK.",
        ".KYYYYYRRYYYYYK.",
        "..KYYYYYYYYYYYK.",
        "...KKYYYYYYKK...",
        ".....KKKKKK.....",
    });
    // clang-format on
}

Canvas SmallPictures::icon() {
    Canvas canvas(32, 32, Palettes::sixteen(), blue);
    // The green diagonal from the lower-left to the upper-right corner.
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            if (x + y >= 30 && x + y <= 32) {
                canvas.plot(x, y, lime);
            }
        }
    }
    const std::map<char, std::uint8_t> ink{{'#', red}};
    // clang-format off
    canvas.art(3, 2,
               {
                   ".....##...",
                   "....#..#..",
                   "....#..#..",
                   "....#.##..",
                   "....###...",
                   "....##....",
                   "...###....",
                   "..####....",
                   ".##.#.....",
                   "##..#.....",
                   "#..#####..",
                   "#.#.#..##.",
                   "#.#..#..#.",
                   "#.#..#..#.",
                   "##...#.##.",
                   ".######...",
                   ".....#....",
                   ".....#....",
                   ".##..#....",
                   "####.#....",
                   "####.#....",
                   ".####.....",
               },
               ink);
    canvas.art(19, 18,
               {
                   "....###....",
                   ".##...##.##",
                   "####..##.##",
                   "####..##...",
                   ".##...##...",
                   "......##.##",
                   ".....##..##",
                   "....##.....",
                   "...##......",
                   ".##........",
                   "#..........",
               },
               ink);
    // clang-format on
    return canvas;
}

} // namespace sorvane::pictures
