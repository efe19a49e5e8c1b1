// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page's view of the core and the analysis: a plain C interface that
// WebAssembly exports. Every number the page shows is computed here by the
// same libraries as the window and the command line; the page only lays
// them out. Texts come back as JSON (one string a call) and the sweeps,
// which a knob drag asks for many times a second, as doubles in memory.
#include "Binding.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/SummaryJson.h"
#include "sorvane/analysis/SummaryLines.h"
#include "sorvane/analysis/Taper.h"
#include "sorvane/analysis/TitleBlock.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/ErrorText.h"
#include "sorvane/core/TextDesign.h"

#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sorvane;
using analysis::JsonNumber;

std::string Quoted(std::string_view text) {
    return analysis::JsonString::quote(text);
}

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i == 0 ? "" : ",") + Quoted(texts[i]);
    }
    return out + "]";
}

struct State {
    std::optional<analysis::Network> network; // of the last input that calculated
    float potKiloOhms = 0;                    // its R1 = R3 as calculated
    analysis::Conditions conditions;
    std::string text;            // the last text answer
    std::vector<double> numbers; // the last sweep
};

State& Current() {
    static State state;
    return state;
}

const char* Answer(std::string text) {
    Current().text = std::move(text);
    return Current().text.c_str();
}

char Separator(int code) {
    const char separator = static_cast<char>(code);
    return core::IsUsableDecimalSeparator(separator) ? separator : '.';
}

std::string CalculationAnswer(const char* input, char separator) {
    Current().network.reset();
    const core::TextDesign typed = core::TryDesignFromText(input, separator);
    switch (typed.outcome) {
    case core::DesignOutcome::Invalid:
        return "{\"outcome\":\"invalid\",\"message\":" + Quoted(core::ErrorText(typed.message)) +
               "}";
    case core::DesignOutcome::Overflow:
        return "{\"outcome\":\"overflow\",\"message\":" + Quoted(core::ErrorText(typed.message)) +
               "}";
    case core::DesignOutcome::OutOfRange:
        return "{\"outcome\":\"outOfRange\"}";
    case core::DesignOutcome::Calculated:
        break;
    }
    const core::Design& design = *typed.design;
    Current().network = analysis::Network::fromDesign(design.potKiloOhms, design.values);
    Current().potKiloOhms = design.potKiloOhms;
    const auto texts = core::FormatElements(design.values, separator);
    return "{\"outcome\":\"calculated\",\"results\":" +
           JsonStrings(std::vector<std::string>(texts.begin(), texts.end())) + "}";
}

std::optional<analysis::Series> SeriesNamed(const char* name) {
    return analysis::SeriesFromName(name);
}

std::string PartsJson(const analysis::StandardChoice& choice) {
    std::string out = "{\"worstChangeDb\":" + JsonNumber(choice.worstChangeDb) + ",\"parts\":[";
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const auto& part = choice.parts[i];
        out += (i == 0 ? "{" : ",{");
        out += "\"designator\":" + Quoted(part.designator);
        out += ",\"capacitor\":" + std::string(part.isCapacitor ? "true" : "false");
        out += ",\"pot\":" + std::string(part.isPotentiometer ? "true" : "false");
        out += ",\"calculated\":" + JsonNumber(part.calculated);
        out += ",\"standard\":" + JsonNumber(part.standard);
        out += ",\"series\":" + Quoted(analysis::SeriesName(part.series)) + "}";
    }
    return out + "]}";
}

std::string SummaryJson(const analysis::Summary& s, char separator) {
    std::string lines;
    for (const analysis::FigureLine& line : analysis::SummaryFigureLines(s, separator)) {
        lines += (lines.empty() ? "{\"caption\":" : ",{\"caption\":") + Quoted(line.caption) +
                 ",\"text\":" + Quoted(line.text) + "}";
    }
    return "{" + analysis::SummaryJsonMembers(s) + ",\"lines\":[" + lines + "]}";
}

// Runs an analysis call; the page gets an error object rather than an
// exception it cannot read.
template <class Call> const char* Guarded(Call call) {
    if (!Current().network) {
        return Answer("{\"error\":\"no design\"}");
    }
    try {
        return Answer(call(*Current().network, Current().conditions));
    } catch (const std::exception& error) {
        return Answer("{\"error\":" + Quoted(error.what()) + "}");
    }
}

} // namespace

