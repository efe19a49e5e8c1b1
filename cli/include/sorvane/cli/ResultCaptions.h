// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/WindowTexts.h"
#include "sorvane/core/ElementCalculation.h"

#include <array>
#include <string_view>

namespace sorvane::cli {

// The texts of the main window that the command line repeats, so that a
// result reads the same in both places. The texts themselves are the
// window's design's (WindowTexts.h is generated from it).
struct ResultCaption {
    std::string_view element; // the designator on the schematic
    std::string_view caption; // the caption beside the result, unit included
};

// In the order of FormatElements.
inline constexpr std::array<ResultCaption, core::kElementCount> kResultCaptions = {{
    {"R2", window::kResultCaptions[0]},
    {"R4", window::kResultCaptions[1]},
    {"R5", window::kResultCaptions[2]},
    {"C1", window::kResultCaptions[3]},
    {"C2", window::kResultCaptions[4]},
    {"C3", window::kResultCaptions[5]},
    {"C4", window::kResultCaptions[6]},
}};

inline constexpr std::string_view kInputCaption = window::kInputCaption;

inline constexpr std::string_view kRangeWarning = window::kRangeWarning;

} // namespace sorvane::cli
