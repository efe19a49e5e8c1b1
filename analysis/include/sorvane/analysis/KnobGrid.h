// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"

#include <array>
#include <cstddef>

namespace sorvane::analysis {

// The knob positions of the checks that must hold "at every setting": each
// knob at full cut, centre and full boost. Between them the response moves
// smoothly, so the nine corners and centres bound what a designer hears.
inline constexpr std::array<double, 3> kKnobGridPositions = {0.0, 50.0, 100.0};
inline constexpr std::size_t kKnobGridSize = kKnobGridPositions.size() * kKnobGridPositions.size();

// The conditions at the nine settings, treble outer, bass inner; everything
// else (taper, source, load) as given.
inline std::array<Conditions, kKnobGridSize> KnobGrid(const Conditions& base) {
    std::array<Conditions, kKnobGridSize> grid;
    std::size_t i = 0;
    for (double treble : kKnobGridPositions) {
        for (double bass : kKnobGridPositions) {
            grid[i] = base;
            grid[i].treblePercent = treble;
            grid[i].bassPercent = bass;
            ++i;
        }
    }
    return grid;
}

} // namespace sorvane::analysis
