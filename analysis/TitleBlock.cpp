// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/TitleBlock.h"

#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Words.h"

#include <array>
#include <charconv>

namespace sorvane::analysis {

namespace {

// Puts the unit on, so TitleLines adds just the label and, for a tolerance, the ± in front.
std::string Percent(double percent, char separator) {
    return FormatNumber(percent, 3, separator) + " %";
}

// An ideal source is one whose resistance is not above zero. For the load, the presence of
// loadOhms decides and not its value, while a capacitance counts only when positive; with neither,
// the text ends in ", open load".
std::string SourceAndLoad(const TitleBlock& block, char separator) {
    std::string text = block.sourceOhms > 0
                           ? "Source " + FormatQuantity(block.sourceOhms, "Ω", 3, separator)
                           : std::string("Ideal source");
    if (block.loadOhms) {
        text += ", load " + FormatQuantity(*block.loadOhms, "Ω", 3, separator);
        if (block.loadFarads > 0) {
            text += " with " + FormatQuantity(block.loadFarads, "F", 3, separator);
        }
    } else if (block.loadFarads > 0) {
        text += ", load " + FormatQuantity(block.loadFarads, "F", 3, separator);
    } else {
        text += ", open load";
    }
    return text;
}

} // namespace

std::vector<std::string> TitleLines(const TitleBlock& block, char separator) {
    std::vector<std::string> lines;
    // The float is widened before the multiplication, so the product in ohms is not rounded to
    // single precision again.
    lines.push_back(
        "Tone control R1 = R3 = " +
        FormatElementValue(static_cast<double>(block.potKiloOhms) * 1000.0, "Ω", separator));
    lines.insert(lines.end(), block.editedValues.begin(), block.editedValues.end());
    // The names are compared as text, so two pots whose tapers read alike share one line.
    lines.push_back(block.trebleTaper == block.bassTaper
                        ? "Taper " + block.trebleTaper
                        : "Taper treble " + block.trebleTaper + ", bass " + block.bassTaper);
    lines.push_back("Knobs treble " + Percent(block.treblePercent, separator) + ", bass " +
                    Percent(block.bassPercent, separator));
    lines.push_back(SourceAndLoad(block, separator));
    if (block.tolerances) {
        const PartTolerances& t = *block.tolerances;
        std::string parts = "Parts R ±" + Percent(t.resistorPercent, separator) + ", C ±" +
                            Percent(t.capacitorPercent, separator) + ", pot tracks ±" +
                            Percent(t.potTrackPercent, separator);
        // One or two entries follow: a linear and a log pot together give both the spread and the
        // linear law, two pots of one sort give a single entry.
        for (const NamedPercent& taper : TaperTolerances(block.trebleLaw, block.bassLaw, t)) {
            parts += ", " + std::string(taper.name) + " ±" + Percent(taper.percent, separator);
        }
        lines.push_back(parts);
    }
    if (block.relativeGain) {
        lines.push_back("Gain relative to 1 kHz");
    }
    return lines;
}

// The names are made here with this separator, so TitleLines needs the same one for its lines to
// agree. The tapers are kept beside their names because TitleLines picks the tolerances to show
// from the laws. The edited values, the tolerances and the relative-gain flag are not set here; a
// caller that wants those lines fills them in afterwards.
TitleBlock TitleBlockOf(float potKiloOhms, const Conditions& c, char separator) {
    TitleBlock block;
    block.potKiloOhms = potKiloOhms;
    block.trebleTaper = TaperName(c.trebleTaper, separator);
    block.bassTaper = TaperName(c.bassTaper, separator);
    block.trebleLaw = c.trebleTaper;
    block.bassLaw = c.bassTaper;
    block.treblePercent = c.treblePercent;
    block.bassPercent = c.bassPercent;
    block.sourceOhms = c.sourceOhms;
    block.loadOhms = c.loadOhms;
    block.loadFarads = c.loadFarads;
    return block;
}

std::string ProposedFileName(float potKiloOhms, ExportKind kind) {
    // The shortest digits that read back as the same single-precision value,
    // as the window's title writes it: 47, 4.7, 0.1.
    std::array<char, 64> buffer{};
    // The float overload matters: widened to double, 4.7 would come out with the digits of its
    // rounding error. to_chars also ignores the locale, so the search below can count on a '.',
    // and it writes no terminator, hence the string ends at result.ptr.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), potKiloOhms,
                                      std::chars_format::fixed);
    std::string code(buffer.data(), result.ptr);
    // The k takes the place of the decimal point, which keeps the stem free of dots: 4.7 gives
    // "sorvane-4k7", 0.1 gives "sorvane-0k1", and 47, having no point, gives "sorvane-47k".
    const std::size_t point = code.find('.');
    if (point == std::string::npos) {
        code += 'k';
    } else {
        code[point] = 'k';
    }
    std::string name = "sorvane-" + code;
    switch (kind) {
    case ExportKind::Netlist:
        return name + ".cir";
    case ExportKind::PartsList:
        return name + "-parts.csv";
    case ExportKind::PlotPng:
        return name + "-response.png";
    case ExportKind::PlotSvg:
        return name + "-response.svg";
    }
    // Reached only by a kind that no case names; the file name then has no extension.
    return name;
}

} // namespace sorvane::analysis
