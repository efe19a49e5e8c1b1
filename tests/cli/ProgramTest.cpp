// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The real program file, run as a user or a script runs it.
#include "JsonReader.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using test::RunProgram;

using ::sorvane::cli::test::kPlainEnvironment;

// One row of the table: the command line, the exit status it must give and a text that standard
// output must contain.
struct StatusCase {
    std::string name;
    std::vector<std::string> arguments;
    int status;
    std::string outputContains;
};

// Lets GoogleTest print a row by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const StatusCase& c) {
    return os << c.name;
}

class TheProgram : public testing::TestWithParam<StatusCase> {};

// A wrong status prints both streams, since the reason for it may stand in either.
TEST_P(TheProgram, ExitsWithTheStatusOfItsWorstAnswer) {
    const auto result = RunProgram(GetParam().arguments, "", kPlainEnvironment);
    EXPECT_EQ(result.status, GetParam().status) << result.output << result.errors;
    EXPECT_NE(result.output.find(GetParam().outputContains), std::string::npos) << result.output;
}

// The rows separate three statuses: 0 when the request was met, 1 when a value was refused, 2 when
// the command line itself was. In OneBadAmongGood the 47 after the bad "x" is still answered, yet
// the run ends with 1. "-5" counts as a value only after "--", where the range check refuses it
// with 1; without "--" the status is 2. SORVANE_EXPECTED_VERSION must be a string literal, as it
// is joined to its neighbours.
INSTANTIATE_TEST_SUITE_P(
    , TheProgram,
    testing::Values(
        StatusCase{"Computed", {"100"}, 0, "Capacity of the capacitor C4, mkF:  0.2200\n"},
        StatusCase{"OutOfRange", {"15000"}, 1, "Please, check the introduced resistance!\n"},
        StatusCase{"Invalid", {"abc"}, 1, "'abc' is not a valid floating point value.\n"},
        StatusCase{"Overflow", {"1e39"}, 1, "Floating point overflow.\n"},
        StatusCase{"OneBadAmongGood", {"100", "x", "47"}, 1, "kOm: 47\n"},
        StatusCase{"NegativeAfterDoubleDash", {"--", "-5"}, 1, "kOm: -5\nPlease, check"},
        StatusCase{"NegativeWithoutDoubleDash", {"-5"}, 2, ""}, StatusCase{"NoValue", {}, 2, ""},
        StatusCase{"UnknownOption", {"--bogus", "100"}, 2, ""},
        StatusCase{"BatchWithValues", {"--batch", "100"}, 2, ""},
        StatusCase{"Help", {"--help"}, 0, "Usage: sorvane-calc"},
        StatusCase{"Version", {"--version"}, 0, "sorvane-calc " SORVANE_EXPECTED_VERSION "\n"}),
    [](const testing::TestParamInfo<StatusCase>& row) { return row.param.name; });

struct LocaleCase {
    std::string name;
    // The child's whole environment; it inherits no locale variable from the test process.
    std::vector<std::string> environment;
    std::string r2Line;
};

std::ostream& operator<<(std::ostream& os, const LocaleCase& c) {
    return os << c.name;
}

class TheProgramsSeparator : public testing::TestWithParam<LocaleCase> {};

// The value is 47 throughout, so R2 is 4.70 in each row and only the separator can differ.
TEST_P(TheProgramsSeparator, FollowsLcAllThenLcNumericThenLang) {
    const auto result = RunProgram({"47"}, "", GetParam().environment);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find(GetParam().r2Line), std::string::npos) << result.output;
}

// Each row sets the variable of lower rank to the opposite separator. In LcAllOverAll both LANG
// and LC_NUMERIC ask for a point, so the comma can come from LC_ALL alone.
INSTANTIATE_TEST_SUITE_P(
    , TheProgramsSeparator,
    testing::Values(LocaleCase{"NoLocale", {}, "R2, kOm: 4.70\n"},
                    LocaleCase{"Lang", {"LANG=ru_RU.UTF-8"}, "R2, kOm: 4,70\n"},
                    LocaleCase{"LcNumericOverLang",
                               {"LANG=ru_RU.UTF-8", "LC_NUMERIC=en_US.UTF-8"},
                               "R2, kOm: 4.70\n"},
                    LocaleCase{"LcAllOverAll",
                               {"LANG=en_US.UTF-8", "LC_NUMERIC=C", "LC_ALL=fr_FR.UTF-8"},
                               "R2, kOm: 4,70\n"}),
    [](const testing::TestParamInfo<LocaleCase>& row) { return row.param.name; });

// Writes to /dev/full fail with ENOSPC. The same value gives status 0 in the Computed row above,
// so the 1 here comes from the output.
TEST(TheProgramsOutput, FailsTheRunWhenItCannotBeWritten) {
    const auto result = RunProgram({"100"}, "", kPlainEnvironment, "/dev/full");
    EXPECT_EQ(result.status, 1);
}

// Turns two hex digits into one byte, so "fffe" becomes the bytes 0xff and 0xfe. A last digit
// without a partner is dropped, and a pair that does not start as a number makes std::stoi throw.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

TEST(TheProgramsBatchMode, GivesBackEveryInputExactlyWhateverItsBytes) {
    using namespace std::string_literals;
    // No entry may hold a line feed, which would split it into two records. Entries 0 and 6 are
    // looked up by position at the end of the test. The s suffix keeps the bytes behind the NUL,
    // where a plain literal would stop.
    const std::vector<std::string> inputs = {
        "100",
        "4\t7",
        "say \"47\"",
        "back\\slash",
        "\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xb8\xd1\x81\xd1\x82\xd0\xbe\xd1\x80 47 \xe2\x84\xa6",
        "",
        "  47  ",
        "emoji \xf0\x9f\x8e\xb8",
        "not utf-8 \xff\xfe\xc0\xaf",
        "nul \0 and bell \a"s,
        "{\"input\":\"100\"}",
        std::string(1 << 20, '7'), // a megabyte pasted
    };
    std::string stdinText;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Alternate line ends: CR LF must give back the same input as LF.
        stdinText += inputs[i] + (i % 2 == 0 ? "\n" : "\r\n");
    }
    const auto result = RunProgram({"--batch"}, stdinText, kPlainEnvironment);
    // One refused value is enough for status 1, although other lines were computed.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "");

    const std::vector<std::string> records = test::SplitLines(result.output);
    // Fatal, because the loop and the last two checks index the records by input position.
    ASSERT_EQ(records.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& record = records[i];
        for (const char c : record) {
            // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
            // where it is unsigned they fail the second.
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "record " << i << " is not printable ASCII";
        }
        const auto object = test::ReadJsonObject(record);
        ASSERT_TRUE(object.has_value()) << "record " << i << " is not one JSON object";
        const auto hex = test::StringMember(*object, "input_hex");
        const std::string echoed =
            hex ? FromHex(*hex) : test::StringMember(*object, "input").value_or("<none>");
        EXPECT_EQ(echoed, inputs[i]) << "record " << i;
    }
    // The loop has already asserted that each record parses, so these results can be dereferenced.
    // Record 6 is the 47 with spaces around it, which must still compute.
    EXPECT_EQ(test::StringMember(*test::ReadJsonObject(records[0]), "outcome"), "computed");
    EXPECT_EQ(test::StringMember(*test::ReadJsonObject(records[6]), "outcome"), "computed");
}

} // namespace
} // namespace sorvane::cli
