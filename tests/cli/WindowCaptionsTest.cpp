// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The command line repeats the window's captions; they are read here from
// the very design the window is built from, so that an edit of one cannot
// leave the other behind.

#include "cli/ResultCaptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cli {
namespace {

// A text value of the design: quoted parts ('' for a quote) and #NN
// character codes, written next to each other. Anything else gives nothing,
// so that a form this reader does not know fails the test instead of being
// misread.
std::optional<std::string> DecodeText(std::string_view value) {
    std::string text;
    std::size_t i = 0;
    while (i < value.size()) {
        if (value[i] == '\'') {
            for (++i;; ++i) {
                if (i >= value.size()) {
                    return std::nullopt;
                }
                if (value[i] == '\'') {
                    if (i + 1 < value.size() && value[i + 1] == '\'') {
                        text += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += value[i];
            }
        } else if (value[i] == '#') {
            int code = 0;
            std::size_t digits = 0;
            for (++i; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
                code = code * 10 + (value[i] - '0');
            }
            if (digits == 0 || code > 127) {
                return std::nullopt;
            }
            text += static_cast<char>(code);
        } else {
            return std::nullopt;
        }
    }
    return text;
}

// The Caption of every object of the design, by the object's name; an
// object's own Caption comes before the objects inside it.
std::map<std::string, std::string> DesignCaptions() {
    std::ifstream file(SORVANE_DESIGN_FILE);
    EXPECT_TRUE(file) << "cannot read " << SORVANE_DESIGN_FILE;
    std::map<std::string, std::string> captions;
    std::string object;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) {
            continue;
        }
        const std::string_view trimmed = std::string_view(line).substr(start);
        if (trimmed.starts_with("object ")) {
            object = std::string(trimmed.substr(7, trimmed.find(':') - 7));
        } else if (trimmed.starts_with("Caption = ") && !captions.contains(object)) {
            const std::optional<std::string> text = DecodeText(trimmed.substr(10));
            EXPECT_TRUE(text) << "cannot read the caption of " << object << ": " << line;
            captions[object] = text.value_or(std::string());
        }
    }
    return captions;
}

struct CaptionCase {
    std::string component;
    std::string_view shown; // as the command line writes it
};

std::ostream& operator<<(std::ostream& os, const CaptionCase& c) {
    return os << c.component;
}

class ACommandLineCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(ACommandLineCaption, IsTheWindowsCaption) {
    static const std::map<std::string, std::string> captions = DesignCaptions();
    const auto found = captions.find(GetParam().component);
    ASSERT_NE(found, captions.end()) << "the design has no caption for " << GetParam().component;
    EXPECT_EQ(found->second, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, ACommandLineCaption,
                         testing::Values(CaptionCase{"Label1", kInputCaption},
                                         CaptionCase{"Label2", kResultCaptions[0].caption},
                                         CaptionCase{"Label3", kResultCaptions[1].caption},
                                         CaptionCase{"Label4", kResultCaptions[2].caption},
                                         CaptionCase{"Label5", kResultCaptions[3].caption},
                                         CaptionCase{"Label6", kResultCaptions[4].caption},
                                         CaptionCase{"Label7", kResultCaptions[5].caption},
                                         CaptionCase{"Label8", kResultCaptions[6].caption},
                                         CaptionCase{"Label16", kRangeWarning}),
                         [](const testing::TestParamInfo<CaptionCase>& info) {
                             return info.param.component;
                         });

} // namespace
} // namespace cli
