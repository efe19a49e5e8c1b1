// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/Application.h"

#include "JsonReader.h"
#include "ScriptedSource.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

// sorvane-calc run in-process with its streams and environment captured.
struct AppRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// The default empty environment makes each lookup return null, so the locale of the machine
// running the tests cannot change a result. The default empty input is a standard input that ends
// at once.
AppRun RunApplication(const std::vector<std::string>& arguments, const std::string& input = "",
                      const std::map<std::string, std::string>& environment = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    // The lambda hands out pointers into the strings of the environment map. They stay valid
    // because the map is neither changed nor destroyed before run returns.
    Application application(in, out, err, [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        // A name missing from the map gives null, as getenv does for an unset variable, which
        // keeps unset apart from set but empty.
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    AppRun run;
    run.status = application.run(arguments);
    run.output = out.str();
    run.errors = err.str();
    return run;
}

// One batch input with what it must produce. echoedInputs and outcomes run in parallel, one entry
// per expected record, so both lists of a case need the same length.
struct BatchCase {
    std::string name;
    std::string input;
    std::vector<std::string> echoedInputs;
    std::vector<std::string> outcomes;
    int status;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BatchCase& c) {
    return os << c.name;
}

class BatchMode : public testing::TestWithParam<BatchCase> {};

// Collects the input and outcome of each record and compares whole lists, so a missing, extra or
// swapped record fails as surely as a wrong one.
TEST_P(BatchMode, AnswersEveryLineWithOneRecordInOrder) {
    const BatchCase& c = GetParam();
    const AppRun run = RunApplication({"--batch"}, c.input, {{"LC_ALL", "C"}});
    std::vector<std::string> inputs;
    std::vector<std::string> outcomes;
    for (const std::string& line : test::SplitLines(run.output)) {
        const auto record = test::ReadJsonObject(line);
        // The assertion ends the test here, because the lines below dereference the optional.
        ASSERT_TRUE(record.has_value()) << line;
        inputs.push_back(test::StringMember(*record, "input").value_or("<none>"));
        outcomes.push_back(test::StringMember(*record, "outcome").value_or("<none>"));
    }
    EXPECT_EQ(inputs, c.echoedInputs);
    EXPECT_EQ(outcomes, c.outcomes);
    EXPECT_EQ(run.status, c.status);
    // A rejected line is reported in its record and by the status, and must leave the error stream
    // empty.
    EXPECT_EQ(run.errors, "");
}

// The empty first argument leaves the test names without an instantiation prefix. The cases fix
// two rules. A single outcome other than computed turns the status into kSomeRejected, while no
// input at all counts as all computed. A line ends at the line feed and gives up at most one
// carriage return before it, so "47\r\r\n" leaves "47\r", which is invalid. 1e39 lies above the
// largest single-precision value, about 3.4e38, and must be an overflow although a double could
// hold it.
INSTANTIATE_TEST_SUITE_P(
    , BatchMode,
    testing::Values(
        BatchCase{"EachOutcome",
                  "100\n0\nabc\n1e39\n",
                  {"100", "0", "abc", "1e39"},
                  {"computed", "out_of_range", "invalid", "overflow"},
                  Application::kSomeRejected},
        BatchCase{"AllComputed",
                  "100\n47\n",
                  {"100", "47"},
                  {"computed", "computed"},
                  Application::kAllComputed},
        BatchCase{"CrLfLineEnds",
                  "100\r\n47\r\n",
                  {"100", "47"},
                  {"computed", "computed"},
                  Application::kAllComputed},
        BatchCase{"LastLineWithoutLineEnd",
                  "100\n47",
                  {"100", "47"},
                  {"computed", "computed"},
                  Application::kAllComputed},
        BatchCase{"NoInputAtAll", "", {}, {}, Application::kAllComputed},
        BatchCase{"EmptyLineIsAnEmptyInput",
                  "\n100\n",
                  {"", "100"},
                  {"invalid", "computed"},
                  Application::kSomeRejected},
        BatchCase{
            "CrInsideALineIsInput", "1\r5\n", {"1\r5"}, {"invalid"}, Application::kSomeRejected},
        BatchCase{"OnlyOneCrBelongsToTheLineEnd",
                  "47\r\r\n",
                  {"47\r"},
                  {"invalid"},
                  Application::kSomeRejected}),
    [](const testing::TestParamInfo<BatchCase>& row) { return row.param.name; });

// LANG alone is set here, so it must be enough to choose the comma: "4,7e1" is read as 47 and the
// answer is written as 4,70.
TEST(TheSeparator, FollowsTheLocaleOfTheEnvironment) {
    const AppRun run = RunApplication({"4,7e1"}, "", {{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(run.status, Application::kAllComputed);
    EXPECT_NE(run.output.find("Resistance of the resistor R2, kOm: 4,70\n"), std::string::npos)
        << run.output;
}

// With the point forced, the same German environment must reject "4,7e1" and accept "4.7e1".
// Finding both answers in one run also shows that a rejected value does not stop the ones after
// it.
TEST(TheSeparator, IsOverriddenByTheOption) {
    const AppRun run =
        RunApplication({"--separator", ".", "4,7e1", "4.7e1"}, "", {{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(run.status, Application::kSomeRejected);
    EXPECT_NE(run.output.find("'4,7e1' is not a valid floating point value."), std::string::npos);
    EXPECT_NE(run.output.find("Resistance of the resistor R2, kOm: 4.70\n"), std::string::npos);
}

// No environment is given, so the comma can come only from the option. It must govern reading and
// writing alike: 4,7e1 is 47, and R4 comes back as 0,470.
TEST(TheSeparator, AppliesToBatchModeToo) {
    const AppRun run = RunApplication({"--batch", "--separator=,"}, "4,7e1\n");
    // at throws when there is no output line, which fails the test instead of reading past the
    // end.
    const auto record = test::ReadJsonObject(test::SplitLines(run.output).at(0));
    ASSERT_TRUE(record.has_value());
    const auto& results = std::get<test::JsonObject>(record->at("results").value);
    EXPECT_EQ(test::StringMember(results, "R4"), "0,470");
}

// Compares the complete output, so the blank line must stand between the two answers and not after
// the last. 0 is a number out of range and gets the warning, while abc is not a number and gets
// the message that quotes it.
TEST(SeveralValues, AreAnsweredInOrderSeparatedByABlankLine) {
    const AppRun run = RunApplication({"0", "abc"}, "", {{"LC_ALL", "C"}});
    EXPECT_EQ(run.output, "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 0\n"
                          "Please, check the introduced resistance!\n"
                          "\n"
                          "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: abc\n"
                          "'abc' is not a valid floating point value.\n");
}

// An argument that begins with a dash is read as an option, so a bare -5 is refused before
// anything is calculated and the output stays empty.
TEST(AUsageError, WritesOnlyTheReasonToTheErrorStream) {
    const AppRun run = RunApplication({"-5"});
    EXPECT_EQ(run.status, Application::kUsageError);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("unknown option '-5'"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--help"), std::string::npos) << run.errors;
}

TEST(Help, DescribesEveryOptionOnTheOutput) {
    const AppRun run = RunApplication({"--help"});
    // Asking for help is a success and shares the status of a run whose values were all computed.
    EXPECT_EQ(run.status, Application::kAllComputed);
    for (const char* option : {"--batch", "--separator", "--help", "--version", "--", "--taper",
                               "--treble-taper", "--bass-taper", "--pot-end-ohms"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace sorvane::cli

namespace sorvane::cli {
namespace {

// An output that takes `room` bytes and then fails, as a full disk does.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(std::size_t room) : room_(room) {}

protected:
    // No put area is ever set, so each character written arrives here and room_ counts exact
    // bytes.
    int_type overflow(int_type c) override {
        if (room_ == 0) {
            // Returning end-of-file makes the ostream set its badbit, which is how the writer can
            // notice the failure.
            return traits_type::eof();
        }
        --room_;
        return c;
    }

private:
    std::size_t room_;
};

// The source delivers two complete lines and then a lone "4" before it fails. The two lines keep
// their records, the unfinished one gets none, and the message counts the complete lines only.
TEST(BatchModeInput, ThatFailsPartWayIsReportedAfterItsCompleteLines) {
    sorvane::cli::test::ScriptedSource source({"100\n47\n", "4"}, true);
    std::ostringstream out;
    std::ostringstream err;
    Application application(source, out, err, [](const char*) { return nullptr; });
    EXPECT_EQ(application.run(std::vector<std::string>{"--batch"}), Application::kInputUnread);
    EXPECT_EQ(test::SplitLines(out.str()).size(), 2u);
    EXPECT_NE(err.str().find("after 2 complete lines"), std::string::npos) << err.str();
}

// Ten bytes are fewer than one record needs, so the very first answer cannot be written. The
// source holds 50 lines, and a read count of 1 shows that the batch stopped instead of working
// through the rest. The status is kSomeRejected although 100 itself can be computed.
TEST(BatchModeOutput, ThatFailsStopsTheBatchAtOnce) {
    sorvane::cli::test::ScriptedSource source(std::vector<std::string>(50, "100\n"), false);
    FullAfter full(10);
    std::ostream out(&full);
    std::ostringstream err;
    Application application(source, out, err, [](const char*) { return nullptr; });
    EXPECT_EQ(application.run(std::vector<std::string>{"--batch"}), Application::kSomeRejected);
    EXPECT_NE(err.str().find("cannot write standard output"), std::string::npos) << err.str();
    EXPECT_EQ(source.reads(), 1u);
}

} // namespace
} // namespace sorvane::cli
