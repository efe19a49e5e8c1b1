// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/cli/LineReader.h"

#include "ScriptedSource.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace sorvane::cli {
namespace {

using test::ScriptedSource;

// What the reader gives for one line: the text kept, the whole length, and
// how much was kept.
struct ReadLine {
    std::string text;
    // Counts the bytes of the line without its line end, including those that a line over the
    // limit loses from its text.
    std::size_t length;
    LineReader::Kept kept;
    bool operator==(const ReadLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadLine& line) {
    return os << '"' << line.text << "\" " << line.length << " kept "
              << static_cast<int>(line.kept);
}

// Copies each text into a string before next() moves the reader on, and stops when next() reports
// the end of the input.
std::vector<ReadLine> ReadAll(LineReader& reader) {
    std::vector<ReadLine> lines;
    while (reader.next()) {
        lines.push_back({std::string(reader.text()), reader.length(), reader.kept()});
    }
    return lines;
}

constexpr auto kWhole = LineReader::Kept::Whole;
constexpr auto kTooLong = LineReader::Kept::TooLong;

struct SplitCase {
    std::string name;
    std::vector<std::string> pieces; // as the reads deliver them
    // In bytes; the line end does not count, so "1234\r\n" fits a limit of 4.
    std::size_t longestLine;
    std::vector<ReadLine> lines;
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) {
    return os << c.name;
}

class ALineReader : public testing::TestWithParam<SplitCase> {};

// The source cuts the input where the row says, so a line, or even a CR LF pair, may be spread
// over several reads.
TEST_P(ALineReader, SplitsTheInputIntoLines) {
    ScriptedSource source(GetParam().pieces, false);
    LineReader reader(source, GetParam().longestLine);
    EXPECT_EQ(ReadAll(reader), GetParam().lines);
}

// Forty bytes, so that two pieces make a line of 80, over the limit of 50 though neither piece
// exceeds it alone.
const std::string k40 = "0123456789012345678901234567890123456789";

// A CR at the end of a read cannot be judged until the next byte is known. In
// CrLfSplitBetweenReads the reads join to "47\r\n5\r\r\n": only the CR directly before the LF
// belongs to the line end, so the second line keeps one. In the last row the two-byte character
// would straddle the 32-byte start, so the text stops at 31 bytes, while the length is still 31 +
// 2 + 40 = 73. A line just over the limit but shorter than 32 bytes is shown whole and still
// marked TooLong.
INSTANTIATE_TEST_SUITE_P(
    , ALineReader,
    testing::Values(SplitCase{"LfAndCrLf",
                              {"a\nb\r\nc"},
                              100,
                              {{"a", 1, kWhole}, {"b", 1, kWhole}, {"c", 1, kWhole}}},
                    SplitCase{"CrLfSplitBetweenReads",
                              {"47\r", "\n5\r", "\r\n"},
                              100,
                              {{"47", 2, kWhole}, {"5\r", 2, kWhole}}},
                    SplitCase{"LastCrWithoutLfIsALineEnd", {"47\r"}, 100, {{"47", 2, kWhole}}},
                    SplitCase{"CrInsideIsKept", {"1\r5\n"}, 100, {{"1\r5", 3, kWhole}}},
                    SplitCase{"EmptyLines", {"\n\n"}, 100, {{"", 0, kWhole}, {"", 0, kWhole}}},
                    SplitCase{"NoInput", {}, 100, {}},
                    SplitCase{"AtTheLimitWithCrLf", {"1234\r\n"}, 4, {{"1234", 4, kWhole}}},
                    SplitCase{"OneOverTheLimit",
                              {"12345\nok\n"},
                              4,
                              {{"12345", 5, kTooLong}, {"ok", 2, kWhole}}},
                    SplitCase{"FarOverTheLimitShowsThe32FirstBytes",
                              {k40, k40, "\r\n", "ok"},
                              50,
                              {{k40.substr(0, 32), 80, kTooLong}, {"ok", 2, kWhole}}},
                    SplitCase{"StartCutBeforeACharacterNotThroughIt",
                              {std::string(31, 'a') + "\xd0\xa0" + k40 + "\n"},
                              50,
                              {{std::string(31, 'a'), 73, kTooLong}}}),
    [](const testing::TestParamInfo<SplitCase>& testCase) { return testCase.param.name; });

TEST(TheLineReader, ReportsAFailedReadAfterTheLinesReadWhole) {
    ScriptedSource source({"100\n47\n", "10"}, true);
    LineReader reader(source);
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(reader.next());
    // The "10" read before the failure has no line end and may be only the start of a longer
    // number, so it must be neither returned nor counted.
    EXPECT_THROW(reader.next(), std::system_error);
    EXPECT_EQ(reader.lineCount(), 2u);
}

TEST(TheLineReader, TakesMemoryThatDoesNotGrowWithALineOverTheLimit) {
    // 64 KiB reads of a 8 MiB line with a 1 KiB limit: what is kept stays
    // the start, whatever follows.
    std::vector<std::string> pieces(128, std::string(64 * 1024, 'x'));
    // Ends the long line in a read of its own, after 128 reads that contained no line end.
    pieces.push_back("\n");
    ScriptedSource source(pieces, false);
    LineReader reader(source, 1024);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.kept(), kTooLong);
    // The length goes on counting bytes that are no longer kept: 128 * 65536 = 8388608.
    EXPECT_EQ(reader.length(), 128u * 64 * 1024);
    EXPECT_EQ(reader.text().size(), LineReader::kShownStart);
}

} // namespace
} // namespace sorvane::cli
