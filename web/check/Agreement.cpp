// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "Agreement.h"

#include "../../tests/common/NgspiceCases.h"

#include "sorvane/analysis/Export.h"
#include "sorvane/analysis/Network.h"
#include "sorvane/analysis/Noise.h"
#include "sorvane/analysis/Quantity.h"
#include "sorvane/analysis/Response.h"
#include "sorvane/analysis/StandardValues.h"
#include "sorvane/analysis/Summary.h"
#include "sorvane/analysis/SummaryJson.h"
#include "sorvane/analysis/SummaryLines.h"
#include "sorvane/analysis/Taper.h"
#include "sorvane/analysis/TargetDesign.h"
#include "sorvane/core/DecimalParsing.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/core/EOverflow.h"
#include "sorvane/core/ElementCalculation.h"
#include "sorvane/core/ErrorText.h"
#include "sorvane/core/Extended.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace sorvane::web::check {

namespace {

// The bit patterns of positive floats rise with their values, so counting through the integers
// visits each float in order. The range runs 64 floats past each limit, from 0x3DCCCC8D to
// 0x466A6040, so that the change at the limits is covered as well.
const std::uint32_t kFirst = std::bit_cast<std::uint32_t>(0.1f) - 64;
const std::uint32_t kLast = std::bit_cast<std::uint32_t>(15000.0f) + 64;
// The range holds 144,544,692 floats, which makes 138 blocks, with indices 0 to 137.
constexpr std::uint32_t kBlockSize = 1U << 20;

// FNV-1a, 64 bits.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    // Adding bytes in one call or in several gives the same digest, but their order counts.
    // Numbers are added as they lie in memory, so digests can be compared only between builds with
    // the same byte order.
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 0x100000001b3ULL;
        }
    }
};

// Adds one input's outcome and texts; true when it is in range.
bool AddInput(Digest& digest, std::uint32_t bits) {
    const auto outcome =
        core::CalculateElements(core::Extended::fromFloat(std::bit_cast<float>(bits)));
    const unsigned char outOfRange = outcome.OutOfRange ? 1 : 0;
    // The input and its flag go in first, so an input out of range still changes the digest. Any
    // change to what is added, or to its order, changes all digests, and results from before and
    // after can no longer be compared.
    digest.add(&bits, sizeof bits);
    digest.add(&outOfRange, 1);
    if (outcome.OutOfRange) {
        return false;
    }
    const auto& v = outcome.values;
    // The copy into a plain array gives 28 bytes without padding, and they are compared bit for
    // bit: a difference in the last bit of one value shows even where the formatted texts agree.
    const float values[7] = {v.R2, v.R4, v.R5, v.C1, v.C2, v.C3, v.C4};
    digest.add(values, sizeof values);
    for (const std::string& text : core::FormatElements(outcome.values, '.')) {
        // The added byte is the string's terminator. It keeps neighbouring texts apart: "1" and
        // "23" would otherwise add the same bytes as "12" and "3".
        digest.add(text.data(), text.size() + 1);
    }
    return true;
}

std::string Line(long long index, std::uint64_t digest, std::uint64_t inputs,
                 std::uint64_t inRange) {
    // The longest line takes 79 characters and a terminator: 20 for the index, 16 for the digest,
    // 20 for each count and three spaces.
    char line[96];
    std::snprintf(line, sizeof line, "%lld %016llx %llu %llu", index,
                  static_cast<unsigned long long>(digest), static_cast<unsigned long long>(inputs),
                  static_cast<unsigned long long>(inRange));
    return line;
}

// The binades between the limits, clipped to them: [first, last] each.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Strata() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> strata;
    for (std::uint32_t start = kFirst; start <= kLast;) {
        // Setting the 23 mantissa bits gives the last float with the same exponent. The first
        // stratum thus runs from 0x3DCCCC8D to 0x3DFFFFFF and the next starts at 0x3E000000, which
        // is 0.125. There are 18 in all, the last cut off at kLast.
        const std::uint32_t binadeEnd = (start | 0x7FFFFFU);
        const std::uint32_t end = std::min(binadeEnd, kLast);
        strata.emplace_back(start, end);
        start = end + 1;
    }
    return strata;
}

