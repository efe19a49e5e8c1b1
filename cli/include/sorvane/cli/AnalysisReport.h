// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/Evaluation.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::cli {

// The answers of the analysis modes for one VALUE (the pot resistance in
// kilo-ohms, read exactly as the plain program reads it).
class AnalysisReport {
public:
    // The designed network, or nothing when the plain program would reject the input.
    static std::optional<analysis::Network> networkOf(std::string_view input, char separator);
    static std::optional<analysis::Network> networkOf(const Evaluation& evaluation);

    // Writes the whole answer of the mode, or, for an input the plain program
    // rejects, its report; returns the exit status as the plain program does.
    // The answer is built in full before anything is written.
    static int run(const AnalysisOptions::Settings& settings, const std::string& input,
                   char separator, std::ostream& output, std::ostream& errors);

    // The answer as text: the CSV of the response, the summary, the table of
    // standard values, the netlist or the parts list.
    static std::string format(const AnalysisOptions::Settings& settings,
                              const analysis::Network& network, char separator);

    // The members a computed batch record gains with --summary, starting with
    // a comma: ,"summary":{...}. Empty for any other input or mode.
    static std::string batchMembers(const Evaluation& evaluation,
                                    const AnalysisOptions::Settings& settings);
};

} // namespace sorvane::cli
