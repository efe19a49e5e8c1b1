// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/BatchRecord.h"

#include <gtest/gtest.h>

namespace sorvane::cli {
namespace {

// An input, the decimal separator to read and write it with, and the exact record expected.
// Because the whole text is compared, a case also fixes the order of the members, the digits and
// the escapes.
struct RecordCase {
    std::string name;
    std::string input;
    char separator;
    // Holds no line feed: format returns the bare record without a line end.
    std::string record;
};

std::ostream& operator<<(std::ostream& os, const RecordCase& c) {
    return os << c.name;
}

class ABatchRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(ABatchRecord, EchoesTheInputAndGivesTheOutcomeOnOneLine) {
    const RecordCase& c = GetParam();
    // The input goes in twice, once to be evaluated and once as the text to echo.
    EXPECT_EQ(BatchRecord::format(c.input, Evaluation::of(c.input, c.separator)), c.record);
}

INSTANTIATE_TEST_SUITE_P(
    , ABatchRecord,
    testing::Values(
        RecordCase{"Computed", "100", '.',
                   R"({"input":"100","outcome":"computed","results":{"R2":"10.00","R4":"1.000",)"
                   R"("R5":"6.00","C1":"1.00","C2":"0.0150","C3":"0.0220","C4":"0.2200"}})"},
        RecordCase{"ComputedWithComma", "47", ',',
                   R"({"input":"47","outcome":"computed","results":{"R2":"4,70","R4":"0,470",)"
                   R"("R5":"2,82","C1":"2,13","C2":"0,0319","C3":"0,0468","C4":"0,4681"}})"},
        RecordCase{"OutOfRange", "0", '.',
                   R"({"input":"0","outcome":"out_of_range",)"
                   R"("warning":"Please, check the introduced resistance!"})"},
        RecordCase{"Invalid", "abc", '.',
                   R"({"input":"abc","outcome":"invalid",)"
                   R"("message":"'abc' is not a valid floating point value."})"},
        RecordCase{"Overflow", "1e39", '.',
                   R"({"input":"1e39","outcome":"overflow","message":"Floating point overflow."})"},
        RecordCase{"EscapedInEchoAndMessage", "\t\"4\\7\"\r", '.',
                   R"({"input":"\t\"4\\7\"\r","outcome":"invalid",)"
                   R"("message":"'\t\"4\\7\"\r' is not a valid floating point value."})"},
        RecordCase{"NonAscii",
                   "4\xc2\xb7"
                   "7",
                   '.',
                   R"({"input":"4\u00b77","outcome":"invalid",)"
                   R"("message":"'4\u00b77' is not a valid floating point value."})"},
        RecordCase{"NotUtf8CarriesTheExactBytes",
                   "4\xb7"
                   "7",
                   '.',
                   R"({"input":"4\ufffd7","input_hex":"34b737","outcome":"invalid",)"
                   R"("message":"'4\ufffd7' is not a valid floating point value."})"}),
    [](const testing::TestParamInfo<RecordCase>& row) { return row.param.name; });

} // namespace
} // namespace sorvane::cli
