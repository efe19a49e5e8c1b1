// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/Evaluation.h"

#include <string>
#include <string_view>

namespace sorvane::cli {

// The answer for one input as a person reads it: the input under the
// window's input caption, then the seven captioned results, the range
// warning, or the error box's text. Ends with a line end. Control
// characters and backslashes in the input and the message are written as
// escapes (\t, \n, \r, \x1b, \u009b, \\).
class TextReport {
public:
    static std::string format(std::string_view input, const Evaluation& evaluation);
};

} // namespace sorvane::cli
