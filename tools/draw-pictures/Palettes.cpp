// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "Palettes.h"

#include <cstdint>

namespace sorvane::pictures {

// Builds the two colour tables, the larger one starting with the smaller so that indices 0 to 15
// mean the same colours in both. Order matters, since pixels store positions in these tables.
std::vector<Rgb> Palettes::sixteen() {
    return {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
}

// The cube follows at 16 + 36 * red + 6 * green + blue, so pure red appears both at 9 and at 196.
std::vector<Rgb> Palettes::twoHundredFiftySix() {
    std::vector<Rgb> colours = sixteen();
    for (int red = 0; red < 6; ++red) {
        for (int green = 0; green < 6; ++green) {
            for (int blue = 0; blue < 6; ++blue) {
                colours.push_back({static_cast<std::uint8_t>(red * 51),
                                   static_cast<std::uint8_t>(green * 51),
                                   static_cast<std::uint8_t>(blue * 51)});
            }
        }
    }
    for (int grey = 0; grey < 24; ++grey) {
        // Greys run from 8 to 238, filling entries 232 to 255.
        const auto level = static_cast<std::uint8_t>(8 + grey * 10);
        colours.push_back({level, level, level});
    }
    return colours;
}

} // namespace sorvane::pictures
