// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Export.h"

#include "sorvane/analysis/Quantity.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sorvane::analysis {

namespace {

// Shortest text that reads back as the same double, so that ngspice solves
// the very network the library solves.
std::string Exact(double value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        throw std::invalid_argument("a value of the netlist cannot be written");
    }
    return std::string(buffer.data(), end);
}

// One pot as two resistors, top to wiper and wiper to the ground-side end,
// with the knob's share of the track as a parameter. At an end of the track
// one section is exactly 0 ohm, which a SPICE resistor cannot be: ngspice
// turns 0 into 1 milliohm, and any small stand-in makes a conductance so much
// larger than the others that the solution loses digits (1e-9 ohm in a
// 15 Mohm design: errors of several dB in ngspice-39). A 0 V source is an
// exact short in modified nodal analysis, so that section becomes one, and
// the resistor line that replaces it when the knob moves stays beside it as
// a comment.
void AppendPot(std::string& out, const std::string& name, const std::string& top,
               const std::string& wiper, const std::string& foot, double ohms, double share,
               const std::string& totalParameter, const std::string& shareParameter) {
    const std::string upper = "{" + totalParameter + "*(1-" + shareParameter + ")}";
    const std::string lower = "{" + totalParameter + "*" + shareParameter + "}";
    const auto section = [&](const std::string& designator, const std::string& a,
                             const std::string& b, double value, const std::string& expression) {
        if (value == 0.0) {
            out += "* " + designator +
                   " is 0 ohm at this end of the track; when the knob moves,\n"
                   "* replace the next line by: " +
                   designator + " " + a + " " + b + " " + expression + "\n";
            out += "V" + designator + " " + a + " " + b + " DC 0\n";
        } else {
            out += designator + " " + a + " " + b + " " + expression + "\n";
        }
    };
    section(name + "A", top, wiper, (1.0 - share) * ohms, upper);
    section(name + "B", wiper, foot, share * ohms, lower);
}

// The share of the track as ngspice computes it from the knob, written with
// exp and log (natural), which every SPICE with parameters knows; pow and ^
// differ between programs.
std::string ShareExpression(const Taper& taper, const std::string& knob) {
    if (taper.isLinear()) {
        return "{" + knob + "/100}";
    }
    return "{(exp(" + knob + "/100*log(tbase))-1)/(tbase-1)}";
}

std::string TaperName(const Taper& taper) {
    if (taper.isLinear()) {
        return "linear";
    }
    const std::string share = FormatQuantity(taper.midShare() * 100.0, "", 6) + " % at centre";
    return (taper.midShare() < Taper::kLinearMidShare ? "log, " : "antilog, ") + share;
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

std::string SpiceNetlist(const Network& network, const Conditions& conditions,
                         int pointsPerDecade) {
    if (pointsPerDecade < 1) {
        throw std::invalid_argument("a sweep needs at least one point per decade");
    }
    Validate(network, conditions);
    const Taper& taper = conditions.taper;
    const double treble = taper.trackShare(conditions.treblePercent);
    const double bass = taper.trackShare(conditions.bassPercent);

    std::string out;
    // The first line of a SPICE deck is its title.
    out += "* Sorvane tone-control network, R1 = " + FormatQuantity(network.R1, "ohm", 6) +
           ", R3 = " + FormatQuantity(network.R3, "ohm", 6) + "\n";
    out += "* Input: node in; output: node out; ground: node 0.\n";
    out += "* Run: ngspice -b this-file (magnitude in dB, phase in radians).\n";
    out += "*\n";
    out += "* Knob positions in percent: 0 = full cut, 100 = full boost.\n";
    out += ".param treble=" + Exact(conditions.treblePercent) +
           " bass=" + Exact(conditions.bassPercent) + "\n";
    if (taper.isLinear()) {
        out += "* Taper: linear; the share of the track below the wiper equals the knob.\n";
    } else {
        out += "* Taper: the share of the track below the wiper at centre is mid;\n"
               "* share(p) = (b^(p/100) - 1) / (b - 1), b = (1/mid - 1)^2.\n";
        out += ".param mid=" + Exact(taper.midShare()) + "\n";
        out += ".param tbase={(1/mid-1)*(1/mid-1)}\n";
    }
    out += ".param ttreble=" + ShareExpression(taper, "treble") + "\n";
    out += ".param tbass=" + ShareExpression(taper, "bass") + "\n";
    out += "* Whole-track resistances of the pots, ohms.\n";
    out += ".param rtreble=" + Exact(network.R1) + " rbass=" + Exact(network.R3) + "\n";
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
    out += "C1 in r1top " + Exact(network.C1) + "\n";
    AppendPot(out, "R1", "r1top", "out", "r1foot", network.R1, treble, "rtreble", "ttreble");
    out += "C2 r1foot 0 " + Exact(network.C2) + "\n";
    out += "* Bass: R2, pot R3 bridged by C3 and C4, R4; R5 from its wiper to the output.\n";
    out += "R2 in r3top " + Exact(network.R2) + "\n";
    AppendPot(out, "R3", "r3top", "r3wiper", "r3foot", network.R3, bass, "rbass", "tbass");
    out += "R4 r3foot 0 " + Exact(network.R4) + "\n";
    out += "C3 r3top r3wiper " + Exact(network.C3) + "\n";
    out += "C4 r3wiper r3foot " + Exact(network.C4) + "\n";
    out += "R5 r3wiper out " + Exact(network.R5) + "\n";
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

std::string PartsListCsv(const StandardChoice& choice, const Conditions& conditions) {
    constexpr int kCalculatedDigits = 6;
    constexpr int kStandardDigits = 3; // E192 has three significant digits
    std::string out = "designator,kind,calculated,standard,series,taper\r\n";
    for (const StandardPart& part : choice.parts) {
        const std::string_view unit = part.isCapacitor ? "F" : "\xCE\xA9";
        const std::string kind = part.isPotentiometer ? "potentiometer"
                                 : part.isCapacitor   ? "capacitor"
                                                      : "resistor";
        out += CsvField(part.designator) + "," + kind + "," +
               CsvField(FormatQuantity(part.calculated, unit, kCalculatedDigits)) + "," +
               CsvField(FormatQuantity(part.standard, unit, kStandardDigits)) + "," +
               CsvField(std::string(SeriesName(part.series))) + "," +
               (part.isPotentiometer ? CsvField(TaperName(conditions.taper)) : "") + "\r\n";
    }
    return out;
}

} // namespace sorvane::analysis
