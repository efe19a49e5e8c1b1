// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Export.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sorvane::analysis {

namespace {

// Shortest text that reads back as the same double: the knob positions, the
// taper, the source and the load, as the user gave them.
std::string Exact(double value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        throw std::invalid_argument("a value of the netlist cannot be written");
    }
    return std::string(buffer.data(), end);
}

// The element values are the calculation's single-precision results,
// written with the fewest digits that stay within half a single-precision
// step (4700, not 4699.999809265137).
std::string ValueText(double value, std::chars_format format = std::chars_format::general) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            ShortestSinglePrecision(value).value, format);
    if (error != std::errc()) {
        throw std::invalid_argument("an element value cannot be written");
    }
    return std::string(buffer.data(), end);
}

// One pot as two sections, top to wiper and wiper to the ground-side end,
// with the knob's share of the track as a parameter. A section is not a
// resistor: at an end of the track it is 0 ohm, which ngspice turns into
// 1 milliohm, and just off the end it is a conductance so much larger than
// the others that the solution loses digits (1e-9 ohm in a 15 Mohm design:
// errors of several dB in ngspice-39). Each section is a 0 V source that
// measures its current and a current-controlled voltage source of
// (section resistance) x (current): modified nodal analysis keeps the
// current as an unknown, so every share from 0 to 1 is solved as exactly as
// the middle of the track, and editing the knob parameters needs nothing else.
void AppendPot(std::string& out, const std::string& name, const std::string& top,
               const std::string& wiper, const std::string& foot, const std::string& totalParameter,
               const std::string& shareParameter) {
    const auto section = [&](const std::string& designator, const std::string& a,
                             const std::string& b, const std::string& share) {
        // The node between the two, "nr1a" for R1A.
        std::string inner = "n" + designator;
        for (char& c : inner) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // R_end + share x (R - 2 R_end): with rend = 0 exactly share x R.
        const std::string ohms = "{rend+(" + totalParameter + "-2*rend)*" + share + "}";
        out += "V" + designator + " " + a + " " + inner + " DC 0\n";
        out += "H" + designator + " " + inner + " " + b + " V" + designator + " " + ohms + "\n";
    };
    section(name + "A", top, wiper, "(1-" + shareParameter + ")");
    section(name + "B", wiper, foot, shareParameter);
}

// The share of the track as ngspice computes it from the knob and mid,
// written with exp and log (natural), which every SPICE with parameters
// knows; pow and ^ differ between programs. mid = 0.5, the linear law, is
// 0/0 in the general form.
std::string ShareExpression(const std::string& knob, const std::string& mid,
                            const std::string& base) {
    return "{" + mid + "==0.5 ? " + knob + "/100 : (exp(" + knob + "/100*log(" + base + "))-1)/(" +
           base + "-1)}";
}

// R1 is the treble pot; the other pot is the bass one.
const Taper& PotTaper(const StandardPart& part, const Conditions& conditions) {
    return part.designator == "R1" ? conditions.trebleTaper : conditions.bassTaper;
}

// RFC 4180: a field with a comma, a quote, CR or LF is quoted and its quotes doubled.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

} // namespace

