// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/AnalysisReport.h"

#include "ReportNumbers.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/Tolerance.h"
#include "sorvane/cli/Application.h"
#include "sorvane/cli/DesignReport.h"
#include "sorvane/cli/Evaluation.h"
#include "sorvane/cli/JsonString.h"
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

using report::Exact;
using report::Fixed;
using report::JsonNumber;

std::string Ohms(double ohms, char separator) {
    return FormatQuantity(ohms, "Ohm", 3, separator);
}

// New lines write the ohm sign; the lines designers already parse keep "Ohm".
std::string OhmSign(double ohms, char separator) {
    return FormatQuantity(ohms, "Ω", 3, separator);
}

std::string TaperText(const analysis::Taper& taper, char separator) {
    if (taper.isLinear()) {
        return "linear";
    }
    return std::string(taper.midShare() < analysis::Taper::kLinearMidShare ? "log" : "antilog") +
           ", " + analysis::FormatNumber(taper.midShare() * 100, 6, separator) + " % at centre";
}

std::string ConditionsText(const analysis::Conditions& c, char separator) {
    std::string load = "open";
    if (c.loadOhms) {
        load = Ohms(*c.loadOhms, separator);
    }
    if (c.loadFarads > 0) {
        load = (c.loadOhms ? load + " || " : "") + FormatQuantity(c.loadFarads, "F", 3, separator);
    }
    const std::string tapers = c.trebleTaper == c.bassTaper
                                   ? TaperText(c.trebleTaper, separator)
                                   : "treble " + TaperText(c.trebleTaper, separator) + ", bass " +
                                         TaperText(c.bassTaper, separator);
    const std::string ends =
        c.potEndOhms > 0 ? "; " + OhmSign(c.potEndOhms, separator) + " at each end of the tracks"
                         : "";
    return "Taper: " + tapers + "; treble " +
           analysis::FormatNumber(c.treblePercent, 6, separator) + " %, bass " +
           analysis::FormatNumber(c.bassPercent, 6, separator) + " %" + ends +
           "\nSource: " + Ohms(c.sourceOhms, separator) + "; load: " + load + "\n";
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

std::string KnobsText(double treble, double bass, char separator) {
    return "treble " + FormatQuantity(treble, "", 3, separator) + " %, bass " +
           FormatQuantity(bass, "", 3, separator) + " %";
}

std::string RotationText(const analysis::KnobAction& action, const char* name, const char* at,
                         char separator) {
    std::string out = std::string(name) + " at " + at + " by rotation 0, 10 .. 100 %:";
    for (double db : action.db) {
        out += " " + Fixed(db, 1, separator, db != 0.0);
    }
    return out + " dB; the last 10 % gives " + Fixed(action.lastTenthDb(), 1, separator) +
           " of the " + Fixed(action.boostDb(), 1, separator) + " dB boost\n";
}

std::string SourceLoadText(const analysis::Summary& summary, char separator) {
    std::string out;
    const auto db = [separator](double value) { return Fixed(value, 2, separator) + " dB"; };
    if (summary.hasSourceOrLoad) {
        out += "Source and load, at the nine knob settings: shape ±" +
               db(summary.sourceLoad.shapeDb) + ", level " +
               Fixed(summary.sourceLoad.levelDb, 2, separator, true) + " dB\n";
    } else {
        out += "Source and load: none attached\n";
    }
    const analysis::R1Range& buildable = summary.buildableR1;
    const auto farads = [separator](double value) {
        return FormatQuantity(value, "F", 3, separator);
    };
    out += "R1 that can be built (C4 up to " + farads(analysis::kLargestFilmC4Farads) +
           ", C1 from " + farads(analysis::kSmallestC1Farads) + ", pots of " +
           OhmSign(analysis::kSmallestSoldPotOhms, separator) + " to " +
           OhmSign(analysis::kLargestSoldPotOhms, separator) + ", input impedance from " +
           OhmSign(analysis::kLowestDrivableOhms, separator) +
           "): " + OhmSign(buildable.lowestOhms, separator) + " to " +
           OhmSign(buildable.highestOhms, separator) + "\n";
    const std::string tolerance = "±" + Fixed(analysis::kShapeToleranceDb, 1, separator) + " dB";
    const analysis::SuitableR1& fit = summary.suitableR1;
    if (!summary.hasSourceOrLoad) {
        out += "R1 that keeps the shape within " + tolerance + ": none needed, nothing attached\n";
    } else if (fit.lowestOhms && fit.highestOhms) {
        out += "R1 that keeps the shape within " + tolerance +
               " and can be built: " + OhmSign(*fit.lowestOhms, separator) + " to " +
               OhmSign(*fit.highestOhms, separator) + "\n";
    } else {
        out += "R1 that keeps the shape within " + tolerance + " and can be built: none; closest " +
               OhmSign(fit.bestOhms, separator) + " with ±" + db(fit.bestShapeDb) + "\n";
    }
    return out;
}

std::string Microvolts(double volts, char separator) {
    return analysis::FormatNumber(volts * 1e6, 3, separator) + " µV";
}

// The network's own thermal noise: what the stage after it must stay below.
std::string NoiseText(const analysis::NoiseFigures& noise, char separator) {
    const auto db = [separator](double value) { return Fixed(value, 1, separator) + " dB"; };
    return "Output noise over 20 Hz to 20 kHz at 300 K: " + Microvolts(noise.volts, separator) +
           ", A-weighted " + Microvolts(noise.aWeightedVolts, separator) +
           " (knobs as set)\nSignal-to-noise ratio, 1 V in, both knobs at centre: " +
           db(noise.snrDb) + ", A-weighted " + db(noise.aWeightedSnrDb) + "\n";
}

// The stage after the network: the gain it must make up and what its own
// noise, behind the network's output impedance, leaves of the ratio. Its
// densities in the units of their options, which the next stage's
// datasheet gives (a JFET's 10 fA/√Hz is 0.01 pA/√Hz).
std::string StageText(const analysis::StageFigures& stage, const analysis::StageNoise& noise,
                      char separator) {
    const auto db = [separator](double value) { return Fixed(value, 1, separator) + " dB"; };
    return "Make-up gain of the next stage, back to the input level at 1 kHz, both knobs at "
           "centre: " +
           Fixed(stage.makeUpGainDb, 2, separator) + " dB\nAfter a stage of " +
           analysis::FormatNumber(noise.voltsPerRootHz * 1e9, 3, separator) + " nV/√Hz and " +
           analysis::FormatNumber(noise.ampsPerRootHz * 1e12, 3, separator) + " pA/√Hz" +
           ": noise at its input " + Microvolts(stage.volts, separator) + ", A-weighted " +
           Microvolts(stage.aWeightedVolts, separator) + "; signal-to-noise ratio " +
           db(stage.snrDb) + ", A-weighted " + db(stage.aWeightedSnrDb) + "\n";
}

std::string PotsText(const analysis::Network& network, char separator) {
    if (network.R1 == network.R3) {
        return "Pot resistance R1 = R3: " +
               analysis::FormatElementValue(network.R1, "Ohm", separator) + "\n";
    }
    return "Pot resistances R1 (treble), R3 (bass): " +
           analysis::FormatElementValue(network.R1, "Ohm", separator) + ", " +
           analysis::FormatElementValue(network.R3, "Ohm", separator) + "\n";
}

std::string SummaryText(const DesignedNetwork& designed, const AnalysisOptions::Settings& s,
                        char separator) {
    const analysis::Network& network = designed.network();
    const analysis::Summary summary = analysis::Summarize(network, s.conditions, separator);
    const auto db = [separator](double value, bool sign = false) {
        return Fixed(value, 2, separator, sign) + " dB";
    };
    const auto hz = [separator](double value) { return FormatQuantity(value, "Hz", 3, separator); };
    std::string out = DesignReport::summaryOpening(designed, s, separator) +
                      PotsText(network, separator) + ConditionsText(s.conditions, separator);
    out += "Loss at 1 kHz, both knobs at centre: " + db(summary.lossAt1kHzDb) + "\n";
    out += "Bass at 100 Hz, boost and cut: " + db(summary.bassBoostDb, true) + ", " +
           db(summary.bassCutDb, true) + "\n";
    out += "Treble at 10 kHz, boost and cut: " + db(summary.trebleBoostDb, true) + ", " +
           db(summary.trebleCutDb, true) + "\n";
    out += "Bass at 20 Hz, boost and cut: " + db(summary.bassBoostAt20HzDb, true) + ", " +
           db(summary.bassCutAt20HzDb, true) + "\n";
    out += "Treble at 20 kHz, boost and cut: " + db(summary.trebleBoostAt20kHzDb, true) + ", " +
           db(summary.trebleCutAt20kHzDb, true) + "\n";
    out += "Centre curve, peak to peak over 20 Hz to 20 kHz: " + db(summary.centreSpreadDb) + "\n";
    out += "Lowest input impedance: " + Ohms(summary.minInputImpedanceOhms, separator) + " at " +
           hz(summary.minInputImpedanceHz) + " (knobs as set)\n";
    const analysis::KnobSquareExtreme& in = summary.allKnobs.minInput;
    out += "Lowest input impedance at any knob setting: " + OhmSign(in.ohms, separator) + " at " +
           hz(in.hz) + " (" + KnobsText(in.treblePercent, in.bassPercent, separator) + ")\n";
    out += "Highest output impedance: " + Ohms(summary.maxOutputImpedanceOhms, separator) + " at " +
           hz(summary.maxOutputImpedanceHz) + " (knobs as set)\n";
    const analysis::KnobSquareExtreme& outHigh = summary.allKnobs.maxOutput;
    out += "Highest output impedance at any knob setting: " + OhmSign(outHigh.ohms, separator) +
           " at " + hz(outHigh.hz) + " (" +
           KnobsText(outHigh.treblePercent, outHigh.bassPercent, separator) + ")\n";
    out += RotationText(summary.evenness.bass, "Bass", "100 Hz", separator);
    out += RotationText(summary.evenness.treble, "Treble", "10 kHz", separator);
    out += "Flattest taper: " + Fixed(100 * summary.flattestTaper.midShare, 1, separator) +
           " % at mid rotation, centre curve " + db(summary.flattestTaper.spreadDb) +
           " peak to peak\n";
    out += SourceLoadText(summary, separator);
    out += NoiseText(summary.noise, separator);
    out += StageText(analysis::MeasureStage(network, s.conditions, s.stage), s.stage, separator);
    const auto list = [&out](const char* title, const std::vector<std::string>& sentences) {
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
    list("Build warnings", summary.warnings);
    list("Advice", advice);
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
        const std::string_view unit = part.isCapacitor ? "F" : "Ohm";
        out += Padded(part.designator, kPart) +
               Padded(FormatQuantity(part.calculated, unit, 6, separator), kValue) +
               Padded(FormatQuantity(part.standard, unit, 3, separator), kValue) +
               std::string(analysis::SeriesName(part.series)) + "\n";
    }
    out += "\nWorst change of the response with the standard values: " +
           Fixed(choice.worstChangeDb, 3, separator) +
           " dB\n(over 20 Hz to 20 kHz, treble and bass each at 0, 50 and 100 %)\n";
    const analysis::StandardChoice alone =
        analysis::ChooseStandardValues(network, s.conditions, s.resistorSeries, s.capacitorSeries,
                                       analysis::Rounding::EachOnItsOwn);
    out += "Every part rounded on its own from the calculated values instead: " +
           Fixed(alone.worstChangeDb, 3, separator) + " dB\n";
    const std::string note = analysis::FinerSeriesNote(
        network, s.conditions, choice, s.resistorSeries, s.capacitorSeries, separator);
    if (!note.empty()) {
        out += note + "\n";
    }
    return out;
}

std::string NoiseMembers(const analysis::NoiseFigures& noise, const analysis::StageFigures& stage) {
    return ",\"noise_uv\":" + JsonNumber(noise.volts * 1e6) +
           ",\"noise_a_weighted_uv\":" + JsonNumber(noise.aWeightedVolts * 1e6) +
           ",\"snr_db\":" + JsonNumber(noise.snrDb) +
           ",\"snr_a_weighted_db\":" + JsonNumber(noise.aWeightedSnrDb) +
           ",\"make_up_gain_db\":" + JsonNumber(stage.makeUpGainDb) +
           ",\"stage_noise_uv\":" + JsonNumber(stage.volts * 1e6) +
           ",\"stage_noise_a_weighted_uv\":" + JsonNumber(stage.aWeightedVolts * 1e6) +
           ",\"stage_snr_db\":" + JsonNumber(stage.snrDb) +
           ",\"stage_snr_a_weighted_db\":" + JsonNumber(stage.aWeightedSnrDb);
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
               OhmSign(pot / 2, separator) + " for R1 = " + OhmSign(pot, separator) + "), " + given;
    }
    // The tolerance study also builds pots at the low end of their track's
    // tolerance, which must still hold both ends.
    const bool studies = settings.mode == Mode::Summary || settings.mode == Mode::Tolerance ||
                         settings.mode == Mode::Sensitivity || settings.sample.has_value();
    if (studies && !analysis::IsAcceptedEndOhms(endOhms, network, settings.tolerance)) {
        const double shortest = analysis::ShortestTrackOhms(network, settings.tolerance);
        return "--pot-end-ohms needs a resistance below half the shortest track the pot "
               "tolerance allows (" +
               OhmSign(shortest / 2, separator) + " for " + OhmSign(shortest, separator) + " at -" +
               analysis::FormatNumber(settings.tolerance.potTrackPercent, 6, separator) + " %), " +
               given;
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
        return {",\"summary_error\":" + ::sorvane::cli::JsonString::quote(refused), true};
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
        return {",\"summary_error\":" + ::sorvane::cli::JsonString::quote(error.what()), true};
    } catch (const std::bad_alloc&) {
        // The study's memory is freed by now; the record says what it lacks.
        return {",\"summary_error\":\"out of memory\"", true, true};
    }
    std::string out = ",\"summary\":{" + design.substr(1) + ",";
    out += "\"loss_at_1khz_db\":" + JsonNumber(summary.lossAt1kHzDb);
    out += ",\"bass_boost_db\":" + JsonNumber(summary.bassBoostDb);
    out += ",\"bass_cut_db\":" + JsonNumber(summary.bassCutDb);
    out += ",\"treble_boost_db\":" + JsonNumber(summary.trebleBoostDb);
    out += ",\"treble_cut_db\":" + JsonNumber(summary.trebleCutDb);
    out += ",\"centre_spread_db\":" + JsonNumber(summary.centreSpreadDb);
    out += ",\"min_input_impedance_ohms\":" + JsonNumber(summary.minInputImpedanceOhms);
    out += ",\"min_input_impedance_hz\":" + JsonNumber(summary.minInputImpedanceHz);
    out += ",\"max_output_impedance_ohms\":" + JsonNumber(summary.maxOutputImpedanceOhms);
    out += ",\"max_output_impedance_hz\":" + JsonNumber(summary.maxOutputImpedanceHz);
    out += ",\"bass_boost_at_20hz_db\":" + JsonNumber(summary.bassBoostAt20HzDb);
    out += ",\"bass_cut_at_20hz_db\":" + JsonNumber(summary.bassCutAt20HzDb);
    out += ",\"treble_boost_at_20khz_db\":" + JsonNumber(summary.trebleBoostAt20kHzDb);
    out += ",\"treble_cut_at_20khz_db\":" + JsonNumber(summary.trebleCutAt20kHzDb);
    const auto extreme = [&out](const char* name, const analysis::KnobSquareExtreme& e) {
        const std::string key = std::string(",\"") + name + "_all_knobs_";
        out += key + "ohms\":" + JsonNumber(e.ohms);
        out += key + "hz\":" + JsonNumber(e.hz);
        out += key + "treble_percent\":" + JsonNumber(e.treblePercent);
        out += key + "bass_percent\":" + JsonNumber(e.bassPercent);
    };
    extreme("min_input_impedance", summary.allKnobs.minInput);
    extreme("max_output_impedance", summary.allKnobs.maxOutput);
    const auto rotation = [&out](const char* key, const analysis::KnobAction& action) {
        out += std::string(",\"") + key + "\":[";
        for (std::size_t i = 0; i < action.db.size(); ++i) {
            out += (i > 0 ? "," : "") + JsonNumber(action.db[i]);
        }
        out += "]";
    };
    rotation("bass_at_100hz_by_rotation_db", summary.evenness.bass);
    rotation("treble_at_10khz_by_rotation_db", summary.evenness.treble);
    out += ",\"flattest_taper_percent\":" + JsonNumber(100 * summary.flattestTaper.midShare);
    out += ",\"flattest_taper_spread_db\":" + JsonNumber(summary.flattestTaper.spreadDb);
    const analysis::SuitableR1& fit = summary.suitableR1;
    out += ",\"suitable_r1_kohm\":";
    out += fit.lowestOhms && fit.highestOhms ? "[" + JsonNumber(*fit.lowestOhms / 1e3) + "," +
                                                   JsonNumber(*fit.highestOhms / 1e3) + "]"
                                             : std::string("null");
    out += ",\"buildable_r1_kohm\":[" + JsonNumber(summary.buildableR1.lowestOhms / 1e3) + "," +
           JsonNumber(summary.buildableR1.highestOhms / 1e3) + "]";
    out += ",\"shape_change_db\":" + JsonNumber(summary.sourceLoad.shapeDb);
    out += ",\"level_change_db\":" + JsonNumber(summary.sourceLoad.levelDb);
    out += NoiseMembers(summary.noise, stage);
    const auto sentences = [&out](const char* key, const std::vector<std::string>& list) {
        out += std::string(",\"") + key + "\":[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += (i > 0 ? "," : "") + ::sorvane::cli::JsonString::quote(list[i]);
        }
        out += "]";
    };
    sentences("warnings", summary.warnings);
    sentences("advice", summary.advice);
    out += tolerance;
    out += "}";
    return {out};
}

} // namespace sorvane::cli
