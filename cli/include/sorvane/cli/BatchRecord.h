// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/cli/Evaluation.h"

#include <string>
#include <string_view>

namespace sorvane::cli {

// One line of batch output: a JSON object that echoes the input and gives
// the outcome, for example
//   {"input":"100","outcome":"computed","results":{"R2":"10.00",...,"C4":"0.2200"}}
//   {"input":"0","outcome":"out_of_range","warning":"Please, check the introduced resistance!"}
//   {"input":"abc","outcome":"invalid","message":"'abc' is not a valid floating point value."}
// "outcome" is one of computed, out_of_range, invalid, overflow, error. When
// the input is not well-formed UTF-8, "input_hex" follows "input" with the
// exact bytes.
class BatchRecord {
public:
    // Without the line end.
    static std::string format(std::string_view input, const Evaluation& evaluation);
};

} // namespace sorvane::cli
