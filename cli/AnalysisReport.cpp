// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/AnalysisReport.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/cli/Application.h"
#include "sorvane/cli/Evaluation.h"
#include "sorvane/cli/JsonString.h"
#include "sorvane/cli/TextReport.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/Exception.h"
#include "sorvane/core/FixedFormatting.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace sorvane::cli {

namespace {

using analysis::FormatQuantity;

// printf in the C locale the program keeps, with the separator put in.
std::string Fixed(double value, int places, char separator, bool sign = false) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), sign ? "%+.*f" : "%.*f", places, value);
    std::string text(buffer.data());
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

// Round trip: JSON and the CSV of the response carry every bit of a double.
std::string Exact(double value, const char* format = "%.17g") {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

std::string Ohms(double ohms, char separator) {
    return FormatQuantity(ohms, "Ohm", 3, separator);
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
    return "Taper: " + TaperText(c.taper, separator) + "; treble " +
           analysis::FormatNumber(c.treblePercent, 6, separator) + " %, bass " +
           analysis::FormatNumber(c.bassPercent, 6, separator) +
           " %\nSource: " + Ohms(c.sourceOhms, separator) + "; load: " + load + "\n";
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

std::string SummaryText(const analysis::Network& network, const AnalysisOptions::Settings& s,
                        char separator) {
    const analysis::Summary summary = analysis::Summarize(network, s.conditions);
    const auto db = [separator](double value, bool sign = false) {
        return Fixed(value, 2, separator, sign) + " dB";
    };
    std::string out =
        "Pot resistance R1 = R3: " + analysis::FormatElementValue(network.R1, "Ohm", separator) +
        "\n" + ConditionsText(s.conditions, separator);
    out += "Loss at 1 kHz, both knobs at centre: " + db(summary.lossAt1kHzDb) + "\n";
    out += "Bass at 100 Hz, boost and cut: " + db(summary.bassBoostDb, true) + ", " +
           db(summary.bassCutDb, true) + "\n";
    out += "Treble at 10 kHz, boost and cut: " + db(summary.trebleBoostDb, true) + ", " +
           db(summary.trebleCutDb, true) + "\n";
    out += "Centre curve, peak to peak over 20 Hz to 20 kHz: " + db(summary.centreSpreadDb) + "\n";
    out += "Lowest input impedance: " + Ohms(summary.minInputImpedanceOhms, separator) + " at " +
           FormatQuantity(summary.minInputImpedanceHz, "Hz", 3, separator) + "\n";
    out += "Highest output impedance: " + Ohms(summary.maxOutputImpedanceOhms, separator) + " at " +
           FormatQuantity(summary.maxOutputImpedanceHz, "Hz", 3, separator) + "\n";
    if (summary.advice.empty()) {
        out += "Advice: none\n";
    } else {
        out += "Advice:\n";
        for (const std::string& sentence : summary.advice) {
            out += "- " + sentence + "\n";
        }
    }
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

std::string StandardText(const analysis::Network& network, const AnalysisOptions::Settings& s,
                         char separator) {
    const analysis::StandardChoice choice =
        analysis::ChooseStandardValues(network, s.conditions, s.resistorSeries, s.capacitorSeries);
    std::string out = "Standard values: resistors " +
                      std::string(analysis::SeriesName(s.resistorSeries)) + ", capacitors " +
                      std::string(analysis::SeriesName(s.capacitorSeries)) + "\n" +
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
    return out;
}

std::string JsonNumber(double value) {
    return std::isfinite(value) ? Exact(value) : "null";
}

} // namespace

std::optional<analysis::Network> AnalysisReport::NetworkOf(std::string_view input, char separator) {
    return NetworkOf(Evaluation::of(input, separator));
}

std::optional<analysis::Network> AnalysisReport::NetworkOf(const Evaluation& evaluation) {
    if (!evaluation.computed()) {
        return std::nullopt;
    }
    return analysis::Network::FromDesign(evaluation.potKiloOhms(), evaluation.values());
}

std::string AnalysisReport::Format(const AnalysisOptions::Settings& settings,
                                   const analysis::Network& network, char separator) {
    switch (settings.mode) {
    case AnalysisOptions::Mode::Response:
        return ResponseCsv(network, settings);
    case AnalysisOptions::Mode::Summary:
        return SummaryText(network, settings, separator);
    case AnalysisOptions::Mode::Standard:
        return StandardText(network, settings, separator);
    case AnalysisOptions::Mode::Spice:
        return analysis::SpiceNetlist(network, settings.conditions, settings.pointsPerDecade);
    case AnalysisOptions::Mode::Parts:
        return analysis::PartsListCsv(analysis::ChooseStandardValues(network, settings.conditions,
                                                                     settings.resistorSeries,
                                                                     settings.capacitorSeries),
                                      settings.conditions);
    case AnalysisOptions::Mode::None:
        break;
    }
    return {};
}

int AnalysisReport::Run(const AnalysisOptions::Settings& settings, const std::string& input,
                        char separator, std::ostream& output, std::ostream& errors) {
    const ::sorvane::cli::Evaluation evaluation = ::sorvane::cli::Evaluation::of(input, separator);
    const std::optional<analysis::Network> network = NetworkOf(evaluation);
    if (!network) {
        output << ::sorvane::cli::TextReport::format(input, evaluation) << std::flush;
        return ::sorvane::cli::Application::kSomeRejected;
    }
    std::string text;
    try {
        text = Format(settings, *network, separator);
    } catch (const std::exception& error) {
        // Not expected: the options are checked and the design is in range.
        errors << "sorvane-calc: " << error.what() << "\n";
        return ::sorvane::cli::Application::kSomeRejected;
    }
    output << text << std::flush;
    return ::sorvane::cli::Application::kAllComputed;
}

std::string AnalysisReport::BatchMembers(const Evaluation& evaluation,
                                         const AnalysisOptions::Settings& settings) {
    if (settings.mode != AnalysisOptions::Mode::Summary) {
        return {};
    }
    const std::optional<analysis::Network> network = NetworkOf(evaluation);
    if (!network) {
        return {};
    }
    analysis::Summary summary;
    try {
        summary = analysis::Summarize(*network, settings.conditions);
    } catch (const std::exception&) {
        return {};
    }
    std::string out = ",\"summary\":{";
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
    out += ",\"advice\":[";
    for (std::size_t i = 0; i < summary.advice.size(); ++i) {
        out += (i > 0 ? "," : "") + ::sorvane::cli::JsonString::quote(summary.advice[i]);
    }
    out += "]}";
    return out;
}

} // namespace sorvane::cli
