// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The table of designs and conditions on which the analysis is compared with
// ngspice, and the WebAssembly build with the native one: every design size
// across the accepted range, every pair of knob ends, the centre and one
// setting between, each with four tapers; the source and the load turn over
// so that each meets several of the others.

#include "sorvane/analysis/Taper.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace sorvane::testcases {

struct NgspiceCase {
    float kiloOhms;
    double treble;
    double bass;
    double midShare;
    double sourceOhms;
    std::optional<double> loadOhms;
    double loadFarads;
};

inline std::vector<NgspiceCase> NgspiceCases() {
    const std::vector<float> designs = {0.1001f, 1.0f, 47.0f, 100.0f, 2200.0f, 14999.0f};
    const std::vector<std::pair<double, double>> knobs = {{0, 0},   {100, 100}, {0, 100},
                                                          {100, 0}, {50, 50},   {30, 85}};
    const std::vector<double> tapers = {analysis::Taper::kLogMidShare,
                                        analysis::Taper::kLinearMidShare, 0.2, 0.9};
    struct Load {
        std::optional<double> ohms;
        double farads;
    };
    const std::vector<double> sources = {0, 600, 10e3};
    const std::vector<Load> loads = {
        {std::nullopt, 0}, {10e3, 0}, {1e6, 470e-12}, {{}, 1e-9}, {47, 0}};
    std::vector<NgspiceCase> cases;
    std::size_t i = 0;
    for (float design : designs) {
        for (const auto& [treble, bass] : knobs) {
            for (double taper : tapers) {
                const Load& load = loads[i % loads.size()];
                cases.push_back({design, treble, bass, taper, sources[(i / 2) % sources.size()],
                                 load.ohms, load.farads});
                ++i;
            }
        }
    }
    return cases;
}

} // namespace sorvane::testcases
