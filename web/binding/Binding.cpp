// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The page's view of the core and the analysis: a plain C interface that
// WebAssembly exports. Every number the page shows is computed here by the
// same libraries as the window and the command line; the page only lays
// them out. Texts come back as JSON (one string a call) and the sweeps,
// which a knob drag asks for many times a second, as doubles in memory.
#include "Json.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/Taper.h"
#include "sorvane/core/DecimalSeparator.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/ErrorText.h"
#include "sorvane/core/TextDesign.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sorvane;

struct State {
    std::optional<analysis::Network> network; // of the last input that calculated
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
        return "{\"outcome\":\"invalid\",\"message\":" +
               web::JsonString(core::ErrorText(typed.message)) + "}";
    case core::DesignOutcome::Overflow:
        return "{\"outcome\":\"overflow\",\"message\":" +
               web::JsonString(core::ErrorText(typed.message)) + "}";
    case core::DesignOutcome::OutOfRange:
        return "{\"outcome\":\"outOfRange\"}";
    case core::DesignOutcome::Calculated:
        break;
    }
    const core::Design& design = *typed.design;
    Current().network = analysis::Network::fromDesign(design.potKiloOhms, design.values);
    const auto texts = core::FormatElements(design.values, separator);
    return "{\"outcome\":\"calculated\",\"results\":" +
           web::JsonStrings(std::vector<std::string>(texts.begin(), texts.end())) + "}";
}

std::optional<analysis::Series> SeriesNamed(const char* name) {
    return analysis::SeriesFromName(name);
}

std::string PartsJson(const analysis::StandardChoice& choice) {
    std::string out =
        "{\"worstChangeDb\":" + web::JsonNumber(choice.worstChangeDb) + ",\"parts\":[";
    for (std::size_t i = 0; i < choice.parts.size(); ++i) {
        const auto& part = choice.parts[i];
        out += (i == 0 ? "{" : ",{");
        out += "\"designator\":" + web::JsonString(part.designator);
        out += ",\"capacitor\":" + std::string(part.isCapacitor ? "true" : "false");
        out += ",\"pot\":" + std::string(part.isPotentiometer ? "true" : "false");
        out += ",\"calculated\":" + web::JsonNumber(part.calculated);
        out += ",\"standard\":" + web::JsonNumber(part.standard);
        out += ",\"series\":" + web::JsonString(analysis::SeriesName(part.series)) + "}";
    }
    return out + "]}";
}

std::string SummaryJson(const analysis::Summary& s) {
    return "{\"lossAt1kHzDb\":" + web::JsonNumber(s.lossAt1kHzDb) +
           ",\"bassBoostDb\":" + web::JsonNumber(s.bassBoostDb) +
           ",\"bassCutDb\":" + web::JsonNumber(s.bassCutDb) +
           ",\"trebleBoostDb\":" + web::JsonNumber(s.trebleBoostDb) +
           ",\"trebleCutDb\":" + web::JsonNumber(s.trebleCutDb) +
           ",\"centreSpreadDb\":" + web::JsonNumber(s.centreSpreadDb) +
           ",\"minInputImpedanceOhms\":" + web::JsonNumber(s.minInputImpedanceOhms) +
           ",\"minInputImpedanceHz\":" + web::JsonNumber(s.minInputImpedanceHz) +
           ",\"maxOutputImpedanceOhms\":" + web::JsonNumber(s.maxOutputImpedanceOhms) +
           ",\"maxOutputImpedanceHz\":" + web::JsonNumber(s.maxOutputImpedanceHz) +
           ",\"advice\":" + web::JsonStrings(s.advice) + "}";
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
        return Answer("{\"error\":" + web::JsonString(error.what()) + "}");
    }
}

} // namespace

extern "C" {

int sv_usable_separator(int code) {
    return core::IsUsableDecimalSeparator(static_cast<char>(code)) ? 1 : 0;
}

// The calculation as the window's Calculate! does it, with the page's
// separator: {"outcome": "calculated" | "outOfRange" | "invalid" | "overflow",
// "results": seven texts, "message": the error box's text}.
const char* sv_calculate(const char* input, int separator) {
    return Answer(CalculationAnswer(input, Separator(separator)));
}

// Knobs in percent, the taper's share at mid rotation, the source in ohms,
// the load in ohms (negative: open) and its parallel capacitance in farads.
// Returns 0 when the conditions are refused (the previous ones stay).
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

// The sweep of the last design at the conditions with the two knobs given:
// [count, f0, dB0, deg0, f1, ...], valid until the next call; null without a
// design.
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

const char* sv_summary() {
    return Guarded([](const analysis::Network& network, const analysis::Conditions& conditions) {
        return SummaryJson(analysis::Summarize(network, conditions));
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

// The exports, as the texts of the files: {"text": ...}.
const char* sv_netlist() {
    return Guarded([](const analysis::Network& network, const analysis::Conditions& conditions) {
        return "{\"text\":" + web::JsonString(analysis::SpiceNetlist(network, conditions)) + "}";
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
        return "{\"text\":" + web::JsonString(analysis::PartsListCsv(choice, conditions)) + "}";
    });
}

// A source or load value as the command line reads it, in its own unit and
// within the accepted range; NaN for none. kind: 0 a resistance, 1 a
// resistance or 0 (the source), 2 a capacitance.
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

} // extern "C"
