// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/cli/AnalysisOptions.h"

#include <string>
#include <vector>

namespace sorvane::cli {

// The answers of the tolerance study: what the network does when it is
// built from real parts (the tolerances, samples and seed of the settings).
class ToleranceReport {
public:
    // --tolerance: frequency_hz,nominal_db,p5_db,p50_db,p95_db,min_db,max_db,
    // one line per sweep frequency.
    static std::string bandCsv(const analysis::Network& network,
                               const AnalysisOptions::Settings& settings);
    // --sensitivity: one line per part (see the header line it writes).
    static std::string sensitivityCsv(const analysis::Network& network,
                                      const AnalysisOptions::Settings& settings);
    // --spice --sample K: the netlist of sample K.
    static std::string sampleNetlist(const analysis::Network& network,
                                     const AnalysisOptions::Settings& settings);
    // The lines --summary gains, numbers written with the separator; the
    // study's advice goes to `advice`, the summary's one list of it.
    static std::string summaryText(const analysis::Network& network,
                                   const AnalysisOptions::Settings& settings, char separator,
                                   std::vector<std::string>& advice);
    // The members the batch record's summary gains, each starting with a comma.
    static std::string batchMembers(const analysis::Network& network,
                                    const AnalysisOptions::Settings& settings);
};

} // namespace sorvane::cli
