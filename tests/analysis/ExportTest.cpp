// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Export.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::analysis {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180, written from the RFC and strict about it: records end in CRLF,
// a quoted field doubles its quotes, and nothing else may follow a closing
// quote. Nothing when the text breaks a rule.
std::optional<Rows> ReadCsv(const std::string& text) {
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    return std::nullopt;
                }
                field += text[i++];
            }
        }
        row.push_back(field);
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
        } else if (text.compare(i, 2, "\r\n") == 0) {
            rows.push_back(row);
            row.clear();
            i += 2;
        } else {
            return std::nullopt; // a bare LF or CR, or text after a closing quote
        }
    }
    if (!row.empty()) {
        return std::nullopt; // the last record lacks its CRLF
    }
    return rows;
}

StandardPart Part(std::string designator, bool capacitor, bool pot, double calculated,
                  double standard, Series series) {
    return {std::move(designator), capacitor, pot, calculated, standard, series};
}

TEST(ThePartsList, ReadsBackAsOneRecordPerElementWithQuotedFields) {
    StandardChoice choice;
    choice.parts = {
        Part("R1", false, true, 100e3, 100e3, Series::Potentiometer),
        Part("R2", false, false, 10e3, 10e3, Series::E24),
        Part("C1", true, false, 1.0004e-9, 1e-9, Series::E12),
        Part("Odd \"one\", here", false, false, 4.7e3, 4.7e3, Series::E96),
        // The calculation's floats widened to SI units.
        Part("R5", false, false, static_cast<double>(4.7f) * 1e3, 4.7e3, Series::E24),
        Part("C2", true, false, static_cast<double>(0.015f) * 1e-6, 15e-9, Series::E12)};
    Conditions conditions; // log taper, 10 % at centre
    // Each part's origin is found by its designator, not by its place in the list.
    std::array<ValueOrigin, kElementCount> origins{};
    origins[static_cast<std::size_t>(Element::R2)] = ValueOrigin::SetByHand;
    origins[static_cast<std::size_t>(Element::C1)] = ValueOrigin::Designed;

    const std::optional<Rows> rows = ReadCsv(PartsListCsv(choice, conditions, origins));
    ASSERT_TRUE(rows.has_value()) << PartsListCsv(choice, conditions, origins);
    ASSERT_EQ(rows->size(), 7u);
    EXPECT_EQ((*rows)[0], (std::vector<std::string>{"designator", "kind", "calculated", "standard",
                                                    "series", "taper", "calculated_value",
                                                    "standard_value", "unit", "origin"}));
    EXPECT_EQ((*rows)[1], (std::vector<std::string>{"R1", "potentiometer", "100 k\xCE\xA9",
                                                    "100 k\xCE\xA9", "pot", "log 10 % (A)",
                                                    "100000", "100000", "ohm", "calculated"}));
    EXPECT_EQ((*rows)[2],
              (std::vector<std::string>{"R2", "resistor", "10 k\xCE\xA9", "10 k\xCE\xA9", "E24", "",
                                        "10000", "10000", "ohm", "set by hand"}));
    EXPECT_EQ((*rows)[3], (std::vector<std::string>{"C1", "capacitor", "1.0004 nF", "1 nF", "E12",
                                                    "", "0.0000000010004", "0.000000001", "F",
                                                    "designed to targets"}));
    EXPECT_EQ((*rows)[4][0], "Odd \"one\", here");
    // 4699.999809265137 ohm and 1.50000005e-08 F: the shortest text of the
    // single-precision value, never its widened digits.
    EXPECT_EQ((*rows)[5],
              (std::vector<std::string>{"R5", "resistor", "4.7 k\xCE\xA9", "4.7 k\xCE\xA9", "E24",
                                        "", "4700", "4700", "ohm", "calculated"}));
    EXPECT_EQ((*rows)[6],
              (std::vector<std::string>{"C2", "capacitor", "15 nF", "15 nF", "E12", "",
                                        "0.000000015", "0.000000015", "F", "calculated"}));
}

TEST(ThePartsList, NamesALinearTaper) {
    StandardChoice choice;
    choice.parts = {Part("R3", false, true, 47e3, 47e3, Series::Potentiometer)};
    Conditions conditions;
    conditions.trebleTaper = conditions.bassTaper = Taper::linear();
    const std::optional<Rows> rows = ReadCsv(PartsListCsv(choice, conditions));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((*rows)[1][5], "linear (B)");
}

Network Design100k() {
    Network n;
    n.R1 = n.R3 = 100e3;
    n.R2 = static_cast<double>(4.7f) * 1e3;
    n.R4 = 1e3;
    n.R5 = 6e3;
    n.C1 = 1e-9;
    n.C2 = static_cast<double>(0.015f) * 1e-6;
    n.C3 = 22e-9;
    n.C4 = 220e-9;
    return n;
}

TEST(TheNetlist, WritesTheSinglePrecisionValuesShortest) {
    const std::string netlist = SpiceNetlist(Design100k(), Conditions{});
    EXPECT_NE(netlist.find("\nR2 in r3top 4700\n"), std::string::npos) << netlist;
    EXPECT_NE(netlist.find("\nC2 r1foot 0 1.5e-08\n"), std::string::npos) << netlist;
}

TEST(TheNetlist, RefusesWhatNoCircuitHas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::function<void(Network&, Conditions&, int&)>> faults = {
        [](Network&, Conditions&, int& points) { points = 0; },
        [](Network& n, Conditions&, int&) { n.R4 = -1; },
        [nan](Network& n, Conditions&, int&) { n.C3 = nan; },
        [](Network& n, Conditions&, int&) { n.R1 = 0; },
        [](Network& n, Conditions&, int&) { n.C4 = 2; },
        [](Network&, Conditions& c, int&) { c.sourceOhms = 1e-310; },
        [](Network&, Conditions& c, int&) { c.loadOhms = 0; },
        [](Network&, Conditions& c, int&) { c.loadOhms = 1e13; },
        [](Network&, Conditions& c, int&) { c.loadFarads = 1e308; },
        [](Network&, Conditions& c, int&) { c.treblePercent = 100.5; },
        [nan](Network&, Conditions& c, int&) { c.bassPercent = nan; },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        Network network = Design100k();
        Conditions conditions;
        int points = 10;
        faults[i](network, conditions, points);
        EXPECT_THROW((void)SpiceNetlist(network, conditions, points), std::invalid_argument)
            << "fault " << i;
    }
    EXPECT_NO_THROW((void)SpiceNetlist(Design100k(), Conditions{}, 1));
}

} // namespace
} // namespace sorvane::analysis
