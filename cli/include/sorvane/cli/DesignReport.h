// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Elements.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/cli/AnalysisOptions.h"

#include <optional>
#include <string>

namespace sorvane::cli {

// The network the analysis modes work on: the calculated one with the values
// set by hand and, when targets are given, designed to them.
struct DesignedNetwork {
    analysis::EditedNetwork edited; // what every mode analyses
    std::optional<analysis::TargetDesign> design;

    const analysis::Network& network() const { return edited.network; }
};

class DesignReport {
public:
    // Only the values set by hand: what refusal() checks before a design.
    static analysis::EditedNetwork withHandValues(const analysis::Network& calculated,
                                                  const AnalysisOptions::Settings& settings);
    // Then the design to targets, if asked for (up to 200 ms).
    static DesignedNetwork designed(const analysis::EditedNetwork& edited,
                                    const AnalysisOptions::Settings& settings);

    // The lines the summary opens with: the targets and what each design
    // reaches, the designed values, the values set by hand. Empty for the
    // calculated network.
    static std::string summaryOpening(const DesignedNetwork& designed,
                                      const AnalysisOptions::Settings& settings, char separator);
    // The sentence for standard error when the targets cannot be met, for
    // the modes whose output has no room for it; empty otherwise.
    static std::string unmetNote(const DesignedNetwork& designed, char separator);
    // ,"set_by_hand":[...] and, with targets, ,"targets":{...} and the misses.
    static std::string batchMembers(const DesignedNetwork& designed);
};

} // namespace sorvane::cli
