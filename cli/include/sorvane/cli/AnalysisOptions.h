// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/cli/CommandLine.h"
#include "sorvane/cli/DesignOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane::cli {

// The analysis options of sorvane-calc (--response, --summary, --standard,
// --spice, --parts, --tolerance, --sensitivity and their modifiers). They are taken out of the
// arguments before the plain command line reads the rest, so that the plain program is unchanged
// when none is given.
class AnalysisOptions {
public:
    enum class Mode {
        None,
        Response,
        Summary,
        Standard,
        Spice,
        Parts,
        Tolerance,
        Sensitivity,
        Noise
    };

    struct Settings {
        Mode mode = Mode::None;
        analysis::Conditions conditions;
        int pointsPerDecade = analysis::kDefaultPointsPerDecade;
        analysis::Series resistorSeries = analysis::kDefaultResistorSeries;
        analysis::Series capacitorSeries = analysis::kDefaultCapacitorSeries;
        // --pot-end-ohms as given: whether it fits a pot is known only once
        // the VALUE is designed.
        std::string potEndText;
        // The parts' tolerances (--tolerance, --sensitivity, --summary) and,
        // with --spice, the sample whose netlist is written.
        analysis::PartTolerances tolerance;
        std::optional<int> sample;
        // The stage after the network (--stage-noise-nv,
        // --stage-current-noise-pa), for the summary's noise figures.
        analysis::StageNoise stage;
        // Values set by hand and a design to targets, applied to the
        // calculated network before any mode looks at it.
        DesignRequest design;
    };

    // The option that chooses the mode ("--summary"); empty for None.
    static std::string_view optionOf(Mode mode);

    // Takes the analysis options out of the arguments, up to "--" and up to
    // --help, -h or --version (which win over what follows them). Their values
    // are only read by settings(), once the separator is known. Every option
    // of the program given twice is refused here, by one rule.
    static AnalysisOptions extract(std::span<const std::string> arguments);

    // Why the options cannot be used; empty when they can.
    const std::string& usageError() const { return usageError_; }
    // The arguments for ::sorvane::cli::CommandLine, in their order.
    const std::vector<std::string>& otherArguments() const { return otherArguments_; }

    // The values read with '.' or the separator, checked against each other
    // and against what the command line asks for. Sets `error` (a usage
    // error) and returns defaults when they do not fit.
    Settings settings(const ::sorvane::cli::CommandLine& commandLine, char separator,
                      std::string& error) const;

private:
    // The tolerance study's modifiers: one read into the settings (false and
    // `error` set when its value is refused).
    static bool readToleranceModifier(const std::string& option, const std::string& value,
                                      char separator, Settings& settings, std::string& error);
    // Why a modifier given does not fit the mode (one the mode would ignore);
    // empty when all fit.
    std::string checkUnusedModifiers(const Settings& settings) const;

    std::vector<std::pair<std::string, std::string>> modifiers_; // option, value
    std::vector<std::string> modes_;
    std::vector<std::string> otherArguments_;
    std::string usageError_;
};

} // namespace sorvane::cli
