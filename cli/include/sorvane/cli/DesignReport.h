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
// set by hand and, when targets are given, designed to them; with --build
// standard, the standard values its parts list says to buy.
struct DesignedNetwork {
    analysis::EditedNetwork edited; // as worked out
    std::optional<analysis::TargetDesign> design;
    std::optional<analysis::Network> standardBuild; // --build standard

    // What every mode analyses.
    const analysis::Network& network() const {
        return standardBuild ? *standardBuild : edited.network;
    }
};

class DesignReport {
public:
    // Only the values set by hand: what refusal() checks before a design.
    static analysis::EditedNetwork withHandValues(const analysis::Network& calculated,
                                                  const AnalysisOptions::Settings& settings);
    // Then the design to targets, if asked for (up to 200 ms), and the
    // standard build, if asked for.
    static DesignedNetwork designed(const analysis::EditedNetwork& edited,
                                    const AnalysisOptions::Settings& settings);

    // The standard values of the network as worked out: for a design to
    // targets the set its search found, else the pot first and the other
    // parts rounded after it.
    static analysis::StandardChoice standardChoice(const DesignedNetwork& designed,
                                                   const AnalysisOptions::Settings& settings);

    // The lines the summary opens with: the standard build when studied, the targets and what each
    // design reaches, the designed values, the values set by hand.
    static std::string summaryOpening(const DesignedNetwork& designed,
                                      const AnalysisOptions::Settings& settings, char separator);
    // The sentence for standard error when the targets cannot be met, for
    // the modes whose output has no room for it; empty otherwise.
    static std::string unmetNote(const DesignedNetwork& designed, char separator);
    // ,"build":"calculated" or "standard", ,"set_by_hand":[...] and, with targets, ,"targets":{...}
    // and the misses.
    static std::string batchMembers(const DesignedNetwork& designed,
                                    const AnalysisOptions::Settings& settings);
};

} // namespace sorvane::cli
