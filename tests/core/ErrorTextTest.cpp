// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "core/ErrorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Closing {
    std::string message;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const Closing& row) {
    return out << '"' << row.message << '"';
}

class AnErrorMessage : public testing::TestWithParam<Closing> {};

TEST_P(AnErrorMessage, EndsWithOnePeriodUnlessItEndsInPunctuation) {
    EXPECT_EQ(core::ErrorText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, AnErrorMessage,
    testing::Values(Closing{"Floating point overflow", "Floating point overflow."},
                    Closing{"'abc' is not a valid floating point value",
                            "'abc' is not a valid floating point value."},
                    Closing{"ends in a quote'", "ends in a quote'"},
                    Closing{"ends in a digit 7", "ends in a digit 7."}, Closing{"Done.", "Done."},
                    Closing{"Stop!", "Stop!"}, Closing{"dash -", "dash -"},
                    Closing{"comma,", "comma,"}, Closing{"space ", "space "}, Closing{"", ""},
                    Closing{"slash/", "slash/."},
                    Closing{"Cyrillic \xD0\xB6", "Cyrillic \xD0\xB6."}));

} // namespace
