// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// The table of designs and conditions on which the analysis is compared with
// ngspice, and the WebAssembly build with the native one: every design size
// across the accepted range, every pair of knob ends, the centre and one
// setting between, each with four tapers; the bass pot's taper, the end
// resistance of the tracks, the source and the load turn over so that each
// meets several of the others.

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
    double midShare;     // the treble pot's taper
    double bassMidShare; // the bass pot's
    double endShare;     // the resistance at each end of a track, as a share of it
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
    const std::vector<double> endShares = {0, 1e-3, 0.01};
    const std::vector<double> sources = {0, 600, 10e3};
    const std::vector<Load> loads = {
        {std::nullopt, 0}, {10e3, 0}, {1e6, 470e-12}, {{}, 1e-9}, {47, 0}};
    std::vector<NgspiceCase> cases;
    std::size_t i = 0;
    for (float design : designs) {
        for (const auto& [treble, bass] : knobs) {
            for (std::size_t t = 0; t < tapers.size(); ++t) {
                const Load& load = loads[i % loads.size()];
                // Every third case gives the bass pot another taper; the tracks'
                // ends turn over between ideal, 0.1 % and 1 % of the track.
                const double bassTaper = tapers[(t + (i % 3 == 1 ? 1 : 0)) % tapers.size()];
                const double endShare = endShares[(i / 3) % endShares.size()];
                cases.push_back({design, treble, bass, tapers[t], bassTaper, endShare,
                                 sources[(i / 2) % sources.size()], load.ohms, load.farads});
                ++i;
            }
        }
    }
    return cases;
}

} // namespace sorvane::testcases
