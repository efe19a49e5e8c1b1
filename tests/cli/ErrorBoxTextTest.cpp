/*
 * Feeds messages to ErrorBoxText::of and checks that a closing period is added when the last byte
 * is above the period's code, 46, and that other messages, the empty one included, come back
 * unchanged.
 */
#include "cli/ErrorBoxText.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

struct PeriodCase {
    std::string message;
    std::string shown;
};

// Prints the message quoted, so that the empty row and the trailing blank of "space " stay visible
// in a failure report.
std::ostream& operator<<(std::ostream& os, const PeriodCase& c) {
    return os << testing::PrintToString(c.message);
}

class TheErrorBox : public testing::TestWithParam<PeriodCase> {};

TEST_P(TheErrorBox, ClosesAMessageWithAPeriodOnlyAfterACodeAboveThePeriod) {
    EXPECT_EQ(ErrorBoxText::of(GetParam().message), GetParam().shown);
}

// The minus (45) and the comma (44) sit just below the period. The last byte of the non-ASCII row,
// 0xa9, is above it only when compared as unsigned.
INSTANTIATE_TEST_SUITE_P(
    , TheErrorBox,
    testing::Values(PeriodCase{"", ""},
                    PeriodCase{"Floating point overflow", "Floating point overflow."},
                    PeriodCase{"value 5", "value 5."},
                    PeriodCase{"Already closed.", "Already closed."}, PeriodCase{"Stop!", "Stop!"},
                    PeriodCase{"minus -", "minus -"}, PeriodCase{"space ", "space "},
                    PeriodCase{"comma,", "comma,"},
                    // The quote (39) lies below the period (46), the slash (47) above.
                    PeriodCase{"'quoted'", "'quoted'"}, PeriodCase{"a/", "a/."},
                    // A non-ASCII last character is above the period.
                    PeriodCase{"\xce\xa9", "\xce\xa9."}));

} // namespace
} // namespace cli