// Moves the caller's state on by a fixed step and mixes a copy of it. It uses nothing but 64-bit
// unsigned arithmetic, which wraps alike everywhere, so a seed gives the same inputs in every
// build.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Turns each outcome into one line that starts with the separator used: the values, a note that
// the input is out of range, or the error's text. Only the two conversion errors are caught; other
// exceptions go on to the caller.
std::string Read(const std::string& text, char separator) {
    std::string line(1, separator);
    try {
        const auto outcome = core::CalculateElements(core::ParseDecimal(text, separator));
        if (outcome.OutOfRange) {
            return line + " out of range";
        }
        for (const std::string& value : core::FormatElements(outcome.values, separator)) {
            line += " " + value;
        }
        return line;
    } catch (const core::EConvertError& error) {
        return line + " invalid: " + core::ErrorText(error.message());
    } catch (const core::EOverflow& error) {
        return line + " overflow: " + core::ErrorText(error.message());
    }
}

using Case = testcases::NgspiceCase;

} // namespace

std::string ExhaustiveBlock(int index) {
    // Computed in 64 bits, so a large index cannot wrap back into the range. A negative index does
    // wrap here, but the test below turns it away before the result is used.
    const std::uint64_t start = kFirst + static_cast<std::uint64_t>(index) * kBlockSize;
    // The empty text tells the caller that there is no such block. Block 137 starts at 0x465CCC8D
    // and is the last; 138 would start at 0x466CCC8D, past kLast.
    if (index < 0 || start > kLast) {
        return {};
    }
    // The last block is cut off at kLast and holds 889,780 inputs instead of 1,048,576.
    const auto end =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(start + kBlockSize - 1, kLast));
    Digest digest;
    std::uint64_t inRange = 0;
    // The end belongs to the block, so the loop leaves after the input equal to it has been added.
    for (auto bits = static_cast<std::uint32_t>(start);; ++bits) {
        inRange += AddInput(digest, bits) ? 1U : 0U;
        if (bits == end) {
            break;
        }
    }
    return Line(index, digest.value, end - start + 1, inRange);
}

// Takes the floats at both ends of a stratum and then perStratum drawn ones. The count in the line
// is of inputs added, not of different ones, since a draw may repeat: it is 2048 plus perStratum,
// or 2048 alone when that is zero or less.
std::string SampleStratum(int index, int perStratum) {
    const auto strata = Strata();
    if (index < 0 || static_cast<std::size_t>(index) >= strata.size()) {
        return {};
    }
    const auto [first, last] = strata[static_cast<std::size_t>(index)];
    const std::uint64_t size = std::uint64_t{last} - first + 1;
    Digest digest;
    std::uint64_t inputs = 0, inRange = 0;
    const auto add = [&](std::uint32_t bits) {
        ++inputs;
        inRange += AddInput(digest, bits) ? 1U : 0U;
    };
    // The ends are added in turn, the k-th from below and then the k-th from above. The two runs
    // do not meet, as even the smallest stratum, the first, has 3,355,507 floats.
    for (std::uint64_t k = 0; k < std::min<std::uint64_t>(1024, size); ++k) {
        add(static_cast<std::uint32_t>(first + k));
        add(static_cast<std::uint32_t>(last - k));
    }
    // The seed depends on the index alone, so a stratum can be run by itself and in any order with
    // the same result.
    std::uint64_t state = 0x5eed0000U + static_cast<std::uint32_t>(index);
    for (int k = 0; k < perStratum; ++k) {
        add(static_cast<std::uint32_t>(first + SplitMix(state) % size));
    }
    return Line(index, digest.value, inputs, inRange);
}

// Reads the same text once with each separator, because a text that is valid with one may fail
// with the other. The two lines have no line break after the second.
std::string TypedText(const std::string& text) {
    return Read(text, '.') + "\n" + Read(text, ',');
}

