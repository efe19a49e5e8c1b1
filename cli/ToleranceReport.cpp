// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/ToleranceReport.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/JsonString.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/Words.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace sorvane::cli {

namespace {

using analysis::FormatFixed;

// Eleven significant digits in scientific form, as the response CSV writes
// them; to_chars is the same in every locale.
std::string Scientific(double value) {
    std::array<char, 48> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 10);
    if (result.ec != std::errc()) {
        throw std::invalid_argument("a number of the table cannot be written");
    }
    return std::string(buffer.data(), result.ptr);
}

std::string Percent(double value, char separator) {
    return analysis::FormatNumber(value, 3, separator) + " %";
}

std::vector<double> Frequencies(const AnalysisOptions::Settings& settings) {
    return analysis::SweepFrequencies(settings.pointsPerDecade);
}

// The figures of the study that the summary and the batch record share.
struct Figures {
    analysis::ToleranceBand band;
    analysis::SensitivityReport sensitivity;
    analysis::StereoSpread stereo;
};

Figures FiguresOf(const analysis::Network& network, const AnalysisOptions::Settings& s) {
    Figures f;
    f.band = analysis::AnalyseTolerance(network, s.conditions, s.tolerance, s.pointsPerDecade);
    f.sensitivity =
        analysis::AnalyseSensitivity(network, s.conditions, s.tolerance, s.pointsPerDecade);
    f.stereo = analysis::AnalyseStereo(network, s.conditions, s.tolerance, Frequencies(s));
    return f;
}

std::string TolerancesText(const analysis::PartTolerances& tolerances,
                           const analysis::Conditions& conditions, char separator) {
    std::string text = "resistors " + Percent(tolerances.resistorPercent, separator) +
                       ", capacitors " + Percent(tolerances.capacitorPercent, separator) +
                       ", pot tracks " + Percent(tolerances.potTrackPercent, separator);
    for (const analysis::NamedPercent& taper :
         analysis::TaperTolerances(conditions.trebleTaper, conditions.bassTaper, tolerances)) {
        text += ", " + std::string(taper.name) + " " + Percent(taper.percent, separator);
    }
    return text + " (" +
           (tolerances.distribution == analysis::Distribution::Uniform ? "uniform" : "normal") +
           ", " + std::to_string(tolerances.samples) + " samples, seed " +
           std::to_string(tolerances.seed) + ")";
}

std::string Db(double value, double error, char separator) {
    return analysis::WithErrorText(value, error, "dB", separator);
}

// The part that matters most, and, of the parts one can buy tighter, the
// one that matters most with what buying it tighter brings.
std::string MostSensitiveText(const Figures& f, const std::optional<analysis::TighterPart>& tighter,
                              char separator) {
    return std::string(analysis::caption::kMattersMost) + ": " +
           analysis::MattersMostText(f.sensitivity, tighter, separator) + "\n";
}

// Whether buying tighter parts or a finer series matters more: the band the
// parts set (the taper spread is the knob's calibration, which no part
// bought corrects) against the largest change the standard values make.
void AdviseOnParts(const analysis::Network& network, const AnalysisOptions::Settings& s,
                   const Figures& f, const std::optional<analysis::TighterPart>& tighter,
                   char separator, std::vector<std::string>& advice) {
    const double standardDb =
        analysis::ChooseStandardValues(network, s.conditions, s.resistorSeries, s.capacitorSeries)
            .worstChangeDb;
    const double partsDb = f.band.band90WithoutTaperDb;
    if (tighter && partsDb > standardDb && standardDb > 0.0) {
        advice.push_back(
            "The fixed parts and the pot tracks spread the response over " +
            FormatFixed(partsDb, 2, separator) + " dB (90 % band without the taper spread), " +
            FormatFixed(partsDb / standardDb, 0, separator) +
            " times the change the standard values make (" + FormatFixed(standardDb, 2, separator) +
            " dB): buy " + std::string(analysis::Designator(tighter->part)) +
            " tighter before a finer series.");
    } else if (f.band.band90WidthDb > 2 * partsDb) {
        advice.push_back("Most of the 90 % band (" +
                         FormatFixed(f.band.band90WidthDb, 2, separator) + " dB, " +
                         FormatFixed(partsDb, 2, separator) +
                         " dB without it) is the pots' taper spread: the knob's calibration, "
                         "which the listener corrects by turning the knob.");
    }
}

} // namespace

std::string ToleranceReport::bandCsv(const analysis::Network& network,
                                     const AnalysisOptions::Settings& settings) {
    const analysis::ToleranceBand band = analysis::AnalyseTolerance(
        network, settings.conditions, settings.tolerance, settings.pointsPerDecade);
    std::string out = "frequency_hz,nominal_db,p5_db,p50_db,p95_db,min_db,max_db\n";
    for (const analysis::BandPoint& p : band.points) {
        for (double value : {p.frequencyHz, p.nominalDb, p.p5Db, p.p50Db, p.p95Db, p.minDb}) {
            out += Scientific(value) + ",";
        }
        out += Scientific(p.maxDb) + "\n";
    }
    return out;
}