namespace {

std::string Netlist(const Network& network, const Conditions& conditions, int pointsPerDecade,
                    NetlistValues values, const std::string& note) {
    if (pointsPerDecade < 1) {
        throw std::invalid_argument("a sweep needs at least one point per decade");
    }
    Validate(network, conditions);
    const auto ValueText = [values](double value) {
        return values == NetlistValues::Exact ? Exact(value) : sorvane::analysis::ValueText(value);
    };

    std::string out;
    // The first line of a SPICE deck is its title.
    out += "* Sorvane tone-control network, R1 = " + FormatQuantity(network.R1, "ohm", 6) +
           ", R3 = " + FormatQuantity(network.R3, "ohm", 6) + "\n";
    out += note;
    out += "* Input: node in; output: node out; ground: node 0.\n";
    out += "* Run: ngspice -b this-file (magnitude in dB, phase in radians).\n";
    out += "*\n";
    out += "* Knob positions in percent: 0 = full cut, 100 = full boost.\n";
    out += ".param treble=" + Exact(conditions.treblePercent) +
           " bass=" + Exact(conditions.bassPercent) + "\n";
    out += "* Tapers: the share of each pot's track below the wiper at centre is\n"
           "* midtreble and midbass, from 0.01 to 0.99 (0.5 linear, 0.1 the usual log pot);\n"
           "* share(p) = (b^(p/100) - 1) / (b - 1), b = (1/mid - 1)^2.\n";
    out += ".param midtreble=" + Exact(conditions.trebleTaper.midShare()) +
           " midbass=" + Exact(conditions.bassTaper.midShare()) + "\n";
    out += ".param btreble={(1/midtreble-1)*(1/midtreble-1)}\n";
    out += ".param bbass={(1/midbass-1)*(1/midbass-1)}\n";
    out += ".param ttreble=" + ShareExpression("treble", "midtreble", "btreble") + "\n";
    out += ".param tbass=" + ShareExpression("bass", "midbass", "bbass") + "\n";
    out += "* Resistance left at each end of a track, ohms (0: an ideal pot).\n";
    out += ".param rend=" + Exact(conditions.potEndOhms) + "\n";
    out += "* Whole-track resistances of the pots, ohms.\n";
    out += ".param rtreble=" + ValueText(network.R1) + " rbass=" + ValueText(network.R3) + "\n";
    out += "*\n";

    if (conditions.sourceOhms > 0.0) {
        out += "* Source: 1 V AC behind its resistance.\n";
        out += "V1 src 0 DC 0 AC 1\n";
        out += "RS src in " + Exact(conditions.sourceOhms) + "\n";
    } else {
        // A 0-ohm source resistor would be the same problem as a pot end.
        out += "* Source: ideal 1 V AC, no source resistance.\n";
        out += "V1 in 0 DC 0 AC 1\n";
    }
    out += "* Treble: C1, pot R1 (wiper to the output), C2.\n";
    out += "C1 in r1top " + ValueText(network.C1) + "\n";
    AppendPot(out, "R1", "r1top", "out", "r1foot", "rtreble", "ttreble");
    out += "C2 r1foot 0 " + ValueText(network.C2) + "\n";
    out += "* Bass: R2, pot R3 bridged by C3 and C4, R4; R5 from its wiper to the output.\n";
    out += "R2 in r3top " + ValueText(network.R2) + "\n";
    AppendPot(out, "R3", "r3top", "r3wiper", "r3foot", "rbass", "tbass");
    out += "R4 r3foot 0 " + ValueText(network.R4) + "\n";
    out += "C3 r3top r3wiper " + ValueText(network.C3) + "\n";
    out += "C4 r3wiper r3foot " + ValueText(network.C4) + "\n";
    out += "R5 r3wiper out " + ValueText(network.R5) + "\n";
    if (conditions.loadOhms || conditions.loadFarads > 0.0) {
        out += "* Load.\n";
    }
    if (conditions.loadOhms) {
        out += "RL out 0 " + Exact(*conditions.loadOhms) + "\n";
    }
    if (conditions.loadFarads > 0.0) {
        out += "CL out 0 " + Exact(conditions.loadFarads) + "\n";
    }
    out += "*\n";
    out += ".ac dec " + std::to_string(pointsPerDecade) + " " + Exact(kBandLowHz) + " " +
           Exact(kBandHighHz) + "\n";
    out += ".print ac vdb(out) vp(out)\n";
    out += ".end\n";
    return out;
}

} // namespace

std::string SpiceNetlist(const Network& network, const Conditions& conditions, int pointsPerDecade,
                         NetlistValues values) {
    return Netlist(network, conditions, pointsPerDecade, values, "");
}

std::string SampleSpiceNetlist(const Network& network, const Conditions& conditions,
                               const PartTolerances& tolerances, int sample, int pointsPerDecade) {
    const BuiltNetwork built = BuildSample(network, conditions, tolerances, sample);
    const std::string distribution =
        tolerances.distribution == Distribution::Uniform ? "uniform" : "normal";
    std::string note =
        "* Sample " + std::to_string(sample) + " of " + std::to_string(tolerances.samples) +
        ", seed " + std::to_string(tolerances.seed) + ", " + distribution +
        "; tolerances in %: resistors " + Exact(tolerances.resistorPercent) + ", capacitors " +
        Exact(tolerances.capacitorPercent) + ", pot tracks " + Exact(tolerances.potTrackPercent);
    for (const NamedPercent& taper :
         TaperTolerances(conditions.trebleTaper, conditions.bassTaper, tolerances)) {
        note += ", " + std::string(taper.name) + " " + Exact(taper.percent);
    }
    note += ".\n";
    return Netlist(built.network, built.conditions, pointsPerDecade, NetlistValues::Exact, note);
}

std::string PartsListCsv(const StandardChoice& choice, const Conditions& conditions,
                         const std::array<ValueOrigin, kElementCount>& origins) {
    // The text columns for a reader, then the same values as plain decimals
    // in ohms or farads for a spreadsheet or a BOM tool.
    std::string out = "designator,kind,calculated,standard,series,taper,calculated_value,"
                      "standard_value,unit,origin\r\n";
    for (const StandardPart& part : choice.parts) {
        const ValueOrigin origin = origins.at(
            static_cast<std::size_t>(ElementFromName(part.designator).value_or(Element::R1)));
        const std::string_view unit = part.isCapacitor ? "F" : "\xCE\xA9";
        const std::string kind = part.isPotentiometer ? "potentiometer"
                                 : part.isCapacitor   ? "capacitor"
                                                      : "resistor";
        out += CsvField(part.designator) + "," + kind + "," +
               CsvField(FormatElementValue(part.calculated, unit)) + "," +
               CsvField(FormatElementValue(part.standard, unit)) + "," +
               CsvField(std::string(SeriesName(part.series))) + "," +
               (part.isPotentiometer ? CsvField(TaperName(PotTaper(part, conditions))) : "") + "," +
               ValueText(part.calculated, std::chars_format::fixed) + "," +
               ValueText(part.standard, std::chars_format::fixed) + "," +
               (part.isCapacitor ? "F" : "ohm") + "," + std::string(OriginName(origin)) + "\r\n";
    }
    return out;
}

} // namespace sorvane::analysis