std::string AnalysisCase(int index) {
    // Built on the first call and kept for the later ones. An index past its end gives the empty
    // text, so a caller can count up until it gets one.
    static const std::vector<Case> cases = testcases::NgspiceCases();
    if (index < 0 || static_cast<std::size_t>(index) >= cases.size()) {
        return {};
    }
    const Case& c = cases[static_cast<std::size_t>(index)];
    const auto outcome = core::CalculateElements(core::Extended::fromFloat(c.kiloOhms));
    const auto network = analysis::Network::fromDesign(c.kiloOhms, outcome.values);
    const analysis::Conditions conditions = testcases::ConditionsOf(c);
    char line[160];
    // Nine significant digits identify a float exactly. A case without a load resistance prints -1
    // for it.
    std::snprintf(line, sizeof line, "case %d %.9g kOhm %g/%g mid %g Rs %g RL %g CL %g\n", index,
                  static_cast<double>(c.kiloOhms), c.treble, c.bass, c.midShare, c.sourceOhms,
                  c.loadOhms.value_or(-1), c.loadFarads);
    std::string out = line;
    for (const auto& point : analysis::Response(network, conditions).sweep()) {
        // Seventeen significant digits are enough to read back the same double, so no difference
        // is lost in the printing.
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", point.frequencyHz,
                      point.magnitudeDb, point.phaseDeg);
        out += line;
    }
    const auto s = analysis::Summarize(network, conditions);
    std::snprintf(line, sizeof line, "summary %.17g %.17g %.17g %.17g %.17g %.17g\n",
                  s.lossAt1kHzDb, s.bassBoostDb, s.bassCutDb, s.trebleBoostDb, s.trebleCutDb,
                  s.centreSpreadDb);
    out += line;
    for (const std::string& advice : s.advice) {
        out += "text advice " + advice + "\n";
    }
    // The exports are texts of numbers written by the conversions the
    // WebAssembly build supplies itself: they must match to the character.
    const auto choice = analysis::ChooseStandardValues(network, conditions);
    for (const std::string& text : {analysis::SpiceNetlist(network, conditions),
                                    analysis::PartsListCsv(choice, conditions)}) {
        std::size_t start = 0;
        while (start < text.size()) {
            // A last row without a line break makes find return npos, which the minimum turns into
            // the text's size; the start then moves past the end and the loop stops.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string row = text.substr(start, end - start);
            // Rows that end in a carriage return and a line feed lose the first here, so the
            // output has plain line feeds throughout.
            if (!row.empty() && row.back() == '\r') {
                row.pop_back();
            }
            out += "text " + row + "\n";
            start = end + 1;
        }
    }
    // Engineering values as the page's fields read them, each in its own unit.
    struct Quantity {
        const char* text;
        analysis::QuantityKind kind;
        const char* unit;
    };
    constexpr analysis::QuantityKind kOhms = analysis::QuantityKind::Resistance;
    constexpr analysis::QuantityKind kFarads = analysis::QuantityKind::Capacitance;
    // The last two entries name a unit that contradicts the kind asked for: ohms read as a
    // capacitance and farads as a resistance.
    const Quantity quantities[] = {{"4k7", kOhms, "Ohm"},    {"2n2", kFarads, "F"},
                                   {"1M", kOhms, "Ohm"},     {"470p", kFarads, "F"},
                                   {"4R7", kOhms, "Ohm"},    {"1.5e3 ohm", kOhms, "Ohm"},
                                   {"0.1u", kFarads, "F"},   {"33 kΩ", kOhms, "Ohm"},
                                   {"10kohm", kFarads, "F"}, {"10kF", kOhms, "Ohm"}};
    // Each case takes one of the ten texts in turn, so case 13 reads "470p"; it takes ten cases in
    // a row to go through them all.
    const Quantity& quantity = quantities[static_cast<std::size_t>(index) % std::size(quantities)];
    for (const char separator : {'.', ','}) {
        const auto value = analysis::ParseQuantity(quantity.text, quantity.kind, separator);
        // A text that gives no value prints -1 and a dash. The formatted string is a temporary
        // that lives until the call has ended, so its pointer may be passed directly.
        std::snprintf(line, sizeof line, "text quantity %s %c %.17g %s\n", quantity.text, separator,
                      value.value_or(-1.0),
                      value ? analysis::FormatQuantity(*value, quantity.unit, 4, separator).c_str()
                            : "-");
        out += line;
    }
    return out;
}

