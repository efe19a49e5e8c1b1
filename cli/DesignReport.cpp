// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/DesignReport.h"

#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"

namespace sorvane::cli {

namespace {

using analysis::FormatFixed;
using analysis::JsonNumber;

std::string Value(analysis::Element e, double value, char separator) {
    return std::string(analysis::ElementName(e)) + " = " +
           analysis::FormatQuantity(value, analysis::IsCapacitor(e) ? "F" : "Ω", 4, separator);
}

// "R2 = 10.2 kΩ, C1 = 1.5 nF" for the elements of that origin.
std::string ValuesOf(const analysis::EditedNetwork& edited, const analysis::Network& values,
                     analysis::ValueOrigin origin, char separator) {
    std::string out;
    for (analysis::Element e : analysis::kElements) {
        if (edited.originOf(e) == origin) {
            out += (out.empty() ? "" : ", ") + Value(e, analysis::ValueOf(values, e), separator);
        }
    }
    return out;
}

std::string ReachLine(const char* name, const analysis::TargetReach& r, char separator) {
    return std::string(name) + ": " + analysis::ReachText(r, separator) + "\n";
}

std::string TargetsLine(const analysis::Targets& t, char separator) {
    const auto shelf = [separator](const analysis::ShelfTarget& s) {
        return "±" + analysis::FormatNumber(s.db, 6, separator) + " dB at " +
               analysis::FormatQuantity(s.hz, "Hz", 6, separator);
    };
    return "Targets: bass " + shelf(t.bass) + ", treble " + shelf(t.treble) +
           "; centre curve within " + analysis::FormatNumber(t.flatWithinDb, 6, separator) +
           " dB peak to peak over 20 Hz to 20 kHz\n";
}

std::string Verdict(const analysis::TargetDesign& d, char separator) {
    const std::string miss = FormatFixed(d.continuousReach.largestMissDb, 2, separator) + " dB";
    if (d.met) {
        return "The targets are met: the designed values miss by at most " + miss + ".\n";
    }
    return "The targets cannot be met: the closest design misses by " + miss + " (centre " +
           FormatFixed(d.continuousReach.centreSpreadDb, 2, separator) +
           " dB peak to peak); the figures below are for it.\n";
}

} // namespace

analysis::EditedNetwork DesignReport::withHandValues(const analysis::Network& calculated,
                                                     const AnalysisOptions::Settings& settings) {
    return analysis::WithHandValues(calculated, settings.design.handValues);
}

DesignedNetwork DesignReport::designed(const analysis::EditedNetwork& edited,
                                       const AnalysisOptions::Settings& settings) {
    DesignedNetwork result{edited, std::nullopt, std::nullopt};
    if (settings.design.targets) {
        result.design = analysis::DesignToTargets(
            edited, settings.conditions,
            {*settings.design.targets, settings.resistorSeries, settings.capacitorSeries});
        result.edited = result.design->continuous;
    }
    if (settings.design.build == Build::Standard) {
        result.standardBuild = standardChoice(result, settings).network;
    }
    return result;
}

analysis::StandardChoice DesignReport::standardChoice(const DesignedNetwork& designed,
                                                      const AnalysisOptions::Settings& settings) {
    if (designed.design) {
        return designed.design->standard;
    }
    return analysis::ChooseStandardValues(designed.edited.network, settings.conditions,
                                          settings.resistorSeries, settings.capacitorSeries);
}

namespace {

// The values as worked out are what every summary studies unless told
// otherwise: only the standard build is named.
std::string BuildLine(const DesignedNetwork& designed, const AnalysisOptions::Settings& settings) {
    if (!designed.standardBuild) {
        return {};
    }
    return "Build studied: the standard values the parts list buys (resistors " +
           std::string(analysis::SeriesName(settings.resistorSeries)) + ", capacitors " +
           std::string(analysis::SeriesName(settings.capacitorSeries)) + ")\n";
}

} // namespace

std::string DesignReport::summaryOpening(const DesignedNetwork& designed,
                                         const AnalysisOptions::Settings& settings,
                                         char separator) {
    std::string out = BuildLine(designed, settings);
    if (const auto& d = designed.design) {
        out += TargetsLine(d->targets, separator);
        out += ReachLine("Fixed proportions", d->startReach, separator);
        out += ReachLine("Designed", d->continuousReach, separator);
        const std::string standard =
            "Designed in standard values (resistors " +
            std::string(analysis::SeriesName(settings.resistorSeries)) + ", capacitors " +
            std::string(analysis::SeriesName(settings.capacitorSeries)) + ")";
        out += ReachLine(standard.c_str(), d->standardReach, separator);
        out += Verdict(*d, separator);
        const analysis::ValueOrigin designedOrigin = analysis::ValueOrigin::Designed;
        out += "Designed values: " +
               ValuesOf(designed.edited, designed.edited.network, designedOrigin, separator) +
               "\nIn standard values: " +
               ValuesOf(designed.edited, d->standard.network, designedOrigin, separator) + "\n";
    }
    if (designed.edited.anySetByHand()) {
        out += "Set by hand: " +
               ValuesOf(designed.edited, designed.edited.network, analysis::ValueOrigin::SetByHand,
                        separator) +
               "\n";
    }
    return out;
}

std::string DesignReport::unmetNote(const DesignedNetwork& designed, char separator) {
    if (!designed.design || designed.design->met) {
        return {};
    }
    return "the targets cannot be met; the closest design misses by " +
           FormatFixed(designed.design->continuousReach.largestMissDb, 2, separator) +
           " dB (--summary compares the designs)";
}

std::string DesignReport::batchMembers(const DesignedNetwork& designed,
                                       const AnalysisOptions::Settings& settings) {
    std::string out =
        ",\"build\":" +
        analysis::JsonString::quote(std::string(DesignOptions::buildName(settings.design.build))) +
        ",\"set_by_hand\":[";
    bool first = true;
    for (analysis::Element e : analysis::kElements) {
        if (designed.edited.isSetByHand(e)) {
            out += (first ? "" : ",") +
                   analysis::JsonString::quote(std::string(analysis::ElementName(e)));
            first = false;
        }
    }
    out += "]";
    const auto& d = designed.design;
    if (!d) {
        return out;
    }
    const analysis::Targets& t = d->targets;
    out += ",\"targets\":{\"bass_db\":" + JsonNumber(t.bass.db) +
           ",\"bass_hz\":" + JsonNumber(t.bass.hz) + ",\"treble_db\":" + JsonNumber(t.treble.db) +
           ",\"treble_hz\":" + JsonNumber(t.treble.hz) +
           ",\"flat_within_db\":" + JsonNumber(t.flatWithinDb) + "}";
    out += ",\"targets_verdict\":" + analysis::JsonString::quote(d->met ? "met" : "cannot be met");
    const auto reach = [&out](const char* key, const analysis::TargetReach& r) {
        out += std::string(",\"") + key + "\":{\"largest_miss_db\":" + JsonNumber(r.largestMissDb) +
               ",\"bass_boost_db\":" + JsonNumber(r.bassBoostDb) +
               ",\"bass_cut_db\":" + JsonNumber(r.bassCutDb) +
               ",\"treble_boost_db\":" + JsonNumber(r.trebleBoostDb) +
               ",\"treble_cut_db\":" + JsonNumber(r.trebleCutDb) +
               ",\"centre_spread_db\":" + JsonNumber(r.centreSpreadDb) + "}";
    };
    reach("fixed_proportions", d->startReach);
    reach("designed", d->continuousReach);
    reach("designed_standard", d->standardReach);
    const auto values = [&out](const char* key, const analysis::Network& n) {
        out += std::string(",\"") + key + "\":{";
        for (analysis::Element e : analysis::kElements) {
            out += (e == analysis::Element::R1 ? "\"" : ",\"") +
                   std::string(analysis::ElementName(e)) +
                   "\":" + JsonNumber(analysis::ValueOf(n, e));
        }
        out += "}";
    };
    values("designed_values", designed.edited.network);
    values("designed_standard_values", d->standard.network);
    return out;
}

} // namespace sorvane::cli
