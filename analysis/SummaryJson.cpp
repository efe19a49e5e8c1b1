// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/SummaryJson.h"

#include "sorvane/analysis/JsonString.h"

namespace sorvane::analysis {

std::string SummaryJsonMembers(const Summary& summary) {
    std::string out;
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
            out += i > 0 ? "," : "";
            out += JsonNumber(action.db[i]);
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
    out += ",\"noise_uv\":" + JsonNumber(summary.noise.volts * 1e6);
    out += ",\"noise_a_weighted_uv\":" + JsonNumber(summary.noise.aWeightedVolts * 1e6);
    out += ",\"snr_db\":" + JsonNumber(summary.noise.snrDb);
    out += ",\"snr_a_weighted_db\":" + JsonNumber(summary.noise.aWeightedSnrDb);
    const auto sentences = [&out](const char* key, const std::vector<std::string>& list) {
        out += std::string(",\"") + key + "\":[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += i > 0 ? "," : "";
            out += JsonString::quote(list[i]);
        }
        out += "]";
    };
    sentences("warnings", summary.warnings);
    sentences("advice", summary.advice);
    return out;
}

std::string StageJsonMembers(const StageFigures& stage) {
    return ",\"make_up_gain_db\":" + JsonNumber(stage.makeUpGainDb) +
           ",\"stage_noise_uv\":" + JsonNumber(stage.volts * 1e6) +
           ",\"stage_noise_a_weighted_uv\":" + JsonNumber(stage.aWeightedVolts * 1e6) +
           ",\"stage_snr_db\":" + JsonNumber(stage.snrDb) +
           ",\"stage_snr_a_weighted_db\":" + JsonNumber(stage.aWeightedSnrDb);
}

} // namespace sorvane::analysis
