// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The real program file in surroundings that fail: an input that cannot be
// read to its end, an output that cannot be written, too little memory. It
// must say so, exit with the documented status and leave every record it
// wrote complete.
#include "JsonReader.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::cli {
namespace {

using test::kPlainEnvironment;
using test::ProgramSetting;
using test::RunProgram;

constexpr int kSomeRejected = 1;
constexpr int kInputUnread = 3;
constexpr std::size_t kLongestLine = std::size_t{16} << 20;

std::string Repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// Every record is one whole JSON object; returns them.
std::vector<test::JsonObject> Records(const std::string& output) {
    std::vector<test::JsonObject> records;
    EXPECT_TRUE(output.empty() || output.back() == '\n') << "the last record is cut short";
    for (const std::string& line : test::SplitLines(output)) {
        const auto record = test::ReadJsonObject(line);
        EXPECT_TRUE(record.has_value()) << line.substr(0, 200);
        if (record) {
            records.push_back(*record);
        }
    }
    return records;
}

bool Sanitized() {
#ifdef SORVANE_SANITIZED
    return true;
#else
    return false;
#endif
}

std::vector<std::string> WithShim(std::vector<std::string> environment) {
    environment.push_back("LD_PRELOAD=" SORVANE_FAULT_SHIM);
    // The sanitizer runtime wants to come first; the shim only wraps read().
    environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    return environment;
}

TEST(AnInputThatFailsPartWay, IsReportedWithTheLinesReadAndStatusThree) {
    // 4 bytes a line; the failure comes in the middle of line 2501.
    const auto result =
        RunProgram({"--batch"}, Repeated("100\n", 5000),
                   WithShim({"LC_ALL=C", "SORVANE_TEST_EIO_AFTER=10002"}), ProgramSetting{});
    EXPECT_EQ(result.status, kInputUnread);
    EXPECT_NE(result.errors.find("cannot read standard input after 2500 complete lines"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("Input/output error"), std::string::npos) << result.errors;
    const auto records = Records(result.output);
    ASSERT_EQ(records.size(), 2500u);
    EXPECT_EQ(test::StringMember(records.back(), "outcome"), "computed");
}

TEST(AnInterruptedRead, IsRetriedAndLosesNothing) {
    const auto result =
        RunProgram({"--batch"}, Repeated("100\n", 3000),
                   WithShim({"LC_ALL=C", "SORVANE_TEST_EINTR=1"}), ProgramSetting{});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Records(result.output).size(), 3000u);
}

struct UnreadableInputCase {
    std::string name;
    ProgramSetting::Input input;
    std::string reason;
};

std::ostream& operator<<(std::ostream& os, const UnreadableInputCase& c) {
    return os << c.name;
}

class AnUnreadableInput : public testing::TestWithParam<UnreadableInputCase> {};

TEST_P(AnUnreadableInput, IsReportedNotTakenForAnEmptyOne) {
    ProgramSetting setting;
    setting.input = GetParam().input;
    const auto result = RunProgram({"--batch"}, "", kPlainEnvironment, setting);
    EXPECT_EQ(result.status, kInputUnread);
    EXPECT_NE(result.errors.find("after 0 complete lines (" + GetParam().reason + ")"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    , AnUnreadableInput,
    testing::Values(
        UnreadableInputCase{"Directory", ProgramSetting::Input::Directory, "Is a directory"},
        UnreadableInputCase{"Closed", ProgramSetting::Input::Closed, "Bad file descriptor"}),
    [](const testing::TestParamInfo<UnreadableInputCase>& testCase) {
        return testCase.param.name;
    });

struct LostOutputCase {
    std::string name;
    ProgramSetting setting;
    std::string reason;
};

std::ostream& operator<<(std::ostream& os, const LostOutputCase& c) {
    return os << c.name;
}

class ALostOutput : public testing::TestWithParam<LostOutputCase> {};

TEST_P(ALostOutput, StopsTheBatchAtTheFirstFailedWrite) {
    const std::string input = Repeated("47\n", 400000); // 1.2 MB
    const auto result = RunProgram({"--batch"}, input, kPlainEnvironment, GetParam().setting);
    EXPECT_EQ(result.status, kSomeRejected);
    EXPECT_NE(result.errors.find("cannot write standard output (" + GetParam().reason + ")"),
              std::string::npos)
        << result.errors;
    // It reads one buffer ahead at most, not on to the end of the input.
    EXPECT_LT(result.inputRead, 256 * 1024) << "of " << input.size();
}

LostOutputCase FullDisk() {
    LostOutputCase c{"FullDevice", {}, "No space left on device"};
    c.setting.outputPath = "/dev/full";
    return c;
}

LostOutputCase ClosedPipe() {
    LostOutputCase c{"ClosedPipeWithSigpipeIgnored", {}, "Broken pipe"};
    c.setting.outputPipeClosed = true;
    c.setting.sigpipeIgnored = true;
    return c;
}

INSTANTIATE_TEST_SUITE_P(, ALostOutput, testing::Values(FullDisk(), ClosedPipe()),
                         [](const testing::TestParamInfo<LostOutputCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(ALineLongerThanTheLimit, GetsARecordWithItsStartAndLengthAndTheNextLineIsAnswered) {
    const std::string line = "47" + std::string(kLongestLine - 1, '\0');
    const auto result = RunProgram({"--batch"}, line + "\r\n100\n", kPlainEnvironment);
    EXPECT_EQ(result.status, kSomeRejected);
    EXPECT_EQ(result.errors, "");
    const auto records = Records(result.output);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(test::StringMember(records[0], "outcome"), "invalid");
    EXPECT_EQ(test::NumberMember(records[0], "input_length"), kLongestLine + 1);
    EXPECT_EQ(test::StringMember(records[0], "input_start"), line.substr(0, 32));
    EXPECT_EQ(test::StringMember(records[1], "outcome"), "computed");
}

TEST(ALineAtTheLimit, IsAnsweredWhole) {
    const std::string line = std::string(kLongestLine - 2, ' ') + "47";
    const auto result = RunProgram({"--batch"}, line + "\r\n", kPlainEnvironment);
    const auto records = Records(result.output);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(test::StringMember(records[0], "input"), line);
    EXPECT_EQ(test::StringMember(records[0], "outcome"), "computed");
}

TEST(ALongLineUnderAMemoryLimit, IsAnsweredWithoutAborting) {
    if (Sanitized()) {
        GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
    }
    ProgramSetting setting;
    setting.addressSpaceLimit = 200ULL << 20;
    const auto result = RunProgram({"--batch"}, std::string(64 << 20, '\0') + "\n100\n",
                                   kPlainEnvironment, setting);
    EXPECT_EQ(result.status, kSomeRejected) << result.errors;
    const auto records = Records(result.output);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(test::NumberMember(records[0], "input_length"), std::size_t{64} << 20);
    EXPECT_EQ(test::StringMember(records[1], "outcome"), "computed");
}

// A NUL byte is escaped to six bytes in a record and an invalid input is
// repeated in its message, the worst case for the memory a line takes.
TEST(TheMemoryForALine, StaysUnderFourTimesItsLengthWhateverItsBytes) {
    if (Sanitized()) {
        GTEST_SKIP() << "the sanitizer's own memory would be measured";
    }
    constexpr long kAllowanceKiB = 16 * 1024; // the program and its buffers
    for (const std::size_t length : {kLongestLine, std::size_t{32} << 20}) {
        const auto result = RunProgram({"--batch"}, std::string(length, '\0') + "\n",
                                       kPlainEnvironment, ProgramSetting{});
        EXPECT_EQ(result.status, kSomeRejected);
        const long bound = static_cast<long>(4 * std::min(length, kLongestLine) / 1024);
        EXPECT_LT(result.peakResidentKiB, bound + kAllowanceKiB) << length << " bytes";
    }
}

// A study of a million samples needs some 24 MB more than the program's own
// 5 MB; under a 30 MB address space it runs out of memory at once.
constexpr unsigned long long kTooLittleForTheStudy = 30ULL << 20;

struct OutOfMemoryCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    std::size_t records = 0; // batch records expected, each saying what it lacks
};

std::ostream& operator<<(std::ostream& os, const OutOfMemoryCase& c) {
    return os << c.name;
}

class MemoryRunningOut : public testing::TestWithParam<OutOfMemoryCase> {};

// Whatever the path, a figure memory could not hold is reported as out of
// memory with status 3, never left out of a record that still reads as
// complete, nor reported as "std::bad_alloc" with status 1.
TEST_P(MemoryRunningOut, IsReportedAsOutOfMemoryWithStatusThree) {
    if (Sanitized()) {
        GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
    }
    const OutOfMemoryCase& c = GetParam();
    ProgramSetting setting;
    setting.addressSpaceLimit = kTooLittleForTheStudy;
    const auto result = RunProgram(c.arguments, c.input, kPlainEnvironment, setting);
    EXPECT_EQ(result.status, kInputUnread) << result.errors;
    EXPECT_NE(result.errors.find("sorvane-calc: out of memory"), std::string::npos)
        << result.errors;
    EXPECT_EQ(result.errors.find("bad_alloc"), std::string::npos) << result.errors;
    const auto records = Records(result.output);
    ASSERT_EQ(records.size(), c.records) << result.output;
    for (const auto& record : records) {
        EXPECT_EQ(test::StringMember(record, "outcome"), "computed");
        EXPECT_EQ(test::StringMember(record, "summary_error"), "out of memory");
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MemoryRunningOut,
    testing::Values(
        OutOfMemoryCase{
            "BatchSummary", {"--summary", "--batch", "--samples", "1000000"}, "47\n100\n", 2},
        OutOfMemoryCase{"Summary", {"--summary", "--samples", "1000000", "47"}, "", 0},
        OutOfMemoryCase{"Tolerance", {"--tolerance", "--samples", "1000000", "47"}, "", 0}),
    [](const testing::TestParamInfo<OutOfMemoryCase>& testCase) { return testCase.param.name; });

struct UnclosedOutputCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
};

std::ostream& operator<<(std::ostream& os, const UnclosedOutputCase& c) {
    return os << c.name;
}

class AnOutputThatFailsAtClose : public testing::TestWithParam<UnclosedOutputCase> {};

// NFS and CIFS report a quota or a full disk only when the file is closed.
TEST_P(AnOutputThatFailsAtClose, IsReportedWithStatusOne) {
    const auto result =
        RunProgram(GetParam().arguments, GetParam().input,
                   WithShim({"LC_ALL=C", "SORVANE_TEST_CLOSE_EIO=1"}), ProgramSetting{});
    EXPECT_EQ(result.status, kSomeRejected);
    EXPECT_NE(result.errors.find("cannot write standard output (Input/output error)"),
              std::string::npos)
        << result.errors;
}

INSTANTIATE_TEST_SUITE_P(, AnOutputThatFailsAtClose,
                         testing::Values(UnclosedOutputCase{"Value", {"47"}, ""},
                                         UnclosedOutputCase{"Batch", {"--batch"}, "47\n100\n"},
                                         UnclosedOutputCase{"Summary", {"--summary", "47"}, ""},
                                         UnclosedOutputCase{"Version", {"--version"}, ""}),
                         [](const testing::TestParamInfo<UnclosedOutputCase>& testCase) {
                             return testCase.param.name;
                         });

} // namespace
} // namespace sorvane::cli