std::string SummaryCase(float kiloOhms, double treble, double bass, double midShare,
                        double sourceOhms, double loadOhms, double loadFarads, char separator) {
    const auto outcome = core::CalculateElements(core::Extended::fromFloat(kiloOhms));
    const auto network = analysis::Network::fromDesign(kiloOhms, outcome.values);
    analysis::Conditions conditions;
    conditions.treblePercent = treble;
    conditions.bassPercent = bass;
    conditions.trebleTaper = conditions.bassTaper = analysis::Taper(midShare);
    conditions.sourceOhms = sourceOhms;
    // Zero or a negative number stands for no load given: the conditions then keep their default.
    if (loadOhms > 0) {
        conditions.loadOhms = loadOhms;
    }
    conditions.loadFarads = loadFarads;
    const analysis::Summary s = analysis::Summarize(network, conditions, separator);
    std::string out;
    for (const analysis::FigureLine& line : analysis::SummaryFigureLines(s, separator)) {
        out += line.caption + ": " + line.text + "\n";
    }
    // The stage after the network, the command line's default one.
    const analysis::StageNoise stage;
    for (const analysis::FigureLine& line : analysis::StageFigureLines(
             analysis::MeasureStage(network, conditions, stage), stage, separator)) {
        out += line.caption + ": " + line.text + "\n";
    }
    for (const std::string& warning : s.warnings) {
        out += "warning: " + warning + "\n";
    }
    for (const std::string& advice : s.advice) {
        out += "advice: " + advice + "\n";
    }
    // The JSON members are made without the separator, unlike the lines above, and come last with
    // no line break after them.
    return out + "json {" + analysis::SummaryJsonMembers(s) + "}";
}

std::string DesignCase(int index) {
    struct Design {
        float kiloOhms;
        analysis::Targets targets;
        double sourceOhms;
        std::optional<double> loadOhms;
        std::optional<double> r2ByHand;
        double midShare;
    };
    const analysis::Targets twelve;
    // The first four designs differ only in the resistance. The others each change something more:
    // the targets, the source and load, R2 set by hand, or the targets together with the taper's
    // mid share.
    static const std::vector<Design> designs = {
        {10, twelve, 0, std::nullopt, std::nullopt, 0.1},
        {47, twelve, 0, std::nullopt, std::nullopt, 0.1},
        {100, twelve, 0, std::nullopt, std::nullopt, 0.1},
        {1000, twelve, 0, std::nullopt, std::nullopt, 0.1},
        {47, {{15, 80}, {10, 12e3}, 1}, 0, std::nullopt, std::nullopt, 0.1},
        {47, twelve, 600, 100e3, std::nullopt, 0.1},
        {47, twelve, 0, std::nullopt, 10e3, 0.1},
        {100, {{12, 200}, {12, 5e3}, 0.5}, 0, std::nullopt, std::nullopt, 0.5},
    };
    if (index < 0 || static_cast<std::size_t>(index) >= designs.size()) {
        return {};
    }
    const Design& d = designs[static_cast<std::size_t>(index)];
    const auto outcome = core::CalculateElements(core::Extended::fromFloat(d.kiloOhms));
    analysis::EditedNetwork start{analysis::Network::fromDesign(d.kiloOhms, outcome.values), {}};
    // The value and its origin are set together; with the value alone, the design would start from
    // 10e3 for R2 without the mark that it was set by hand.
    if (d.r2ByHand) {
        start.network.R2 = *d.r2ByHand;
        start.origins[static_cast<std::size_t>(analysis::Element::R2)] =
            analysis::ValueOrigin::SetByHand;
    }
    analysis::Conditions conditions;
    conditions.sourceOhms = d.sourceOhms;
    conditions.loadOhms = d.loadOhms;
    conditions.trebleTaper = conditions.bassTaper = analysis::Taper(d.midShare);
    const analysis::TargetDesign design = analysis::DesignToTargets(start, conditions, {d.targets});
    // The values as every front end shows them: four figures, and the
    // standard set.
    // (Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap
    // in a chain of string sums.)
    std::string out = "design ";
    out += std::to_string(index);
    out += ":";
    // The continuous values come first and the standard set second, each closed by a semicolon,
    // all on one line.
    for (const analysis::Network* n : {&design.continuous.network, &design.standard.network}) {
        for (analysis::Element e : analysis::kElements) {
            out += ' ';
            out += analysis::ElementName(e);
            out += '=';
            out += analysis::FormatQuantity(analysis::ValueOf(*n, e),
                                            analysis::IsCapacitor(e) ? "F" : "Ω", 4, '.');
        }
        out += ';';
    }
    return out;
}

} // namespace sorvane::web::check
