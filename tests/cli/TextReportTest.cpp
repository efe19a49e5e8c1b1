#include "cli/TextReport.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(ATextReport, ListsTheSevenCaptionedResultsInOneColumnUnderTheInput) {
    EXPECT_EQ(TextReport::format("100", Evaluation::of("100", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 100\n"
              "Resistance of the resistor R2, kOm: 10.00\n"
              "Resistance of the resistor R4, kOm: 1.000\n"
              "Resistance of the resistor R5, kOm: 6.00\n"
              "Capacity of the capacitor C1, nF:   1.00\n"
              "Capacity of the capacitor C2, mkF:  0.0150\n"
              "Capacity of the capacitor C3, mkF:  0.0220\n"
              "Capacity of the capacitor C4, mkF:  0.2200\n");
}

TEST(ATextReport, GivesTheRangeWarningInsteadOfResults) {
    EXPECT_EQ(TextReport::format("15000", Evaluation::of("15000", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 15000\n"
              "Please, check the introduced resistance!\n");
}

TEST(ATextReport, GivesTheErrorAsTheErrorBoxShowsIt) {
    EXPECT_EQ(TextReport::format(" 1 5", Evaluation::of(" 1 5", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm:  1 5\n"
              "' 1 5' is not a valid floating point value.\n");
    EXPECT_EQ(TextReport::format("1e39", Evaluation::of("1e39", '.')),
              "Resistance resistor R1 and R3 (at condition R1 = R3), kOm: 1e39\n"
              "Floating point overflow.\n");
}

} // namespace
} // namespace cli