extern "C" {

int sv_usable_separator(int code) {
    return core::IsUsableDecimalSeparator(static_cast<char>(code)) ? 1 : 0;
}

const char* sv_calculate(const char* input, int separator) {
    return Answer(CalculationAnswer(input, Separator(separator)));
}

int sv_set_conditions(double treble, double bass, double midShare, double sourceOhms,
                      double loadOhms, double loadFarads) {
    try {
        analysis::Conditions conditions;
        if (!(treble >= 0 && treble <= 100 && bass >= 0 && bass <= 100) ||
            !(sourceOhms >= 0 && std::isfinite(sourceOhms)) || !(loadFarads >= 0) ||
            !std::isfinite(loadFarads) || std::isnan(loadOhms) || loadOhms == 0) {
            return 0;
        }
        conditions.treblePercent = treble;
        conditions.bassPercent = bass;
        conditions.trebleTaper = conditions.bassTaper = analysis::Taper(midShare);
        conditions.sourceOhms = sourceOhms;
        if (loadOhms > 0 && std::isfinite(loadOhms)) {
            conditions.loadOhms = loadOhms;
        }
        conditions.loadFarads = loadFarads;
        Current().conditions = conditions;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

const double* sv_sweep(double treble, double bass, int pointsPerDecade) {
    State& state = Current();
    if (!state.network) {
        return nullptr;
    }
    analysis::Conditions conditions = state.conditions;
    conditions.treblePercent = treble;
    conditions.bassPercent = bass;
    const auto points = analysis::Response(*state.network, conditions).sweep(pointsPerDecade);
    state.numbers.assign(1, static_cast<double>(points.size()));
    for (const auto& point : points) {
        state.numbers.insert(state.numbers.end(),
                             {point.frequencyHz, point.magnitudeDb, point.phaseDeg});
    }
    return state.numbers.data();
}

const char* sv_summary(int separator) {
    const char shown = Separator(separator);
    return Guarded(
        [shown](const analysis::Network& network, const analysis::Conditions& conditions) {
            return SummaryJson(analysis::Summarize(network, conditions, shown), shown);
        });
}

const char* sv_standard_values(const char* resistorSeries, const char* capacitorSeries) {
    return Guarded([&](const analysis::Network& network, const analysis::Conditions& conditions) {
        const auto resistors = SeriesNamed(resistorSeries);
        const auto capacitors = SeriesNamed(capacitorSeries);
        if (!resistors || !capacitors) {
            return std::string("{\"error\":\"unknown series\"}");
        }
        return PartsJson(
            analysis::ChooseStandardValues(network, conditions, *resistors, *capacitors));
    });
}

const char* sv_netlist() {
    return Guarded([](const analysis::Network& network, const analysis::Conditions& conditions) {
        return "{\"text\":" + Quoted(analysis::SpiceNetlist(network, conditions)) + "}";
    });
}

const char* sv_parts_csv(const char* resistorSeries, const char* capacitorSeries) {
    return Guarded([&](const analysis::Network& network, const analysis::Conditions& conditions) {
        const auto resistors = SeriesNamed(resistorSeries);
        const auto capacitors = SeriesNamed(capacitorSeries);
        if (!resistors || !capacitors) {
            return std::string("{\"error\":\"unknown series\"}");
        }
        const auto choice =
            analysis::ChooseStandardValues(network, conditions, *resistors, *capacitors);
        return "{\"text\":" + Quoted(analysis::PartsListCsv(choice, conditions)) + "}";
    });
}

double sv_parse_quantity(const char* text, int kind, int separator) {
    const bool farads = kind == 2;
    const auto value = analysis::ParseQuantity(
        text, farads ? analysis::QuantityKind::Capacitance : analysis::QuantityKind::Resistance,
        Separator(separator));
    if (!value) {
        return std::nan("");
    }
    const bool accepted = farads ? analysis::IsAcceptedFarads(*value)
                                 : (kind == 1 && *value == 0.0) || analysis::IsAcceptedOhms(*value);
    return accepted ? *value : std::nan("");
}

const char* sv_format_quantity(double value, const char* unit, int digits, int separator) {
    return Answer(analysis::FormatQuantity(value, unit, digits, Separator(separator)));
}

const char* sv_tapers(int separator) {
    std::string out;
    for (const double share : analysis::kOfferedTaperShares) {
        out += (out.empty() ? "[{\"share\":" : ",{\"share\":") + JsonNumber(share) + ",\"name\":" +
               Quoted(analysis::TaperName(analysis::Taper(share), Separator(separator))) + "}";
    }
    return Answer(out + "]");
}

const char* sv_title_lines(int separator) {
    const char shown = Separator(separator);
    return Guarded([shown](const analysis::Network&, const analysis::Conditions& conditions) {
        return JsonStrings(analysis::TitleLines(
            analysis::TitleBlockOf(Current().potKiloOhms, conditions, shown), shown));
    });
}

} // extern "C"