std::string ToleranceReport::sensitivityCsv(const analysis::Network& network,
                                            const AnalysisOptions::Settings& settings) {
    const analysis::SensitivityReport report = analysis::AnalyseSensitivity(
        network, settings.conditions, settings.tolerance, settings.pointsPerDecade);
    std::string out = "part,tolerance_percent,db_per_percent_100hz,db_per_percent_1khz,"
                      "db_per_percent_10khz,largest_db_per_percent,largest_at_hz,"
                      "spread_share_100hz,spread_share_1khz,spread_share_10khz\n";
    for (const analysis::PartSensitivity& p : report.parts) {
        out += std::string(analysis::Designator(p.part)) + "," + Scientific(p.tolerancePercent);
        for (double value : p.dbPerPercent) {
            out += "," + Scientific(value);
        }
        out += "," + Scientific(p.largestDbPerPercent) + "," + Scientific(p.largestAtHz);
        for (double value : p.spreadShare) {
            out += "," + Scientific(value);
        }
        out += "\n";
    }
    return out;
}

std::string ToleranceReport::sampleNetlist(const analysis::Network& network,
                                           const AnalysisOptions::Settings& settings) {
    return analysis::SampleSpiceNetlist(network, settings.conditions, settings.tolerance,
                                        settings.sample.value_or(1), settings.pointsPerDecade);
}

std::string ToleranceReport::summaryText(const analysis::Network& network,
                                         const AnalysisOptions::Settings& settings, char separator,
                                         std::vector<std::string>& advice) {
    const Figures f = FiguresOf(network, settings);
    std::string out =
        "Tolerances: " + TolerancesText(settings.tolerance, settings.conditions, separator) + "\n";
    out += "90 % band of the samples (5th to 95th percentile), widest over the band: " +
           Db(f.band.band90WidthDb, f.band.band90WidthErrorDb, separator) + "\n";
    out += "Without the taper spread (the knob's calibration, which the listener corrects by "
           "turning the knob), the band the fixed parts and the pot tracks set: " +
           Db(f.band.band90WithoutTaperDb, f.band.band90WithoutTaperErrorDb, separator) + "\n";
    out += "Worst case over every build within the tolerances, widest: " +
           FormatFixed(f.band.envelopeWidthDb, 2, separator) + " dB\n";
    const std::optional<analysis::TighterPart> tighter = analysis::AdviseTighterPart(
        network, settings.conditions, settings.tolerance, f.sensitivity, settings.pointsPerDecade);
    out += MostSensitiveText(f, tighter, separator);
    out += "Stereo, two channels of parts within their tolerances, " +
           analysis::GangTrackingText(settings.conditions, settings.tolerance, separator) +
           ": the channels differ by up to " + FormatFixed(f.stereo.medianDb, 2, separator) +
           " dB (median), " + FormatFixed(f.stereo.p95Db, 2, separator) + " dB (95th percentile)\n";
    AdviseOnParts(network, settings, f, tighter, separator, advice);
    return out;
}

std::string ToleranceReport::batchMembers(const analysis::Network& network,
                                          const AnalysisOptions::Settings& settings) {
    const Figures f = FiguresOf(network, settings);
    const auto tracking = [&](const analysis::Taper& taper) {
        return analysis::JsonNumber(analysis::GangTrackingOf(taper, settings.tolerance).trackingDb);
    };
    return ",\"band90_width_db\":" + analysis::JsonNumber(f.band.band90WidthDb) +
           ",\"band90_width_standard_error_db\":" +
           analysis::JsonNumber(f.band.band90WidthErrorDb) + ",\"band90_width_without_taper_db\":" +
           analysis::JsonNumber(f.band.band90WithoutTaperDb) +
           ",\"band90_width_without_taper_standard_error_db\":" +
           analysis::JsonNumber(f.band.band90WithoutTaperErrorDb) +
           ",\"envelope_width_db\":" + analysis::JsonNumber(f.band.envelopeWidthDb) +
           ",\"most_sensitive_part\":" +
           analysis::JsonString::quote(
               std::string(analysis::Designator(f.sensitivity.mostSensitive))) +
           ",\"stereo_difference_db\":" + analysis::JsonNumber(f.stereo.p95Db) +
           ",\"stereo_difference_median_db\":" + analysis::JsonNumber(f.stereo.medianDb) +
           ",\"gang_tracking_db\":[" + tracking(settings.conditions.trebleTaper) + "," +
           tracking(settings.conditions.bassTaper) + "]";
}

} // namespace sorvane::cli
