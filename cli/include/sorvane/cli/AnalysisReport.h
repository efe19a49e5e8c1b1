// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/cli/AnalysisOptions.h"
#include "sorvane/cli/DesignReport.h"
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
    // rejects, its report; returns the exit status as the plain program does,
    // or the usage error's when the options do not fit the design (the
    // refusal below on standard error, nothing on standard output).
    // The answer is built in full before anything is written.
    // With `progressDescriptor` (a terminal's), a run longer than a second
    // shows a sign of life there until the answer is written.
    static int run(const AnalysisOptions::Settings& settings, const std::string& input,
                   char separator, std::ostream& output, std::ostream& errors,
                   int progressDescriptor = -1);

    // What a long run says it is doing: the mode and, where they cost, the
    // samples and the sweep.
    static std::string working(const AnalysisOptions::Settings& settings);

    // The answer as text: the CSV of the response, the summary, the table of
    // standard values, the netlist or the parts list.
    static std::string format(const AnalysisOptions::Settings& settings,
                              const DesignedNetwork& designed, char separator);

    // Why the options do not fit the designed network (an end resistance of
    // half the pot's track or more), naming the option and its value; empty
    // when they fit.
    static std::string refusal(const AnalysisOptions::Settings& settings,
                               const analysis::Network& network, char separator);

    // The members a computed batch record gains with --summary, starting with
    // a comma: ,"summary":{...}, or ,"summary_error":"..." with the refusal
    // above, the analysis's reason or "out of memory" (then `refused`, and
    // `outOfMemory` for the last). Empty for any other input or mode.
    struct BatchMembers {
        std::string text;
        bool refused = false;
        bool outOfMemory = false;
    };
    static BatchMembers batchMembers(const Evaluation& evaluation,
                                     const AnalysisOptions::Settings& settings,
                                     char separator = '.');
};

} // namespace sorvane::cli
