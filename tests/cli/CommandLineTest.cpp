// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using Action = CommandLine::Action;

// A list of arguments that must parse, with the action, separator and values it must give.
struct ArgumentsCase {
    std::string name;
    std::vector<std::string> arguments;
    Action action;
    // Empty where no --separator is given, which is distinct from an explicit '.' and leaves the
    // choice to the caller.
    std::optional<char> separator;
    std::vector<std::string> values;
};

std::ostream& operator<<(std::ostream& os, const ArgumentsCase& c) {
    return os << c.name;
}

class UsableArguments : public testing::TestWithParam<ArgumentsCase> {};

// parse reports through the returned object, so an empty usageError is what marks the other
// members as usable. It is checked first for that reason.
TEST_P(UsableArguments, AreReadAsTheActionSeparatorAndValuesTheyName) {
    const ArgumentsCase& c = GetParam();
    const CommandLine commandLine = CommandLine::parse(c.arguments);
    EXPECT_EQ(commandLine.usageError, "");
    EXPECT_EQ(commandLine.action, c.action);
    EXPECT_EQ(commandLine.separator, c.separator);
    EXPECT_EQ(commandLine.values, c.values);
}

// Parsing sorts arguments but does not judge values, so "abc" and an empty string pass through in
// order. The first "--" ends the options and disappears; a second one is a value like any other,
// as is a lone dash. Arguments are read from left to right and --help ends the reading: the
// --bogus behind it is not reported, while the 5 before -h is kept.
INSTANTIATE_TEST_SUITE_P(
    , UsableArguments,
    testing::Values(
        ArgumentsCase{"OneValue", {"100"}, Action::Calculate, {}, {"100"}},
        ArgumentsCase{"ValuesInOrder", {"47", "abc", ""}, Action::Calculate, {}, {"47", "abc", ""}},
        ArgumentsCase{"NegativeValueAfterDoubleDash", {"--", "-5"}, Action::Calculate, {}, {"-5"}},
        ArgumentsCase{"OptionsAfterDoubleDashAreValues",
                      {"1", "--", "--help", "--"},
                      Action::Calculate,
                      {},
                      {"1", "--help", "--"}},
        ArgumentsCase{"LoneDashIsAValue", {"-"}, Action::Calculate, {}, {"-"}},
        ArgumentsCase{"SeparatorAsNextArgument",
                      {"--separator", ",", "4,7"},
                      Action::Calculate,
                      ',',
                      {"4,7"}},
        ArgumentsCase{
            "SeparatorAfterEquals", {"4;7", "--separator=;"}, Action::Calculate, ';', {"4;7"}},
        ArgumentsCase{"Batch", {"--batch"}, Action::Batch, {}, {}},
        ArgumentsCase{
            "BatchWithSeparator", {"--batch", "--separator", "."}, Action::Batch, '.', {}},
        ArgumentsCase{"HelpWinsOverWhatFollows", {"--help", "--bogus"}, Action::Help, {}, {}},
        ArgumentsCase{"ShortHelp", {"5", "-h"}, Action::Help, {}, {"5"}},
        ArgumentsCase{"Version", {"--version"}, Action::Version, {}, {}}),
    [](const testing::TestParamInfo<ArgumentsCase>& row) { return row.param.name; });

// Arguments that must be refused, with a part of the message. The part names the offending text or
// the missing thing, so the rest of the wording is free to change.
struct UsageErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string reasonContains;
};

std::ostream& operator<<(std::ostream& os, const UsageErrorCase& c) {
    return os << c.name;
}

class UnusableArguments : public testing::TestWithParam<UsageErrorCase> {};

TEST_P(UnusableArguments, AreAUsageErrorWithTheReason) {
    const CommandLine commandLine = CommandLine::parse(GetParam().arguments);
    // An accepted list leaves usageError empty, and since no case searches for an empty text, the
    // search then fails the test.
    EXPECT_NE(commandLine.usageError.find(GetParam().reasonContains), std::string::npos)
        << commandLine.usageError;
}

// The first fault from the left is the one reported, so --bogus before --help is an error, the
// reverse of HelpWinsOverWhatFollows above. A separator must be a single byte that cannot be part
// of a number: digits, letters, signs and spaces are refused. The middle dot is one character but
// the two bytes c2 b7, and so is refused too. Unlike the terminal escape, it is quoted in the
// message unchanged.
INSTANTIATE_TEST_SUITE_P(
    , UnusableArguments,
    testing::Values(
        UsageErrorCase{"Nothing", {}, "no value"},
        UsageErrorCase{"OnlyOptions", {"--separator", ","}, "no value"},
        UsageErrorCase{"OnlyDoubleDash", {"--"}, "no value"},
        UsageErrorCase{"NegativeValueWithoutDoubleDash", {"-5"}, "unknown option '-5'"},
        UsageErrorCase{"UnknownLongOption", {"1", "--bogus"}, "unknown option '--bogus'"},
        // A terminal escape in an option is written out, not obeyed.
        UsageErrorCase{
            "OptionWithTerminalEscape", {"-\x1b]0;x\x07"}, "unknown option '-\\x1b]0;x\\x07'"},
        UsageErrorCase{"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
        UsageErrorCase{"BatchWithValues", {"--batch", "100"}, "standard input"},
        UsageErrorCase{"SeparatorWithoutCharacter", {"1", "--separator"}, "needs a character"},
        UsageErrorCase{"SeparatorOfTwoCharacters", {"--separator", ",,", "1"}, "',,'"},
        UsageErrorCase{"EmptySeparator", {"--separator=", "1"}, "''"},
        UsageErrorCase{"DigitSeparator", {"--separator", "5", "1"}, "'5'"},
        UsageErrorCase{"ExponentLetterSeparator", {"--separator", "e", "1"}, "'e'"},
        // Letters are prefixes and units of the analysis options' values.
        UsageErrorCase{"PrefixLetterSeparator", {"--separator", "m", "1"}, "'m'"},
        UsageErrorCase{"LetterSeparatorAfterEquals", {"--separator=x", "1"}, "'x'"},
        UsageErrorCase{"SignSeparator", {"--separator", "-", "1"}, "'-'"},
        UsageErrorCase{"SpaceSeparator", {"--separator", " ", "1"}, "' '"},
        UsageErrorCase{"NonAsciiSeparator", {"--separator", "\xc2\xb7", "1"}, "'\xc2\xb7'"}),
    [](const testing::TestParamInfo<UsageErrorCase>& row) { return row.param.name; });

} // namespace
} // namespace sorvane::cli
