// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/analysis/Export.h"

#include <gtest/gtest.h>

#include <optional>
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
    choice.parts = {Part("R1", false, true, 100e3, 100e3, Series::Potentiometer),
                    Part("R2", false, false, 10e3, 10e3, Series::E24),
                    Part("C1", true, false, 1.0004e-9, 1e-9, Series::E12),
                    Part("Odd \"one\", here", false, false, 4.7e3, 4.7e3, Series::E96)};
    Conditions conditions; // log taper, 10 % at centre

    const std::optional<Rows> rows = ReadCsv(PartsListCsv(choice, conditions));
    ASSERT_TRUE(rows.has_value()) << PartsListCsv(choice, conditions);
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ((*rows)[0], (std::vector<std::string>{"designator", "kind", "calculated", "standard",
                                                    "series", "taper"}));
    EXPECT_EQ((*rows)[1],
              (std::vector<std::string>{"R1", "potentiometer", "100 k\xCE\xA9", "100 k\xCE\xA9",
                                        "pot", "log, 10 % at centre"}));
    EXPECT_EQ((*rows)[2], (std::vector<std::string>{"R2", "resistor", "10 k\xCE\xA9",
                                                    "10 k\xCE\xA9", "E24", ""}));
    EXPECT_EQ((*rows)[3],
              (std::vector<std::string>{"C1", "capacitor", "1.0004 nF", "1 nF", "E12", ""}));
    EXPECT_EQ((*rows)[4][0], "Odd \"one\", here");
}

TEST(ThePartsList, NamesALinearTaper) {
    StandardChoice choice;
    choice.parts = {Part("R3", false, true, 47e3, 47e3, Series::Potentiometer)};
    Conditions conditions;
    conditions.taper = Taper::Linear();
    const std::optional<Rows> rows = ReadCsv(PartsListCsv(choice, conditions));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((*rows)[1][5], "linear");
}

} // namespace
} // namespace sorvane::analysis
