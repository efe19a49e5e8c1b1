// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/AnalysisReport.h"

#include "ReportNumbers.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/SummaryJson.h"
#include "sorvane/analysis/SummaryLines.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/cli/Application.h"
#include "sorvane/cli/DesignReport.h"
#include "sorvane/cli/Evaluation.h"
#include "sorvane/cli/ProgressTicker.h"
#include "sorvane/cli/TextReport.h"
#include "sorvane/cli/ToleranceReport.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Exception.h"
#include "sorvane/core/FixedFormatting.h"
#include "sorvane/core/TerminalText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <ostream>
#include <stdexcept>

namespace sorvane::cli {

namespace {

using analysis::FormatQuantity;

using analysis::FormatFixed;
using report::Exact;

using analysis::FaradsText;
using analysis::HertzText;
using analysis::OhmsText;
using analysis::TaperName;
namespace caption = analysis::caption;

std::string ConditionsText(const analysis::Conditions& c, char separator) {
    std::string load = "open";
    if (c.loadOhms) {
        load = OhmsText(*c.loadOhms, separator);
    }
    if (c.loadFarads > 0) {
        load = (c.loadOhms ? load + " || " : "") + FaradsText(c.loadFarads, separator);
    }
    const std::string tapers = c.trebleTaper == c.bassTaper
                                   ? TaperName(c.trebleTaper, separator)
                                   : "treble " + TaperName(c.trebleTaper, separator) + ", bass " +
                                         TaperName(c.bassTaper, separator);
    const std::string ends =
        c.potEndOhms > 0 ? "; " + OhmsText(c.potEndOhms, separator) + " at each end of the tracks"
                         : "";
    return "Taper: " + tapers + "; treble " +
           analysis::FormatNumber(c.treblePercent, 6, separator) + " %, bass " +
           analysis::FormatNumber(c.bassPercent, 6, separator) + " %" + ends +
           "\nSource: " + OhmsText(c.sourceOhms, separator) + "; load: " + load + "\n";
}

std::string ResponseCsv(const analysis::Network& network, const AnalysisOptions::Settings& s) {
    std::string out = "frequency_hz,magnitude_db,phase_deg\n";
    for (const analysis::ResponsePoint& p :
         analysis::Response(network, s.conditions).sweep(s.pointsPerDecade)) {
        // Eleven significant digits in scientific form: the CSV is for
        // programs, which need the precision, not for the eye.
        out += Exact(p.frequencyHz, "%.10e") + "," + Exact(p.magnitudeDb, "%.10e") + "," +
               Exact(p.phaseDeg, "%.10e") + "\n";
    }
    return out;
}

// The output noise density at the knobs given, with the impedance it comes
// from (the output impedance with the load across it), over the sweep.
std::string NoiseCsv(const analysis::Network& network, const AnalysisOptions::Settings& s) {
    const analysis::OutputNoise noise(network, s.conditions);
    std::string out = "frequency_hz,density_nv_per_sqrt_hz,output_impedance_ohms\n";
    for (double f : analysis::SweepFrequencies(s.pointsPerDecade)) {
        out += Exact(f, "%.10e") + "," + Exact(noise.density(f) * 1e9, "%.10e") + "," +
               Exact(std::abs(noise.impedance(f)), "%.10e") + "\n";
    }
    return out;
}

std::string PotsText(const analysis::Network& network, char separator) {
    if (network.R1 == network.R3) {
        return "Pot resistance R1 = R3: " +
               analysis::FormatElementValue(network.R1, "Ω", separator) + "\n";
    }
    return "Pot resistances R1 (treble), R3 (bass): " +
           analysis::FormatElementValue(network.R1, "Ω", separator) + ", " +
           analysis::FormatElementValue(network.R3, "Ω", separator) + "\n";
}

std::string SummaryText(const DesignedNetwork& designed, const AnalysisOptions::Settings& s,
                        char separator) {
    const analysis::Network& network = designed.network();
    const analysis::Summary summary = analysis::Summarize(network, s.conditions, separator);
    std::string out = DesignReport::summaryOpening(designed, s, separator) +
                      PotsText(network, separator) + ConditionsText(s.conditions, separator);
    std::vector<analysis::FigureLine> lines = analysis::SummaryFigureLines(summary, separator);
    for (analysis::FigureLine& line : analysis::StageFigureLines(
             analysis::MeasureStage(network, s.conditions, s.stage), s.stage, separator)) {
        lines.push_back(std::move(line));
    }
    for (const analysis::FigureLine& line : lines) {
        out += line.caption + ": " + line.text + "\n";
    }
    const auto list = [&out](std::string_view title, const std::vector<std::string>& sentences) {
        if (sentences.empty()) {
            out += std::string(title) + ": none\n";
            return;
        }
        out += std::string(title) + ":\n";
        for (const std::string& sentence : sentences) {
            out += "- " + sentence + "\n";
        }
    };
    std::vector<std::string> advice = summary.advice;
    out += ToleranceReport::summaryText(network, s, separator, advice);
    list(caption::kBuildWarnings, summary.warnings);
    list(caption::kAdvice, advice);
    return out;
}

// Columns padded by characters, not bytes: the units hold the two-byte µ.
std::string Padded(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    for (char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1U : 0U;
    }
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

std::string StandardText(const DesignedNetwork& designed, const AnalysisOptions::Settings& s,
                         char separator) {
    const analysis::Network& network = designed.network();
    const analysis::StandardChoice choice = DesignReport::standardChoice(designed, s);
    std::string out =
        "Standard values: resistors " + std::string(analysis::SeriesName(s.resistorSeries)) +
        ", capacitors " + std::string(analysis::SeriesName(s.capacitorSeries)) +
        (designed.design ? "; pot first, the other parts searched among the standard values "
                           "around the design to targets\n"
                         : "; pot first, the other parts calculated for the standard pot\n") +
        ConditionsText(s.conditions, separator) + "\n";
    constexpr std::size_t kPart = 6;
    constexpr std::size_t kValue = 14;
    out += Padded("Part", kPart) + Padded("Calculated", kValue) + Padded("Standard", kValue) +
           "Series\n";
    for (const analysis::StandardPart& part : choice.parts) {
        const std::string_view unit = part.isCapacitor ? "F" : "Ω";
        out += Padded(part.designator, kPart) +
               Padded(FormatQuantity(part.calculated, unit, 6, separator), kValue) +
               Padded(FormatQuantity(part.standard, unit, 3, separator), kValue) +
               std::string(analysis::SeriesName(part.series)) + "\n";
    }
    out += "\nWorst change of the response with the standard values: " +
           FormatFixed(choice.worstChangeDb, 3, separator) +
           " dB\n(over 20 Hz to 20 kHz, treble and bass each at 0, 50 and 100 %)\n";
    const analysis::StandardChoice alone =
        analysis::ChooseStandardValues(network, s.conditions, s.resistorSeries, s.capacitorSeries,
                                       analysis::Rounding::EachOnItsOwn);
    out += "Every part rounded on its own from the calculated values instead: " +
           FormatFixed(alone.worstChangeDb, 3, separator) + " dB\n";
    const std::string note = analysis::FinerSeriesNote(
        network, s.conditions, choice, s.resistorSeries, s.capacitorSeries, separator);
    if (!note.empty()) {
        out += note + "\n";
    }
    return out;
}

} // namespace

std::optional<analysis::Network> AnalysisReport::networkOf(std::string_view input, char separator) {
    return networkOf(Evaluation::of(input, separator));
}

std::optional<analysis::Network> AnalysisReport::networkOf(const Evaluation& evaluation) {
    if (!evaluation.computed()) {
        return std::nullopt;
    }
    return analysis::Network::fromDesign(evaluation.potKiloOhms(), evaluation.values());
}

std::string AnalysisReport::format(const AnalysisOptions::Settings& settings,
                                   const DesignedNetwork& designed, char separator) {
    const analysis::Network& network = designed.network();
    switch (settings.mode) {
    case AnalysisOptions::Mode::Response:
        return ResponseCsv(network, settings);
    case AnalysisOptions::Mode::Summary:
        return SummaryText(designed, settings, separator);
    case AnalysisOptions::Mode::Standard:
        return StandardText(designed, settings, separator);
    case AnalysisOptions::Mode::Spice:
        if (settings.sample) {
            return ToleranceReport::sampleNetlist(network, settings);
        }
        return analysis::SpiceNetlist(network, settings.conditions, settings.pointsPerDecade);
    case AnalysisOptions::Mode::Tolerance:
        return ToleranceReport::bandCsv(network, settings);
    case AnalysisOptions::Mode::Sensitivity:
        return ToleranceReport::sensitivityCsv(network, settings);
    case AnalysisOptions::Mode::Noise:
        return NoiseCsv(network, settings);
    case AnalysisOptions::Mode::Parts:
        return analysis::PartsListCsv(DesignReport::standardChoice(designed, settings),
                                      settings.conditions, designed.edited.origins);
    case AnalysisOptions::Mode::None:
        break;
    }
    return {};
}

std::string AnalysisReport::refusal(const AnalysisOptions::Settings& settings,
                                    const analysis::Network& network, char separator) {
    using Mode = AnalysisOptions::Mode;
    const double endOhms = settings.conditions.potEndOhms;
    const std::string given =
        "not '" + ::sorvane::core::TerminalText::visible(settings.potEndText) + "'";
    if (!analysis::IsAcceptedEndOhms(endOhms, network)) {
        const double pot = std::min(network.R1, network.R3);
        return "--pot-end-ohms needs a resistance below half the pot's track (" +
               OhmsText(pot / 2, separator) + " for R1 = " + OhmsText(pot, separator) + "), " +
               given;
    }
    // The tolerance study also builds pots at the low end of their track's
    // tolerance, which must still hold both ends.
    const bool studies = settings.mode == Mode::Summary || settings.mode == Mode::Tolerance ||
                         settings.mode == Mode::Sensitivity || settings.sample.has_value();
    if (studies && !analysis::IsAcceptedEndOhms(endOhms, network, settings.tolerance)) {
        const double shortest = analysis::ShortestTrackOhms(network, settings.tolerance);
        return "--pot-end-ohms needs a resistance below half the shortest track the pot "
               "tolerance allows (" +
               OhmsText(shortest / 2, separator) + " for " + OhmsText(shortest, separator) +
               " at -" + analysis::FormatNumber(settings.tolerance.potTrackPercent, 6, separator) +
               " %), " + given;
    }
    return {};
}

std::string AnalysisReport::working(const AnalysisOptions::Settings& settings) {
    using Mode = AnalysisOptions::Mode;
    std::string what = "working on " + std::string(AnalysisOptions::optionOf(settings.mode));
    if (settings.mode == Mode::Summary || settings.mode == Mode::Tolerance) {
        what += " (" + std::to_string(settings.tolerance.samples) + " samples, " +
                std::to_string(settings.pointsPerDecade) + " points a decade)";
    }
    return what;
}

int AnalysisReport::run(const AnalysisOptions::Settings& settings, const std::string& input,
                        char separator, std::ostream& output, std::ostream& errors,
                        int progressDescriptor) {
    const ::sorvane::cli::Evaluation evaluation = ::sorvane::cli::Evaluation::of(input, separator);
    const std::optional<analysis::Network> calculated = networkOf(evaluation);
    if (!calculated) {
        output << ::sorvane::cli::TextReport::format(input, evaluation) << std::flush;
        return ::sorvane::cli::Application::kSomeRejected;
    }
    const analysis::EditedNetwork edited = DesignReport::withHandValues(*calculated, settings);
    // An option that does not fit the design is refused as the options are.
    if (const std::string refused = refusal(settings, edited.network, separator);
        !refused.empty()) {
        errors << "sorvane-calc: " << refused << "\nTry 'sorvane-calc --help'.\n";
        return ::sorvane::cli::Application::kUsageError;
    }
    std::string text;
    ProgressTicker ticker(progressDescriptor, working(settings));
    try {
        const DesignedNetwork designed = DesignReport::designed(edited, settings);
        text = format(settings, designed, separator);
        // The summary says it in its opening lines; the other outputs have no room for it.
        if (const std::string note = DesignReport::unmetNote(designed, separator);
            !note.empty() && settings.mode != AnalysisOptions::Mode::Summary) {
            const auto quiet = ticker.quiet();
            errors << "sorvane-calc: " << note << "\n";
        }
    } catch (const std::logic_error& error) {
        const auto quiet = ticker.quiet();
        // The analysis refuses what it cannot compute with a logic_error (a
        // network that shorts the source, a value a netlist cannot hold).
        // Memory running out is not caught here: the program says "out of
        // memory" with status 3 wherever that happens.
        errors << "sorvane-calc: " << error.what() << "\n";
        return ::sorvane::cli::Application::kSomeRejected;
    }
    const auto quiet = ticker.quiet();
    output << text << std::flush;
    return ::sorvane::cli::Application::kAllComputed;
}

AnalysisReport::BatchMembers AnalysisReport::batchMembers(const Evaluation& evaluation,
                                                          const AnalysisOptions::Settings& settings,
                                                          char separator) {
    if (settings.mode != AnalysisOptions::Mode::Summary) {
        return {};
    }
    const std::optional<analysis::Network> calculated = networkOf(evaluation);
    if (!calculated) {
        return {};
    }
    const analysis::EditedNetwork edited = DesignReport::withHandValues(*calculated, settings);
    if (const std::string refused = refusal(settings, edited.network, separator);
        !refused.empty()) {
        return {",\"summary_error\":" + analysis::JsonString::quote(refused), true};
    }
    analysis::Summary summary;
    analysis::StageFigures stage;
    std::string tolerance;
    std::string design;
    try {
        const DesignedNetwork designed = DesignReport::designed(edited, settings);
        summary = analysis::Summarize(designed.network(), settings.conditions);
        stage = analysis::MeasureStage(designed.network(), settings.conditions, settings.stage);
        tolerance = ToleranceReport::batchMembers(designed.network(), settings);
        design = DesignReport::batchMembers(designed, settings);
    } catch (const std::logic_error& error) {
        // A record never goes without its figures and without saying why.
        return {",\"summary_error\":" + analysis::JsonString::quote(error.what()), true};
    } catch (const std::bad_alloc&) {
        // The study's memory is freed by now; the record says what it lacks.
        return {",\"summary_error\":\"out of memory\"", true, true};
    }
    std::string out = ",\"summary\":{" + design.substr(1) + "," +
                      analysis::SummaryJsonMembers(summary) + analysis::StageJsonMembers(stage);
    out += tolerance;
    out += "}";
    return {out};
}

} // namespace sorvane::cli
