// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
//
// The parts as bought, for the page's figures worker: the band of builds
// and the worst case around the curve as set, the parts that matter with
// the advice on which to buy tighter, and the left-right difference of a
// stereo build. Each takes some tens to hundreds of milliseconds, which the
// page spends off its own thread.
#include "Binding.h"
#include "BindingState.h"

#include "sorvane/analysis/GangTracking.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/Sensitivity.h"
#include "sorvane/analysis/ToleranceBand.h"
#include "sorvane/analysis/Words.h"
#include "sorvane/analysis/WorstCase.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace sorvane;
using analysis::JsonNumber;
using web::Guarded;
using web::Quoted;
using web::Separator;

// A number with a fixed count of decimal places and the separator given; a
// value that rounds to zero loses its sign.
std::string Fixed(double value, int places, char separator) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", places, value);
    std::string text = buffer.data();
    if (std::strtod(text.c_str(), nullptr) == 0.0 && text.front() == '-') {
        text.erase(0, 1);
    }
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string Numbers(const std::vector<double>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ",") + JsonNumber(values[i]);
    }
    return out + "]";
}

double Widest(const std::vector<double>& low, const std::vector<double>& high) {
    double widest = 0;
    for (std::size_t i = 0; i < low.size(); ++i) {
        widest = std::max(widest, high[i] - low[i]);
    }
    return widest;
}

std::string BandJson(const session::Session& session, bool band, bool envelope, char separator) {
    const session::Session::BandAnswer answer = session::Session::BandFor(
        {session.network(), session.conditions(), session.choices().tolerance, band, envelope});
    std::string out = "{\"hz\":" + Numbers(answer.frequenciesHz);
    std::vector<std::string> spreads;
    if (answer.band) {
        const analysis::SampledBand& sampled = *answer.band;
        out += ",\"p5\":" + Numbers(sampled.p5Db) + ",\"p95\":" + Numbers(sampled.p95Db);
        out += ",\"bandText\":" +
               Quoted(analysis::BandWidthsText(*answer.width, *answer.withoutTaper, separator));
        spreads.push_back(
            "the middle 90 % of builds spread by up to " +
            analysis::FormatNumber(Widest(sampled.p5Db, sampled.p95Db), 3, separator) + " dB");
    }
    if (answer.envelope) {
        const analysis::Envelope& corners = *answer.envelope;
        out += ",\"min\":" + Numbers(corners.minDb) + ",\"max\":" + Numbers(corners.maxDb);
        spreads.push_back(
            "the worst case by up to " +
            analysis::FormatNumber(Widest(corners.minDb, corners.maxDb), 3, separator) + " dB");
    }
    std::string spread;
    for (const std::string& part : spreads) {
        spread += (spread.empty() ? "" : "; ") + part;
    }
    if (!spread.empty()) {
        spread[0] = 'T';
        spread += '.';
    }
    return out + ",\"spreadText\":" + Quoted(spread) + "}";
}

std::string PartName(const analysis::PartSensitivity& part, const analysis::Conditions& c) {
    std::string name(analysis::Designator(part.part));
    const bool trebleTaper = part.part == analysis::Part::R1Taper;
    if (trebleTaper || part.part == analysis::Part::R3Taper) {
        const char letter = analysis::CatalogueLetterOf(trebleTaper ? c.trebleTaper : c.bassTaper);
        if (letter != 0) {
            name += std::string(" (") + letter + ")";
        }
    }
    return name;
}

// The rows in the order of their share of the spread where it is largest,
// and the advice under them, as the window's page shows them.
std::string PartsMatterJson(session::Session& session, char separator) {
    const analysis::Conditions& c = session.conditions();
    const session::Session::SensitivityResult& result = *session.sensitivity();
    const analysis::SensitivityReport& report = result.report;
    std::string rows;
    for (const analysis::PartSensitivity& part : result.ranked) {
        rows +=
            std::string(rows.empty() ? "[" : ",[") + Quoted(PartName(part, c)) + "," +
            Quoted("\u00b1" + analysis::FormatNumber(part.tolerancePercent, 3, separator) + " %") +
            "," + Quoted(analysis::FormatNumber(100.0 * part.shareAtWorst, 3, separator) + " %") +
            "," +
            Quoted(analysis::FormatNumber(part.largestDbPerPercent, 2, separator) + " dB at " +
                   analysis::FormatQuantity(part.largestAtHz, "Hz", 3, separator)) +
            "," + JsonNumber(part.shareAtWorst) + "]";
    }
    return "{\"shareHeader\":" +
           Quoted("Share at " + analysis::FormatQuantity(report.worstHz, "Hz", 3, separator)) +
           ",\"rows\":[" + rows + "]" + ",\"advice\":" +
           Quoted(std::string(analysis::caption::kMattersMost) + ": " +
                  analysis::MattersMostText(report, result.tighter, separator) + ".") +
           "}";
}

std::string StereoJson(session::Session& session, char separator) {
    const session::Session::StereoResult& stereo = *session.stereo();
    return "{\"medianDb\":" + JsonNumber(stereo.spread.medianDb) +
           ",\"p95Db\":" + JsonNumber(stereo.spread.p95Db) + ",\"text\":" +
           Quoted(Fixed(stereo.spread.medianDb, 2, separator) + " dB median, " +
                  Fixed(stereo.spread.p95Db, 2, separator) + " dB at the 95th percentile, " +
                  stereo.tracking) +
           "}";
}

} // namespace

extern "C" {

const char* sv_band(int band, int envelope, int separator) {
    const char shown = Separator(separator);
    return Guarded([=](const session::Session& session) {
        return BandJson(session, band != 0, envelope != 0, shown);
    });
}

const char* sv_parts_matter(int separator) {
    const char shown = Separator(separator);
    return Guarded([=](session::Session& session) { return PartsMatterJson(session, shown); });
}

const char* sv_stereo(int separator) {
    const char shown = Separator(separator);
    return Guarded([=](session::Session& session) { return StereoJson(session, shown); });
}

} // extern "C"
